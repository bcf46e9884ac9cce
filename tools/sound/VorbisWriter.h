#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace soundgen {

// Encodes interleaved float frames (-1..1) of one or two channels as an Ogg
// Vorbis file held in a string; quality runs -0.1 .. 1 as libvorbisenc takes it.
// Empty when the encoder refuses the settings.
std::string EncodeOggVorbis(const std::vector<float>& interleaved, int channels, long rate, float quality);

// Writes the bytes to the path; false when the file cannot be written.
bool WriteBytes(const std::string& path, const std::string& bytes);

} // namespace soundgen
