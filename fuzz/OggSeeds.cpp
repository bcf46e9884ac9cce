// Writes the seed files of the Ogg Vorbis fuzz run into the folder it is
// given: short files of the shapes the decoder handles apart (mono, stereo,
// another rate, surround, a chain), made at build time so that none is kept
// in the tree.
#include "sound/VorbisWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float QUALITY = 0.1f;
// Five channels: the library's own set-up for six leaks, which the fuzz
// build's leak check would hold against this tool.
constexpr int SURROUND = 5;

// A tenth of a second of a tone on every channel, each a little higher.
std::vector<float> Tone(int channels, long rate)
{
    const std::size_t frames = static_cast<std::size_t>(rate / 10);
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(0.4f * static_cast<float>(std::sin(6.283185307179586 * (440.0 + 110.0 * c) *
                                                             static_cast<double>(i) / static_cast<double>(rate))));
    return out;
}

std::string Encode(int channels, long rate, int serial = soundgen::STREAM_SERIAL)
{
    return soundgen::EncodeOggVorbis(Tone(channels, rate), channels, rate, QUALITY, serial);
}

bool Write(const std::string& path, const std::string& bytes)
{
    return !bytes.empty() && soundgen::WriteBytes(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = Write(folder + "/mono.ogg", Encode(1, 44100)) &&
                    Write(folder + "/stereo-22050.ogg", Encode(2, 22050)) &&
                    Write(folder + "/surround-48000.ogg", Encode(SURROUND, 48000)) &&
                    Write(folder + "/chain.ogg", Encode(2, 44100) + Encode(1, 44100, 2));
    return ok ? 0 : 1;
}
