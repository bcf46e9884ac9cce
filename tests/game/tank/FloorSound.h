#pragma once
#include "game/app/SoundCapture.h"
#include "game/app/SoundSystemImpl.h"
#include "game/tank/SpriteRolShowVariable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// The program's sound system on the capture sink, with the bought floor's
// sample as a tone of a tenth of a second; opened once per test program and
// left open, as the program leaves it. Whatever still sounds is stopped and
// pulled away, so that each test hears only its own sounds.
inline void OpenFloorSound()
{
    static TempDir folder;
    static bool open = false;
    Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
    if (!open) {
        open = true;
        bass::SetCaptureSink(true);
        sound.Init(nullptr);
        ASSERT_FALSE(sound.IsSoundOff());
        sound.LoadSample(SpriteRolShowVariable::ROLL_OUT_SAMPLE, oggtones::WriteTone(folder, "dno_buy.ogg", 441, 0.1),
                         4, -1, -101, 1.0f);
    }
    sound.StopAllSamples();
    soundcapture::Pull(4410);
}
