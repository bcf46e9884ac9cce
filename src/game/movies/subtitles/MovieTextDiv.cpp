/*
 * Turns a subtitle's text element into a centred StaticTextDiv whose lines are already wrapped.
 * The constructor takes the text of each line child, directly or from the string resources, sends
 * it through BreakText and builds a new div element with one line per piece. BreakText runs a
 * LineBreaker, which collects characters into words, measures them in the base or the span font
 * and places them, closing and reopening span tags where a line breaks. Its state is never reset,
 * so each text needs a fresh LineBreaker.
 */
#include "game/movies/subtitles/MovieTextDiv.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Point.h"
#include "game/gui/text/StaticTextDiv.h"
#include "game/gui/text/TextAttributes.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <cstdio>

namespace {

const float DEFAULT_SCALE = 1.0f;
const char BLANK = ' ';
const char OPEN_MARK = '{';
const char CLOSE_MARK = '}';
const char FIRST_PRINTABLE = 32;
const std::string SPAN_OPEN = "{span";
const std::string SPAN_CLOSE = "{/span";
const std::string SPAN_END_TAG = "{/span}";
// The subtitles stand in the middle of the 800-unit scene.
const int SCENE_MIDDLE_X = 400;

// The line-breaking state of one text, word by word.
class LineBreaker {
public:
    LineBreaker(int width, const std::string& fontName, float fontScale)
        : _width(float(width)), _font(fontName), _scale(fontScale), _spanFont(fontName), _spanScale(fontScale)
    {
    }

    std::vector<std::string> Break(std::string& text)
    {
        for (std::string::size_type i = 0; i < text.size(); ++i) {
            // Control characters such as tabs and newlines count as blanks. The unsigned
            // comparison keeps bytes from 128 up as text where char is signed.
            if (static_cast<unsigned char>(text[i]) < FIRST_PRINTABLE)
                text[i] = BLANK;
            if (text[i] != BLANK && text[i] != OPEN_MARK) {
                _word += text[i];
                continue;
            }
            if (text.compare(i, SPAN_CLOSE.size(), SPAN_CLOSE) == 0) {
                ASSERT_TEXT(_inSpan, "inSpan");
                // _closePending takes over from _inSpan here, so the span's last word, still
                // waiting in _word, is measured in the span font and gets the end tag after it.
                _inSpan = false;
                _closePending = true;
                std::string::size_type closeBrace = text.find(CLOSE_MARK, i);
                ASSERT(closeBrace != std::string::npos);
                if (closeBrace == std::string::npos)
                    break;
                i = closeBrace;
            }
            // The waiting word goes out before OpenSpan changes the font, since it belongs to the
            // text before the mark.
            PlaceWord();
            if (text[i] == OPEN_MARK && text.compare(i, SPAN_OPEN.size(), SPAN_OPEN) == 0) {
                std::string::size_type closeBrace = text.find(CLOSE_MARK, i);
                ASSERT(closeBrace != std::string::npos);
                if (closeBrace == std::string::npos)
                    break;
                OpenSpan(text.substr(i, closeBrace + 1 - i));
                i = closeBrace;
            }
            // Later words carry their separating blank in front; PlaceWord measures it with the
            // word and drops it when it breaks the line there.
            _word = std::string(1, BLANK);
        }
        PlaceWord();
        ASSERT_TEXT(!_inSpan, "!inSpan");
        _lines.push_back(_line);
        return _lines;
    }

private:
    // Whether the word being placed is shown in the span's font.
    bool WordInSpan() const { return _inSpan || _closePending; }

    float WidthOf(const std::string& text, bool inSpan)
    {
        RenderDevice& device = GetRenderDevice();
        return inSpan ? float(device.GetTextWidth(_spanFont, text)) * _spanScale
                      : float(device.GetTextWidth(_font, text)) * _scale;
    }

    void PlaceWord()
    {
        const bool spanWord = WordInSpan();
        // The comparison below is strict: at width 100 with _x at 60, a word 39 wide stays on a
        // started line and one 40 wide goes to the next.
        float wordWidth = WidthOf(_word, spanWord);
        // The first word of a line stays on it however wide: nothing before it to break after.
        if (_width > _x + wordWidth || _line.empty()) {
            // The open tag is written only together with the span's first word, so a break before
            // that word leaves no empty span on the old line.
            if (_openPending)
                _line += _openTag;
            _openPending = false;
            _line += _word;
            _x += wordWidth;
            CloseIfPending();
            return;
        }
        // A span open on this line is closed at its end, and the word's span
        // opened again on the next.
        if (spanWord && !_openPending)
            _line += SPAN_END_TAG;
        _lines.push_back(_line);
        ASSERT_TEXT(_word[0] == ' ', "word[0] == ' '");
        _line = _word.substr(1);
        // Only text is measured; the tag put in front below adds nothing to _x.
        _x = WidthOf(_line, spanWord);
        if (spanWord) {
            _line = _openTag + _line;
            _openPending = false;
        }
        CloseIfPending();
    }

    void CloseIfPending()
    {
        if (!_closePending)
            return;
        _line += SPAN_END_TAG;
        _closePending = false;
    }

    void OpenSpan(const std::string& tag)
    {
        std::map<std::string, std::string> attributes =
            ParseAttributes(tag.substr(SPAN_OPEN.size(), tag.size() - SPAN_OPEN.size() - 1));
        auto font = attributes.find("fontName");
        // Each span starts again from the base font and scale, not from the previous span's; a
        // scale that can't be parsed also leaves the base value.
        _spanFont = font != attributes.end() ? font->second : _font;
        _spanScale = _scale;
        auto scale = attributes.find("fontScale");
        if (scale != attributes.end())
            std::sscanf(scale->second.c_str(), "%f", &_spanScale);
        _openTag = tag;
        _inSpan = true;
        _openPending = true;
    }

    float _width;
    std::string _font;
    float _scale;
    std::string _spanFont;
    float _spanScale;
    std::string _openTag;
    std::string _line;
    std::string _word;
    float _x = 0;
    bool _inSpan = false;
    bool _closePending = false;
    bool _openPending = false;
    std::vector<std::string> _lines;
};

} // namespace

std::vector<std::string> MovieTextDiv::BreakText(std::string text, int width, const std::string& fontName,
                                                 float fontScale)
{
    return LineBreaker(width, fontName, fontScale).Break(text);
}

MovieTextDiv::MovieTextDiv(ObjectWeakPointer<XmlElement> textXml, int width)
{
    const std::string fontName = textXml->GetStringAttribute("fontName");
    const float fontScale = textXml->GetFloatAttributeOrDef("fontScale", DEFAULT_SCALE);
    const float heightScale = textXml->GetFloatAttributeOrDef("heightScale", DEFAULT_SCALE);
    ObjectSmartPointer<XmlElement> div(new XmlElement("div"));
    div->SetAttribute("fontName", fontName);
    div->SetAttribute("align", "center");
    div->SetFloatAttribute("fontScale", fontScale);
    div->SetFloatAttribute("heightScale", heightScale);
    for (ObjectWeakPointer<XmlElement> line = textXml->GetFirstChildElement("line"); line != NULL;
         line = line->GetNextElement("line")) {
        std::string text = line->HasAttribute("resourceName")
                               ? GetResourceManager().GetString(line->GetStringAttribute("resourceName"))
                               : line->GetText();
        // Break returns at least one piece, so an empty line child keeps its place as an empty
        // line.
        for (const std::string& piece : BreakText(text, width, fontName, fontScale)) {
            ObjectSmartPointer<XmlElement> out(new XmlElement("line"));
            out->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlText(piece)));
            div->AddChildNode(out);
        }
    }
    _div = ObjectSmartPointer<StaticTextDiv>(new StaticTextDiv(div));
}

void MovieTextDiv::Draw(int, int y)
{
    // end starts at y, so if SkipDown moves it by h, the pen lands at (y - h) / 2, half the
    // block's height from y / 2. For y 200 and h 40 that is 80, against a middle of 100.
    Point end(0, y);
    _div->SkipDown(end);
    Point pen(SCENE_MIDDLE_X, y - end.y / 2);
    _div->Draw(pen);
}
