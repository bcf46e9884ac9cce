/*
 * Turns string elements into measured text lines. The constructor reads each line's layout, asks
 * the font metrics for its size and folds that into the overall width and height, so the getters
 * only return stored results.
 */
#include "game/app/text/Text.h"

#include "game/app/resources/ResourceBuilders.h"
#include "game/app/resources/ResourceValues.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <sstream>

namespace {

const int NO_FONT_HEIGHT = -1;
const int COLOR_MAX = 255;

// Three decimal integers (red, green, blue) separated by white space; opaque.
Color ReadColor(const std::string& text, const std::string& fileName)
{
    std::istringstream in(text);
    int channels[3] = {0, 0, 0};
    for (int& channel : channels) {
        // A fresh word per channel stays empty when the text runs out, so a missing number is not
        // mistaken for the previous one.
        std::string word;
        in >> word;
        // The range is checked before the cast to eight bits, where 256 would wrap to 0.
        if (!Int::Scan(word, channel) || channel < 0 || channel > COLOR_MAX) {
            REPORT_ERROR("Colour '" + text + "' is not three numbers from 0 to 255 (" + fileName + ")");
            return Color();
        }
    }
    return Color(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                 static_cast<std::uint8_t>(channels[2]));
}

} // namespace

Text::Text(const std::vector<ObjectSmartPointer<XmlElement>>& lines, ResourceBuilders* metrics,
           const std::string& fileName)
{
    float height = 0;
    for (const ObjectSmartPointer<XmlElement>& lineXml : lines) {
        TextLine line;
        if (lineXml->HasAttribute("color"))
            line.color = ReadColor(lineXml->GetStringAttribute("color"), fileName);
        line.font = lineXml->GetStringAttributeOrDef("font", "");
        line.scale = ReadFloatAttributeOrDef(lineXml, "scale", 1.0f, fileName);
        float heightFactor = ReadFloatAttributeOrDef(lineXml, "height", 1.0f, fileName);
        ASSERT_TEXT(lineXml->HasAttribute("text"), "false");
        line.text = lineXml->GetStringAttributeOrDef("text", "");
        line.sourceText = line.text;
        // Stays in place for a line without a font or without metrics; such a line does not touch
        // the width either.
        line.height = NO_FONT_HEIGHT;
        if (!line.font.empty()) {
            if (metrics == NULL)
                REPORT_ERROR("Text resources with fonts cannot be measured: no fonts are registered (" + fileName +
                             ")");
            if (metrics != NULL) {
                // The stored height includes the height factor but not the scale: font height 20
                // with factor 1.25 gives 25.
                line.height = static_cast<int>(metrics->GetFontHeight(line.font) * heightFactor);
                float width = metrics->GetTextWidth(line.text, line.font) * line.scale;
                if (width > _width)
                    _width = static_cast<int>(width);
            }
        }
        height += line.height * line.scale;
        _lines.push_back(line);
    }
    // Truncated once, after summing: three lines of height 25 at scale 0.5 give 37, where cutting
    // each line first would give 36.
    _height = static_cast<int>(height);
}
