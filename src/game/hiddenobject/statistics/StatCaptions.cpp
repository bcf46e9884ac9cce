/*
 * Draws the rows that slide vertically into place: captions from above, and the total's caption,
 * the rule and the tip from below. MovingRow supplies the start and the progress of the move; each
 * Draw eases that progress into an offset that shrinks to zero and applies it through the matrix,
 * so the stored coordinates stay those of the resting place. The tip does its choosing, line
 * cutting and layout once, in its constructor, which also advances the stored tip number.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/core/curves/Ease.h"
#include "game/gui/text/TextCuter.h"
#include "game/hiddenobject/statistics/StatHorizontalRule.h"
#include "game/hiddenobject/statistics/StatText.h"
#include "game/hiddenobject/statistics/StatTip.h"
#include "game/hiddenobject/statistics/StatTotal.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"

#include <algorithm>

namespace {

const int ALIGN_LEFT = 0;
const float CAPTION_MOVE = 0.2f;
const float TOTAL_MOVE = 0.5f;
const float RULE_MOVE = 0.2f;
const float TIP_MOVE = 0.5f;
// How far each row travels into its place.
const float CAPTION_DROP = 150;
const float TOTAL_RISE = 210;
const float RULE_RISE = 150;
const float TIP_RISE = 400;
const int TITLE_GAP = 2;
// The tip of a level that paid a speed bonus, apart from the numbered ones.
const char* const SPEED_BONUS_TIP = "SpeedBonusTip";

} // namespace

namespace Stat {

Text::Text(float x, float y, float startTime, const std::string& text)
    : MovingRow(x, y, startTime, CAPTION_MOVE), _text(text), _font("stat_white")
{
}

void Text::Draw()
{
    if (!HasAppeared())
        return;
    RenderDevice& device = GetRenderDevice();
    float e = ease(MoveProgress(), 0, 0.2f);
    device.PushMatrix();
    // Starts 150 above the resting place; at e = 0.5 it is still 75 above.
    device.Translate(0, CAPTION_DROP - CAPTION_DROP * e, 0);
    device.SetFont(_font);
    device.DrawString(FPoint(_x, _y), _text, 1, ALIGN_LEFT, true);
    device.PopMatrix();
}

Total::Total(float x, float y, float startTime)
    : MovingRow(x, y, startTime, TOTAL_MOVE), _text(GetResourceManager().GetString("StatisticsTotal")),
      _font("stat_white")
{
}

void Total::Draw()
{
    if (!HasAppeared())
        return;
    RenderDevice& device = GetRenderDevice();
    float e = ease(MoveProgress(), 0, 1);
    device.PushMatrix();
    // Negative until the move ends: at e = 0.5 the caption is 105 below its place.
    device.Translate(0, TOTAL_RISE * e - TOTAL_RISE, 0);
    device.SetFont(_font);
    device.DrawString(FPoint(_x, _y), _text, 1, ALIGN_LEFT, true);
    device.PopMatrix();
}

HorizontalRule::HorizontalRule(float x, float y, float startTime)
    : MovingRow(x, y, startTime, RULE_MOVE), _texture(GetResourceManager().GetTexture("statistics-hr"))
{
}

void HorizontalRule::Draw()
{
    if (!HasAppeared() || _texture == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    float e = ease(MoveProgress(), 0, 1);
    device.PushMatrix();
    device.Translate(0, RULE_RISE * e - RULE_RISE, 0);
    _texture->Draw(int(_x), int(_y));
    device.PopMatrix();
}

Tip::Tip(float x, float y, float startTime, int width, bool speedBonusPaid)
    : MovingRow(x, y, startTime, TIP_MOVE), _bodyFont("white_text_14"), _titleFont("panel_text"),
      _title(GetResourceManager().GetString("Tip"))
{
    ResourceManager& resources = GetResourceManager();
    std::string body;
    // This branch leaves the stored number alone, so the numbered tips resume where they were.
    if (speedBonusPaid && resources.HasString(SPEED_BONUS_TIP)) {
        body = resources.GetString(SPEED_BONUS_TIP);
    } else {
        int n = PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::STATISTICS_TIP, 0);
        // The stored number is that of the last tip used, 0 for none. The next one is taken if its
        // string exists, otherwise the count restarts: with twelve tips, 0 gives 1, 11 gives 12
        // and 12 gives 1.
        n = resources.HasString("Tip" + std::to_string(n + 1)) ? n + 1 : 1;
        PermanentStorage::SetLocalInt(LevelStoreKeys::STATISTICS_TIP, n);
        body = resources.GetString("Tip" + std::to_string(n));
    }
    TextCuter::CutText(width, _bodyFont, body, _lines);
    RenderDevice& device = GetRenderDevice();
    int widest = 0;
    for (const std::string& line : _lines)
        widest = std::max(widest, device.GetTextWidth(_bodyFont, line));
    // Centres the block as a whole, leaving the lines a common left edge: a widest line of 260 in
    // a width of 300 moves it by 20. It must precede the title's position, which copies this x.
    _x += float((width - widest) / 2);
    int bodyHeight = device.GetFontHeight(_bodyFont);
    int lines = static_cast<int>(_lines.size());
    _titleX = _x;
    // The y axis points up and _y is the last line's place, so the title goes above the body:
    // three lines of 18 put it at _y + 56.
    _titleY = _y + float(bodyHeight * lines + TITLE_GAP);
    _height = device.GetFontHeight(_titleFont) + bodyHeight * lines + TITLE_GAP;
}

void Tip::Draw()
{
    if (!HasAppeared())
        return;
    RenderDevice& device = GetRenderDevice();
    float e = ease(MoveProgress(), 0, 1);
    device.PushMatrix();
    device.Translate(0, TIP_RISE * e - TIP_RISE, 0);
    device.SetFont(_bodyFont);
    int bodyHeight = device.GetFontHeight(_bodyFont);
    int lines = static_cast<int>(_lines.size());
    for (int i = 0; i < lines; ++i)
        device.DrawString(FPoint(_x, _y + float((lines - 1 - i) * bodyHeight)), _lines[std::size_t(i)], 1, ALIGN_LEFT,
                          false);
    device.SetFont(_titleFont);
    device.DrawString(FPoint(_titleX, _titleY), _title, 1, ALIGN_LEFT, false);
    device.PopMatrix();
}

} // namespace Stat
