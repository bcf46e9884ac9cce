#pragma once
#include "game/media/PngWriter.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/RenderDevice.h"
#include "support/TempDir.h"

#include <cstddef>
#include <initializer_list>
#include <string>

// A font for drawing tests in which every character given is the same white
// box, 8 wide and 16 high, so that a text shows as a row of boxes whose place
// and length a test can read back. It is added to the render device (which
// must exist) once under its name; each alias not yet a font is pointed at it.
inline void AddBoxesFont(const std::string& name, const std::string& characters, int space,
                         std::initializer_list<const char*> aliases = {})
{
    constexpr int PICTURE_SIDE = 64;
    RenderDevice& device = GetRenderDevice();
    if (!device.HasFont(name)) {
        static TempDir fontFolder;
        pictures::PngSpec spec{PICTURE_SIDE, PICTURE_SIDE, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        spec.samples.assign(std::size_t(PICTURE_SIDE) * PICTURE_SIDE * 4, 255);
        pictures::WritePng(fontFolder.File(name + ".png"), spec);
        std::string metrics = "ascent = 12\ndescent = 4\nheight = 16\nxOffset = 0\nyOffset = 0\nnumChars = " +
                              std::to_string(characters.size()) + "\n";
        for (unsigned char code : characters)
            metrics += "char = " + std::to_string(int(code)) + "; A = 0; B = 8; C = 0; x = 0; y = 11; \n";
        TempDir::Write(fontFolder.File(name + ".txt"), metrics);
        device.AddFont(BitmapFont(name, 0, space, fontFolder.Folder()));
    }
    for (const char* alias : aliases)
        if (!device.HasFont(alias))
            device.AddFontAlias(alias, name);
}

// The printable ASCII characters but the blank, "!" to "~".
inline std::string PrintableAscii()
{
    std::string characters;
    for (char code = '!'; code <= '~'; ++code)
        characters += code;
    return characters;
}
