// Ogg Vorbis decoding of arbitrary bytes as the sound layer does it: the page
// walk, the open with every file of a chain checked, then the whole decode to
// stereo at the mixing rate (resampled or mixed down as the file asks), a
// rewind and a new start, as a looping stream plays.
#include "platform/bass/OggDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t PIECE_FRAMES = 1024;
// A file may claim hours; a few seconds of it show as much.
constexpr std::size_t MOST_FRAMES = 44100 * 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bass::OggDecoder decoder;
    int error = 0;
    if (!decoder.OpenMemory(data, size, error))
        return 0;
    std::vector<float> piece(PIECE_FRAMES * 2);
    for (std::size_t frames = 0; frames < MOST_FRAMES;) {
        std::size_t got = decoder.Read(piece.data(), PIECE_FRAMES);
        if (got == 0)
            break;
        frames += got;
    }
    if (decoder.Rewind())
        decoder.Read(piece.data(), PIECE_FRAMES);
    return 0;
}
