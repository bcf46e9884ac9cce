// Encodes PNG pictures, one a frame and all of one size, as an Ogg Theora clip
// that the program plays:  cz_clipenc OUTPUT.ogv FPS FRAME.png...
#include "video/TheoraWriter.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fills the frame with tightly packed RGB rows. After a false return its contents must not be
// used, as the size may already be set.
bool ReadPng(const char* path, clipenc::RgbFrame& frame)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    // The format must be set before PNG_IMAGE_SIZE, which counts bytes from it: three a pixel
    // here, so 64x48 needs 9216.
    image.format = PNG_FORMAT_RGB;
    frame.width = int(image.width);
    frame.height = int(image.height);
    frame.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.ogv FPS FRAME.png...\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that isn't a number, which the test below rejects, but it stops at the
    // first odd character, so "29.97" becomes 29.
    int fps = std::atoi(argv[2]);
    if (fps <= 0) {
        std::fprintf(stderr, "%s: the frame rate must be a positive whole number\n", argv[2]);
        return 2;
    }
    std::vector<clipenc::RgbFrame> frames;
    for (int i = 3; i < argc; ++i) {
        clipenc::RgbFrame frame;
        if (!ReadPng(argv[i], frame)) {
            std::fprintf(stderr, "%s: cannot read this PNG picture\n", argv[i]);
            return 1;
        }
        // The encoder refuses mixed sizes too, but only with an empty string; checking here lets
        // the message name the picture.
        if (!frames.empty() && (frame.width != frames[0].width || frame.height != frames[0].height)) {
            std::fprintf(stderr, "%s: %dx%d, but the first frame is %dx%d\n", argv[i], frame.width, frame.height,
                         frames[0].width, frames[0].height);
            return 1;
        }
        frames.push_back(std::move(frame));
    }
    std::string clip = clipenc::EncodeOggTheora(frames, fps, 1);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    // The flush pushes out buffered bytes, so that a late write failure still reaches the exit
    // code.
    if (clip.empty() || !(out << clip) || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write the clip\n", argv[1]);
        return 1;
    }
    return 0;
}
