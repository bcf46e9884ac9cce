#pragma once
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/PictureWriters.h"
#include "support/TempDir.h"

// The movie tests' font "box16": 16 high, a track of 1, a blank 4 wide; "A" is
// a white box 10 wide, "B" one 8 wide after a bearing of 2, and the Cyrillic
// "Ж" (U+0416) one 6 wide.
namespace boxfont {
constexpr int FONT_HEIGHT = 16;
constexpr int FONT_TRACK = 1;
constexpr int FONT_SPACE = 4;
constexpr int A_WIDTH = 10;
constexpr int B_ADVANCE = 10;
constexpr int ZHE_WIDTH = 6;
} // namespace boxfont

// Adds the font to the render device once.
inline void AddMovieBoxFont()
{
    if (GetRenderDevice().HasFont("box16"))
        return;
    static TempDir fontFolder;
    const int side = 64;
    pictures::PngSpec spec{side, side, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
    spec.samples.assign(std::size_t(side) * side * 4, 255);
    pictures::WritePng(fontFolder.File("box16.png"), spec);
    TempDir::Write(fontFolder.File("box16.txt"),
                   "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = 3\n"
                   "char = 65; A = 0; B = 10; C = 0; x = 0; y = 11; \n"
                   "char = 66; A = 2; B = 8; C = 0; x = 16; y = 11; \n"
                   "char = 1046; A = 0; B = 6; C = 0; x = 32; y = 11; \n");
    GetRenderDevice().AddFont(BitmapFont("box16", boxfont::FONT_TRACK, boxfont::FONT_SPACE, fontFolder.Folder()));
}
