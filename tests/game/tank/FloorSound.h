#pragma once
#include "game/app/SoundCapture.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/tank/scenery/SpriteRolShowVariable.h"
#include "support/TempDir.h"
#include "support/TestSound.h"

#include <gtest/gtest.h>

// The program's sound system on the capture sink, with the bought floor's
// sample as a tone of a tenth of a second, for the running test. Whatever
// still sounds is stopped and pulled away, so that each call hears only what
// follows it.
inline void OpenFloorSound()
{
    static TempDir folder;
    static int loadedIn = -1;
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (testsound::FirstInThisTest(loadedIn)) {
        ASSERT_TRUE(testsound::Open());
        sound.LoadSample(SpriteRolShowVariable::ROLL_OUT_SAMPLE, oggtones::WriteTone(folder, "dno_buy.ogg", 441, 0.1),
                         4, -1, -101, 1.0f);
    }
    sound.StopAllSamples();
    soundcapture::Pull(4410);
}
