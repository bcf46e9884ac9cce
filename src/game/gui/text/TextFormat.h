#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>

// The style of a run of rich text: font, glyph scale, line advance, vertical
// offset and alignment. Formats are shared down the text tree and never
// change; a node that overrides one property takes a changed copy.
class TextFormat : public Interface {
public:
    // The line height is the font's height times heightScale, truncated; the
    // glyph scale does not enter it.
    TextFormat(const std::string& fontName, float fontScale, float heightScale, const std::string& align);
    // The values as given: for the changed copies.
    TextFormat(const std::string& fontName, float fontScale, int lineHeight, int dy, const std::string& align,
               int maxWidth);

    // Copies keep the line height: a new font does not recompute it.
    ObjectSmartPointer<TextFormat> WithFontName(const std::string& newFontName) const;
    ObjectSmartPointer<TextFormat> WithFontScale(float fontScale) const;
    ObjectSmartPointer<TextFormat> WithDy(int dy) const;
    // Recomputes the line height from the font; only for a format without a
    // vertical offset, which the recomputed format would lose.
    ObjectSmartPointer<TextFormat> WithHeightScale(float heightScale) const;
    // A line longer than maxWidth (on the screen, scaled) is cut short with an
    // ellipsis; 0 leaves lines as long as their text.
    ObjectSmartPointer<TextFormat> WithMaxWidth(int maxWidth) const;

    const std::string& GetFontName() const { return _fontName; }
    float GetFontScale() const { return _fontScale; }
    int GetLineHeight() const { return _lineHeight; }
    int GetDy() const { return _dy; }
    int GetMaxWidth() const { return _maxWidth; }
    bool IsLeftAlign() const { return _align == "left"; }
    bool IsCenterAlign() const { return _align == "center"; }
    bool IsRightAlign() const { return _align == "right"; }

private:
    std::string _fontName;
    float _fontScale;
    int _lineHeight;
    int _dy;
    std::string _align;
    int _maxWidth = 0;
};
