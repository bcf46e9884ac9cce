/*
 * Exercises the level's effects from the inside out: the layer that steps and draws processes, the
 * bare helpers for delays and start points, and then whole effects drawn offscreen. The plain
 * tests read a log or returned values. The EffectsTest cases move an effect on with Update, draw
 * it and read single pixels, which works because the fixture's glyphs are solid white boxes.
 * Within such a test the steps add up, so changing one step shifts the moment that each later
 * check looks at.
 */
#include "ProcessFixture.h"
#include "ProcessSounds.h"

#include "game/hiddenobject/effects/BonusText.h"
#include "game/hiddenobject/effects/Delay.h"
#include "game/hiddenobject/effects/ExpensiveBonusEffect.h"
#include "game/hiddenobject/effects/ISpyProcessesLayer.h"
#include "game/hiddenobject/effects/LevelCompleteEffect2.h"
#include "game/hiddenobject/effects/SpeedBonusEffect.h"

#include <functional>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Log = std::vector<std::string>;

// A process that writes down its updates and draws and is finished after a
// given number of updates; it may run an action in an update.
class CountingProcess : public ISpyProcess {
public:
    CountingProcess(const std::string& name, int life, Log& log) : _name(name), _life(life), _log(log) {}

    // A life of 1 ends with the first update, and a life of 0 would count as finished before any.
    bool IsFinished() override { return _updates >= _life; }
    void Draw() override { _log.push_back("draw " + _name); }
    void Update(float) override
    {
        // Counted before the action runs, so an action that looks at its own process sees this
        // update included.
        ++_updates;
        _log.push_back("update " + _name);
        if (onUpdate)
            onUpdate();
    }

    // May stay empty, in which case an update only counts and logs.
    std::function<void()> onUpdate;

private:
    std::string _name;
    int _life;
    int _updates = 0;
    // Held by reference, so the log must outlive the process; the test declares it ahead of the
    // layer that holds the processes.
    Log& _log;
};

TEST(ISpyProcessesLayerTest, FinishedProcessesLeaveDuringTheWalkAndNewOnesWaitForTheNextStep)
{
    Log log;
    ISpyProcessesLayer layer;
    layer.Add(ObjectSmartPointer<ISpyProcess>(new CountingProcess("a", 1, log)));
    // The plain pointer is kept only to set the action after the layer has taken the process; b
    // stays alive through the first update because its life is 2.
    auto* b = new CountingProcess("b", 2, log);
    layer.Add(ObjectSmartPointer<ISpyProcess>(b));
    layer.Add(ObjectSmartPointer<ISpyProcess>(new CountingProcess("c", 1, log)));
    // b adds a bonus while the walk runs.
    bool added = false;
    // b is updated twice, so the flag keeps its second update from adding another process, which
    // would leave the layer non-empty at the end.
    b->onUpdate = [&layer, &log, &added] {
        if (!added)
            layer.Add(ObjectSmartPointer<ISpyProcess>(new CountingProcess("new", 1, log)));
        added = true;
    };

    layer.Draw();
    EXPECT_EQ(log, (Log{"draw a", "draw b", "draw c"}));
    log.clear();
    layer.Update(0.1f);
    EXPECT_EQ(log, (Log{"update a", "update b", "update c"})) << "a's removal skips none, the new one waits";
    // a and c had a life of 1 and are gone; b has used one of its two updates and "new" none,
    // which leaves two.
    EXPECT_EQ(layer.Count(), 2u);
    log.clear();
    layer.Draw();
    EXPECT_EQ(log, (Log{"draw b", "draw new"}));
    log.clear();
    layer.Update(0.1f);
    EXPECT_EQ(log, (Log{"update b", "update new"}));
    // This step is b's second update and the first of "new", so both reach their life in the same
    // walk.
    EXPECT_TRUE(layer.IsEmpty());
}

TEST(DelayTest, ItEndsInTheStepThatTakesItBelowZero)
{
    struct Case {
        float duration;
        std::vector<float> steps;
        int endingStep; // 1-based; 0: still running after the steps
    };
    // In the first case 0.25 falls to 0.125, then to 0, then below it, so the third step ends it.
    // These fractions are exact in binary, so the landing on 0 is exact too; steps such as 0.1
    // could miss it through rounding. A duration of 0 likewise survives a step of 0 and ends with
    // the next positive one.
    const Case cases[] = {
        {0.25f, {0.125f, 0.125f, 0.125f}, 3}, // landing exactly on 0 is not the end
        {0.25f, {0.3f}, 1},
        {1.0f, {0.5f, 0.25f}, 0},
        {0.0f, {0.0f, 0.001f}, 2},
    };
    for (const Case& c : cases) {
        Delay delay(c.duration);
        int ended = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            if (delay.Update(c.steps[i])) {
                // A second true from Update would find the earlier step number here and fail.
                EXPECT_EQ(ended, 0) << "it reports its end once";
                ended = int(i) + 1;
            }
        EXPECT_EQ(ended, c.endingStep) << c.duration;
        EXPECT_EQ(delay.IsDone(), c.endingStep != 0);
        // Overshooting must not show: 0.3 s taken from 0.25 s still reports no negative time.
        EXPECT_GE(delay.GetTimeLeft(), 0.0f);
        if (delay.IsDone()) {
            EXPECT_EQ(delay.Progress(), 1.0f);
        }
    }
    Delay half(2);
    half.Update(0.5f);
    // Progress is the share already passed: 0.5 of 2 s.
    EXPECT_EQ(half.Progress(), 0.25f);
}

TEST(BonusTextTest, ABonusStartsPulledInFromTheSidesAndAboveOrBelowTheFind)
{
    struct Case {
        float x, y, lowY;
        float startX, startY;
    };
    // An x below 200 moves right by 50 and one above 600 moves left by 50, while 200 and 600
    // themselves stay. The text starts 50 below the find, unless the find's y is less than lowY,
    // when it starts 100 above: with lowY 160, 159 gives 259 but 160 gives 110.
    const Case cases[] = {
        {100, 300, 160, 150, 250}, {199, 300, 160, 249, 250}, {200, 300, 160, 200, 250}, {600, 300, 160, 600, 250},
        {601, 300, 160, 551, 250}, {700, 100, 160, 650, 200}, {400, 159, 160, 400, 259}, {400, 160, 160, 400, 110},
        {400, 199, 200, 400, 299}, {400, 200, 200, 400, 150},
    };
    for (const Case& c : cases) {
        FPoint start = BonusText::StartPoint(FPoint(c.x, c.y), c.lowY);
        EXPECT_EQ(start._x, c.startX) << c.x << "," << c.y;
        EXPECT_EQ(start._y, c.startY) << c.x << "," << c.y;
    }
}

class EffectsTest : public ProcessTest {
protected:
    Frame DrawProcess(ISpyProcess& process)
    {
        return DrawFrame([&] { process.Draw(); });
    }
};

TEST_F(EffectsTest, TheExpensiveBonusShowsAfterAQuarterSecondAndIsGoneAfterTwoMore)
{
    // A find at (400, 300): the text starts at (400, 250) and drifts up to (400, 260).
    ExpensiveBonusEffect wow(FPoint(400, 300));
    // Still short of the 0.25 s wait.
    wow.Update(0.2f);
    EXPECT_EQ(DrawProcess(wow).Scene(400, 250), BLACK) << "nothing in the first quarter second";

    wow.Update(0.1f); // the wait ends, and the show starts in the same step: 1.4 s left
    Frame frame = DrawProcess(wow);
    EXPECT_NE(frame.Scene(400, 250), BLACK) << "small and faint at first";
    EXPECT_NE(frame.Scene(400, 250), WHITE);
    // Full-size text reaches 16 to the right of its centre, so a black pixel 13 out shows that it
    // is still drawn smaller.
    EXPECT_EQ(frame.Scene(400 + 2 * GLYPH_WIDTH - 3, 250), BLACK);

    wow.Update(0.3f); // 1.1 s left: full size and opaque
    frame = DrawProcess(wow);
    EXPECT_EQ(frame.Scene(400, 252), WHITE);
    EXPECT_EQ(frame.Scene(400 + 2 * GLYPH_WIDTH - 4, 252), WHITE) << "\"wow!\" is four glyphs, centred";
    EXPECT_EQ(frame.Scene(400 - 2 * GLYPH_WIDTH + 4, 252), WHITE);
    // Four glyphs of 8 are 32 wide, 16 to each side: 12 out is white on both sides and 20 out is
    // clear.
    EXPECT_EQ(frame.Scene(400 + 2 * GLYPH_WIDTH + 4, 252), BLACK);
    EXPECT_EQ(frame.Scene(400, 252 + GLYPH_HEIGHT), BLACK);
    EXPECT_FALSE(wow.IsFinished());

    wow.Update(1.0f); // 0.1 s left: fading out near the path's end
    frame = DrawProcess(wow);
    EXPECT_NE(frame.Scene(400, 259), BLACK);
    // A red below 255 on a white glyph over black means that the text is partly transparent.
    EXPECT_LT(Red(frame.Scene(400, 259)), 255);
    // Takes the remaining 0.1 s below zero.
    wow.Update(0.15f);
    EXPECT_TRUE(wow.IsFinished()) << "1.75 s and the step that ends the show";
    EXPECT_EQ(DrawProcess(wow).Scene(400, 259), BLACK);
}

TEST_F(EffectsTest, TheSpeedBonusShowsItsTitleAndThenItsAmountOnTheirOwnTimes)
{
    // A find at (400, 400): the title at (400, 350), the amount "+$25" 30 lower.
    SpeedBonusEffect bonus(FPoint(400, 400), 25);
    struct Step {
        float dt;
        bool title, amount, finished;
    };
    // Neither finished text ends the effect alone: at 1.8 s the title is gone, yet the effect runs
    // on until the amount is over as well.
    const Step steps[] = {
        {0.2f, false, false, false}, // 0.2 s
        {0.1f, true, false, false},  // 0.3 s
        {0.3f, true, true, false},   // 0.6 s
        {1.2f, false, true, false},  // 1.8 s: the title is over
        {0.5f, false, false, true},  // 2.3 s
    };
    float time = 0;
    for (const Step& s : steps) {
        time += s.dt;
        bonus.Update(s.dt);
        Frame frame = DrawProcess(bonus);
        // The two rows are 30 apart and a glyph is 16 high, so each pixel tells about one text
        // only.
        EXPECT_EQ(frame.Scene(400, 350) != BLACK, s.title) << time;
        EXPECT_EQ(frame.Scene(400, 320) != BLACK, s.amount) << time;
        EXPECT_EQ(bonus.IsFinished(), s.finished) << time;
    }
}

TEST_F(EffectsTest, TheLevelCompleteFireworksWaitASecondThenPlayTheFanfareUnderLoweredMusic)
{
    // Made before the effect, so the fanfare's sample is there when the effect asks for it.
    ProcessSounds sounds;
    LevelCompleteEffect2 complete;
    complete.Update(0.9f);
    EXPECT_EQ(DrawProcess(complete).Scene(400, 300), BLACK);
    EXPECT_TRUE(sounds.Heard().empty());
    EXPECT_FALSE(complete.IsFinished());

    // Brings the total to 1.1 s, past the one-second wait.
    complete.Update(0.2f);
    EXPECT_EQ(DrawProcess(complete).Scene(400, 300), WHITE) << "the burst in the middle of the screen";
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{"level_complete"});
    EXPECT_GT(sounds.LoweredMusicLeft(), 9.0f);

    int steps = 0;
    // The bound of 100 steps, 10 s of effect time, makes an effect that never ends fail the check
    // below instead of hanging the run.
    while (!complete.IsFinished() && steps < 100) {
        complete.Update(0.1f);
        ++steps;
    }
    EXPECT_TRUE(complete.IsFinished()) << "it ends with its particles";
    // At least one step shows that the effect was still running when its burst was drawn.
    EXPECT_GE(steps, 1);
    EXPECT_EQ(DrawProcess(complete).Scene(400, 300), BLACK);
    EXPECT_TRUE(sounds.Heard().empty()) << "the fanfare plays once";
}

} // namespace

} // namespace CZ_TEST_FILE
