#pragma once
#include "game/media/images/Image.h"

#include <string>

// Set from settings.ini at start: pictures are then read from their JPEG
// replacements (stem + "_b.jpg"; stem + "_pa.jpg" with the alpha of
// stem + "_pb.jpg" for a PNG; stem + "_ta.jpg" and "_tb.jpg" for a TGA).
// Read on every load, so code may switch it off for a while.
extern bool useCompressedData;

// Decodes one PNG, JPEG or TGA picture into ImageBuffer and describes it in image.
void LoadImageFile(Image& image, const std::string& fileName);

// One picture load. The extension is matched in all lower or all upper case only.
class ImageLoader {
public:
    ImageLoader(Image* image, std::string fileName) : _image(image), _filename(std::move(fileName)) {}

    void Load();

private:
    void LoadJpeg();
    void LoadJpegWithMask(const std::string& colorName, const std::string& maskName);
    void LoadPng();
    void LoadTga();
    // Loads a TGA from its JPEG pair, or from itself when the pair fails.
    void LoadTgaOrReplacement(const std::string& stem);

    Image* _image;
    std::string _filename;
};
