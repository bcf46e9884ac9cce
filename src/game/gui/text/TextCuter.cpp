#include "game/gui/text/TextCuter.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/utils.hpp"
#include "game/media/render/RenderDevice.h"

namespace {

const char LINE_MARK = '|';
const char TEXT_CUTER_PLACEHOLDER_MARK = '#';
const char BLANK = ' ';
// U+2026, or three full stops in a font without it.
const char* const ELLIPSIS = "\xE2\x80\xA6";
const char* const DOTS = "...";

void SplitAtMarks(const std::string& text, std::vector<std::string>& lines)
{
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type mark = text.find(LINE_MARK, start);
        lines.push_back(text.substr(start, mark == std::string::npos ? std::string::npos : mark - start));
        if (mark == std::string::npos)
            return;
        start = mark + 1;
    }
}

// The word that opens a new line, without the blank that separated it.
std::string WithoutLeadingBlank(const std::string& word)
{
    return !word.empty() && word[0] == BLANK ? word.substr(1) : word;
}

} // namespace

namespace TextCuter {

void CutText(int maxWidth, std::string fontName, std::string text, std::vector<std::string>& lines)
{
    if (text.find(LINE_MARK) != std::string::npos) {
        SplitAtMarks(text, lines);
        return;
    }
    RenderDevice& device = GetRenderDevice();
    auto fits = [&](const std::string& candidate) { return device.GetTextWidth(fontName, candidate) < maxWidth; };

    std::string line;
    std::string word;
    for (std::string::size_type i = 0; i < text.length(); ++i) {
        char c = text[i];
        if (c == TEXT_CUTER_PLACEHOLDER_MARK) {
            // Up to and including the closing mark; an unclosed one takes the rest.
            std::string::size_type close = text.find(TEXT_CUTER_PLACEHOLDER_MARK, i + 1);
            std::string::size_type end = close == std::string::npos ? text.length() : close + 1;
            word += text.substr(i, end - i);
            i = end - 1;
            continue;
        }
        if (c != BLANK) {
            word += c;
            continue;
        }
        if (fits(line + word)) {
            line += word;
        } else if (line.empty()) {
            // Nothing before it to break after: an over-long word stands alone.
            line = WithoutLeadingBlank(word);
        } else {
            ASSERT(word[0] == ' ');
            lines.push_back(line);
            line = word.substr(1);
        }
        word = " ";
    }
    if (fits(line + word)) {
        lines.push_back(line + word);
    } else if (line.empty()) {
        lines.push_back(WithoutLeadingBlank(word));
    } else {
        ASSERT(word[0] == ' ');
        lines.push_back(line);
        lines.push_back(word.substr(1));
    }
}

std::string Shortened(int maxWidth, const std::string& fontName, const std::string& text)
{
    RenderDevice& device = GetRenderDevice();
    if (device.GetTextWidth(fontName, text) <= maxWidth)
        return text;
    const std::string ellipsis = device.GetTextWidth(fontName, ELLIPSIS) > 0 ? ELLIPSIS : DOTS;
    const int room = maxWidth - device.GetTextWidth(fontName, ellipsis);
    // The font has no kerning: a head's width is the sum of its characters'.
    int width = 0;
    std::string::size_type end = 0;
    for (unsigned i = 0; i < text.length();) {
        const unsigned start = i;
        utils::Utf8_ReadChar(text, i);
        width += device.GetTextWidth(fontName, text.substr(start, i - start));
        if (width > room)
            break;
        end = i;
    }
    std::string head = text.substr(0, end);
    while (!head.empty() && head.back() == BLANK)
        head.pop_back();
    return head + ellipsis;
}

} // namespace TextCuter
