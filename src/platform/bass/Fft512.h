#pragma once

namespace bass {

// Magnitudes of the 512-point spectrum of frames (512 values, oldest first)
// under a Hann window, into 256 bins from 0 Hz up; scaled so that a full-scale
// sine peaks near 1 in its bin.
void Fft512(const float* frames, float* bins);

} // namespace bass
