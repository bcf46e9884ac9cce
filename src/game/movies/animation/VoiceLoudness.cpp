#include "game/movies/animation/VoiceLoudness.h"

#include "game/app/sound/SoundSystemImpl.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int FFT_BINS = 256;
// The voice's energy lies in the lower quarter of the spectrum.
constexpr int VOICE_SHARE = 4;

} // namespace

float VoiceLoudness::Measure(const std::string& track)
{
    float level = 0;
    float spectrum[FFT_BINS] = {};
    int n = Sound::GetSoundSystem().GetTrackFft(track, spectrum);
    if (n > 0) {
        int last = std::min(n / VOICE_SHARE, FFT_BINS);
        for (int i = 1; i < last; ++i)
            level += std::fabs(spectrum[i]);
    }
    return level;
}

int VoiceLoudness::Mouth(float loudness, int count)
{
    // Scaled in float first: a loud voice must not overflow the index.
    float scaled = float(count - 1) * loudness;
    if (!(scaled > 0))
        return 0;
    return scaled >= float(count - 1) ? count - 1 : int(scaled);
}
