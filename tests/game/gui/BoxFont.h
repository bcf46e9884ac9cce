#pragma once
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/PngWriter.h"
#include "support/TempDir.h"

#include <cstddef>

// The font "box" for drawing tests: "A" a plain white box 10 wide and 16
// high, a blank 6. Registered once with the render device, which must exist.
inline void AddBoxFont()
{
    static const char* const BOX_METRICS = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\n"
                                           "numChars = 1\nchar = 65; A = 0; B = 10; C = 0; x = 0; y = 11; \n";
    static TempDir fonts;
    RenderDevice& device = GetRenderDevice();
    if (device.HasFont("box"))
        return;
    pictures::PngSpec spec{64, 64, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
    spec.samples.assign(std::size_t(64) * 64 * 4, 255);
    pictures::WritePng(fonts.File("box.png"), spec);
    TempDir::Write(fonts.File("box.txt"), BOX_METRICS);
    device.AddFont(BitmapFont("box", 0, 6, fonts.Folder()));
}
