#pragma once
#include <memory>
#include <string>
#include <vector>

class OldTexture;

// A glyph as the render device draws it: bearings and box width in pixels, and
// its cell's texture coordinates.
struct DeviceGlyph {
    int A = 0;
    int B = 0;
    int C = 0;
    float uLeft = 0;
    float uRight = 0;
    float vBottom = 0;
    float vTop = 0;
};

// The render device's copy of a bitmap font's metrics, with its glyphs indexed
// directly by character code.
struct DeviceFont {
    // Shared with the font and with every alias.
    std::shared_ptr<OldTexture> texture;
    int height = 0;
    int track = 0;
    int yOffset = 0;
    int spaceWidth = 0;
    // Index into chars for every code, -1 where the font has no glyph.
    std::vector<int> charOffsets;
    std::vector<DeviceGlyph> chars;

    // The glyph of code, made empty when missing (code >= 0).
    DeviceGlyph& GetChar(int code);
    bool IsCharSet(int code) const;
};

// The advance of the whole UTF-8 text in the font: every glyph and every space
// (32 or 160) with its track, the last one included; characters without a
// glyph add nothing.
int MeasureText(const std::string& text, const DeviceFont& font);

// A space or a no-break space: advances by the font's space width.
bool IsSpaceCode(int code);
