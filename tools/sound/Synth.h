#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

// Small building blocks for synthesising the game's sounds: mono or stereo
// buffers of floats at 44100 Hz, enveloped sines, a one-pole low-pass filter
// and a feedback-delay room for the music.
namespace soundgen {

constexpr long RATE = 44100;
constexpr double TWO_PI = 6.283185307179586;

inline std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * RATE); }

// Frequency of a MIDI note number (69 = A 440 Hz).
inline double NoteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a sine that starts at start (seconds) with the frequency moving from f0
// to f1 over its length, shaped by an attack and an exponential decay.
// Mono buffers take it once; stereo ones (interleaved) at the given pan (-1..1).
struct Tone {
    double start = 0;
    double length = 1;
    double f0 = 440;
    double f1 = 440;
    double amplitude = 0.3;
    double attack = 0.005; // seconds
    double decay = 0.2;    // seconds for the level to fall to 1/e
    double pan = 0;
};

inline void AddTone(std::vector<float>& buffer, int channels, const Tone& tone)
{
    std::size_t first = Frames(tone.start);
    std::size_t count = Frames(tone.length);
    double phase = 0;
    // A short fade at the end, so that no tone stops with a click.
    const double release = 0.01;
    double left = channels == 2 ? std::sqrt(0.5 * (1 - tone.pan)) : 1;
    double right = channels == 2 ? std::sqrt(0.5 * (1 + tone.pan)) : 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = first + i;
        if ((at + 1) * static_cast<std::size_t>(channels) > buffer.size())
            break;
        double t = static_cast<double>(i) / RATE;
        double f = tone.f0 + (tone.f1 - tone.f0) * (t / tone.length);
        phase += TWO_PI * f / RATE;
        double envelope = (t < tone.attack ? t / tone.attack : 1.0) * std::exp(-t / tone.decay);
        double tail = tone.length - t;
        if (tail < release)
            envelope *= tail / release;
        double value = tone.amplitude * envelope * std::sin(phase);
        if (channels == 2) {
            buffer[2 * at] += static_cast<float>(value * left);
            buffer[2 * at + 1] += static_cast<float>(value * right);
        } else {
            buffer[at] += static_cast<float>(value);
        }
    }
}

// One-pole low-pass over each channel, cutoff in Hz.
inline void LowPass(std::vector<float>& buffer, int channels, double cutoff)
{
    double a = 1 - std::exp(-TWO_PI * cutoff / RATE);
    for (int c = 0; c < channels; ++c) {
        double state = 0;
        for (std::size_t i = static_cast<std::size_t>(c); i < buffer.size(); i += static_cast<std::size_t>(channels)) {
            state += a * (buffer[i] - state);
            buffer[i] = static_cast<float>(state);
        }
    }
}

// Scales the buffer so that its largest magnitude is peak.
inline void Normalise(std::vector<float>& buffer, float peak)
{
    float largest = 0;
    for (float v : buffer)
        largest = std::fmax(largest, std::fabs(v));
    if (largest > 0)
        for (float& v : buffer)
            v *= peak / largest;
}

} // namespace soundgen
