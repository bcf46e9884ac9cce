#pragma once
#include "game/media/images/PictureSource.h"

#include <string>

// What a JPEG decode gives back.
struct JpegPicture {
    int width = 0;
    int height = 0;
    int components = 0;
};

// How the decoded pixels are laid out: the file's own components (grey, or
// red, green, blue), or 4-byte blue, green, red, 255 pixels ready for textures.
enum class JpegOutput { FILE_COMPONENTS, BGRA };

// Decodes the JPEG from source into dest, bottom row first. With dest null only
// the header is read and the size is not checked. Every failure is reported
// naming the picture, after libjpeg has been released.
void DecodeJpeg(const std::string& name, const PictureSource& source, JpegOutput output, unsigned char* dest,
                JpegPicture& picture);

// Finds the picture in the pack or on the disk and decodes it; the file is
// closed again whatever happened.
void DecodeJpegFile(const std::string& filename, JpegOutput output, unsigned char* dest, JpegPicture& picture);
