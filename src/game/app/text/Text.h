#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>
#include <vector>

class ResourceBuilders;
class XmlElement;

// One line of a text resource with its layout.
struct TextLine {
    std::string text;
    std::string sourceText;
    std::string font;
    int height;
    float scale;
    Color color;
};

// A text resource of the string workbook: lines with their font, scale and
// colour, measured with the fonts they name.
class Text : public virtual Interface {
public:
    // From "string" elements, one per line, with the attributes "text"
    // (required), "font", "scale", "height" and "color". Values that are no
    // numbers are reported naming the file.
    Text(const std::vector<ObjectSmartPointer<XmlElement>>& lines, ResourceBuilders* metrics,
         const std::string& fileName);

    // The widest line that has a font, in pixels at its scale; -1 when no line
    // has a font.
    int GetWidth() const { return _width; }
    // The sum of line height times scale.
    int GetHeight() const { return _height; }
    const std::vector<TextLine>& GetLines() const { return _lines; }

private:
    int _width = -1;
    int _height = 0;
    std::vector<TextLine> _lines;
};
