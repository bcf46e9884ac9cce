#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/text/StaticTextDivOrLine.h"
#include "game/gui/text/TextFormat.h"

#include <vector>

class XmlElement;

// A block of rich-text lines and nested blocks, from a "div" element. The
// top-level div starts the format (fontName required; fontScale,
// heightScale, align "left", "center" or "right", default "center"; width,
// the most pixels a line may take, past which it is cut short with an
// ellipsis, as a name in a list's row is); nested
// divs and lines change the font, scale or line height of their own part.
// A div with resourceName shows that template or text resource instead of
// its own children.
class StaticTextDiv : public StaticTextDivOrLine {
public:
    explicit StaticTextDiv(ObjectWeakPointer<XmlElement> divXml);
    StaticTextDiv(ObjectWeakPointer<XmlElement> divXml, ObjectSmartPointer<TextFormat> format);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void SkipDown(Point& pos) override;
    void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw(Point& pos) override;
    void Inscribe(std::vector<FPoint>& points, Point& pos) override;

    const std::vector<ObjectSmartPointer<StaticTextDivOrLine>>& GetLines() const { return _lines; }

private:
    void ReadLines(ObjectWeakPointer<XmlElement> divXml, ObjectSmartPointer<TextFormat> format);

    std::vector<ObjectSmartPointer<StaticTextDivOrLine>> _lines;
};
