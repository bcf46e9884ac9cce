#pragma once
#include "game/media/render/RenderDevice.h"
#include "support/RenderDeviceInside.h"

#include <string>

// Fonts of plain numbers for measuring text without a drawing device: every
// printable ASCII letter and the Cyrillic letters are glyphWidth wide, a
// blank spaceWidth, no track. Registered under their name.
inline const std::string& AddMeasureFont(const std::string& name, int height, int glyphWidth, int spaceWidth)
{
    const int FIRST_PRINTABLE = 33;
    const int LAST_PRINTABLE = 126;
    const int FIRST_CYRILLIC = 0x410;
    const int LAST_CYRILLIC = 0x44F;
    // Made anew on every call: another test may have left a font of the same
    // name with other metrics on the device (an alias of a picture font, say).
    DeviceFont& font = RenderDeviceInside::Fonts(GetRenderDevice())[name];
    font = DeviceFont{};
    font.height = height;
    font.spaceWidth = spaceWidth;
    auto add = [&](int code) { font.GetChar(code).B = glyphWidth; };
    for (int code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; ++code)
        add(code);
    for (int code = FIRST_CYRILLIC; code <= LAST_CYRILLIC; ++code)
        add(code);
    return name;
}

// The fonts the text tests use: "narrow" (10 high, letters 5 wide, blank 3),
// "wide" (20 high, letters 10, blank 6), "tall" (25 high) and "taller" (40 high).
inline void AddTextTestFonts()
{
    AddMeasureFont("narrow", 10, 5, 3);
    AddMeasureFont("wide", 20, 10, 6);
    AddMeasureFont("tall", 25, 5, 3);
    AddMeasureFont("taller", 40, 5, 3);
    AddMeasureFont("tutorial", 18, 5, 3);
    AddMeasureFont("tutorial_italic", 14, 5, 3);
}
