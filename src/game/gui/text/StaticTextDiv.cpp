/*
 * Builds a tree of text blocks from a "div" element and passes drawing, measuring and mouse events
 * down to its lines. The format travels down during construction, with nested elements adjusting
 * what they inherit. One pen, passed by reference, runs through all the lines: drawing and
 * inscribing go from first to last and move it down, while a hover test needs SkipDown first and
 * then goes from last to first, bringing it back up.
 */
#include "game/gui/text/StaticTextDiv.h"

#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/text/StaticTextLine.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const float DEFAULT_SCALE = 1.0f;
const char* const DEFAULT_ALIGN = "center";
// Lines as long as their text.
const int NO_WIDTH = 0;

} // namespace

StaticTextDiv::StaticTextDiv(ObjectWeakPointer<XmlElement> divXml)
{
    ASSERT(divXml->GetName() == "div");
    ObjectSmartPointer<TextFormat> format(new TextFormat(divXml->GetStringAttribute("fontName"),
                                                         divXml->GetFloatAttributeOrDef("fontScale", DEFAULT_SCALE),
                                                         divXml->GetFloatAttributeOrDef("heightScale", DEFAULT_SCALE),
                                                         divXml->GetStringAttributeOrDef("align", DEFAULT_ALIGN)));
    const int width = divXml->GetIntAttributeOrDef("width", NO_WIDTH);
    // Zero, the default, leaves the format without a width limit; a negative width is reported and
    // not applied.
    if (width < 0)
        divXml->ReportBadValue("width", std::to_string(width), "a width of 0 (none) or more pixels");
    else if (width != NO_WIDTH)
        format = format->WithMaxWidth(width);
    ReadLines(divXml, format);
}

StaticTextDiv::StaticTextDiv(ObjectWeakPointer<XmlElement> divXml, ObjectSmartPointer<TextFormat> format)
{
    ASSERT(divXml->GetName() == "div");
    // A nested div can change the font and the two scales, but align and width are read from the
    // top-level div alone.
    ReadLines(divXml, StaticTextLine::ApplyFormatAttributes(divXml, format));
}

void StaticTextDiv::ReadLines(ObjectWeakPointer<XmlElement> divXml, ObjectSmartPointer<TextFormat> format)
{
    // The resource takes precedence: child elements of a div that also has resourceName are not
    // read. The resource's root must itself be a div, because it becomes a single nested block
    // that inherits this format.
    if (divXml->HasAttribute("resourceName")) {
        ObjectWeakPointer<XmlElement> content = TemplateLib::GetTemplate(divXml->GetStringAttribute("resourceName"));
        _lines.push_back(ObjectSmartPointer<StaticTextDivOrLine>(new StaticTextDiv(content, format)));
    } else {
        for (ObjectWeakPointer<XmlElement> child = divXml->GetFirstChildElement(); child != NULL;
             child = child->GetNextElement()) {
            std::string name = child->GetName();
            if (name == "line")
                _lines.push_back(ObjectSmartPointer<StaticTextDivOrLine>(new StaticTextLine(child, format)));
            else if (name == "div")
                _lines.push_back(ObjectSmartPointer<StaticTextDivOrLine>(new StaticTextDiv(child, format)));
            else
                ASSERT_TEXT(false, "the <" + divXml->NameRef() + "> of a static text holds the element <" + name +
                                       ">, neither <line> nor <div>");
        }
    }
    // An empty div breaks the rules, while a line without text still counts as an entry.
    ASSERT(_lines.size() > 0);
}

void StaticTextDiv::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // Last to first, the same order in which OnMouseMove visits the lines.
    for (auto i = _lines.rbegin(); i != _lines.rend(); ++i)
        (*i)->OnMouseDown(e);
}

void StaticTextDiv::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    for (auto i = _lines.rbegin(); i != _lines.rend(); ++i)
        (*i)->OnMouseUp(e);
}

void StaticTextDiv::SkipDown(Point& pos)
{
    for (auto& line : _lines)
        line->SkipDown(pos);
}

void StaticTextDiv::OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e)
{
    // Expects the pen below the whole block. With three lines of height 20 and the top at y 100,
    // SkipDown leaves it at 40, and the lines bring it back through 60 and 80 to 100.
    for (auto i = _lines.rbegin(); i != _lines.rend(); ++i)
        (*i)->OnMouseMove(pos, e);
}

void StaticTextDiv::Draw(Point& pos)
{
    for (auto& line : _lines)
        line->Draw(pos);
}

void StaticTextDiv::Inscribe(std::vector<FPoint>& points, Point& pos)
{
    for (auto& line : _lines)
        line->Inscribe(points, pos);
}
