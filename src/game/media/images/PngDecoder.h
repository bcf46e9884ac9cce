#pragma once
#include "game/media/images/PictureSource.h"

#include <string>

// Decodes the PNG from source into dest as blue, green, red, alpha pixels, the
// bottom row first, whatever its colour type and depth; answers the size.
// Every failure is reported naming the picture, after libpng has been released.
void DecodePng(const std::string& name, PictureSource& source, unsigned char* dest, int& width, int& height);

// Reads only the header. False, with nothing reported, when libpng cannot read it.
bool ReadPngHeader(const std::string& name, PictureSource& source, int& width, int& height);
