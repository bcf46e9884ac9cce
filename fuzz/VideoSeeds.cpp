// Writes the seed clips of the video fuzz run into the folder it is given:
// clips are made at build time, so that none is kept in the tree.
#include "video/TheoraWriter.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

clipenc::RgbFrame Frame(int width, int height, int shift)
{
    clipenc::RgbFrame frame;
    frame.width = width;
    frame.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.rgb.insert(frame.rgb.end(), {std::uint8_t(x * 8 + shift), std::uint8_t(y * 8), std::uint8_t(shift)});
    return frame;
}

bool Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return !bytes.empty() && (out << bytes) && out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    bool ok = Write(folder + "/tiny.ogv", clipenc::EncodeOggTheora({Frame(4, 4, 0), Frame(4, 4, 60)}, 5, 1)) &&
              Write(folder + "/moving.ogv",
                    clipenc::EncodeOggTheora({Frame(24, 18, 0), Frame(24, 18, 40), Frame(24, 18, 80)}, 25, 2)) &&
              // Finer chroma and a picture away from the frame's corner, as other encoders write.
              Write(folder + "/centred-422.ogv",
                    clipenc::EncodeOggTheora({Frame(12, 10, 0), Frame(12, 10, 50)}, 10, 1,
                                             clipenc::ClipLayout{clipenc::ClipLayout::CHROMA_422, 2, 3})) &&
              Write(folder + "/full-444.ogv",
                    clipenc::EncodeOggTheora({Frame(8, 8, 0), Frame(8, 8, 30)}, 10, 1,
                                             clipenc::ClipLayout{clipenc::ClipLayout::CHROMA_444, 4, 0}));
    return ok ? 0 : 1;
}
