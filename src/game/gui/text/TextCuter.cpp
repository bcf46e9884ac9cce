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

// Where the piece of text that starts at `at` ends: one whole character, or,
// with keepPlaceholders, a closed "#...#" placeholder, which is put in after
// the cut and so must not be parted.
std::string::size_type PieceEnd(const std::string& text, std::string::size_type at, bool keepPlaceholders)
{
    if (keepPlaceholders && text[at] == TEXT_CUTER_PLACEHOLDER_MARK) {
        std::string::size_type close = text.find(TEXT_CUTER_PLACEHOLDER_MARK, at + 1);
        if (close != std::string::npos)
            return close + 1;
    }
    unsigned i = static_cast<unsigned>(at);
    utils::Utf8_ReadChar(text, i);
    return i;
}

// The end of the longest head of text, in whole pieces, at most room wide.
// The font has no kerning: a head's width is the sum of its pieces'.
std::string::size_type FittingHeadEnd(RenderDevice& device, const std::string& fontName, const std::string& text,
                                      int room, bool keepPlaceholders)
{
    int width = 0;
    std::string::size_type end = 0;
    while (end < text.length()) {
        std::string::size_type next = PieceEnd(text, end, keepPlaceholders);
        width += device.GetTextWidth(fontName, text.substr(end, next - end));
        if (width > room)
            break;
        end = next;
    }
    return end;
}

} // namespace

namespace TextCuter {

void CutText(int maxWidth, std::string fontName, std::string text, std::vector<std::string>& lines, LongWords longWords)
{
    if (text.find(LINE_MARK) != std::string::npos) {
        SplitAtMarks(text, lines);
        return;
    }
    RenderDevice& device = GetRenderDevice();
    auto fits = [&](const std::string& candidate) { return device.GetTextWidth(fontName, candidate) < maxWidth; };

    std::string line;
    std::string word;
    // A line wider than maxWidth (a word longer than a line) is broken into
    // lines that fit; its last piece stays the current line, open to the next
    // words. A piece that fits nowhere (a long placeholder, or one character
    // wider than maxWidth) still takes a line of its own.
    auto breakLine = [&]() {
        if (longWords == LongWords::WHOLE)
            return;
        for (;;) {
            std::string::size_type end = FittingHeadEnd(device, fontName, line, maxWidth - 1, true);
            if (end == 0 && !line.empty())
                end = PieceEnd(line, 0, true);
            if (end >= line.length())
                return;
            lines.push_back(line.substr(0, end));
            line.erase(0, end);
        }
    };
    auto placeWord = [&]() {
        if (fits(line + word)) {
            line += word;
            return;
        }
        if (!line.empty()) {
            ASSERT(word[0] == ' ');
            lines.push_back(line);
        }
        line = WithoutLeadingBlank(word);
        breakLine();
    };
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
        placeWord();
        word = " ";
    }
    placeWord();
    lines.push_back(line);
}

std::string Shortened(int maxWidth, const std::string& fontName, const std::string& text)
{
    if (GetRenderDevice().GetTextWidth(fontName, text) <= maxWidth)
        return text;
    return Ellipsized(maxWidth, fontName, text);
}

std::string Ellipsized(int maxWidth, const std::string& fontName, const std::string& text)
{
    RenderDevice& device = GetRenderDevice();
    const std::string ellipsis = device.GetTextWidth(fontName, ELLIPSIS) > 0 ? ELLIPSIS : DOTS;
    const int room = maxWidth - device.GetTextWidth(fontName, ellipsis);
    std::string head = text.substr(0, FittingHeadEnd(device, fontName, text, room, false));
    while (!head.empty() && head.back() == BLANK)
        head.pop_back();
    return head + ellipsis;
}

} // namespace TextCuter
