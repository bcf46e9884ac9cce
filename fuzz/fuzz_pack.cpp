// Texture pack on arbitrary archives: the walk, the lookups, and the decode of
// the members found, read in place.
#include "FuzzSupport.h"

#include "game/media/images/ImageBuffer.h"
#include "game/media/images/JpegDecoder.h"
#include "game/media/images/PackLoader.h"
#include "game/media/images/PngDecoder.h"

#include <unistd.h>

#include <cstdio>
#include <string>

// Each input replaces one archive file named after the process id, so parallel fuzz processes keep
// apart. The pack opened on it is asked for four fixed names, and a member that is found goes to
// the decoder its name's ending selects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The pack reads its archive from a file.
    static const std::string archive = "/tmp/cz-fuzz-pack-" + std::to_string(getpid()) + ".tar";
    std::FILE* f = std::fopen(archive.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    RunDecode([&] {
        PackLoader pack(archive);
        if (!pack.IsLoaded())
            return;
        for (const char* name : {"a.png", "textures/a.png", "a.jpg", "textures/a.jpg"}) {
            if (!pack.Find(name))
                continue;
            PictureSource source = PictureSource::FromMemory(pack.CurrentData(), std::size_t(pack.CurrentSize()));
            std::string picture(name);
            // A scope per member: a reported failure ends this decode alone, and the loop goes on
            // to the next name.
            RunDecode([&] {
                // The listed names all exceed three characters, so the subtraction cannot wrap:
                // "a.png" gives "png", "a.jpg" takes the other branch.
                if (picture.substr(picture.size() - 3) == "png") {
                    int width = 0, height = 0;
                    DecodePng(picture, source, ImageBuffer::ScratchData(), width, height);
                } else {
                    JpegPicture decoded;
                    DecodeJpeg(picture, source, JpegOutput::BGRA, ImageBuffer::Data(), decoded);
                }
            });
        }
    });
    // By now the pack is destroyed, even after a reported failure, since it lives inside the
    // lambda.
    std::remove(archive.c_str());
    return 0;
}
