#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace soundgen {

// A fixed stream serial keeps generated files the same from build to build.
constexpr int STREAM_SERIAL = 0x435A;

// Encodes interleaved float frames (-1..1) of the channels as an Ogg Vorbis
// file held in a string; quality runs -0.1 .. 1 as libvorbisenc takes it.
// Files of other serials can be joined into one chained file.
// Empty when the encoder refuses the settings.
std::string EncodeOggVorbis(const std::vector<float>& interleaved, int channels, long rate, float quality,
                            int serial = STREAM_SERIAL);

// Writes the bytes to the path; false when the file cannot be written.
bool WriteBytes(const std::string& path, const std::string& bytes);

} // namespace soundgen
