/*
 * Looks glyphs up by character code through an offset table that points into a compact glyph
 * array, and adds up text widths from them. GetChar creates missing entries, while IsCharSet and
 * MeasureText leave the font unchanged.
 */
#include "game/media/fonts/DeviceFont.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/utils.hpp"

namespace {

const int DEVICE_FONT_SPACE = 32;
const int NO_BREAK_SPACE = 160;

} // namespace

bool IsSpaceCode(int code) { return code == DEVICE_FONT_SPACE || code == NO_BREAK_SPACE; }

DeviceGlyph& DeviceFont::GetChar(int code)
{
    ASSERT(code >= 0);
    if (code >= static_cast<int>(charOffsets.size())) {
        ASSERT(code + 1 > 0);
        // Codes skipped by the growth stay at -1, so they still count as unset.
        charOffsets.resize(static_cast<size_t>(code) + 1, -1);
    }
    ASSERT(code < (int)charOffsets.size());
    int& offset = charOffsets[static_cast<size_t>(code)];
    if (offset == -1) {
        offset = static_cast<int>(chars.size());
        chars.emplace_back();
    }
    ASSERT(0 <= charOffsets[code] && charOffsets[code] < (int)chars.size());
    // The reference lasts only until a later call adds a glyph, since that may move the array.
    return chars[static_cast<size_t>(offset)];
}

bool DeviceFont::IsCharSet(int code) const
{
    return 0 <= code && code < static_cast<int>(charOffsets.size()) && charOffsets[static_cast<size_t>(code)] >= 0;
}

int MeasureText(const std::string& text, const DeviceFont& font)
{
    int width = 0;
    for (unsigned i = 0; i < text.length();) {
        // The read moves i past the character, which is why the loop has no step of its own.
        int code = static_cast<int>(utils::Utf8_ReadChar(text, i));
        if (IsSpaceCode(code)) {
            width += font.spaceWidth + font.track;
        } else if (font.IsCharSet(code)) {
            const DeviceGlyph& glyph = font.chars[static_cast<size_t>(font.charOffsets[static_cast<size_t>(code)])];
            // A = 1, B = 6, C = -1 and track 2 advance by 8.
            width += glyph.A + glyph.B + glyph.C + font.track;
        }
    }
    return width;
}
