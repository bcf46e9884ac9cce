#pragma once
#include <string>

// How loud a playing voice track is now, and which of a talking mouth's
// pictures that loudness opens.
namespace VoiceLoudness {

// The summed magnitudes of the lower quarter of the track's spectrum, the
// constant part left out; 0 when the track gives no spectrum (not playing,
// sound off).
float Measure(const std::string& track);
// Of count mouths from closed (0) to widest: the loudness times count - 1,
// cut toward zero and kept within the mouths.
int Mouth(float loudness, int count);

} // namespace VoiceLoudness
