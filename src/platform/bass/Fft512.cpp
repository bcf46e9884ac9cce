#include "platform/bass/Fft512.h"

#include "platform/bass/BassTypes.h"

#include <cmath>
#include <complex>

namespace bass {

namespace {

constexpr int POINTS = static_cast<int>(FFT512_FRAMES);
constexpr int BITS = 9;
constexpr double TWO_PI = 6.283185307179586;
// The Hann window's mean is 1/2, and a real sine splits into two bins of half
// its amplitude each: 4 / N brings its peak back to its amplitude.
constexpr double SCALE = 4.0 / POINTS;

unsigned Reversed(unsigned index)
{
    unsigned result = 0;
    for (int bit = 0; bit < BITS; ++bit)
        result |= ((index >> bit) & 1u) << (BITS - 1 - bit);
    return result;
}

} // namespace

void Fft512(const float* frames, float* bins)
{
    std::complex<double> data[POINTS];
    for (int i = 0; i < POINTS; ++i) {
        double window = 0.5 - 0.5 * std::cos(TWO_PI * i / POINTS);
        data[Reversed(static_cast<unsigned>(i))] = frames[i] * window;
    }
    for (int span = 2; span <= POINTS; span *= 2) {
        std::complex<double> step = std::polar(1.0, -TWO_PI / span);
        for (int start = 0; start < POINTS; start += span) {
            std::complex<double> twiddle = 1.0;
            for (int k = 0; k < span / 2; ++k) {
                std::complex<double> even = data[start + k];
                std::complex<double> odd = data[start + k + span / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + span / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
    for (DWORD k = 0; k < FFT512_BINS; ++k)
        bins[k] = static_cast<float>(std::abs(data[k]) * SCALE);
}

} // namespace bass
