#pragma once
#include "game/app/sound/SoundSystemImpl.h"
#include "platform/bass/Bass.h"
#include "support/OggTones.h"
#include "support/TempDir.h"
#include "support/TestSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

// The program's sound system on the capture sink, with each named sample a
// tone of a pitch of its own that lasts one listening window. Heard() names
// the samples that sounded since the last call, in the order of the names.
class SoundsHeard {
public:
    static constexpr long WINDOW = oggtones::RATE / 10;
    static constexpr double BASE_PITCH = 1000;
    static constexpr double PITCH_STEP = 500;
    static constexpr double HEARD_AMPLITUDE = 0.05;

    explicit SoundsHeard(const std::vector<std::string>& names) : _names(names)
    {
        static TempDir folder;
        static std::map<std::string, double> pitches;
        static int loadedIn = -1;
        Sound::SoundSystemImpl& sound = Sound::GetSoundSystem();
        // The samples of an earlier test went with its sound system.
        if (testsound::FirstInThisTest(loadedIn))
            pitches.clear();
        EXPECT_TRUE(testsound::Open());
        for (const std::string& name : _names) {
            if (pitches.count(name) == 0) {
                double pitch = Pitch(pitches.size());
                pitches[name] = pitch;
                sound.LoadSample(name, oggtones::WriteTone(folder, name + ".ogg", pitch, 0.1), 4, -1,
                                 Sound::SoundSystemImpl::SAMPLE_OWN_PAN, 1.0f);
            }
            _pitches.push_back(pitches[name]);
        }
        sound.StopAllSamples();
        Heard();
    }

    std::vector<std::string> Heard()
    {
        std::vector<float> mix(WINDOW * bass::OUTPUT_CHANNELS);
        bass::PullMix(mix.data(), WINDOW);
        std::vector<std::string> heard;
        for (std::size_t i = 0; i < _names.size(); ++i)
            if (Amplitude(mix, _pitches[i]) > HEARD_AMPLITUDE)
                heard.push_back(_names[i]);
        return heard;
    }

private:
    static double Pitch(std::size_t index) { return BASE_PITCH + PITCH_STEP * double(index); }

    // The left side's share of a tone of the pitch, whatever its phase.
    static double Amplitude(const std::vector<float>& stereo, double pitch)
    {
        double c = 0, s = 0;
        for (long i = 0; i < WINDOW; ++i) {
            double phase = 6.283185307179586 * pitch * double(i) / oggtones::RATE;
            c += stereo[2 * i] * std::cos(phase);
            s += stereo[2 * i] * std::sin(phase);
        }
        return 2 * std::sqrt(c * c + s * s) / WINDOW;
    }

    std::vector<std::string> _names;
    std::vector<double> _pitches;
};
