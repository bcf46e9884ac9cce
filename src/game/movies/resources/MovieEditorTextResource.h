#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/movies/resources/MovieTextSource.h"

#include <string>
#include <vector>

class RectangleTexture;
class XmlElement;
struct DeviceFont;

// One text block of a movie's text file: lines in bitmap fonts, laid out for
// a width and rendered once into a transparent picture that a movie's text
// object then draws like any other. Text is UTF-8 throughout, as everywhere
// else in the program, so measuring and rendering see the same characters.
class MovieEditorTextResource : public MovieTextSource {
public:
    // Keeps a deep copy of the block; nothing is checked until it is laid out.
    explicit MovieEditorTextResource(ObjectWeakPointer<XmlElement> block);

    // Lays the block out for the width again and renders it. A block without
    // lines gives a 1x1 transparent picture, so a text object always has a
    // picture to draw.
    ObjectSmartPointer<RectangleTexture> CreateTexture(int width, int align) override;
    // Fills the size and the lines from the block; the caller empties the lines.
    void Layout(ObjectWeakPointer<XmlElement> element, int width);

    // The laid-out size: the widest line and the sum of the line advances.
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetLineCount() const { return int(_lines.size()); }

private:
    struct Line {
        std::string text;
        std::string font;
        int lineHeight;
        float scale;
    };

    void AddGroup(ObjectWeakPointer<XmlElement> group, bool formA, float outerHeight, int layoutWidth);
    void SelectFont(const std::string& fontName);
    void DrawLine(const std::string& text, int x, int y, int align, RectangleTexture& target);

    int _width = 0;
    int _height = 0;
    std::vector<Line> _lines;
    DeviceFont* _currentFont = nullptr;
    std::string _currentFontName;
    ObjectSmartPointer<XmlElement> _element;
};
