/*
 * Drives the targets panel with text messages and checks the state of its targets and bubbles, or
 * pixels of an offscreen drawing. A test sends the mode first, then the target names, for
 * submersion also the sorting, and then the command to show them; names or showing before a mode
 * are refused. Time passes only through Update, in one exact step or in the small ones of Run, so
 * a delay, fade or burst can be looked at halfway. Setting a mode clears the targets, but whether
 * the bubbles start again depends on the mode before.
 */
#include "TargetsPanelFixture.h"

#include "game/app/RecordingReceiver.h"
#include "game/core/text/Float.h"
#include "support/Failures.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const std::string ONE_LINE = "1111";
const std::string TWO_LINES = "1111 1111";
const std::string THREE_LINES = "1111 1111 1111";

// Builds the message that tells the panel where the flying bonus is. The colon between the numbers
// is required: the panel fails its check on a position without one.
std::string BonusAt(float x, float y)
{
    return "Set bonus effect pos to " + Float::ToStoredString(x) + ":" + Float::ToStoredString(y);
}

// True for a dimmed light blue only. Grey such as 0x242424 fails because its channels are equal,
// and the pure blue of the bubbles fails because g is not above r and b is not below 200.
bool Bluish(std::uint32_t rgb)
{
    int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return b > g && g > r && b > 40 && b < 200;
}

TEST_F(TargetsPanelTest, TwelveSubmersionTargetsFillFourColumnsOfThreeWithEvenHeights)
{
    Send("Set mode to submersion");
    // The names hold 6 x 1 + 4 x 2 + 2 x 3 = 20 lines, which four columns can share evenly at five
    // each.
    std::vector<std::string> names(6, ONE_LINE);
    names.insert(names.end(), 4, TWO_LINES);
    names.insert(names.end(), 2, THREE_LINES);
    for (const std::string& name : names)
        Send("Add target name " + name);
    // Before sorting the targets stand in rows of four, 29 apart.
    EXPECT_EQ(Panel().GetTargets()[5]->GetRect().x, SUBMERSION_X + STEP_X);
    EXPECT_EQ(Panel().GetTargets()[5]->GetRect().y, 10 + 29);
    Send("Sort targets");

    const auto& table = Panel().GetTable();
    ASSERT_EQ(table.size(), 4u);
    std::set<const TargetDisplay*> placed;
    std::set<int> columnsX;
    for (const auto& column : table) {
        ASSERT_EQ(column.size(), 3u);
        int lines = 0;
        for (const auto& target : column)
            lines += target->GetLineCount();
        // 3 + 1 + 1 or 2 + 2 + 1: five lines each.
        EXPECT_EQ(lines, 5);
        int x = column[0]->GetRect().x;
        columnsX.insert(x);
        for (const auto& target : column) {
            const Rect& box = target->GetRect();
            EXPECT_EQ(box.x, x);
            EXPECT_EQ(box.width, WIDTH);
            EXPECT_EQ(box.height, target->GetLineCount() * LINE_HEIGHT);
            placed.insert(target.operator->());
        }
    }
    // Pointers are collected in a set, so twelve different ones in twelve places mean that no
    // target was lost or placed twice.
    EXPECT_EQ(placed.size(), 12u);
    EXPECT_EQ(columnsX, (std::set<int>{100, 250, 400, 550}));
}

// The columns share their rows: every name stands centred on its row, the
// row's middle the same in all four columns and the same however many lines
// the names wrap to, so that a player reads the list row by row and a name
// that wraps moves none of its neighbours.
TEST_F(TargetsPanelTest, TheColumnsRowsLineUpWhicheverNamesWrap)
{
    // The counts say how many of the twelve names wrap to two and to three lines; the remaining
    // names keep one line.
    struct Case {
        const char* what;
        int twoLines;
        int threeLines;
    };
    // Each row's middle as the columns of one-line names have it.
    std::vector<int> middles;
    for (const Case& c : {Case{"no name wraps", 0, 0}, Case{"one name wraps", 1, 0},
                          Case{"some wrap to two or three lines", 4, 2}, Case{"every name wraps", 0, 12}}) {
        SCOPED_TRACE(c.what);
        Send("Set mode to submersion");
        std::vector<std::string> names(std::size_t(c.twoLines), TWO_LINES);
        names.insert(names.end(), std::size_t(c.threeLines), THREE_LINES);
        // Fills the list up to twelve with one-line names. With 4 and 2 that adds six, with 0 and
        // 12 it adds none.
        names.resize(12, ONE_LINE);
        for (const std::string& name : names)
            Send("Add target name " + name);
        Send("Sort targets");
        for (const auto& column : Panel().GetTable()) {
            ASSERT_EQ(column.size(), 3u);
            for (std::size_t row = 0; row < 3; ++row) {
                const Rect& box = column[row]->GetRect();
                // The first column of the first case, where no name wraps, sets the three middles.
                // Every later column and case is measured against them, so a shift between cases
                // shows up as well as one between columns.
                if (middles.size() <= row)
                    middles.push_back(box.y + box.height / 2);
                EXPECT_EQ(box.y + box.height / 2, middles[row]) << "row " << row << " of the column at " << box.x
                                                                << ", " << column[row]->GetLineCount() << " lines";
            }
        }
    }
    // The rows stand apart, bottom row first.
    ASSERT_EQ(middles.size(), 3u);
    EXPECT_LT(middles[0] + LINE_HEIGHT, middles[1]);
    EXPECT_LT(middles[1] + LINE_HEIGHT, middles[2]);
}

TEST_F(TargetsPanelTest, TargetsAppearOnTheirModesTimingAndTheFieldHearsWhenAllAreShown)
{
    struct Case {
        const char* mode;
        int targets;
        std::vector<float> delays;
        float message;
    };
    // Diver targets follow each other 0.15 s apart, and the message comes one more such step after
    // the third, at 0.6 s. In the other two modes the only target and the message share the same
    // delay of 1 s.
    const Case cases[] = {
        {"diver", 3, {0.15f, 0.3f, 0.45f}, 0.6f},
        {"collect", 1, {1.0f}, 1.0f},
        {"goldrush", 1, {1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        Lines& heard = fieldHeard;
        heard.clear();
        Send(std::string("Set mode to ") + c.mode);
        for (int i = 0; i < c.targets; ++i)
            Send("Add target name " + ONE_LINE);
        EXPECT_FALSE(Panel().GetTargets()[0]->IsAppearing()) << c.mode;
        Send("show targets");
        for (int i = 0; i < c.targets; ++i) {
            EXPECT_TRUE(Panel().GetTargets()[std::size_t(i)]->IsAppearing()) << c.mode;
            // The appear time starts below zero and counts up, so right after "show targets" it is
            // the delay with a minus sign.
            EXPECT_FLOAT_EQ(Panel().GetTargets()[std::size_t(i)]->GetAppearTime(), -c.delays[std::size_t(i)])
                << c.mode << " " << i;
        }
        // Stops 0.01 s short of the message and then steps 0.01 s past it, which pins the moment
        // from both sides: for the diver, silence at 0.59 s and the message by 0.61 s.
        panel->Update(c.message - 0.01f);
        EXPECT_TRUE(heard.empty()) << c.mode;
        panel->Update(0.02f);
        EXPECT_EQ(heard, Lines{"GameField:Targets are shown"}) << c.mode;
    }
}

TEST_F(TargetsPanelTest, SubmersionColumnsAppearLeftToRightEachFromItsLastEntryUp)
{
    Send("Set mode to submersion");
    for (int i = 0; i < 12; ++i)
        Send("Add target name " + ONE_LINE);
    Send("Sort targets");
    Send("show targets");
    const auto& table = Panel().GetTable();
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_FLOAT_EQ(table[c][j]->GetAppearTime(), -(0.1f + 0.15f * float(3 * c + 3 - j))) << c << j;
}

TEST_F(TargetsPanelTest, ADiverTargetFadesInAtItsPlaceAfterItsDelay)
{
    Send("Set mode to diver");
    Send("Add target name " + ONE_LINE);
    Send("Add target name " + ONE_LINE);
    // Box (175, 45, 140, 24): the digits of " 1111" centred from x 232 to 264, y 49 to 65.
    EXPECT_EQ(DrawPanel().Scene(248, 57), BLACK);
    Send("show targets");
    // 0.1 s is still inside the first target's delay of 0.15 s, so nothing may be drawn yet.
    panel->Update(0.1f);
    EXPECT_EQ(DrawPanel().Scene(248, 57), BLACK);
    Run(0.6f);
    Frame frame = DrawPanel();
    EXPECT_EQ(frame.Scene(248, 57), WHITE);
    // The second target stands 160 to the right of the first. Its delay is 0.3 s, so by 0.7 s it
    // has had 0.4 s to fade in fully.
    EXPECT_EQ(frame.Scene(248 + 160, 57), WHITE);
    EXPECT_EQ(frame.Scene(220, 57), BLACK);
}

TEST_F(TargetsPanelTest, AFlashingTargetGlowsLargerUntilAllFlashesStop)
{
    Send("Set mode to diver");
    Send("Add target name " + ONE_LINE);
    Send("Add target name " + ONE_LINE);
    Send("show targets");
    Run(1);
    // Just left of the digits (x 232..264, y 49..65) of the first target.
    EXPECT_EQ(DrawPanel().Scene(230, 57), BLACK);
    Send("Flash target#0");
    EXPECT_TRUE(Panel().GetTargets()[0]->IsFlashing());
    EXPECT_FALSE(Panel().GetTargets()[1]->IsFlashing());
    // Half a second in, the glow is at its largest: 15 % wider, at half alpha.
    Run(0.5f);
    Frame frame = DrawPanel();
    // The digits' left edge is 13 from the line's middle at x 245; 15 % wider makes that about 15,
    // so the glow reaches x 230. White at half alpha over black gives 0x80 in each channel.
    EXPECT_TRUE(Near(frame.Scene(230, 57), 0x808080u, 2)) << std::hex << frame.Scene(230, 57);
    EXPECT_EQ(frame.Scene(230 + 160, 57), BLACK);
    Send("Stop all flashes");
    EXPECT_FALSE(Panel().GetTargets()[0]->IsFlashing());
    EXPECT_EQ(DrawPanel().Scene(230, 57), BLACK);
}

TEST_F(TargetsPanelTest, AFoundTargetChangesWithSparksIntoItsNameStruckThroughInLightBlue)
{
    Send("Set mode to diver");
    Send("Add target name " + ONE_LINE);
    Send("show targets");
    Run(0.5f);
    // Box (175, 45, 140, 24): " 1111" from x 226; the digits from 232 to 264, y 49 to 65.
    EXPECT_EQ(DrawPanel().Scene(248, 57), WHITE);

    Send("Change target#0 name to ");
    TargetDisplay& target = *Panel().GetTargets()[0].operator->();
    EXPECT_TRUE(target.IsChanging());
    // The change takes 1.7 s. Run rounds up to whole steps of 0.02 s, so this is 1.44 s or 85 % of
    // it, just before the sparks; the next call reaches 1.52 s or 89 %, just after they start.
    Run(1.7f * 0.84f);
    EXPECT_EQ(target.GetSparkCount(), 0u);
    Run(1.7f * 0.04f);
    // One spark for every ten pixels of the 38 wide line.
    EXPECT_EQ(target.GetSparkCount(), 4u);
    Run(1.7f * 0.2f);
    EXPECT_FALSE(target.IsChanging());
    EXPECT_EQ(target.GetText().GetText(), "");

    Frame frame = DrawPanel();
    // The name in light blue at the found alpha (0x60), the grey bar across it
    // at the same alpha, 4 above the line's bottom, from 3 left of the line
    // (x 226, 38 wide) to 3 past it.
    EXPECT_TRUE(Bluish(frame.Scene(248, 61))) << std::hex << frame.Scene(248, 61);
    // Both places lie outside the digits, which span 232 to 264, so only the bar over black is
    // measured. The bar spans 223 to 267, which is why 221 and 268 below must stay black.
    for (int x : {224, 265})
        EXPECT_TRUE(Near(frame.Scene(x, 54), 0x242424u)) << x << " " << std::hex << frame.Scene(x, 54);
    EXPECT_EQ(frame.Scene(221, 54), BLACK);
    EXPECT_EQ(frame.Scene(268, 54), BLACK);
    EXPECT_NE(frame.Scene(248, 57), WHITE);
}

TEST_F(TargetsPanelTest, ASecondChangeFinishesTheFirstAtOnce)
{
    Send("Set mode to submersion");
    Send("Add target name " + ONE_LINE);
    Send("Change target#0 name to 11");
    // Stops at 90 % of the first change, late enough for its sparks to exist but before its new
    // name has taken over.
    Run(1.7f * 0.9f);
    TargetDisplay& target = *Panel().GetTargets()[0].operator->();
    EXPECT_EQ(target.GetSparkCount(), 4u);
    Send("Change target#0 name to 1");
    // The unfinished change is completed on the spot: "11" becomes the current text and "1" the
    // coming one, so no name in the sequence is skipped.
    EXPECT_EQ(target.GetText().GetText(), "11");
    EXPECT_EQ(target.GetNewText().GetText(), "1");
    EXPECT_TRUE(target.IsChanging());
    // The second change has its own full 1.7 s. It is still running at half of that, which it
    // would not be if it had taken over the time already spent on the first.
    Run(1.7f * 0.5f);
    EXPECT_TRUE(target.IsChanging());
    Run(1.7f * 0.6f);
    EXPECT_EQ(target.GetText().GetText(), "1");
}

TEST_F(TargetsPanelTest, InDiverModeFindingATargetHidesTheOthers)
{
    Send("Set mode to diver");
    for (int i = 0; i < 3; ++i)
        Send("Add target name " + ONE_LINE);
    Send("show targets");
    Run(1);
    Send("Change target#1 name to ");
    const auto& targets = Panel().GetTargets();
    // Only the targets that were not found hide; the found one stays to play its change.
    EXPECT_TRUE(targets[0]->IsHiding());
    EXPECT_FALSE(targets[1]->IsHiding());
    EXPECT_TRUE(targets[2]->IsHiding());
    Run(1.1f);
    Frame frame = DrawPanel();
    EXPECT_EQ(frame.Scene(248, 57), BLACK);
    // The third target stands two steps of 160 to the right of the first.
    EXPECT_EQ(frame.Scene(248 + 320, 57), BLACK);
}

TEST_F(TargetsPanelTest, CollectorChangesMarkTheNextBubbleDoneAndKeepTheText)
{
    // The level's mode is called "collector", while the message to the panel says "collect"; the
    // two names must not be mixed up.
    mode.mode = "collector";
    mode.description = "1";
    Send("Set mode to collect");
    Send("Add target name " + ONE_LINE);
    Send("Change target#0 name to ");
    Send("Change target#0 name to 11");
    const auto& bubbles = Panel().GetCollectorBubbles();
    ASSERT_EQ(bubbles.size(), 10u);
    // Each change message marks one more bubble, whatever name it carries, so two messages make
    // two bubbles done. The target's own text takes no part in it.
    EXPECT_TRUE(bubbles[0]->IsDone());
    EXPECT_TRUE(bubbles[1]->IsDone());
    EXPECT_FALSE(bubbles[2]->IsDone());
    EXPECT_EQ(Panel().GetTargets()[0]->GetText().GetText(), ONE_LINE);
    EXPECT_FALSE(Panel().GetTargets()[0]->IsChanging());
    Run(0.6f);
    Frame frame = DrawPanel();
    // Bubbles on the row at y 40 from x 242, 328/9 apart, jittered by up to 3.
    for (int i = 0; i < 3; ++i) {
        // The place is read from the bubble because of the jitter. Six units off the centre is
        // still inside the 20x20 picture, which reaches 10 to each side.
        FPoint at = bubbles[std::size_t(i)]->GetPos();
        EXPECT_EQ(frame.Scene(int(at._x) - 6, int(at._y) - 6), i < 2 ? GREEN : BLUE) << i;
    }
    // A new collector level starts the row again.
    Send("Set mode to collect");
    EXPECT_FALSE(Panel().GetCollectorBubbles()[0]->IsDone());
}

TEST_F(TargetsPanelTest, TheDiverCycleCarriesOverFromDiveToDive)
{
    Send("Set mode to diver");
    for (int n = 1; n <= 3; ++n)
        Send("Set diver cycle to " + std::to_string(n));
    // Sending the diver mode again while it is already set keeps the row, so cycle 4 finds the
    // third bubble current and can turn it into a done one.
    Send("Set mode to diver");
    Send("Set diver cycle to 4");
    const auto& bubbles = Panel().GetDiverBubbles();
    ASSERT_EQ(bubbles.size(), 10u);
    EXPECT_EQ(bubbles[2]->GetState(), DiverBubble::STATE_DONE);
    EXPECT_EQ(bubbles[3]->GetState(), DiverBubble::STATE_CURRENT);
    EXPECT_EQ(bubbles[4]->GetState(), DiverBubble::STATE_NEXT);
    Run(0.6f);
    Frame frame = DrawPanel();
    // Done bubbles cross-fade to the done picture, the others stay on the next one.
    for (int i = 0; i < 10; ++i) {
        FPoint at = bubbles[std::size_t(i)]->GetPos();
        EXPECT_EQ(at._y, 15);
        EXPECT_EQ(frame.Scene(int(at._x) - 6, int(at._y) - 6), i < 3 ? GREEN : BLUE) << i;
    }
    // Coming from another mode the row starts afresh.
    Send("Set mode to submersion");
    Send("Set mode to diver");
    EXPECT_EQ(Panel().GetDiverBubbles()[0]->GetState(), DiverBubble::STATE_NEXT);
}

TEST_F(TargetsPanelTest, BrokenMessagesAreReportedWithTheCheckThatFailed)
{
    struct Case {
        std::vector<std::string> messages;
        const char* check;
    };
    // The last message of each list is the one that breaks a rule; those before it set up the
    // state. The long submersion list sends 13 names, one more than four columns of three can
    // hold, so the sorting finds no column for the last. Diver cycles must come in order from 1 to
    // 10: skipping one, repeating one, or zeroing the counter after the first each breaks a check
    // on a bubble's state.
    const Case cases[] = {
        {{"Set mode to diver", "Set diver cycle to 2"}, "_state == STATE_DONE"},
        {{"Set mode to diver", "Set diver cycle to 1", "Set diver cycle to 1"}, "_state == STATE_NEXT"},
        {{"Set mode to diver", "Set diver cycle to 1", "Zero diver counter"}, "_state == STATE_NEXT"},
        {{"Set mode to diver", "Set diver cycle to 11"}, "1 <= _diverCycle && _diverCycle <= 10"},
        {{"Set diver done"}, "_diverBubbles.size() == 10"},
        {{"Set mode to diver", "Add target name 1", "Change target#5 name to 1"},
         "0 <= targetIndex && targetIndex < (int)_targets.size()"},
        {{"Set mode to diver", "Add target name 1", "Flash target#1"},
         "0 <= targetIndex && targetIndex < (int)_targets.size()"},
        {{"Set mode to diver", "Add target name 1", "Change target#0 is 1"},
         "String::IsHeadCut(message, \" name to \")"},
        {{"Set mode to goldrush", "Add target name 1", "Change target#0 name to 1"}, "_mode != MODE_GOLDRUSH"},
        {{"Set mode to collect", "Add target name 1", "Add target name 1"}, "_targets.size() == 0"},
        {{"Set mode to diver", "Sort targets"}, "_mode == MODE_SUBMERSION"},
        {{"Set mode to submersion", "Add target name 1", "Add target name 1", "Add target name 1", "Add target name 1",
          "Add target name 1", "Add target name 1", "Add target name 1", "Add target name 1", "Add target name 1",
          "Add target name 1", "Add target name 1", "Add target name 1", "Add target name 1", "Sort targets"},
         "0 <= minIndex && minIndex < (int)_table.size()"},
        {{"Set mode to diver", "Set bonus effect pos to 12"}, "colonPos != std::string::npos"},
        {{"Set mode to lava"}, "element \"ISpyTargetsControl\" knows no mode \"lava\""},
        {{"Add target name 1"}, "element \"ISpyTargetsControl\" was given a target before its mode"},
        {{"show targets"}, "element \"ISpyTargetsControl\" shows its targets before its mode is set"},
        {{"Set mode to submersion", "Dance"}, "element \"ISpyTargetsControl\" knows no message \"Dance\""},
    };
    for (const Case& c : cases) {
        // Lets go of the old panel before the new one is built, as both use the same receiver
        // name. The fresh panel also keeps the state of one case out of the next.
        panel = ObjectSmartPointer<Control>();
        panel = Build("<ISpyTargetsControl><position x='0' y='0'/><messageReceiver name='ISpyTargetsControl'/>"
                      "<SubmersionPos x='100' y='10'/><SubmersionHeight value='100'/>"
                      "<SubmersionStepX value='150'/><SubmersionWidth value='40'/></ISpyTargetsControl>");
        std::string failure = FailedCheck([&] {
            for (const std::string& message : c.messages)
                Send(message);
        });
        EXPECT_NE(failure.find(c.check), std::string::npos) << c.messages.back() << ": " << failure;
    }
}

TEST_F(TargetsPanelTest, AWholeDiverCycleRunsWithoutComplaint)
{
    Send("Set mode to diver");
    EXPECT_EQ(FailedCheck([] {
                  Send("Zero diver counter");
                  Send("Bonus effect killed");
                  for (int n = 1; n <= 10; ++n)
                      Send("Set diver cycle to " + std::to_string(n));
                  // Cycle 10 leaves the tenth bubble current, and this message makes it done.
                  // Sending it a second time must do no harm.
                  Send("Set diver done");
                  Send("Set diver done");
              }),
              "");
    for (const auto& bubble : Panel().GetDiverBubbles())
        EXPECT_EQ(bubble->GetState(), DiverBubble::STATE_DONE);
}

TEST_F(TargetsPanelTest, AFlyingBonusBurstsTheBubblesItPassesCloserThanFifty)
{
    struct Case {
        const char* mode;
        float distance;
        bool bursts;
    };
    const Case cases[] = {{"diver", 49, true}, {"diver", 50, false}, {"goldrush", 49, true}, {"goldrush", 50, false}};
    for (const Case& c : cases) {
        // Passing through another mode gives a fresh row. Two diver cases follow each other, and
        // without this the bubble burst at 49 would still be burst when 50 is tried.
        Send(std::string("Set mode to submersion"));
        Send(std::string("Set mode to ") + c.mode);
        bool diver = std::string(c.mode) == "diver";
        FPoint at = diver ? Panel().GetDiverBubbles()[0]->GetPos() : Panel().GetGoldBubbles()[0]->GetPos();
        // The panel lifts the point by 15 before it measures.
        Send(BonusAt(at._x - c.distance, at._y - 15));
        const Stat::MegaBubble& burst =
            diver ? Panel().GetDiverBubbles()[0]->GetBurst() : Panel().GetGoldBubbles()[0]->GetBurst();
        std::size_t effects = diver ? Panel().GetDiverBubbles()[0]->GetEffects().Count()
                                    : Panel().GetGoldBubbles()[0]->GetEffects().Count();
        EXPECT_EQ(burst.IsActive(), c.bursts) << c.mode << c.distance;
        EXPECT_EQ(effects, c.bursts ? 1u : 0u) << c.mode << c.distance;
        // The point lies to the left of the first bubble, so the second is farther away and must
        // stay whole.
        EXPECT_FALSE(diver ? Panel().GetDiverBubbles()[1]->GetBurst().IsActive()
                           : Panel().GetGoldBubbles()[1]->GetBurst().IsActive());
    }
}

TEST_F(TargetsPanelTest, ABurstBubbleSwellsRisesAndIsGoneAfterAFifthOfASecond)
{
    Send("Set mode to diver");
    DiverBubble& bubble = *Panel().GetDiverBubbles()[0].operator->();
    FPoint at = bubble.GetPos();
    // The blue of the bubble left round its place (the dollar burst is white).
    auto blueAround = [&] {
        Frame frame = DrawPanel();
        int blue = 0;
        for (int y = 0; y < int(at._y) + 30; ++y)
            for (int x = int(at._x) - 20; x < int(at._x) + 20; ++x)
                blue += frame.Scene(x, y) == BLUE ? 1 : 0;
        return blue;
    };
    int whole = blueAround();
    // An untouched 20x20 picture has 400 pixels, so more than 200 shows that the bubble is really
    // drawn before it bursts.
    EXPECT_GT(whole, 200);
    Send(BonusAt(at._x, at._y - 15));
    panel->Update(0.1f);
    // The scale grows from 1 to 1.4 in 0.2 s, so halfway it is 1.2.
    EXPECT_NEAR(bubble.GetBurst().GetScale(), 1.2f, 0.05f);
    EXPECT_GT(bubble.GetBurst().GetRise(), 2.0f);
    // Swollen and lifted past the burst's 20 units.
    EXPECT_GT(blueAround(), 0);
    // The total is now 0.21 s, just past the end; scale and rise stand exactly at their final
    // values and do not run on.
    panel->Update(0.11f);
    EXPECT_FLOAT_EQ(bubble.GetBurst().GetScale(), 1.4f);
    EXPECT_FLOAT_EQ(bubble.GetBurst().GetRise(), 10.0f);
    EXPECT_EQ(blueAround(), 0);
    // A bubble bursts once.
    Send(BonusAt(at._x, at._y - 15));
    EXPECT_EQ(bubble.GetEffects().Count(), 1u);
}

TEST_F(TargetsPanelTest, TheGoldGaugeFillsTowardTheCollectedMoneyAndNeverGoesDown)
{
    Send("Set mode to goldrush");
    Send("Add target name 1");
    const auto& bubbles = Panel().GetGoldBubbles();
    // No overall sum was sent, and the panel then counts on 100: 100 - 50 = 50 collected is half
    // the gauge, five of its ten bubbles.
    Send("set rest money to 50");
    std::vector<float> last(10, 0);
    float t = 0;
    // Steps by hand and not with Run, so that each bubble's fill can be compared with the one
    // before after every single update.
    for (; t < 10 && bubbles[4]->GetFill() < 1; t += 0.02f) {
        panel->Update(0.02f);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_GE(bubbles[i]->GetFill(), last[i]);
            last[i] = bubbles[i]->GetFill();
        }
    }
    // At least 3 units a second while it lags: 50 units within 50 / 3 s.
    EXPECT_LT(t, 50.0f / 3);
    Run(1);
    // The gauge stops a hair short of the money collected: it never shows more.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(bubbles[i]->GetFill(), i < 5 ? 1.0f : 0.0f, 0.01f) << i;
    // The fourth bubble is asked, since the fifth is the one where the gauge may stop a hair short
    // of full.
    EXPECT_TRUE(bubbles[3]->IsFull());
    EXPECT_FLOAT_EQ(Panel().GetShownMoney(), 50);

    // More money in the level than the gauge was made for: the collected share
    // drops, the gauge keeps what it showed.
    EXPECT_EQ(FailedCheck([&] {
                  // Now 200 - 140 = 60 of 200 is collected, 30 % after the 50 % already shown. The
                  // panel must keep the five bubbles full and must not pass a lower fill to them,
                  // since a bubble refuses that with a failed check.
                  Send("set overall money to 200");
                  Send("set rest money to 140");
                  Run(3);
              }),
              "");
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(bubbles[i]->GetFill(), i < 5 ? 1.0f : 0.0f, 0.01f) << i;
    Send("set rest money to 0");
    Run(20);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(bubbles[i]->GetFill(), 1.0f, 0.01f) << i;
}

TEST_F(TargetsPanelTest, AHalfFullGoldBubbleShowsTheDonePictureOnItsLeftHalf)
{
    ObjectSmartPointer<GoldBubble> bubble(new GoldBubble(3));
    EXPECT_NE(FailedCheck([&] {
                  bubble->SetFill(0.5f);
                  // The lower value is refused, and the bubble keeps its 0.5, as the drawing below
                  // shows.
                  bubble->SetFill(0.25f);
              }).find("newFullCoeff >= _fullCoeff"),
              std::string::npos);
    FPoint at = bubble->GetPos();
    Frame frame = DrawFrame([&] { bubble->Draw(); });
    // The picture reaches 10 to each side of the centre: 5 to the left is in the done half, 5 to
    // the right in the other, and 12 is outside the bubble.
    EXPECT_EQ(frame.Scene(int(at._x) - 5, int(at._y)), GREEN);
    EXPECT_EQ(frame.Scene(int(at._x) + 5, int(at._y)), BLUE);
    EXPECT_EQ(frame.Scene(int(at._x) + 12, int(at._y)), BLACK);
}

TEST_F(TargetsPanelTest, EachModeDrawsItsOwnTitleRowAndTargets)
{
    struct Case {
        const char* mode;
        const char* levelMode;
        bool targetShown;
        int bubbleY;
    };
    const Case cases[] = {
        {"submersion", "submersion", true, -1},
        {"diver", "diver", true, 15},
        {"collect", "collector", false, 40},
        {"goldrush", "goldrush", false, 40},
    };
    for (const Case& c : cases) {
        mode.mode = c.levelMode;
        mode.description = "111";
        Send(std::string("Set mode to ") + c.mode);
        Send("Add target name " + ONE_LINE);
        // Only submersion may be sorted; in any other mode the message fails the panel's check.
        if (c.levelMode == std::string("submersion"))
            Send("Sort targets");
        Send("show targets");
        // The last submersion column appears after 1.9 s.
        Run(2.2f);
        const Rect& box = Panel().GetTargets()[0]->GetRect();
        Frame frame = DrawPanel();
        // The digits of " 1111" start 6 + (width - 38) / 2 into the box.
        int digitX = box.x + (box.width - 38) / 2 + 6 + 4;
        EXPECT_EQ(frame.Scene(digitX, box.y + 12) == WHITE, c.targetShown) << c.mode;
        if (c.bubbleY >= 0)
            EXPECT_NE(frame.Scene(242 - 6, c.bubbleY - 6) & 0xFFFF, 0u) << c.mode;
        else
            EXPECT_EQ(frame.Scene(242 - 6, 9), BLACK) << c.mode;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
