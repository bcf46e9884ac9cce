/*
 * Breaks a text at its blanks into lines and draws them in a box, plainly or with a bar across
 * each. SetText stores the lines and their pixel widths under the same index, and LineX and LineY
 * turn a line number into the position that both draw methods start from. Wrapping and measuring
 * use whatever font the render device has current, so the block sets its own font there first.
 */
#include "game/widgets/TextBlock.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/media/render/RenderDevice.h"

namespace {

const char BLANK = ' ';
// The bar across a found line: grey, 3 pixels high, 4 below the line's middle,
// reaching 3 pixels past either end.
const Color STRIKE_COLOR(0x60, 0x60, 0x60);
const int STRIKE_OVERHANG = 3;
const int STRIKE_DROP = 4;
const int STRIKE_HEIGHT = 3;

// Gives 0 when no font is current, so Wrap then finds that everything fits a box of width 0 or
// more.
int Measure(const std::string& text)
{
    RenderDevice& device = GetRenderDevice();
    ASSERT(device.GetCurrentFont() != nullptr);
    return device.GetCurrentFont() ? MeasureText(text, *device.GetCurrentFont()) : 0;
}

} // namespace

TextBlock::TextBlock(const std::string& text, const Rect& rect, const std::string& fontName, int lineGap, int lineShift)
    : _rect(rect), _fontName(fontName), _lineGap(lineGap), _lineShift(lineShift), _lineHeight(0)
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_fontName);
    _lineHeight = device.GetFontHeight(_fontName) + _lineGap + _lineShift;
    SetText(text);
}

std::vector<std::string> TextBlock::Wrap(std::string text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    // Each pass either shortens the text or empties a filled line, so the loop ends.
    while (!text.empty()) {
        std::string::size_type blank = text.find(BLANK);
        std::string::size_type wordEnd = blank == std::string::npos ? text.size() : blank;
        std::string word = text.substr(0, wordEnd);
        // The word and the blank after it, when there is one.
        std::string::size_type taken = blank == std::string::npos ? text.size() : blank + 1;
        // For "a  b" the line grows from " a" to " a " (the empty word between the two blanks) and
        // then to " a  b".
        std::string candidate = line + BLANK + word;
        if (Measure(candidate) <= width) {
            line = candidate;
            text.erase(0, taken);
            continue;
        }
        if (!line.empty()) {
            // The word starts the next line.
            lines.push_back(line);
            line.clear();
            continue;
        }
        // Too wide even alone: it stands on its own line, over the width.
        lines.push_back(word);
        text.erase(0, taken);
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void TextBlock::SetText(const std::string& text)
{
    _text = text;
    GetRenderDevice().SetFont(_fontName);
    _lines = Wrap(text, _rect.width);
    // Kept as long as the list of lines, since LineX and the draw methods index both alike. An
    // empty text leaves both empty.
    _widths.Resize(static_cast<int>(_lines.size()));
    for (std::size_t i = 0; i < _lines.size(); ++i)
        _widths[static_cast<int>(i)] = Measure(_lines[i]);
}

int TextBlock::LineX(int line) const
{
    // A line of 150 in a box of 200 starts 25 in; one of 140 in a box of 100 starts at -20 and
    // sticks out equally on both sides.
    if (_align == ALIGN_CENTRE)
        return _rect.x + (_rect.width - _widths[line]) / 2;
    return _rect.x;
}

int TextBlock::LineY(int line) const
{
    int n = static_cast<int>(_lines.size());
    // Counts half line heights from the box's middle down or up to the line's lower edge. Three
    // lines give 1, -1 and -3: with line height 20, box height 100 and no shift they lie at 60, 40
    // and 20, filling 20 to 80 around the middle, 50.
    int k = n - 2 - 2 * line;
    return _rect.y + _lineShift + (_lineHeight * k + _rect.height) / 2;
}

std::vector<int> TextBlock::GetTextCentres() const
{
    int fontHeight = GetRenderDevice().GetFontHeight(_fontName);
    std::vector<int> centres;
    // Half the font height, not half the line height, so gap and shift don't move the centre off
    // the letters.
    for (int i = 0; i < static_cast<int>(_lines.size()); ++i)
        centres.push_back(LineY(i) + fontHeight / 2);
    return centres;
}

void TextBlock::Draw(float scale, float dx, float dy)
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_fontName);
    for (int i = 0; i < static_cast<int>(_lines.size()); ++i) {
        int w = _widths[i];
        device.PushMatrix();
        // The origin goes to the line's centre before the scaling, so the line grows about that
        // point and keeps its place.
        device.Translate(float(LineX(i) + w / 2) + dx, float(LineY(i) + _lineHeight / 2) + dy, 0);
        device.ScaleUniform(scale);
        device.DrawString(FPoint(0, 0), _lines[static_cast<std::size_t>(i)], 1, ALIGN_CENTRE, true);
        device.PopMatrix();
    }
}

void TextBlock::DrawStruckThrough(float scale)
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(_fontName);
    for (int i = 0; i < static_cast<int>(_lines.size()); ++i) {
        int x = LineX(i), y = LineY(i), w = _widths[i];
        float centreX = float(x) + float(w) / 2, centreY = float(y) + float(_lineHeight) / 2;
        device.PushMatrix();
        device.Translate(centreX, centreY, 0);
        device.ScaleUniform(scale);
        // Undoes the first move inside the scaled space, so box coordinates can be used below. At
        // scale 2 with the centre at 100, a point at 110 lands at 120.
        device.Translate(-centreX, -centreY, 0);
        device.DrawString(FPoint(float(x), float(y)), _lines[static_cast<std::size_t>(i)], 1, ALIGN_LEFT, false);
        // The bar is plain colour, without a texture. Texture and colour are both restored before
        // the next line's string is drawn.
        device.EnableTexture(false);
        device.PushColor(STRIKE_COLOR);
        device.DrawRect(x - STRIKE_OVERHANG, y + _lineHeight / 2 - STRIKE_DROP, w + 2 * STRIKE_OVERHANG, STRIKE_HEIGHT);
        device.PopColor();
        device.EnableTexture(true);
        device.PopMatrix();
    }
}
