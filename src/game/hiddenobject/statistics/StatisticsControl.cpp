/*
 * Runs the statistics dialog from messages. On the init message it works out the level's bonuses
 * and total, stores them as local values, lays out the rows with their start times and heights,
 * and opens a dialog stretched to fit them. The rows live in two layers, inner and outer, which
 * are drawn by separate messages but share one origin. Update advances both layers and counts down
 * to the moment the OK button is shown.
 */
#include "game/hiddenobject/statistics/StatisticsControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/controls/changers/ChangerReceiver.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/ModeLook.h"
#include "game/hiddenobject/statistics/StatHintBonus.h"
#include "game/hiddenobject/statistics/StatHorizontalRule.h"
#include "game/hiddenobject/statistics/StatItemMoney.h"
#include "game/hiddenobject/statistics/StatMegaBonus.h"
#include "game/hiddenobject/statistics/StatMoney.h"
#include "game/hiddenobject/statistics/StatText.h"
#include "game/hiddenobject/statistics/StatTimeBonus.h"
#include "game/hiddenobject/statistics/StatTip.h"
#include "game/hiddenobject/statistics/StatTotal.h"
#include "game/hiddenobject/statistics/StatTotalMoney.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/hiddenobject/StatisticsReceivers.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlAttribute.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

const char* const LEVEL_MONEY = LevelRunKeys::LEVEL_MONEY;
const char* const HINT_BONUS = LevelRunKeys::HINT_BONUS;
const char* const THIRD_BONUS = LevelRunKeys::THIRD_BONUS;
const char* const LEVEL_MONEY_TOTAL = LevelRunKeys::LEVEL_MONEY_TOTAL;
const char* const SPEED_BONUS = LevelRunKeys::SPEED_BONUS;
const char* const TEMPLATE = "StatisticsTemplate";
const char* const FILLED_TEMPLATE = "temp:StatisticsTemplate";
const char* const FIX_PREFIX = "fix_";

enum Mode { SUBMERSION = 0, DIVER = 1, COLLECTOR = 2, GOLDRUSH = 3 };

// The time line, in seconds after "Init".
const float FIRST_CAPTION = 0.4f;
// Most of these are gaps added one after another to a running time in BuildRows, so changing one
// shifts everything that comes after it.
const float CAPTION_STEP = 0.2f;
const float FIRST_AMOUNT = 0.8f;
const float LONG_AMOUNT = 1.3f;
const float SHORT_AMOUNT = 0.5f;
const float TOTAL_CAPTION = 0.5f;
const float TOTAL_AMOUNT = 0.3f;
const float RULE = 1.3f;
const float TIP = 0.2f;
const float OK_AFTER = 1.0f;

// The layout, from the inner marker, y up.
const float TIP_X = 25;
const float TIP_Y = 15;
const int TIP_WIDTH = 250;
const float RULE_X = 20;
const float RULE_ABOVE_TIP = 25;
// The total is one more row of the columns, set a little apart below the last.
const float TOTAL_ABOVE_TIP = 85;
const float FIRST_ROW_ABOVE_TIP = 150;
const float ROW_STEP = 35;
const int GLASS_MARGIN = 30;

// The times and y start at 0 and are filled in only for rows that are present.
struct RowLine {
    bool present;
    std::string caption;
    int amount;
    float captionTime;
    float amountTime;
    float y;
};

int LuaBonus(const char* function) { return ScriptMap::CallLuaFunction<int>(function); }

} // namespace

StatisticsControl::StatisticsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _firstColumnX(xe->GetIntAttribute("firstColumnX")), _secondColumnX(xe->GetIntAttribute("secondColumnX"))
{
}

void StatisticsControl::ReceiveMessage(const std::string& message)
{
    RenderDevice& device = GetRenderDevice();
    if (message == StatisticsReceivers::INIT) {
        Init();
    } else if (message == "CountMoney") {
        CountMoney();
    } else if (message == StatisticsReceivers::DRAW_INNER || message == StatisticsReceivers::DRAW_OUTER) {
        // Row coordinates count from the dialog's inner origin, so the matrix is moved there for
        // the drawing and restored afterwards.
        device.PushMatrix();
        device.Translate(float(_innerPosX), float(_innerPosY), 0);
        (message == StatisticsReceivers::DRAW_INNER ? _innerProcesses : _outerProcesses).Draw();
        device.PopMatrix();
    } else if (message == "Nervous click") {
        // Skips the presentation by one large step. With 3.2 seconds left on the timer the step is
        // 4.2, which carries the rows past their start times and the timer past zero, so the OK
        // button comes at once. Such a step exceeds LONG_STEP, so the counter's tick is left out.
        Update(_okTimer + OK_AFTER);
    } else {
        ASSERT_TEXT(false, "the <StatisticsControl> element \"" + GetReceiverName() + "\" knows no message \"" +
                               message + "\"");
    }
}

// Settles the stored amounts without any bonus: both bonuses become 0 and the total equals the
// level money. It neither opens the dialog nor touches the rows.
void StatisticsControl::CountMoney()
{
    PermanentStorage::SetLocalInt(HINT_BONUS, 0);
    PermanentStorage::SetLocalInt(THIRD_BONUS, 0);
    PermanentStorage::SetLocalInt(LEVEL_MONEY_TOTAL, PermanentStorage::GetLocalInt(LEVEL_MONEY));
}

void StatisticsControl::Init()
{
    // The money comes first, because the rows are built from the flags and amounts it sets.
    ComputeMoney();
    BuildRows();
}

// Adds up the level money, the hint bonus and at most one third bonus, and stores the parts and
// the total. With 500 of level money, a hint bonus of 100 and a time bonus of 50 the total is 650.
void StatisticsControl::ComputeMoney()
{
    _hasLevelMoneyRow = _hasHintBonusRow = true;
    _hasTimeBonus = _hasSpeedBonus = _hasAccuracyBonus = _hasMegaBonus = false;
    _hintBonus = _timeBonus = _speedBonus = _accuracyBonus = _megaBonus = 0;
    // Emptying both layers keeps a repeated init from stacking new rows on the old ones.
    _innerProcesses.Clear();
    _outerProcesses.Clear();

    _levelMoney = _totalMoney = PermanentStorage::GetLocalInt(LEVEL_MONEY);
    _hintBonus = LuaBonus("GetHintBonus");
    PermanentStorage::SetLocalInt(HINT_BONUS, _hintBonus);
    _totalMoney += _hintBonus;

    LevelModeSource& mode = GetLevelMode();
    if (mode.IsSubmersion()) {
        _modeIndex = SUBMERSION;
    } else if (mode.IsDiver()) {
        _modeIndex = DIVER;
    } else if (mode.IsCollector()) {
        _modeIndex = COLLECTOR;
    } else if (mode.IsGoldRush()) {
        _modeIndex = GOLDRUSH;
    } else {
        ASSERT_TEXT(false, "the <StatisticsControl> element \"" + GetReceiverName() +
                               "\" finds no level mode it knows (\"" + mode.GetModeName() + "\")");
        return;
    }

    // One third bonus by mode; a gold-rush level pays its mega bonus whether relaxed or not.
    int* bonus = nullptr;
    bool* flag = nullptr;
    bool relaxed =
        _modeIndex != GOLDRUSH && PermanentStorage::GetLocalBoolOrDef(LevelStoreKeys::IS_RELAXED_MODE, false);
    // A speed bonus takes the place of the mode's own bonus, and its amount is read from the local
    // store, 0 if absent, not asked from Lua.
    if (PaysSpeedBonus()) {
        _speedBonus = PermanentStorage::GetLocalIntOrDef(SPEED_BONUS, 0);
        bonus = &_speedBonus;
        flag = &_hasSpeedBonus;
    } else if (_modeIndex == SUBMERSION || _modeIndex == COLLECTOR) {
        if (relaxed) {
            _accuracyBonus = LuaBonus("GetAccuracyBonus");
            bonus = &_accuracyBonus;
            flag = &_hasAccuracyBonus;
        } else {
            _timeBonus = LuaBonus("GetTimeBonus");
            bonus = &_timeBonus;
            flag = &_hasTimeBonus;
        }
    } else {
        _megaBonus = LuaBonus("GetMegaBonus");
        bonus = &_megaBonus;
        flag = &_hasMegaBonus;
    }
    // The third bonus is stored even when it is 0, but only a positive one gets a row and counts
    // towards the total.
    PermanentStorage::SetLocalInt(THIRD_BONUS, *bonus);
    if (*bonus > 0) {
        *flag = true;
        _totalMoney += *bonus;
    }
    PermanentStorage::SetLocalInt(LEVEL_MONEY_TOTAL, _totalMoney);
}

// Works in three passes: the start times, then the tip and the rows stacked above it, then the
// flights, which need the inner origin that opening the dialog provides.
void StatisticsControl::BuildRows()
{
    _isOkTimerRunning = true;
    ResourceManager& resources = GetResourceManager();
    std::string megaCaption = GetLevelMode().IsDiver()      ? "StatisticsDiverBonus"
                              : GetLevelMode().IsGoldRush() ? "StatisticsGoldRushBonus"
                                                            : "";
    // This order is both the index into the table below and the stacking from the bottom up, so
    // the enum and the table must change together.
    enum { TIME, SPEED, ACCURACY, MEGA, HINT, LEVEL, ROWS };
    RowLine rows[ROWS] = {
        {_hasTimeBonus, "StatisticsTimeBonus", _timeBonus, 0, 0, 0},
        {_hasSpeedBonus, "StatisticsSpeedBonus", _speedBonus, 0, 0, 0},
        {_hasAccuracyBonus, "StatisticsAccuracyBonus", _accuracyBonus, 0, 0, 0},
        {_hasMegaBonus, megaCaption, _megaBonus, 0, 0, 0},
        {_hasHintBonusRow, "StatisticsHintBonus", _hintBonus, 0, 0, 0},
        {_hasLevelMoneyRow, "StatisticsLevelMoney", _levelMoney, 0, 0, 0},
    };

    float t = FIRST_CAPTION;
    // Captions appear from the bottom row up, and absent rows take no time. With only the hint and
    // level rows they start at 0.6 and 0.8 seconds.
    for (RowLine& row : rows)
        if (row.present)
            row.captionTime = t += CAPTION_STEP;
    rows[LEVEL].amountTime = t += FIRST_AMOUNT;
    // Amounts run the other way, from the level money at the top down. In the same example the
    // level amount starts at 1.6 and the hint amount at 2.9, the total's caption at 3.4, its
    // amount at 3.7, the rule at 5.0 and the tip at 5.2; the OK button is due at 6.2.
    const std::pair<int, float> amountSteps[] = {
        {HINT, LONG_AMOUNT}, {MEGA, LONG_AMOUNT}, {ACCURACY, SHORT_AMOUNT}, {SPEED, SHORT_AMOUNT}, {TIME, LONG_AMOUNT}};
    for (const auto& step : amountSteps)
        if (rows[step.first].present)
            rows[step.first].amountTime = t += step.second;
    float totalCaptionTime = t += TOTAL_CAPTION;
    float totalAmountTime = t += TOTAL_AMOUNT;
    float ruleTime = t += RULE;
    float tipTime = t += TIP;
    _okTimer = t + OK_AFTER;

    // The tip is made first because its height depends on its wrapped text, and everything above
    // it is placed from that height.
    ObjectSmartPointer<Stat::Tip> tip(new Stat::Tip(TIP_X, TIP_Y, tipTime, TIP_WIDTH, _hasSpeedBonus));
    _innerProcesses.Add(tip);
    float h = float(tip->GetHeight());
    _innerProcesses.Add(ObjectSmartPointer<Stat::Row>(new Stat::HorizontalRule(RULE_X, h + RULE_ABOVE_TIP, ruleTime)));
    _outerProcesses.Add(ObjectSmartPointer<Stat::Row>(
        new Stat::TotalMoney(float(_secondColumnX), h + TOTAL_ABOVE_TIP, totalAmountTime, _totalMoney)));
    _innerProcesses.Add(
        ObjectSmartPointer<Stat::Row>(new Stat::Total(float(_firstColumnX), h + TOTAL_ABOVE_TIP, totalCaptionTime)));
    // For a tip 60 high the rows stand at 210, 245 and 280, with the total at 145 and the rule at
    // 85. Absent rows leave no gap, and top ends as the y of the highest row.
    float y = h + FIRST_ROW_ABOVE_TIP;
    float top = y;
    for (RowLine& row : rows) {
        if (!row.present)
            continue;
        row.y = top = y;
        std::string caption = row.caption.empty() ? std::string() : resources.GetString(row.caption);
        _innerProcesses.Add(
            ObjectSmartPointer<Stat::Row>(new Stat::Text(float(_firstColumnX), y, row.captionTime, caption)));
        _outerProcesses.Add(
            ObjectSmartPointer<Stat::Row>(new Stat::Money(float(_secondColumnX), y, row.amountTime, row.amount)));
        y += ROW_STEP;
    }

    // The dialog grows only by what the rows need beyond the glass picture plus a margin: a top of
    // 280 over a glass 250 high gives 60, and a result below zero becomes 0. Without the texture
    // its height counts as 0.
    UsingPointer<Texture> glass = resources.GetTexture("statistics-glass");
    int glassHeight = glass != NULL ? glass->GetRect().height : 0;
    _extraHeight = std::max(0, int(top) - glassHeight + GLASS_MARGIN);
    // Must stand between the two steps around it: it uses the extra height just computed and sets
    // the inner origin that the flights below take.
    OpenDialog();

    float x = float(_secondColumnX);
    if (_hasTimeBonus && _timeBonus > 0)
        _outerProcesses.Add(ObjectSmartPointer<Stat::Row>(
            new Stat::TimeBonus(x, rows[TIME].y, rows[TIME].amountTime, _innerPosX, _innerPosY)));
    if (_hasMegaBonus && _megaBonus > 0)
        _outerProcesses.Add(ObjectSmartPointer<Stat::Row>(
            new Stat::MegaBonus(x, rows[MEGA].y, rows[MEGA].amountTime, _innerPosX, _innerPosY)));
    // The hint and level rows are present even at 0, so their flights are tied to the amount
    // instead; each flight shares the y and start time of its amount.
    if (_hintBonus > 0)
        _outerProcesses.Add(ObjectSmartPointer<Stat::Row>(
            new Stat::HintBonus(x, rows[HINT].y, rows[HINT].amountTime, _innerPosX, _innerPosY)));
    if (_levelMoney > 0)
        _outerProcesses.Add(ObjectSmartPointer<Stat::Row>(
            new Stat::ItemMoney(x, rows[LEVEL].y, rows[LEVEL].amountTime, _innerPosX, _innerPosY)));
}

// Fits the template to the extra height, registers the result under a temporary name and has the
// dialog's holder instantiate it by that name. The name is dropped again once the message has been
// sent.
void StatisticsControl::OpenDialog()
{
    ObjectSmartPointer<XmlElement> xe = TemplateLib::TryGetTemplate(TEMPLATE, true);
    FixTemplate(ObjectWeakPointer<XmlElement>(xe), _extraHeight);
    TemplateLib::RegisterTemplate(FILLED_TEMPLATE, xe);
    MessageServer::SendMessage(StatisticsReceivers::DIALOG_NAME, InstanceHolderReceiver::Instantiate(FILLED_TEMPLATE));
    TemplateLib::UnregisterTemplate(FILLED_TEMPLATE);
    _innerPosX = PermanentStorage::GetLocalInt(LevelRunKeys::STATISTICS_INNER_X);
    _innerPosY = PermanentStorage::GetLocalInt(LevelRunKeys::STATISTICS_INNER_Y);
}

// Adds a share of the extra height to each attribute that has a "fix_" partner, then does the same
// for the child elements. With height 200, fix_height 0.5 and 60 extra, height becomes 230.
void StatisticsControl::FixTemplate(ObjectWeakPointer<XmlElement> xe, int extraHeight)
{
    ASSERT_TEXT(xe != NULL, "xe != NULL");
    if (xe == NULL)
        return;
    // The names are gathered before anything is changed, since removing attributes during the walk
    // would pull the list from under it.
    std::vector<std::string> fixes;
    for (ObjectWeakPointer<XmlAttribute> a = xe->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute()) {
        std::string name = a->GetName();
        if (name.compare(0, std::string(FIX_PREFIX).size(), FIX_PREFIX) == 0)
            fixes.push_back(name);
    }
    for (const std::string& fix : fixes) {
        std::string name = fix.substr(std::string(FIX_PREFIX).size());
        ASSERT_TEXT(xe->HasAttribute(name), "xe->HasAttribute(name)");
        if (!xe->HasAttribute(name))
            continue;
        int v = xe->GetIntAttribute(name);
        float k = xe->GetFloatAttribute(fix);
        // The share is rounded to the nearest whole number, so 0.5 of 61 adds 31. Removing the
        // partner afterwards keeps a second pass over the same element from adding the height
        // again.
        xe->SetIntAttribute(name, v + static_cast<int>(std::lround(k * float(extraHeight))));
        xe->RemoveAttribute(fix);
    }
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement())
        FixTemplate(child, extraHeight);
}

// The rows go on being updated after the OK button has come, so their animations can run out.
void StatisticsControl::Update(float dt)
{
    _innerProcesses.Update(dt);
    _outerProcesses.Update(dt);
    // Once the timer has reached zero it is left alone, so the button is created a single time per
    // init, even if a skip arrives later.
    if (!_isOkTimerRunning || _okTimer <= 0)
        return;
    _okTimer -= dt;
    if (_okTimer <= 0)
        ShowOkButton();
}

// The order matters: the holder is told its template before it is asked to create an instance, and
// only then are the button and its background faded to full alpha.
void StatisticsControl::ShowOkButton()
{
    MessageServer::SendMessage(StatisticsReceivers::OK_HOLDER_NAME,
                               InstanceHolderReceiver::Template("StatisticsOkButton"));
    MessageServer::SendMessage(StatisticsReceivers::OK_HOLDER_NAME, InstanceHolderReceiver::CREATE_TOP_INSTANCE);
    MessageServer::SendMessage(StatisticsReceivers::OK_BUTTON_BG_NAME, ChangerReceiver::ChangeAlphaTo("1.0"));
    MessageServer::SendMessage(StatisticsReceivers::OK_BUTTON_NAME, ChangerReceiver::ChangeAlphaTo("1.0"));
}
