#pragma once
#include "game/core/objects/Interface.h"

#include <vector>

struct Image;

// One frame-sized cell of a decoded sprite sheet, copied out of the decode
// buffer. Cells are numbered left to right, then top to bottom; pixels right of
// the last whole column and below the last whole row are never used.
class TextureCutter : public Interface {
public:
    TextureCutter(const Image& image, int width, int height, int number);

    // Copies the cell into the decode buffer, rows bottom first as decoded.
    void CopyToImageBuffer() const;

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetComponents() const { return _components; }
    bool HasAlphaChannel() const { return _alphaChannel; }

    static bool CheckData(const Image& image, int width, int height, int number);

private:
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
    int _components = 0;
    bool _alphaChannel = false;
};
