// JPEG decoder on arbitrary bytes: the header read of the size query, then the
// full decode in both pixel layouts.
#include "FuzzSupport.h"

#include "game/media/images/ImageBuffer.h"
#include "game/media/images/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunDecode([&] {
        PictureSource source = PictureSource::FromMemory(data, size);
        JpegPicture picture;
        DecodeJpeg("fuzz.jpg", source, JpegOutput::FILE_COMPONENTS, nullptr, picture);
        DecodeJpeg("fuzz.jpg", source, (size & 1) ? JpegOutput::BGRA : JpegOutput::FILE_COMPONENTS, ImageBuffer::Data(),
                   picture);
    });
}
