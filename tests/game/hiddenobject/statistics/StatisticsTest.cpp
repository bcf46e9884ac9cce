/*
 * Checks the statistics screen in two ways: whole runs, where the control gets "Init" and its
 * rows, stored sums and messages are read back, and single rows or counters that are built and
 * updated by hand. Rows are looked up by type in two layers: captions, the total's caption, the
 * rule and the tip in the inner one, amounts, the total's amount and the flying bonuses in the
 * outer one. Time moves by Update calls or is jumped by "Nervous click", so expected moments hold
 * to within a few steps. Tests with a table of cases send "Init" again for each case on the same
 * control.
 */
#include "StatisticsFixture.h"

#include "game/core/text/Float.h"
#include "game/hiddenobject/statistics/StatFlight.h"
#include "game/hiddenobject/statistics/StatHintBonus.h"
#include "game/hiddenobject/statistics/StatHorizontalRule.h"
#include "game/hiddenobject/statistics/StatItemMoney.h"
#include "game/hiddenobject/statistics/StatIncreaser.h"
#include "game/hiddenobject/statistics/StatMegaBonus.h"
#include "game/hiddenobject/statistics/StatMoney.h"
#include "game/hiddenobject/statistics/StatText.h"
#include "game/hiddenobject/statistics/StatTimeBonus.h"
#include "game/hiddenobject/statistics/StatTip.h"
#include "game/hiddenobject/statistics/StatTotal.h"
#include "game/hiddenobject/statistics/StatTotalMoney.h"
#include "support/Failures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Collects the rows that are of type T or derived from it, in the layer's order;
// RowsOf<Stat::Flight> thus finds the item-money, hint and time flights together. The pointers are
// borrowed from the layer, so they have to be taken again after the next "Init".
template <class T>
std::vector<T*> RowsOf(const Stat::RowLayer& layer)
{
    std::vector<T*> rows;
    for (const ObjectSmartPointer<Stat::Row>& row : layer.GetRows())
        if (T* typed = dynamic_cast<T*>(row.operator->()))
            rows.push_back(typed);
    return rows;
}

// Captions and amounts from the top row down (y grows upwards).
template <class T>
std::vector<T*> TopDown(std::vector<T*> rows)
{
    // Stable, so rows of equal height keep the layer's order. The sort works on the copy passed by
    // value.
    std::stable_sort(rows.begin(), rows.end(), [](T* a, T* b) { return a->GetY() > b->GetY(); });
    return rows;
}

// The total's caption "9" is left out, because Stat::Total is not a Stat::Text.
std::vector<std::string> Captions(const StatisticsControl& statistics)
{
    std::vector<std::string> texts;
    for (Stat::Text* text : TopDown(RowsOf<Stat::Text>(statistics.GetInnerRows())))
        texts.push_back(text->GetText());
    return texts;
}

// The sum row is a Stat::TotalMoney and not a Stat::Money, so a level that pays 300, 50 and 120
// gives just these three, without the 470.
std::vector<int> Amounts(const StatisticsControl& statistics)
{
    std::vector<int> amounts;
    for (Stat::Money* money : TopDown(RowsOf<Stat::Money>(statistics.GetOuterRows())))
        amounts.push_back(money->GetAmount());
    return amounts;
}

// The total is level money 300 plus hint 50 plus the third bonus: timed submersion gives 300 + 50
// + 120 = 470, relaxed collector 300 + 50 + 30 = 380 although a speed bonus of 40 is stored.
// Called checks the choice from the other side: a script bonus that is not paid must not be asked
// for either.
TEST_F(StatisticsTest, EachModePaysItsOwnThirdBonus)
{
    // Captions: "17" level money, "16" hint, "11" time, "12" speed, "13"
    // accuracy, "14" diver, "15" gold rush. Called: 1 hint, 2 time, 4 accuracy, 8 mega.
    struct Case {
        const char* mode;
        bool relaxed;
        // Stored as "temp:Speed bonus"; -1 stands for a name that is not defined at all.
        int speed;
        int third;
        int total;
        std::vector<std::string> captions;
        int called;
    };
    const Case cases[] = {
        {"submersion", false, 40, 120, 470, {"17", "16", "11"}, 1 + 2},
        {"submersion", true, 40, 40, 390, {"17", "16", "12"}, 1},
        {"diver", false, 40, 70, 420, {"17", "16", "14"}, 1 + 8},
        {"diver", true, 40, 40, 390, {"17", "16", "12"}, 1},
        {"collector", false, 40, 120, 470, {"17", "16", "11"}, 1 + 2},
        {"collector", true, 40, 30, 380, {"17", "16", "13"}, 1 + 4},
        {"goldrush", false, 40, 70, 420, {"17", "16", "15"}, 1 + 8},
        {"goldrush", true, 40, 70, 420, {"17", "16", "15"}, 1 + 8},
        // A relaxed level without a speed bonus stored pays none.
        {"submersion", true, -1, 0, 350, {"17", "16"}, 1},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        if (c.speed >= 0)
            PermanentStorage::SetLocalInt("temp:Speed bonus", c.speed);
        else if (PermanentStorage::IsLocalNameDefined("temp:Speed bonus"))
            PermanentStorage::UndefLocalName("temp:Speed bonus");
        // Repeated for each case because it also zeroes called; otherwise the sums would run on
        // over the cases.
        SetBonuses(50, 120, 30, 70);
        // This has to drop the rows of the case before, or Captions and Amounts would return both
        // sets.
        Send("Init");
        std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Hint bonus"), 50) << label;
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:3rd bonus"), c.third) << label;
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money total"), c.total) << label;
        EXPECT_EQ(Captions(Statistics()), c.captions) << label;
        // A third bonus of 0 gets neither a caption nor an amount, as the last case shows.
        std::vector<int> amounts = {300, 50};
        if (c.third > 0)
            amounts.push_back(c.third);
        EXPECT_EQ(Amounts(Statistics()), amounts) << label;
        EXPECT_EQ(Called(), c.called) << label;
    }
}

// The two bonuses differ below zero. A time bonus of -30 is stored but has no row and leaves the
// total at 300 + 50 = 350. A hint bonus of -20 keeps its row and enters the sum, 300 - 20 + 120 =
// 400. Both lose their flight, and so does level money of 0, whose row stays.
TEST_F(StatisticsTest, BonusesOfNoneOrLessAreStoredButNotPaid)
{
    struct Case {
        int hint;
        int time;
        int levelMoney;
        int total;
        std::vector<int> amounts;
        // The flights: time, hint, item money.
        std::vector<bool> flights;
    };
    const Case cases[] = {
        {50, 120, 300, 470, {300, 50, 120}, {true, true, true}},
        {50, 0, 300, 350, {300, 50}, {false, true, true}},
        {50, -30, 300, 350, {300, 50}, {false, true, true}},
        {-20, 120, 300, 400, {300, -20, 120}, {true, false, true}},
        {50, 120, 0, 170, {0, 50, 120}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SetBonuses(c.hint, c.time, 30, 70);
        PermanentStorage::SetLocalInt("temp:Level money", c.levelMoney);
        Send("Init");
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:3rd bonus"), c.time) << c.time;
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money total"), c.total) << c.hint << " " << c.time;
        EXPECT_EQ(Amounts(Statistics()), c.amounts) << c.hint << " " << c.time;
        EXPECT_EQ(RowsOf<Stat::TimeBonus>(Statistics().GetOuterRows()).size(), c.flights[0] ? 1u : 0u);
        EXPECT_EQ(RowsOf<Stat::HintBonus>(Statistics().GetOuterRows()).size(), c.flights[1] ? 1u : 0u);
        EXPECT_EQ(RowsOf<Stat::ItemMoney>(Statistics().GetOuterRows()).size(), c.flights[2] ? 1u : 0u);
    }
    // "CountMoney" keeps the item money alone and leaves the screen as it is.
    std::size_t rows = Statistics().GetOuterRows().Count();
    Send("CountMoney");
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Hint bonus"), 0);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:3rd bonus"), 0);
    // Zero because the last case left the level money at 0, and nothing else is summed here.
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:Level money total"), 0);
    EXPECT_EQ(Statistics().GetOuterRows().Count(), rows);
}

// The times are best read as gaps. Captions enter from the bottom up, 0.2 s apart, and the first
// amount 0.8 s after the top caption. Amounts follow 1.3 s apart, except the accuracy bonus of the
// relaxed collector, which comes after 0.5 s (3.1 to 3.6) and so brings all that follows forward
// by 0.8 s. After the last amount come the total's caption after 0.5 s, its amount after 0.3, the
// rule after 1.3, the tip after 0.2 and OK after 1.
TEST_F(StatisticsTest, RowsEnterOnTheirTimeLineAndTheOkButtonASecondAfterTheLast)
{
    struct Case {
        const char* mode;
        bool relaxed;
        // Captions top-down, then the amounts top-down, then "Total", the total, the rule, the tip, OK.
        std::vector<float> captions;
        std::vector<float> amounts;
        float total;
        float totalAmount;
        float rule;
        float tip;
        float ok;
    };
    const Case cases[] = {
        {"submersion", false, {1.0f, 0.8f, 0.6f}, {1.8f, 3.1f, 4.4f}, 4.9f, 5.2f, 6.5f, 6.7f, 7.7f},
        {"collector", true, {1.0f, 0.8f, 0.6f}, {1.8f, 3.1f, 3.6f}, 4.1f, 4.4f, 5.7f, 5.9f, 6.9f},
        {"diver", false, {1.0f, 0.8f, 0.6f}, {1.8f, 3.1f, 4.4f}, 4.9f, 5.2f, 6.5f, 6.7f, 7.7f},
    };
    const float STEP = 0.01f;
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        Send("Init");
        // Drops the messages of "Init" and of the case before, so the counts below belong to this
        // case alone.
        heard.clear();
        std::vector<Stat::Text*> captions = TopDown(RowsOf<Stat::Text>(Statistics().GetInnerRows()));
        std::vector<Stat::Money*> amounts = TopDown(RowsOf<Stat::Money>(Statistics().GetOuterRows()));
        Stat::Total* total = RowsOf<Stat::Total>(Statistics().GetInnerRows()).at(0);
        Stat::TotalMoney* totalAmount = RowsOf<Stat::TotalMoney>(Statistics().GetOuterRows()).at(0);
        Stat::HorizontalRule* rule = RowsOf<Stat::HorizontalRule>(Statistics().GetInnerRows()).at(0);
        Stat::Tip* tip = RowsOf<Stat::Tip>(Statistics().GetInnerRows()).at(0);
        // Keyed by address, so rows of different types share one map. Looking up a row that never
        // appeared gives 0, which fails the comparison with its expected time.
        std::map<const void*, float> entered;
        float okAt = -1;
        for (float t = STEP; t < 9; t += STEP) {
            statistics->Update(STEP);
            // Notes the first step at which a row reports that it has appeared; later steps find
            // it in the map and leave its time alone.
            auto note = [&](const void* row, bool in) {
                if (in && entered.count(row) == 0)
                    entered[row] = t;
            };
            for (Stat::Text* row : captions)
                note(row, row->HasAppeared());
            for (Stat::Money* row : amounts)
                note(row, row->HasAppeared());
            note(total, total->HasAppeared());
            note(totalAmount, totalAmount->HasAppeared());
            note(rule, rule->HasAppeared());
            note(tip, tip->HasAppeared());
            // Only the last message is looked at, so the time is caught only if this message is
            // the last one heard in its step.
            if (okAt < 0 && !heard.empty() && heard.back() == "StatOkButton:change alpha to 1.0")
                okAt = t;
        }
        std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        // An assert, because the loop below indexes the expected captions with i, and the amounts
        // run parallel to them.
        ASSERT_EQ(captions.size(), c.captions.size()) << label;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            // An entry is seen at the end of the step it falls in, so up to a step late; 1.5 steps
            // leave room for that and for rounding in the summed t.
            EXPECT_NEAR(entered[captions[i]], c.captions[i], 1.5f * STEP) << label << " caption " << i;
            EXPECT_NEAR(entered[amounts[i]], c.amounts[i], 1.5f * STEP) << label << " amount " << i;
        }
        EXPECT_NEAR(entered[total], c.total, 1.5f * STEP) << label;
        EXPECT_NEAR(entered[totalAmount], c.totalAmount, 1.5f * STEP) << label;
        EXPECT_NEAR(entered[rule], c.rule, 1.5f * STEP) << label;
        EXPECT_NEAR(entered[tip], c.tip, 1.5f * STEP) << label;
        EXPECT_NEAR(okAt, c.ok, 1.5f * STEP) << label;
        // The OK button comes once, its holder told first.
        EXPECT_EQ(HeardCount("StatOkHolder:template StatisticsOkButton"), 1) << label;
        EXPECT_EQ(HeardCount("StatOkHolder:create top instance"), 1) << label;
        EXPECT_EQ(HeardCount("StatOkButtonBg:change alpha to 1.0"), 1) << label;
    }
}

// The time grows far more slowly than the distance: 50 takes 0.46 s, about 109 a second on
// average, while 1000 takes 1.56 s, about 641 a second.
TEST_F(StatisticsTest, AmountsCountUpFasterTheFurtherTheyHaveToGo)
{
    struct Case {
        int target;
        float seconds;
    };
    const Case cases[] = {{50, 0.46f}, {100, 0.71f}, {300, 1.11f}, {1000, 1.56f}, {1, 0.01f}};
    const float STEP = 0.005f;
    for (const Case& c : cases) {
        Stat::Increaser increaser(0, c.target);
        increaser.Update(1);
        EXPECT_EQ(increaser.GetValue(), 0) << "counts only once started";
        increaser.Start();
        float t = 0;
        int last = 0;
        // The limit of 5 s ends the loop if the counter stalls; t then misses the expected time.
        while (increaser.GetValue() < c.target && t < 5) {
            increaser.Update(STEP);
            t += STEP;
            EXPECT_GE(increaser.GetValue(), last);
            last = increaser.GetValue();
        }
        EXPECT_NEAR(t, c.seconds, 0.02f) << c.target;
        // A long step after the end must leave the value at the target and not carry it beyond.
        increaser.Update(1);
        EXPECT_EQ(increaser.GetValue(), c.target) << c.target;
    }
    // A negative amount starts and never moves; a second start is a fault.
    Stat::Increaser negative(0, -5);
    negative.Start();
    negative.Update(3);
    EXPECT_EQ(negative.GetValue(), 0);
    // FailedCheck gives back the text of the failed check, and the search ties it to the flag that
    // Start sets.
    EXPECT_NE(FailedCheck([&] { negative.Start(); }).find("!_isStarted"), std::string::npos);
}

TEST_F(StatisticsTest, AnAmountBurstsInTicksWhileCountingAndShowsItsDollars)
{
    // The row enters after 0.1 s: the updates of 0.05 and 0.06 s bring it to 0.05, still hidden,
    // and then to 0.11.
    Stat::Money money(250, 100, 0.1f, 300);
    money.Update(0.05f);
    EXPECT_FALSE(money.HasAppeared());
    // The result is dropped on purpose: Heard names the samples since its last call, so this
    // empties it before the row enters.
    sounds->Heard();
    money.Update(0.06f);
    EXPECT_TRUE(money.HasAppeared());
    EXPECT_EQ(money.GetEffectCount(), 1u);
    std::vector<std::string> heardNow = sounds->Heard();
    EXPECT_NE(std::find(heardNow.begin(), heardNow.end(), "stat_bonus_train_arrive"), heardNow.end());
    EXPECT_NE(std::find(heardNow.begin(), heardNow.end(), "counter"), heardNow.end());
    // 2 s in all, more than the 1.11 s that counting to 300 takes.
    for (int i = 0; i < 100; ++i)
        money.Update(0.02f);
    EXPECT_EQ(money.GetShownText(), "$300");
    // The amount's right edge at x 250: "$300" is 4 glyphs of 8 (its first
    // blank-free advance) centred on 250 - w/2.
    Frame frame = DrawFrame([&] { money.Draw(); });
    // The text is 32 wide and spans x 218 to 250. So 222 is the middle of the "$", and 254 lies 4
    // beyond the right edge.
    EXPECT_EQ(frame.Scene(250 - 16 - 12, 100), WHITE);
    EXPECT_EQ(frame.Scene(250 + 4, 100), BLACK);

    // Nothing to count: no burst, no arrival, no tick.
    Stat::Money nothing(250, 100, 0.1f, 0);
    sounds->Heard();
    // 0.2 s is past the entry at 0.1 s, so the silence comes from the amount of 0 and not from a
    // row still waiting.
    nothing.Update(0.2f);
    EXPECT_EQ(nothing.GetEffectCount(), 0u);
    EXPECT_TRUE(sounds->Heard().empty());
    EXPECT_EQ(nothing.GetShownText(), "$0");
}

TEST_F(StatisticsTest, ANervousClickBringsEveryRowToItsEndAndTheOkButtonAtOnce)
{
    mode.mode = "diver";
    PermanentStorage::SetLocalBool("IsRelaxedMode", false);
    Send("Init");
    heard.clear();
    sounds->Heard();
    // Stops short of the first caption at 0.6 s, so the click still has every row to bring in.
    Run(0.5f);
    Send("Nervous click");
    // The shown value has to be at its end at once; for a negative amount that end is 0, as for
    // the counter that starts at 0 and never moves.
    for (Stat::Money* money : RowsOf<Stat::Money>(Statistics().GetOuterRows()))
        EXPECT_EQ(money->GetShownValue(), std::max(0, money->GetAmount()));
    for (Stat::Text* text : RowsOf<Stat::Text>(Statistics().GetInnerRows()))
        EXPECT_TRUE(text->HasAppeared());
    EXPECT_EQ(HeardCount("StatOkButton:change alpha to 1.0"), 1);
    EXPECT_EQ(HeardCount("Statistics pulsator:pulse"), 1);
    // The hint panel's window opens and closes within the frame.
    EXPECT_EQ(HeardCount("Statistics modal dialog:set mask to gamefield_panel_hintmask"), 1);
    EXPECT_EQ(HeardCount("Statistics modal dialog:unset mask"), 1);
    // The mega train flies its whole way in small steps, bursting bubbles on
    // the way, and hands the targets back at its end.
    auto at = [&](const std::string& line) { return std::find(heard.begin(), heard.end(), line) - heard.begin(); };
    // Here at() gives the index of the first such message, or heard.size() if there was none;
    // comparing indexes checks the order across receivers.
    EXPECT_LT(at("targets holder:hide"), at("targets holder:show"));
    EXPECT_LT(at("targets holder:show"), at("ISpyTargetsControl:Bonus effect killed"));
    int bonusPositions = 0;
    // rfind with position 0 tests for a prefix, since the coordinates behind it vary. A large
    // number of reports shows that the way was flown in steps and not jumped.
    for (const std::string& line : heard)
        bonusPositions += line.rfind("ISpyTargetsControl:Set bonus effect pos to ", 0) == 0 ? 1 : 0;
    EXPECT_GE(bonusPositions, 39);
    ASSERT_EQ(RowsOf<Stat::MegaBonus>(Statistics().GetOuterRows()).size(), 1u);
    // MegaBonus is not a Stat::Flight: its train must be there, while the loop over the flights
    // below must find none.
    EXPECT_TRUE(RowsOf<Stat::MegaBonus>(Statistics().GetOuterRows())[0]->HasTrain());
    // No item, hint or time train, no arrivals: only the total and the long train sound.
    for (Stat::Flight* flight : RowsOf<Stat::Flight>(Statistics().GetOuterRows()))
        EXPECT_FALSE(flight->HasTrain());
    std::vector<std::string> heardNow = sounds->Heard();
    EXPECT_EQ(heardNow, (std::vector<std::string>{"stat_total", "stat_bonus_train_long"}));
    // A second click makes a step of at most a second and shows nothing again.
    EXPECT_LE(Statistics().GetOkTimer(), 0.0f);
    // Since a click steps by at most a second, the timer cannot fall further below zero than that;
    // the 0.001 allows for rounding.
    EXPECT_GE(Statistics().GetOkTimer(), -1.001f);
    Send("Nervous click");
    EXPECT_EQ(HeardCount("StatOkButton:change alpha to 1.0"), 1);
}

TEST_F(StatisticsTest, ANervousClickBeforeInitDoesNothing)
{
    // An empty text means that no check failed. Before "Init" there are no rows to bring to their
    // end, and no message goes out.
    EXPECT_EQ(FailedCheck([] { Send("Nervous click"); }), "");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Statistics().GetInnerRows().Count(), 0u);
}

TEST_F(StatisticsTest, TheFlyingBonusesLeaveTheirPanelsAndArriveAtTheirAmounts)
{
    Send("Init");
    std::vector<Stat::Flight*> flights = RowsOf<Stat::Flight>(Statistics().GetOuterRows());
    // The time, hint and item-money trains: 0.7 s before their amounts.
    ASSERT_EQ(flights.size(), 3u);
    heard.clear();
    sounds->Heard();
    // The item-money train leaves at 1.8 - 0.7 = 1.1 s. This run ends at 1.08 s and the next one
    // at 1.12 s, on either side of that moment; 0.68 s more reach the arrival at 1.8 s.
    Run(1.8f - 0.7f - 0.02f);
    for (Stat::Flight* flight : flights)
        EXPECT_FALSE(flight->HasTrain());
    Run(0.04f);
    Stat::Flight* item = RowsOf<Stat::ItemMoney>(Statistics().GetOuterRows()).at(0);
    EXPECT_TRUE(item->HasTrain());
    std::vector<std::string> heardNow = sounds->Heard();
    EXPECT_NE(std::find(heardNow.begin(), heardNow.end(), "stat_bonus_train_short"), heardNow.end());
    // From the money panel (724, 578) of the screen, in the rows' frame.
    int innerX = PermanentStorage::GetLocalInt("temp:StatisticsInnerPosX");
    int innerY = PermanentStorage::GetLocalInt("temp:StatisticsInnerPosY");
    // With the inner marker at x 200 this is 524; the 15 allows for the way already flown since
    // the start.
    EXPECT_NEAR(item->GetTrainPos()._x, 724 - innerX, 15);
    Run(0.68f);
    Stat::Money* levelMoney = TopDown(RowsOf<Stat::Money>(Statistics().GetOuterRows())).at(0);
    // The train ends 20 left of the amounts' right edge, at x 230, and level with the topmost
    // amount.
    EXPECT_NEAR(item->GetTrainPos()._x, SECOND_COLUMN - 20, 1);
    EXPECT_NEAR(item->GetTrainPos()._y, levelMoney->GetY(), 1);
    (void)innerY;
    // The clock is hidden while its copy glows over the dialog, then shown again.
    Run(4.5f);
    // By now 6.3 s have passed and the time bonus, due at 4.4 s, has landed, so the hiding and the
    // showing must both have come, once each.
    EXPECT_EQ(HeardCount("Clock holder:hide"), 1);
    EXPECT_EQ(HeardCount("Clock holder:show"), 1);
    EXPECT_EQ(HeardCount("Statistics modal dialog:unset mask"), 1);
}

// The extra height is 184 + 70 - 200 + 30 = 84; half of it moves the panel from y 50 to 92 and so
// the inner marker to 142. The second case must start from 50 again: a fix written into the
// registered template instead of a copy would move the panel twice.
TEST_F(StatisticsTest, TheDialogGrowsByTheRoomTheRowsNeedBeyondTheGlass)
{
    struct Case {
        const char* mode;
        int extra;
    };
    // Tip 34 high (title 16, one line 16, 2): rows from 184, 35 apart; glass 200, margin 30.
    const Case cases[] = {{"submersion", 184 + 70 - 200 + 30}, {"goldrush", 184 + 70 - 200 + 30}};
    for (const Case& c : cases) {
        mode.mode = c.mode;
        SetBonuses(50, 120, 30, 70);
        Send("Init");
        EXPECT_EQ(Statistics().GetExtraHeight(), c.extra) << c.mode;
        ASSERT_TRUE(dialog->instantiated != NULL);
        ObjectWeakPointer<XmlElement> position = dialog->instantiated->GetFirstChildElement("position");
        int moved = 50 + int(std::lround(0.5f * float(c.extra)));
        EXPECT_EQ(position->GetIntAttribute("y"), moved);
        // A fix is used up in the copy: its attribute is gone once y has been moved.
        EXPECT_FALSE(position->HasAttribute("fix_y"));
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:StatisticsInnerPosX"), 200);
        EXPECT_EQ(PermanentStorage::GetLocalInt("temp:StatisticsInnerPosY"), moved + 50);
    }
    // The registered template keeps its fixes.
    EXPECT_TRUE(
        TemplateLib::GetTemplate("StatisticsTemplate")->GetFirstChildElement("position")->HasAttribute("fix_y"));
    // The temporary name must not stay registered after "Init".
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered("temp:StatisticsTemplate"));
}

// An extra height of 41 makes 0.5 a true half: 20.5 rounds to 21 and y becomes 121, -20.5 rounds
// to -21 and y becomes 79. With 0.25 the 10.25 rounds to 10, so y is 110, and without extra height
// y stays 100.
TEST_F(StatisticsTest, TemplateFixesRoundHalvesAwayFromZero)
{
    struct Case {
        const char* fix;
        int extra;
        int y;
    };
    const Case cases[] = {{"0.5", 41, 121}, {"-0.5", 41, 79}, {"1", 0, 100}, {"0.25", 41, 110}, {"-1", 41, 59}};
    for (const Case& c : cases) {
        ObjectSmartPointer<XmlElement> xe =
            ParseElement(std::string("<a><b y='100' fix_y='") + c.fix + "' x='3'><c h='10' fix_h='2'/></b></a>");
        StatisticsControl::FixTemplate(ObjectWeakPointer<XmlElement>(xe), c.extra);
        ObjectWeakPointer<XmlElement> b = xe->GetFirstChildElement("b");
        EXPECT_EQ(b->GetIntAttribute("y"), c.y) << c.fix;
        EXPECT_EQ(b->GetIntAttribute("x"), 3);
        // Nested elements are fixed too, by their own factor: for 41 the height is 10 + 2 * 41 =
        // 92.
        EXPECT_EQ(b->GetFirstChildElement("c")->GetIntAttribute("h"), 10 + 2 * c.extra);
    }
    // A fix_y without a y to move is a failed check; no y is made up for it.
    ObjectSmartPointer<XmlElement> broken = ParseElement("<a fix_y='1'/>");
    EXPECT_NE(FailedCheck([&] {
                  StatisticsControl::FixTemplate(ObjectWeakPointer<XmlElement>(broken), 5);
              }).find("xe->HasAttribute(name)"),
              std::string::npos);
}

TEST_F(StatisticsTest, TipsFollowOneAnotherAndStartAgainAfterTheLast)
{
    // NTip keeps the number of the numbered tip last shown, and building a tip moves it on.
    // Undefined, it leads to Tip1; after Tip3 it goes back to 1.
    if (PermanentStorage::IsLocalNameDefined("NTip"))
        PermanentStorage::UndefLocalName("NTip");
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        Stat::Tip tip(25, 15, 0, 250, false);
        // A tip without lines is noted as an empty string, so the comparison fails and no empty
        // list is indexed.
        shown.push_back(tip.GetLines().empty() ? "" : tip.GetLines()[0]);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "22", "333", "1"}));
    EXPECT_EQ(PermanentStorage::GetLocalInt("NTip"), 1);
    // Centred in its width: one 8 wide glyph in 250.
    Stat::Tip tip(25, 15, 0, 250, false);
    // The same 34 is the tip height from which the dialog's extra height is reckoned in the test
    // of the growing dialog.
    EXPECT_EQ(tip.GetHeight(), 16 + 16 + 2);
}

// The tip that tells of the speed bonus ("4444") closes only a level whose
// statistics paid one, and leaves the numbered tips where they were; every
// other level, a timed one whatever its quick finds, shows the next numbered tip.
TEST_F(StatisticsTest, OnlyALevelThatPaidASpeedBonusTipsAboutIt)
{
    struct Case {
        const char* mode;
        bool relaxed;
        int speed;
        bool speedTip;
    };
    // Relaxed submersion and diver pay a speed bonus above 0. The relaxed collector pays accuracy
    // instead, so the 40 stored there does not bring the speed tip.
    const Case cases[] = {
        {"submersion", false, 40, false}, {"diver", false, 40, false},    {"collector", false, 40, false},
        {"goldrush", false, 40, false},   {"submersion", true, 40, true}, {"diver", true, 40, true},
        {"collector", true, 40, false},   {"submersion", true, 0, false},
    };
    for (const Case& c : cases) {
        mode.mode = c.mode;
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        PermanentStorage::SetLocalInt("temp:Speed bonus", c.speed);
        // From 1, a numbered tip moves on to 2 and shows "22", while the speed tip shows "4444"
        // and leaves the 1.
        PermanentStorage::SetLocalInt("NTip", 1);
        SetBonuses(50, 120, 30, 70);
        Send("Init");
        std::string label = std::string(c.mode) + (c.relaxed ? " relaxed" : " timed");
        EXPECT_EQ(PermanentStorage::GetLocalInt("NTip"), c.speedTip ? 1 : 2) << label;
        std::vector<Stat::Tip*> tips = RowsOf<Stat::Tip>(Statistics().GetInnerRows());
        ASSERT_EQ(tips.size(), 1u) << label;
        EXPECT_EQ(tips[0]->GetLines(), std::vector<std::string>{c.speedTip ? "4444" : "22"}) << label;
    }
}

TEST_F(StatisticsTest, TheMarkersDrawTheRowsAtTheDialogsPlace)
{
    Send("Init");
    // Brings the rows to their end at once, so the picture holds the full amounts.
    Send("Nervous click");
    int innerX = PermanentStorage::GetLocalInt("temp:StatisticsInnerPosX");
    int innerY = PermanentStorage::GetLocalInt("temp:StatisticsInnerPosY");
    Stat::Money* levelMoney = TopDown(RowsOf<Stat::Money>(Statistics().GetOuterRows())).at(0);
    Stat::Text* levelCaption = TopDown(RowsOf<Stat::Text>(Statistics().GetInnerRows())).at(0);
    // Drawn through the controls built from the instantiated template, not through the statistics
    // control, so the markers' own place is checked along with the rows.
    Frame frame = DrawFrame([&] { dialog->content->Draw(); });
    // "17" from the first column; "$300" (32 wide) centred on 250 - 16.
    int y = innerY + int(levelCaption->GetY());
    // The caption begins at 200 + 20 = 220, so 224 is inside its first glyph and 217 is left of
    // it.
    EXPECT_EQ(frame.Scene(innerX + FIRST_COLUMN + 4, y), WHITE);
    EXPECT_EQ(frame.Scene(innerX + FIRST_COLUMN - 3, y), BLACK);
    int amountY = innerY + int(levelMoney->GetY());
    // The amounts end at 200 + 250 = 450: x 422 is the middle of the "$", and 454 lies just beyond
    // the edge.
    EXPECT_EQ(frame.Scene(innerX + SECOND_COLUMN - 16 - 12, amountY), WHITE);
    EXPECT_EQ(frame.Scene(innerX + SECOND_COLUMN + 4, amountY), BLACK);
    // The total is one more row of the same columns, below the last: "9"
    // from the first, "$470" (300 + 50 + 120) ending where the amounts end.
    Stat::Total* total = RowsOf<Stat::Total>(Statistics().GetInnerRows()).at(0);
    Stat::TotalMoney* totalMoney = RowsOf<Stat::TotalMoney>(Statistics().GetOuterRows()).at(0);
    EXPECT_EQ(total->GetY(), totalMoney->GetY());
    EXPECT_LT(total->GetY(), TopDown(RowsOf<Stat::Text>(Statistics().GetInnerRows())).back()->GetY());
    int totalY = innerY + int(total->GetY());
    EXPECT_EQ(frame.Scene(innerX + FIRST_COLUMN + 4, totalY), WHITE);
    EXPECT_EQ(frame.Scene(innerX + FIRST_COLUMN - 3, totalY), BLACK);
    // "$470" has four glyphs like "$300", so the same two places serve.
    EXPECT_EQ(frame.Scene(innerX + SECOND_COLUMN - 16 - 12, totalY), WHITE);
    EXPECT_EQ(frame.Scene(innerX + SECOND_COLUMN + 4, totalY), BLACK);
}

TEST_F(StatisticsTest, UnknownMessagesAreFaults)
{
    // The fault has to come from the control's own source file and quote the message, or below the
    // mode, that it could not use.
    EXPECT_TRUE(Refuses([] { Send("Dance"); }, "StatisticsControl.cpp", {"message \"Dance\""}));
    mode.mode = "none";
    EXPECT_TRUE(Refuses([] { Send("Init"); }, "StatisticsControl.cpp", {"no level mode it knows (\"none\")"}));
}

} // namespace

} // namespace CZ_TEST_FILE
