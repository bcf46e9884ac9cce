#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/geometry/Rect.h"

#include <string>
#include <vector>

// A text wrapped into lines no wider than a box, in a named bitmap font, drawn
// in that box with each line scaled about its own centre. Line 0 is the top
// line; the block is centred vertically on the box. Wrapping and measuring
// happen when the text is set; drawing reuses the lines and widths.
//
// Every line that joins words begins with one blank (the measured width
// includes it); a word wider than the box stands alone, without the blank;
// each further blank of a run adds an empty word, so runs of blanks survive.
class TextBlock {
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_CENTRE = 2;

    TextBlock(const std::string& text, const Rect& rect, const std::string& fontName, int lineGap, int lineShift);

    void SetText(const std::string& text);
    // The lines stay as they are: a narrower box does not wrap them again.
    void SetRect(const Rect& rect) { _rect = rect; }
    void SetAlign(int align) { _align = align; }

    void Draw(float scale, float dx, float dy);
    // The found look: every line from its left edge and bottom in the current
    // colour, with a grey bar struck across it.
    void DrawStruckThrough(float scale);

    DynamicArray<int> GetWidths() const { return _widths; }
    // The vertical centre of every line's text, top line first.
    std::vector<int> GetTextCentres() const;
    const std::vector<std::string>& GetLines() const { return _lines; }
    const Rect& GetRect() const { return _rect; }
    const std::string& GetText() const { return _text; }
    int GetLineHeight() const { return _lineHeight; }

    // The text wrapped to width pixels in the render device's current font.
    static std::vector<std::string> Wrap(std::string text, int width);

private:
    int LineX(int line) const;
    int LineY(int line) const;

    Rect _rect;
    std::string _fontName;
    std::vector<std::string> _lines;
    DynamicArray<int> _widths;
    int _lineGap;
    int _lineShift;
    int _lineHeight;
    std::string _text;
    int _align = ALIGN_LEFT;
};
