#pragma once
#include <memory>
#include <string>
#include <vector>

class OldTexture;

// A font drawn from a picture of its glyphs: the picture folder + name + ".png"
// (power-of-two sides) and the metrics file folder + name + ".txt" with the
// font's heights and every glyph's bearings, box and cell in the picture. The
// render device copies the metrics and shares the picture's texture, which
// lives as long as the last font drawing from it.
class BitmapFont {
public:
    // track: extra pixels after every glyph and space; spaceSize below 1 gives
    // a quarter of the font's height. folder ends with a path separator.
    BitmapFont(const std::string& name, int track, int spaceSize, const std::string& folder);

    // Glyph record index, in file order (0 <= index < GetCharCount()).
    void GetCharInfo(int index, int& code, int& a, int& bWidth, int& c, int& x, int& y) const;
    int GetCharCount() const { return static_cast<int>(charInfo.size()); }

    const std::string& GetName() const { return _name; }
    const std::shared_ptr<OldTexture>& GetTexture() const { return _texture; }
    // Ascent + descent: the text box's height.
    int GetFontHeight() const { return _fontHeight; }
    int GetSpacing() const { return _spacing; }
    int GetSpaceWidth() const { return _spaceWidth; }
    // Padding rows above and below every glyph cell.
    int GetYOffset() const { return _yOffset; }

private:
    struct CharInfo {
        int code;
        int a;
        int bWidth;
        int c;
        int x; // left column of the cell
        int y; // bottom row of the cell, counted from the picture's bottom
    };

    void ReadMetrics(const std::string& fileName, int bitmapWidth, int bitmapHeight);

    std::string _name;
    std::shared_ptr<OldTexture> _texture;
    int _fontHeight = 0;
    int _spacing = 0;
    int _spaceWidth = 0;
    int _yOffset = 0;
    std::vector<CharInfo> charInfo;
};
