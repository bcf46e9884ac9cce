/*
 * Splits a run's text into literal and stored-value parts, joins their current values into one
 * string, measures it and cuts it where the line's room is limited. A pass calls PrepareDraw or
 * PrepareDrawIn first and then exactly one of Draw, Inscribe or OnMouseMove, which rely on the
 * _text and _width left there; _isDrawReady asserts that alternation. The joined text, its cut
 * form and the widths are kept between passes, so fonts are measured again only after a part or
 * the room has changed. Font widths are unscaled, and the format's scale is applied here.
 */
#include "game/gui/text/StaticTextSpan.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/text/ActivePlayerNameString.h"
#include "game/gui/text/TextAttributes.h"
#include "game/gui/text/TextCuter.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/IntImageVariable.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/storage/store/SimpleVariable.h"

#include <algorithm>

namespace {

const char PLACEHOLDER_MARK = '#';
const int LEFT_ALIGNED = 0;
// The room of a run whose line may be as long as its text.
const int NO_LIMIT = -1;
// The room of a text built anew and not cut yet.
const int NOT_CUT = -2;

template <class T>
ObjectSmartPointer<Variable<T>> LocalVariable(const std::string& name, bool hasDefault, const T& defaultValue)
{
    if (hasDefault)
        return ObjectSmartPointer<Variable<T>>(new PermanentVariableOrDef<Local, T>(name, defaultValue));
    return ObjectSmartPointer<Variable<T>>(new PermanentVariable<Local, T>(name));
}

} // namespace

StaticTextSpan::StaticTextSpan(const std::string& text, const std::string& attributes,
                               ObjectSmartPointer<TextFormat> format)
    : StaticTextSpanOrLink(text), _format(format)
{
    std::map<std::string, std::string> map = ParseAttributes(attributes);
    for (const auto& attribute : map)
        ASSERT_TEXT(attribute.first == "fontName" || attribute.first == "fontScale" || attribute.first == "dy",
                    "false (span attribute \"" + attribute.first + "\")");
    auto i = map.find("fontName");
    // Each With call returns a new format, so the one passed in, which other runs may share, keeps
    // its values.
    if (i != map.end())
        _format = _format->WithFontName(i->second);
    i = map.find("fontScale");
    if (i != map.end()) {
        float scale = 0;
        ASSERT_TEXT(Float::Scan(i->second, scale), "fontScale \"" + i->second + "\"");
        _format = _format->WithFontScale(scale);
    }
    i = map.find("dy");
    if (i != map.end()) {
        int dy = 0;
        ASSERT_TEXT(Int::Scan(i->second, dy), "dy \"" + i->second + "\"");
        _format = _format->WithDy(dy);
    }
    AddParts(text);
}

// Text outside the marks becomes a constant part and text between two marks a placeholder, in
// reading order. "Gold: #local-int:gold/5#!" gives the constant "Gold: ", the placeholder
// "local-int:gold/5" and the constant "!".
void StaticTextSpan::AddParts(const std::string& text)
{
    std::string::size_type pos = 0;
    while (pos < text.length()) {
        if (text[pos] == PLACEHOLDER_MARK) {
            std::string::size_type endPos = text.find(PLACEHOLDER_MARK, pos + 1);
            ASSERT_TEXT(endPos != std::string::npos, "endPos != std::string::npos (text \"" + text + "\")");
            if (endPos == std::string::npos)
                return;
            // "##" passes an empty spec, which AddPlaceholder reports for lack of a colon, so a
            // doubled mark does not stand for a literal '#'.
            AddPlaceholder(text.substr(pos + 1, endPos - pos - 1));
            pos = endPos + 1;
            continue;
        }
        std::string::size_type next = text.find(PLACEHOLDER_MARK, pos);
        std::string::size_type end = next == std::string::npos ? text.length() : next;
        _parts.push_back(ObjectSmartPointer<ReadVariable<std::string>>(
            new SimpleVariable<std::string>(text.substr(pos, end - pos))));
        // The character at pos was no mark, so end lies beyond pos: the constant part is never
        // empty and the loop always advances.
        pos = end;
    }
}

void StaticTextSpan::AddPlaceholder(const std::string& spec)
{
    if (spec == "active-player-name") {
        _parts.push_back(ObjectSmartPointer<ReadVariable<std::string>>(new ActivePlayerNameString()));
        return;
    }
    std::string::size_type colonPos = spec.find(':');
    ASSERT_TEXT(colonPos != std::string::npos, "colonPos != std::string::npos (placeholder \"" + spec + "\")");
    if (colonPos == std::string::npos)
        return;
    std::string type = spec.substr(0, colonPos);
    // The first slash after the colon ends the name; later ones belong to the default. In
    // "local-int:gold/5" the colon is at 9 and the slash at 14, which leaves the four letters
    // "gold" and the default "5".
    std::string::size_type slashPos = spec.find('/', colonPos + 1);
    // The slash alone decides: "local-string:name/" has a default, the empty text, while
    // "local-string:name" has none.
    bool hasDefault = slashPos != std::string::npos;
    std::string name = spec.substr(colonPos + 1, hasDefault ? slashPos - colonPos - 1 : std::string::npos);
    std::string defaultText = hasDefault ? spec.substr(slashPos + 1) : std::string();
    if (type == "local-int") {
        int defaultValue = 0;
        Int::Scan(defaultText, defaultValue);
        _parts.push_back(ObjectSmartPointer<ReadVariable<std::string>>(
            new IntImageVariable(LocalVariable<int>(name, hasDefault, defaultValue))));
    } else if (type == "local-string") {
        _parts.push_back(
            ObjectSmartPointer<ReadVariable<std::string>>(LocalVariable<std::string>(name, hasDefault, defaultText)));
    } else {
        ASSERT_TEXT(false, "false (placeholder type \"" + type + "\")");
    }
}

void StaticTextSpan::Refresh()
{
    bool isChanged = false;
    // Every part is asked, so that each one keeps track of what was shown.
    for (auto& part : _parts)
        isChanged = part->IsChanged() || isChanged;
    if (!isChanged)
        return;
    _wholeText.clear();
    for (auto& part : _parts)
        _wholeText += part->GetValue();
    // Scaled first and then truncated to whole pixels: 101 units at scale 0.5 give 50.
    _wholeWidth = static_cast<int>(float(GetRenderDevice().GetTextWidth(_format->GetFontName(), _wholeText)) *
                                   _format->GetFontScale());
    // Forces the next PrepareDrawIn to cut and measure anew even when the room is the same as
    // before.
    _room = NOT_CUT;
}

// Leaves _isDrawReady, _text and _width alone, so it may be called outside a pass. If Refresh
// takes note of a change here, NOT_CUT in _room still tells the next PrepareDrawIn about it.
int StaticTextSpan::WholeWidth()
{
    Refresh();
    return _wholeWidth;
}

// With a maximum of 300 and 120 already used, the run gets 180. The room is held at 0 or more
// because an overrun of one pixel would otherwise give -1, which means no limit; a run with room 0
// still shows its ellipsis.
void StaticTextSpan::PrepareDraw(int& width)
{
    // What is left of the line's width after the runs before this one.
    PrepareDrawIn(_format->GetMaxWidth() > 0 ? std::max(0, _format->GetMaxWidth() - width) : NO_LIMIT, width);
}

void StaticTextSpan::PrepareDrawIn(int room, int& width)
{
    ASSERT(!_isDrawReady);
    Refresh();
    if (room != _room) {
        _room = room;
        const float scale = _format->GetFontScale();
        // The room is in screen pixels but the cutter measures the unscaled font, so 180 pixels at
        // scale 0.5 become 360 units. A scale of zero or less cannot be divided by sensibly and
        // leaves the text whole.
        _text = room == NO_LIMIT || scale <= 0
                    ? _wholeText
                    : TextCuter::Shortened(static_cast<int>(float(room) / scale), _format->GetFontName(), _wholeText);
        _width = static_cast<int>(float(GetRenderDevice().GetTextWidth(_format->GetFontName(), _text)) * scale);
    }
    width += _width;
    _isDrawReady = true;
}

void StaticTextSpan::Draw(Point& pos)
{
    ASSERT(_isDrawReady);
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_format->GetFontName());
    device.DrawString(pos.x, pos.y + _format->GetDy(), _text, _format->GetFontScale(), LEFT_ALIGNED, false);
    // Only x moves: the format's dy shifts this run alone, and the next one starts from the line's
    // own y.
    pos.x += _width;
    _isDrawReady = false;
}

// Adds the four corners of the run's box, one line height tall, and moves the pen as Draw does, so
// that a bounding box taken over the points covers the whole run.
void StaticTextSpan::Inscribe(std::vector<FPoint>& points, Point& pos)
{
    ASSERT(_isDrawReady);
    int y0 = pos.y + _format->GetDy();
    int top = y0 + _format->GetLineHeight();
    points.push_back(FPoint(pos.x, y0));
    points.push_back(FPoint(pos.x + _width, y0));
    points.push_back(FPoint(pos.x, top));
    points.push_back(FPoint(pos.x + _width, top));
    pos.x += _width;
    _isDrawReady = false;
}

// The pen arrives at the run's right edge, so a line is tested from its last run to its first. The
// box is half open: with the pen at 100 and a width of 40, x from 60 to 99 hits and 100 belongs to
// the run on the right.
void StaticTextSpan::OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e, bool& isMouseIn)
{
    ASSERT(_isDrawReady);
    pos.x -= _width;
    Point mouse = e->GetMousePos();
    int bottom = pos.y + _format->GetDy() - 1;
    isMouseIn = pos.x <= mouse.x && mouse.x < pos.x + _width && bottom <= mouse.y &&
                mouse.y < bottom + _format->GetLineHeight();
    _isDrawReady = false;
}
