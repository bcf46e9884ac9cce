#pragma once
#include "platform/bass/Bass.h"
#include "support/OggTones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Reading what the sound system mixes, through the audio layer's capture sink.
namespace soundcapture {

constexpr float TONE_AMPLITUDE = 0.5f;
const double TONE_RMS = TONE_AMPLITUDE / std::sqrt(2.0);

inline std::vector<float> Pull(std::size_t frames)
{
    std::vector<float> out(frames * bass::OUTPUT_CHANNELS);
    EXPECT_EQ(bass::PullMix(out.data(), static_cast<bass::DWORD>(frames)), frames);
    return out;
}

// The channel volume (0..100) at which the left side plays the test tone.
inline double Heard(const std::vector<float>& block)
{
    return oggtones::Rms(block, 0, 0, block.size() / 2) / TONE_RMS * 100;
}

} // namespace soundcapture
