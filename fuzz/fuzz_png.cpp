// PNG decoder on arbitrary bytes, as a pack member would hand them over.
#include "FuzzSupport.h"

#include "game/media/images/ImageBuffer.h"
#include "game/media/images/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunDecode([&] {
        PictureSource source = PictureSource::FromMemory(data, size);
        int width = 0, height = 0;
        if (ReadPngHeader("fuzz.png", source, width, height))
            DecodePng("fuzz.png", source, ImageBuffer::ScratchData(), width, height);
    });
}
