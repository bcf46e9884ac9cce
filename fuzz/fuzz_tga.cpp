// TGA decoder on arbitrary bytes.
#include "FuzzSupport.h"

#include "game/media/images/ImageBuffer.h"
#include "game/media/images/TgaDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunDecode([&] {
        int width = 0, height = 0;
        DecodeTga("fuzz.tga", data, size, ImageBuffer::Data(), width, height);
    });
}
