/*
 * Cuts a line's mark-up into runs once, at construction, and lays those runs out afresh for every
 * draw, inscription or hover test. PrepareSpans measures the runs and shortens them to the
 * format's width, AlignOffset turns the total into a shift from the anchor, and the pen then
 * passes through the runs. Drawing goes left to right and leaves the pen below the line; hovering
 * goes right to left and leaves it above. Both put x back on the anchor, so that the next line
 * aligns on the same point.
 */
#include "game/gui/text/StaticTextLine.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/text/StaticTextLink.h"
#include "game/gui/text/StaticTextSpan.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"
#include "game/storage/xml/nodes/XmlUtil.h"

namespace {

const std::string::size_type TAG_LENGTH = 5; // "{span" and "{link"
// The room of a run that is drawn whole.
const int UNCUT_ROOM = -1;

// A broken rule of the mark-up: reported with the line and the file.
bool Check(bool condition, const char* expression, const std::string& line)
{
    // The condition is also returned, so that the parser can stop at the broken place if the
    // assertion lets the program go on.
    ASSERT_TEXT(condition, std::string(expression) + " (line \"" + line + "\")");
    return condition;
}

} // namespace

ObjectSmartPointer<TextFormat> StaticTextLine::ApplyFormatAttributes(ObjectWeakPointer<XmlElement> xml,
                                                                     ObjectSmartPointer<TextFormat> format)
{
    if (xml->HasAttribute("fontName"))
        format = format->WithFontName(xml->GetStringAttribute("fontName"));
    if (xml->HasAttribute("fontScale"))
        format = format->WithFontScale(xml->GetFloatAttribute("fontScale"));
    if (xml->HasAttribute("heightScale"))
        format = format->WithHeightScale(xml->GetFloatAttribute("heightScale"));
    return format;
}

StaticTextLine::StaticTextLine(ObjectWeakPointer<XmlElement> lineXml, ObjectSmartPointer<TextFormat> format)
{
    ASSERT(lineXml->GetName() == "line");
    _format = ApplyFormatAttributes(lineXml, format);
    std::string text;
    // Only the first child node is looked at. If there is one, resourceName is ignored; with
    // neither, the text stays empty and the line has no runs but keeps its height.
    ObjectWeakPointer<XmlNode> first = lineXml->GetFirstChildNode();
    if (first != NULL) {
        auto* textNode = dynamic_cast<XmlText*>(XmlUtil::Raw(first));
        ASSERT_TEXT(textNode != nullptr, "a line holds text, not elements");
        if (textNode != nullptr)
            text = textNode->GetText();
    } else if (lineXml->HasAttribute("resourceName")) {
        text = GetResourceManager().GetString(lineXml->GetStringAttribute("resourceName"));
    }
    ParseLine(text);
}

// Each pass takes one run off the front of the line, either the plain text before a brace or a
// whole tag pair, until nothing is left. A broken rule ends the parsing, and the runs found before
// it stay.
void StaticTextLine::ParseLine(std::string line)
{
    // The loop eats up its argument, so the full text is kept for the error messages.
    const std::string whole = line;
    while (!line.empty()) {
        std::string::size_type openBracePos = line.find('{');
        std::string::size_type closeBracePos = line.find('}');
        if (openBracePos == std::string::npos) {
            // No opening brace is left, so a closing one would be a stray; otherwise the remainder
            // is one plain run.
            if (!Check(closeBracePos == std::string::npos, "closeBracePos == std::string::npos", whole))
                return;
            _spans.push_back(ObjectSmartPointer<StaticTextSpanOrLink>(new StaticTextSpan(line, "", _format)));
            return;
        }
        if (openBracePos > 0) {
            if (!Check(closeBracePos != std::string::npos, "closeBracePos != std::string::npos", whole) ||
                !Check(openBracePos < closeBracePos, "openBracePos < closeBracePos", whole))
                return;
            _spans.push_back(ObjectSmartPointer<StaticTextSpanOrLink>(
                new StaticTextSpan(line.substr(0, openBracePos), "", _format)));
            // The line now starts with the brace, so the next pass takes the tag branch.
            line = line.substr(openBracePos);
            continue;
        }
        if (!Check(closeBracePos != std::string::npos, "closeBracePos != std::string::npos", whole))
            return;
        std::string tagName;
        if (line.compare(0, TAG_LENGTH, "{span") == 0)
            tagName = "span";
        else if (line.compare(0, TAG_LENGTH, "{link") == 0)
            tagName = "link";
        if (!Check(!tagName.empty(), "false", whole) ||
            !Check(closeBracePos >= TAG_LENGTH, "closeBracePos != std::string::npos", whole))
            return;
        // For "{span x}hi{/span}" the closing brace is at 7, so the attributes are " x" and the
        // rest is "hi{/span}". The next brace is at 2 and the closing tag is 7 long, so the line
        // goes on from position 9 of the rest, here its end.
        std::string attributes = line.substr(TAG_LENGTH, closeBracePos - TAG_LENGTH);
        std::string rest = line.substr(closeBracePos + 1);
        openBracePos = rest.find('{');
        closeBracePos = rest.find('}');
        if (!Check(openBracePos != std::string::npos, "openBracePos != std::string::npos", whole) ||
            !Check(closeBracePos != std::string::npos, "closeBracePos != std::string::npos", whole) ||
            !Check(openBracePos < closeBracePos, "openBracePos < closeBracePos", whole))
            return;
        std::string closingTag = "{/" + tagName + "}";
        // The first brace after an opening tag must start the matching closing tag, which is what
        // rules out nested tags and braces inside a run's text.
        if (!Check(rest.compare(openBracePos, closingTag.length(), closingTag) == 0,
                   "line.substr(openBracePos, 3 + tagName.length()) == \"{/\" + tagName + \"}\"", whole))
            return;
        std::string text = rest.substr(0, openBracePos);
        if (tagName == "span")
            _spans.push_back(ObjectSmartPointer<StaticTextSpanOrLink>(new StaticTextSpan(text, attributes, _format)));
        else
            _spans.push_back(ObjectSmartPointer<StaticTextSpanOrLink>(new StaticTextLink(text, attributes, _format)));
        line = rest.substr(openBracePos + closingTag.length());
    }
}

// The width is handed from run to run and ends as the line's total, which the alignment needs
// before the first run is placed.
int StaticTextLine::PrepareSpans()
{
    int width = 0;
    const int maxWidth = _format->GetMaxWidth();
    if (maxWidth > 0 && _spans.size() > 1) {
        // A line too long for its width gives up the end of its longest run
        // (a name in a question) and keeps every other run whole, so that the
        // line still says what it says: "Delete Wander…?". Only when the
        // other runs alone are too long is each cut to what the ones before
        // it left, as a line of one run is.
        std::vector<int> whole;
        int total = 0;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < _spans.size(); ++i) {
            whole.push_back(_spans[i]->WholeWidth());
            total += whole[i];
            // The strict comparison lets the first of several equally long runs be the one that is
            // cut.
            if (whole[i] > whole[longest])
                longest = i;
        }
        const int others = total - whole[longest];
        // With a limit of 300 and runs of 80, 250 and 20, the total is 350 and the others take
        // 100, so the middle run gets 200 and the line is exactly 300 wide. If the others already
        // fill the limit, nothing would remain for the longest run, and the plain pass below is
        // used instead.
        if (total > maxWidth && others < maxWidth) {
            for (std::size_t i = 0; i < _spans.size(); ++i)
                _spans[i]->PrepareDrawIn(i == longest ? maxWidth - others : UNCUT_ROOM, width);
            return width;
        }
    }
    for (auto& span : _spans)
        span->PrepareDraw(width);
    return width;
}

// How far left of the anchor the line begins: for a width of 101 that is 101 when aligned right,
// 50 when centred (the half is rounded down) and 0 when aligned left.
int StaticTextLine::AlignOffset(int width) const
{
    if (_format->IsRightAlign())
        return width;
    if (_format->IsCenterAlign())
        return width / 2;
    return 0;
}

void StaticTextLine::Lay(Point& pos, const std::function<void(StaticTextSpanOrLink&)>& each)
{
    int width = PrepareSpans();
    int offset = AlignOffset(width);
    pos.x -= offset;
    // The pen moves down before the runs are visited, so they see the line's lower edge, and it
    // stays there as the top of the next line.
    pos.y -= _format->GetLineHeight();
    for (auto& span : _spans)
        each(*span.operator->());
    // Relies on the runs having moved the pen right by their widths. Centred on x 400 with a width
    // of 100, the line starts at 350 and ends at 450, and adding 50 - 100 returns to 400.
    pos.x += offset - width;
}

void StaticTextLine::Draw(Point& pos)
{
    // The pen is captured by reference, so each run starts where the one before it left off.
    Lay(pos, [&](StaticTextSpanOrLink& span) { span.Draw(pos); });
}

void StaticTextLine::Inscribe(std::vector<FPoint>& points, Point& pos)
{
    Lay(pos, [&](StaticTextSpanOrLink& span) { span.Inscribe(points, pos); });
}

// Undoes one SkipDown: the pen comes in at this line's lower edge and goes up only after the runs
// have been tested. The runs are prepared here too, so the test does not lean on an earlier Draw.
void StaticTextLine::OnMouseMove(Point& pos, ObjectWeakPointer<MouseMoveEvent> e)
{
    int width = PrepareSpans();
    // Hit tests start at the right end of the line.
    int start = width - AlignOffset(width);
    pos.x += start;
    for (auto i = _spans.rbegin(); i != _spans.rend(); ++i) {
        bool isMouseIn = false;
        (*i)->OnMouseMove(pos, e, isMouseIn);
    }
    pos.y += _format->GetLineHeight();
    // The runs have moved the pen left to the line's start. Centred on 400 with a width of 100, it
    // went from 450 to 350, and adding 100 - 50 returns it to the anchor.
    pos.x += width - start;
}

// Must stay the same amount that OnMouseMove adds back, or the lines above would be tested at the
// wrong height.
void StaticTextLine::SkipDown(Point& pos) { pos.y -= _format->GetLineHeight(); }

void StaticTextLine::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    for (auto i = _spans.rbegin(); i != _spans.rend(); ++i)
        (*i)->OnMouseDown(e);
}

void StaticTextLine::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    for (auto i = _spans.rbegin(); i != _spans.rend(); ++i)
        (*i)->OnMouseUp(e);
}
