#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <string>
#include <vector>

class StaticTextDiv;
class XmlElement;

// One subtitle block: its lines word-wrapped to a width, span mark-up kept
// whole on every line, drawn centred under the movie picture.
class MovieTextDiv : public Interface {
public:
    // The text element: fontName (required), fontScale, heightScale, and
    // "line" children whose text, or the string resource their resourceName
    // names, is wrapped.
    MovieTextDiv(ObjectWeakPointer<XmlElement> textXml, int width);

    // Centred on x 400 and on half of y: between the screen's bottom and y.
    void Draw(int x, int y);

    // The lines a text breaks into at the width in the base font and scale.
    // A span crossing a break is closed at the end of one line and opened
    // again at the start of the next; a word wider than the whole width
    // stands on a line of its own.
    static std::vector<std::string> BreakText(std::string text, int width, const std::string& fontName,
                                              float fontScale);

private:
    ObjectSmartPointer<StaticTextDiv> _div;
};
