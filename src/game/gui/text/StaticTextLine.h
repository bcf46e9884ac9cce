#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/text/StaticTextDivOrLine.h"
#include "game/gui/text/StaticTextSpanOrLink.h"
#include "game/gui/text/TextFormat.h"

#include <functional>
#include <string>
#include <vector>

class XmlElement;

// One line of rich text, cut by its mark-up into runs: plain text, and
// {span attributes}text{/span} and {link attributes}text{/link}, which do not
// nest. Aligned on the pen's x by its format.
class StaticTextLine : public StaticTextDivOrLine {
public:
    // A "line" element: optional fontName, fontScale and heightScale over
    // format; its text node, or without one the string resource resourceName.
    StaticTextLine(ObjectWeakPointer<XmlElement> lineXml, ObjectSmartPointer<TextFormat> format);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void SkipDown(Point& pos) override;
    void OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw(Point& pos) override;
    void Inscribe(std::vector<FPoint>& points, Point& pos) override;

    const std::vector<ObjectSmartPointer<StaticTextSpanOrLink>>& GetSpans() const { return _spans; }

    // The format after the element's fontName, fontScale and heightScale.
    static ObjectSmartPointer<TextFormat> ApplyFormatAttributes(ObjectWeakPointer<XmlElement> xml,
                                                                ObjectSmartPointer<TextFormat> format);

private:
    void ParseLine(std::string line);
    // Prepares every run; answers the line's width.
    int PrepareSpans();
    int AlignOffset(int width) const;
    void Lay(Point& pos, const std::function<void(StaticTextSpanOrLink&)>& each);

    std::vector<ObjectSmartPointer<StaticTextSpanOrLink>> _spans;
    ObjectSmartPointer<TextFormat> _format;
};
