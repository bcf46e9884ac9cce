#pragma once
#include "game/media/images/ImageBuffer.h"
#include "game/media/textures/RectangleTexture.h"

#include <cstdint>

// Fills the texture with one colour (0xAARRGGBB) at its own size and uploads it.
inline void FillSolidTexture(RectangleTexture& texture, int width, int height, std::uint32_t argb)
{
    auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
    for (int i = 0; i < width * height; ++i)
        words[i] = argb;
    texture.GetImage().width = width;
    texture.GetImage().height = height;
    texture.GetImage().components = 4;
    texture.GetImage().alphaChannel = true;
    texture.SetSizes(width, height, width, height);
    texture.Upload();
}
