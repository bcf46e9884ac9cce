// Video header discovery on arbitrary bytes: the stream search, the headers,
// the packet queue to the end of the stream, then the first frames decoded and
// converted as a video texture would.
#include "FuzzSupport.h"

#include "game/media/images/ImageBuffer.h"
#include "game/media/video/TheoraStream.h"
#include "game/media/video/YuvTables.h"

#include <vector>

namespace {

constexpr int FRAMES_DECODED = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    RunDecode([&] {
        TheoraStream stream;
        if (!stream.Start(bytes, ImageBuffer::SIZE))
            return;
        static const YuvTables tables;
        int width = TheoraStream::DeviceSide(stream.GetWidth()), height = TheoraStream::DeviceSide(stream.GetHeight());
        for (int frame = 0; frame < FRAMES_DECODED && frame <= stream.GetLastFrame(); ++frame) {
            YuvTables::Planes planes{};
            if (!stream.DecodeTo(frame) || !stream.GetPlanes(planes))
                return;
            tables.Convert(planes, ImageBuffer::Data(), width, height);
        }
    });
    return 0;
}
