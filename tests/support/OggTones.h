#pragma once
#include "sound/VorbisWriter.h"
#include "support/TempDir.h"

#include <cmath>
#include <string>
#include <vector>

// Ogg Vorbis files of plain tones for the sound tests, written into a
// temporary folder. The tones start at their peak (cosine), so the first
// sounding frame stands out from silence.
namespace oggtones {

constexpr long RATE = 44100;

// Mono frames of a cosine of the frequency and amplitude, at the rate.
inline std::vector<float> Tone(double frequency, double seconds, float amplitude, long rate = RATE)
{
    std::vector<float> frames(static_cast<std::size_t>(seconds * static_cast<double>(rate)));
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = amplitude * static_cast<float>(std::cos(6.283185307179586 * frequency * static_cast<double>(i) /
                                                            static_cast<double>(rate)));
    return frames;
}

// Interleaved frames of the channels, the mono frames on the one channel and
// silence on the others.
inline std::vector<float> OnChannel(const std::vector<float>& mono, int channels, int channel)
{
    std::vector<float> frames(mono.size() * static_cast<std::size_t>(channels), 0.0f);
    for (std::size_t i = 0; i < mono.size(); ++i)
        frames[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] = mono[i];
    return frames;
}

inline std::string Encode(const std::vector<float>& mono) { return soundgen::EncodeOggVorbis(mono, 1, RATE, 0.6f); }

// Writes a tone file into the folder and answers its path.
inline std::string WriteTone(const TempDir& dir, const std::string& name, double frequency, double seconds,
                             float amplitude = 0.5f)
{
    std::string path = dir.File(name);
    soundgen::WriteBytes(path, Encode(Tone(frequency, seconds, amplitude)));
    return path;
}

// Root mean square of one side (0 left, 1 right) of interleaved stereo frames [from, to).
inline double Rms(const std::vector<float>& stereo, int side, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(stereo[2 * i + side]) * stereo[2 * i + side];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// How strongly one side (0 left, 1 right) of interleaved stereo frames carries
// the same side of the reference: out = gain x reference.
inline double Gain(const std::vector<float>& out, const std::vector<float>& reference, int side)
{
    double cross = 0, power = 0;
    for (std::size_t i = static_cast<std::size_t>(side); i < out.size() && i < reference.size(); i += 2) {
        cross += static_cast<double>(out[i]) * reference[i];
        power += static_cast<double>(reference[i]) * reference[i];
    }
    return power > 0 ? cross / power : 0.0;
}

// The first frame whose left side stands above the threshold; the size when none does.
inline std::size_t FirstSounding(const std::vector<float>& stereo, float threshold = 0.05f)
{
    for (std::size_t i = 0; 2 * i < stereo.size(); ++i)
        if (std::fabs(stereo[2 * i]) > threshold)
            return i;
    return stereo.size() / 2;
}

} // namespace oggtones
