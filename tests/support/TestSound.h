#pragma once
#include "game/app/sound/SoundSystemImpl.h"
#include "platform/bass/Bass.h"

// The program's sound system on the audio layer's capture sink, opened at most
// once in each test by whichever helper needs it first; the sound reset
// (tests/support/resets/SoundReset.cpp) closes it after every test, so that
// no sample, track or volume reaches the next test.
namespace testsound {

inline bool& OpenInThisTest()
{
    static bool open = false;
    return open;
}

// Counts the sound resets: a helper that loads its sounds keeps the count it
// loaded them at and loads them again once it changed.
inline int& Generation()
{
    static int generation = 0;
    return generation;
}

// True for the first call in each test with the helper's own record.
inline bool FirstInThisTest(int& loadedIn)
{
    if (loadedIn == Generation())
        return false;
    loadedIn = Generation();
    return true;
}

// Opens the sound system unless this test already did; answers whether it is on.
inline bool Open()
{
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (!OpenInThisTest()) {
        OpenInThisTest() = true;
        bass::SetCaptureSink(true);
        sound.Init(nullptr);
    }
    return !sound.IsSoundOff();
}

} // namespace testsound
