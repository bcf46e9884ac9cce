/*
 * Turns text messages into the state of the targets panel and draws it. SetMode has to come first:
 * it empties the names and prepares the bubbles, and AddTarget needs the mode to place a name. In
 * submersion the names must be sorted before they are shown, since SortTargets fills the table
 * that ShowTargets walks. _targets keeps the order of arrival, which the indexes in later messages
 * count, while _table holds the same objects by column. Update moves bubbles, names, the gold
 * gauge and queued messages on; Draw picks what the mode shows.
 */
#include "game/hiddenobject/targets/ISpyTargetsControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Random.h"
#include "game/core/text/String.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/FieldScreenReceivers.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/ISpyTargetsReceiver.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Four columns of three entries hold twelve names. With a thirteenth SortTargets finds no column
// with room and returns before it sets a box.
const int COLUMNS = 4;
const int COLUMN_ENTRIES = 3;
const int SUBMERSION_STEP_Y = 29;
const int TARGET_HEIGHT = 24;
const Point DIVER_POS(175, 45);
const int DIVER_STEP_X = 160;
const int SINGLE_TARGET_WIDTH = 140;
const Point SINGLE_TARGET_POS(330, 35);
// Room below the submersion columns.
const int COLUMN_TOP = 6;
// Start value for the search for the lowest column; a column has to be lower than this to be
// picked.
const int NO_HEIGHT_YET = 1000;
const int ISPY_TARGETS_CONTROL_CENTRED = 2;
const int BONUS_RISE = 15;
// The gauge fills at least this many money units a second while it lags.
const float GAUGE_SPEED = 3;
// Stands in for both sums from the switch to gold mode until messages bring the level's own.
const int START_MONEY = 100;
const Point DIVER_TITLE_AT(400, 90);
const Point RULE_AT(400, 80);
const Point COLLECTOR_TITLE_AT(410, 80);
const int GOLD_TITLE_Y = 80;
const int GOLD_TITLE_CENTRE = 400;

// All in seconds. The k-th name waits start + step * k, and message is the delay handed to the
// queue with TARGETS_ARE_SHOWN.
struct ShowTiming {
    float start;
    float step;
    float message;
};

// Text that doesn't begin with a number gives 0, because sscanf then leaves value alone. Leading
// blanks are skipped and whatever follows the digits is ignored.
int ReadInt(const std::string& text)
{
    int value = 0;
    std::sscanf(text.c_str(), "%d", &value);
    return value;
}

// Reads one layout number from a child of the panel's element. A missing child fails the assert
// and counts as 0, so no null pointer is followed.
int ChildInt(ObjectWeakPointer<XmlElement> xe, const std::string& name, const std::string& attribute)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xe->GetName() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child != NULL ? child->GetIntAttribute(attribute) : 0;
}

// Walks from the back and swaps each entry with one at or before it, so an entry once placed is
// not moved again. Empty and single-entry lists stay as they are.
template <class T>
void Shuffle(std::vector<T>& items)
{
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(Random::Rand()) % i]);
}

// Replaces the whole row with new bubbles. They are numbered from 1, so bubble n sits at index n -
// 1, which SetDiverCycle and UpdateGauge count on.
template <class Bubble>
void Refill(std::vector<ObjectSmartPointer<Bubble>>& bubbles)
{
    bubbles.clear();
    for (int i = 1; i <= BubbleLook::COUNT; ++i)
        bubbles.push_back(ObjectSmartPointer<Bubble>(new Bubble(i)));
}

} // namespace

// The layout numbers of the submersion grid come from the XML, those of the diver row from the
// constants above. The digits of the gold title take their font from HINTS_NAME, so a new value
// there changes this title too.
ISpyTargetsControl::ISpyTargetsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _submersionPos(ChildInt(xe, "SubmersionPos", "x"), ChildInt(xe, "SubmersionPos", "y")),
      _submersionHeight(ChildInt(xe, "SubmersionHeight", "value")),
      _submersionStepX(ChildInt(xe, "SubmersionStepX", "value")), _submersionStepY(SUBMERSION_STEP_Y),
      _submersionWidth(ChildInt(xe, "SubmersionWidth", "value")), _diverPos(DIVER_POS), _diverStepX(DIVER_STEP_X),
      _hrTexture(GetResourceManager().GetTexture("ispy_panel_hr")), _titleFont("task_yellow"),
      _moneyFont(FieldScreenReceivers::HINTS_NAME)
{
}

void ISpyTargetsControl::ReceiveMessage(const std::string& message)
{
    // A matching head is cut off rest, which leaves just the argument for the handler. Messages
    // without an argument are compared whole, through the untouched message.
    std::string rest = message;
    if (String::IsHeadCut(rest, ISpyTargetsReceiver::SET_MODE)) {
        SetMode(rest);
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::ADD_TARGET)) {
        AddTarget(rest);
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::CHANGE_TARGET)) {
        ChangeTarget(rest);
    } else if (message == ISpyTargetsReceiver::SHOW_TARGETS) {
        ShowTargets();
    } else if (message == ISpyTargetsReceiver::SORT_TARGETS) {
        SortTargets();
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::FLASH_TARGET)) {
        int index = TargetIndex(rest);
        if (index >= 0)
            _targets[static_cast<std::size_t>(index)]->Flash();
    } else if (message == ISpyTargetsReceiver::STOP_ALL_FLASHES) {
        for (ObjectSmartPointer<TargetDisplay>& target : _targets)
            target->StopFlash();
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::SET_DIVER_CYCLE)) {
        SetDiverCycle(ReadInt(rest));
    } else if (message == ISpyTargetsReceiver::SET_DIVER_DONE) {
        // SetDiverCycle marks only the dives before the current one as done. The last dive has
        // none after it, so it needs this message of its own.
        ASSERT_TEXT(_diverBubbles.size() == BubbleLook::COUNT, "_diverBubbles.size() == 10");
        if (_diverBubbles.size() == BubbleLook::COUNT)
            _diverBubbles.back()->MakeDone();
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::ZERO_DIVER_COUNTER)) {
        // Puts the whole row back to waiting; the next SET_DIVER_CYCLE marks the current dive
        // again.
        for (ObjectSmartPointer<DiverBubble>& bubble : _diverBubbles)
            bubble->ExpectNext();
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::SET_REST_MONEY)) {
        _restMoney = ReadInt(rest);
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::SET_OVERALL_MONEY)) {
        // Setting both sums alike means nothing is collected yet, as the gauge works with their
        // difference.
        _overallMoney = _restMoney = ReadInt(rest);
    } else if (String::IsHeadCut(rest, ISpyTargetsReceiver::SET_BONUS_EFFECT_POS)) {
        SetBonusEffectPos(rest);
    } else if (message == ISpyTargetsReceiver::BONUS_EFFECT_KILLED) {
        // The bursts have run by then; nothing to undo.
    } else {
        ASSERT_TEXT(false, "the <ISpyTargetsControl> element \"" + GetReceiverName() + "\" knows no message \"" +
                               message + "\"");
    }
}

// Bubbles of the mode left behind stay in their lists; they are still updated, but Draw passes
// them over.
void ISpyTargetsControl::SetMode(const std::string& mode)
{
    if (mode == ISpyTargetsReceiver::MODE_SUBMERSION) {
        _mode = MODE_SUBMERSION;
    } else if (mode == ISpyTargetsReceiver::MODE_DIVER) {
        // Every dive of a diver level sets the mode again: the cycle carries over.
        if (_mode != MODE_DIVER)
            Refill(_diverBubbles);
        _mode = MODE_DIVER;
    } else if (mode == ISpyTargetsReceiver::MODE_COLLECT) {
        _mode = MODE_COLLECTOR;
        Refill(_collectorBubbles);
    } else if (mode == ISpyTargetsReceiver::MODE_GOLDRUSH) {
        _mode = MODE_GOLDRUSH;
        _shownMoney = 0;
        _overallMoney = _restMoney = START_MONEY;
        Refill(_goldBubbles);
    } else {
        ASSERT_TEXT(false,
                    "the <ISpyTargetsControl> element \"" + GetReceiverName() + "\" knows no mode \"" + mode + "\"");
    }
    // The names go even when the same mode is set again, so each dive fills its row from index 0.
    // The table has to go with them, or ShowTargets would start names that are no longer in the
    // list.
    _targets.clear();
    _table.clear();
}

void ISpyTargetsControl::AddTarget(const std::string& name)
{
    // The count before the new name is its place in the grid or row. In submersion n = 5 gives
    // column 1 and row 1, counted from 0. That box is provisional: SortTargets replaces it once
    // the heights are known.
    int n = static_cast<int>(_targets.size());
    Rect box;
    std::string modeName;
    switch (_mode) {
    case MODE_SUBMERSION:
        box = Rect(_submersionPos.x + (n % COLUMNS) * _submersionStepX,
                   _submersionPos.y + (n / COLUMNS) * _submersionStepY, _submersionWidth, TARGET_HEIGHT);
        modeName = "submersion";
        break;
    case MODE_DIVER:
        // The names start at x 175, 335 and 495; a step of 160 with a width of 140 leaves 20
        // between neighbours.
        box = Rect(_diverPos.x + n * _diverStepX, _diverPos.y, SINGLE_TARGET_WIDTH, TARGET_HEIGHT);
        modeName = "diver";
        break;
    case MODE_COLLECTOR:
    case MODE_GOLDRUSH:
        // These modes take a single target. Draw doesn't show it, but ChangeTarget needs it, since
        // an index with no target behind it is refused.
        ASSERT_TEXT(_targets.size() == 0, "_targets.size() == 0");
        if (!_targets.empty())
            return;
        box = Rect(SINGLE_TARGET_POS.x, SINGLE_TARGET_POS.y, SINGLE_TARGET_WIDTH, TARGET_HEIGHT);
        // TargetDisplay looks up how long a name takes to appear by these exact words, so both
        // places must change together.
        modeName = _mode == MODE_COLLECTOR ? "collector" : "gold rush";
        break;
    default:
        ASSERT_TEXT(false, "the <ISpyTargetsControl> element \"" + GetReceiverName() +
                               "\" was given a target before its mode");
        return;
    }
    _targets.push_back(ObjectSmartPointer<TargetDisplay>(new TargetDisplay(name, box, modeName)));
}

// Returns -1 for an index outside the list, and callers must test for that before they use it.
// Text without a number reads as 0 and so means the first target.
int ISpyTargetsControl::TargetIndex(const std::string& text) const
{
    int index = ReadInt(text);
    bool inside = 0 <= index && index < static_cast<int>(_targets.size());
    ASSERT_TEXT(inside, "0 <= targetIndex && targetIndex < (int)_targets.size()");
    return inside ? index : -1;
}

// Splits an argument such as "2 name to lamp" into index 2 and the new name "lamp". An empty new
// name marks the target as found.
void ISpyTargetsControl::ChangeTarget(const std::string& argument)
{
    std::string::size_type blank = argument.find(' ');
    // The blank stays at the front of rest, because the head to be cut begins with one. Without
    // any blank rest is empty and the message is refused below.
    std::string rest = blank == std::string::npos ? std::string() : argument.substr(blank);
    bool named = String::IsHeadCut(rest, ISpyTargetsReceiver::TARGET_NAME);
    ASSERT_TEXT(named, "String::IsHeadCut(message, \" name to \")");
    if (!named)
        return;
    int index = TargetIndex(argument.substr(0, blank));
    if (index < 0)
        return;
    // One find settles a dive: the found name plays its change while the others shrink away.
    if (_mode == MODE_DIVER) {
        for (int i = 0; i < static_cast<int>(_targets.size()); ++i)
            if (i != index)
                _targets[static_cast<std::size_t>(i)]->Hide();
    }
    if (_mode == MODE_COLLECTOR) {
        // A find fills the first bubble that isn't done, so the row fills from the left whichever
        // item it was. With all of them done nothing happens. The name itself is left alone, hence
        // the return.
        for (ObjectSmartPointer<CollectorBubble>& bubble : _collectorBubbles)
            if (!bubble->IsDone()) {
                bubble->MakeDone();
                break;
            }
        return;
    }
    _targets[static_cast<std::size_t>(index)]->ChangeText(rest);
    ASSERT_TEXT(_mode != MODE_GOLDRUSH, "_mode != MODE_GOLDRUSH");
}

// Names draw nothing until Appear is called, so this starts them all, each with a longer delay
// than the one before. The field hears of it through the queue, which needs Update to run.
void ISpyTargetsControl::ShowTargets()
{
    ShowTiming timing{0, 0, 0};
    switch (_mode) {
    case MODE_SUBMERSION: timing = ShowTiming{0.1f, 0.15f, 1.9f}; break;
    case MODE_DIVER: timing = ShowTiming{0.15f, 0.15f, 0.6f}; break;
    case MODE_COLLECTOR:
    case MODE_GOLDRUSH: timing = ShowTiming{1.0f, 0.5f, 1.0f}; break;
    default:
        ASSERT_TEXT(false, "the <ISpyTargetsControl> element \"" + GetReceiverName() +
                               "\" shows its targets before its mode is set");
        break;
    }
    _messages.Add(GameFieldReceiver::NAME, GameFieldReceiver::TARGETS_ARE_SHOWN, timing.message, false);
    if (_mode == MODE_SUBMERSION) {
        // Columns left to right, each from its last entry up.
        for (std::size_t c = 0; c < _table.size(); ++c)
            for (std::size_t j = 0; j < _table[c].size(); ++j) {
                // Counts 1 to 12 over a full table: column 0 gives 3, 2, 1 from top to bottom and
                // column 3 gives 12, 11, 10. The last name thus waits 0.1 + 0.15 * 12 = 1.9
                // seconds, the time set for the message; a change to the step or grid should
                // change both.
                int k = COLUMN_ENTRIES * int(c) + COLUMN_ENTRIES - int(j);
                _table[c][j]->Appear(timing.start + timing.step * float(k));
            }
        return;
    }
    for (std::size_t k = 0; k < _targets.size(); ++k)
        _targets[k]->Appear(timing.start + timing.step * float(k));
}

// Spreads the names over the columns so that the heights come out about even, mixes them, then
// gives each its final box. It has to run after the last AddTarget and before ShowTargets.
void ISpyTargetsControl::SortTargets()
{
    ASSERT_TEXT(_mode == MODE_SUBMERSION, "_mode == MODE_SUBMERSION");
    if (_mode != MODE_SUBMERSION)
        return;
    // A copy is sorted, because messages address targets by their index in _targets.
    std::vector<ObjectSmartPointer<TargetDisplay>> sorted = _targets;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ObjectSmartPointer<TargetDisplay>& a, const ObjectSmartPointer<TargetDisplay>& b) {
                         return a->GetLineCount() < b->GetLineCount();
                     });
    _table.assign(COLUMNS, std::vector<ObjectSmartPointer<TargetDisplay>>());
    std::vector<int> heights(COLUMNS, 0);
    // Goes from the most lines to the fewest, each name to the lowest column with room, the
    // leftmost on a tie. With four names 40 high and eight 20 high, each column gets one tall name
    // first, then two short ones, and all end at 80.
    for (auto i = sorted.rbegin(); i != sorted.rend(); ++i) {
        int minIndex = -1, best = NO_HEIGHT_YET;
        for (int c = 0; c < COLUMNS; ++c)
            if (_table[std::size_t(c)].size() < COLUMN_ENTRIES && heights[std::size_t(c)] < best) {
                best = heights[std::size_t(c)];
                minIndex = c;
            }
        bool found = 0 <= minIndex && minIndex < static_cast<int>(_table.size());
        ASSERT_TEXT(found, "0 <= minIndex && minIndex < (int)_table.size()");
        if (!found)
            return;
        heights[std::size_t(minIndex)] += (*i)->GetHeight();
        _table[std::size_t(minIndex)].push_back(*i);
    }
    // Mixing whole columns, then the entries within each, hides the order of the sort and keeps
    // the balance, since no name changes column.
    Shuffle(_table);
    for (auto& column : _table)
        Shuffle(column);
    // The columns share their rows: each row is a third of a column's height
    // and every name stands centred on its row, so a player reads the list
    // row by row whichever names wrap, and a name that wraps moves none of
    // its neighbours.
    for (int c = 0; c < COLUMNS; ++c) {
        std::vector<ObjectSmartPointer<TargetDisplay>>& column = _table[std::size_t(c)];
        int x = _submersionPos.x + c * _submersionStepX;
        for (std::size_t row = 0; row < column.size(); ++row) {
            ObjectSmartPointer<TargetDisplay>& target = column[row];
            int h = target->GetHeight();
            // Multiplies before dividing so that whole numbers lose little. With a height of 120
            // the centres are 6 + 20, 6 + 60 and 6 + 100.
            int centre = COLUMN_TOP + _submersionHeight * (2 * int(row) + 1) / (2 * COLUMN_ENTRIES);
            target->SetRect(Rect(x, centre - h / 2, _submersionWidth, h));
        }
    }
}

// Cycles count from 1. Cycle 3 makes bubbles 1 and 2 done, 3 current and 4 to 10 waiting, so the
// whole row is set anew whatever it showed before.
void ISpyTargetsControl::SetDiverCycle(int cycle)
{
    ASSERT_TEXT(_diverBubbles.size() == BubbleLook::COUNT, "_diverBubbles.size() == 10");
    ASSERT_TEXT(1 <= cycle && cycle <= BubbleLook::COUNT, "1 <= _diverCycle && _diverCycle <= 10");
    if (_diverBubbles.size() != BubbleLook::COUNT || cycle < 1 || cycle > BubbleLook::COUNT)
        return;
    _diverCycle = cycle;
    for (int i = 1; i < cycle; ++i)
        _diverBubbles[std::size_t(i - 1)]->MakeDone();
    _diverBubbles[std::size_t(cycle - 1)]->MakeCurrent();
    for (int i = cycle + 1; i <= BubbleLook::COUNT; ++i)
        _diverBubbles[std::size_t(i - 1)]->ExpectNext();
}

void ISpyTargetsControl::SetBonusEffectPos(const std::string& argument)
{
    float x = 0.0f;
    float y = 0.0f;
    bool read = ISpyTargetsReceiver::ReadBonusEffectPos(argument, x, y);
    ASSERT_TEXT(read, "colonPos != std::string::npos");
    if (!read)
        return;
    // The position arrives in screen coordinates and the bubbles work in the panel's own, so the
    // panel's corner is taken off. With the panel at (0, 500) a bonus at (300, 520) becomes (300,
    // 35).
    Point at = GetScreenPos();
    FPoint p(x - float(at.x), y + float(BONUS_RISE) - float(at.y));
    for (ObjectSmartPointer<DiverBubble>& bubble : _diverBubbles)
        bubble->OnBonusEffect(p);
    for (ObjectSmartPointer<GoldBubble>& bubble : _goldBubbles)
        bubble->OnBonusEffect(p);
}

void ISpyTargetsControl::Update(float dt)
{
    for (ObjectSmartPointer<DiverBubble>& bubble : _diverBubbles)
        bubble->Update(dt);
    for (ObjectSmartPointer<CollectorBubble>& bubble : _collectorBubbles)
        bubble->Update(dt);
    for (ObjectSmartPointer<GoldBubble>& bubble : _goldBubbles)
        bubble->Update(dt);
    for (ObjectSmartPointer<TargetDisplay>& target : _targets)
        target->Update(dt);
    if (_mode == MODE_GOLDRUSH)
        UpdateGauge(dt);
    _messages.Update(dt);
}

// Lets the shown sum run after the collected one and spreads it over the ten bubbles.
void ISpyTargetsControl::UpdateGauge(float dt)
{
    // Without a sum there is no share to show, and the divisions below would be by zero.
    if (_overallMoney <= 0)
        return;
    float collected = float(_overallMoney - _restMoney);
    // The further the gauge lags, the faster it runs. With 200 overall, 60 collected and 0 shown,
    // g is 3 and the speed 9 units a second; once the lag is a tenth of the sum or less, it stays
    // at 3.
    float g = std::max(1.0f, 10 * (collected - _shownMoney) / float(_overallMoney));
    _shownMoney += dt * g * GAUGE_SPEED;
    // True once the shown sum has passed the collected one. It is set back to that, so a gauge
    // that has caught up doesn't creep on.
    if (float(_restMoney) + _shownMoney > float(_overallMoney)) {
        _shownMoney = collected;
        return;
    }
    float f = _shownMoney / float(_overallMoney);
    // The first k bubbles are full and the next takes the remainder. With 50 of 200 shown f is
    // 0.25, so two are full, the third is half full and the others get 0.
    int k = static_cast<int>(10 * f);
    for (int i = 1; i <= static_cast<int>(_goldBubbles.size()); ++i) {
        ObjectSmartPointer<GoldBubble>& bubble = _goldBubbles[std::size_t(i - 1)];
        float fill = i <= k ? 1.0f : i == k + 1 ? 10 * f - float(k) : 0.0f;
        // The gauge shows the most collected so far: a lower share leaves a
        // bubble as full as it was.
        if (fill > bubble->GetFill())
            bubble->SetFill(fill);
    }
}

void ISpyTargetsControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    switch (_mode) {
    case MODE_SUBMERSION:
        for (ObjectSmartPointer<TargetDisplay>& target : _targets)
            target->Draw();
        break;
    case MODE_DIVER:
        device.SetFont(_titleFont);
        device.DrawString(DIVER_TITLE_AT, GetResourceManager().GetString("DiverTitleText"), 1,
                          ISPY_TARGETS_CONTROL_CENTRED, true);
        // The rule is optional; when present it is centred on RULE_AT by half its size.
        if (_hrTexture != NULL) {
            Rect rect = _hrTexture->GetRect();
            _hrTexture->Draw(RULE_AT.x - rect.width / 2, RULE_AT.y - rect.height / 2);
        }
        for (ObjectSmartPointer<DiverBubble>& bubble : _diverBubbles)
            bubble->Draw();
        for (ObjectSmartPointer<TargetDisplay>& target : _targets)
            target->Draw();
        break;
    case MODE_COLLECTOR:
        device.SetFont(_titleFont);
        device.DrawString(COLLECTOR_TITLE_AT, GetLevelMode().GetModeDescription(), 1, ISPY_TARGETS_CONTROL_CENTRED,
                          true);
        for (ObjectSmartPointer<CollectorBubble>& bubble : _collectorBubbles)
            bubble->Draw();
        break;
    case MODE_GOLDRUSH:
        DrawGoldTitle();
        for (ObjectSmartPointer<GoldBubble>& bubble : _goldBubbles)
            bubble->Draw();
        break;
    default: break;
    }
}

// Draws the title in three pieces because the number has its own font. It shows the rest at once,
// while the gauge takes time to follow.
void ISpyTargetsControl::DrawGoldTitle()
{
    RenderDevice& device = GetRenderDevice();
    std::string title = GetResourceManager().GetString("GoldTitleText");
    std::string::size_type digitsPos = title.find("%d");
    ASSERT_TEXT(digitsPos != std::string::npos, "digitsPos != std::string::npos");
    if (digitsPos == std::string::npos)
        return;
    // The 2 skips the "%d" itself. Either outer piece may be empty when the number stands at that
    // end of the title.
    const std::pair<std::string, const std::string*> pieces[] = {{title.substr(0, digitsPos), &_titleFont},
                                                                 {std::to_string(_restMoney), &_moneyFont},
                                                                 {title.substr(digitsPos + 2), &_titleFont}};
    // All widths are needed before the first piece can be placed. Widths of 90, 30 and 80 make
    // 200, so the pieces start at 300, 390 and 420.
    int total = 0;
    for (const auto& piece : pieces)
        total += device.GetTextWidth(*piece.second, piece.first);
    int x = GOLD_TITLE_CENTRE - total / 2;
    for (const auto& piece : pieces) {
        device.SetFont(*piece.second);
        device.DrawString(Point(x, GOLD_TITLE_Y), piece.first, 1, 0, true);
        x += device.GetTextWidth(*piece.second, piece.first);
    }
}
