/*
 * Checks how the field judges missed clicks and where the text for earned money appears. The
 * moderator tests drive a real ClickModerator against the statistics' play clock: Miss records and
 * punishes as the field does, and Step moves the clock and then lets the moderator drop old
 * misses. The money text tests need no fixture, since they work on a click report and a floating
 * effect alone.
 */
#include "game/hiddenobject/statistics/StatFixture.h"

#include "game/hiddenobject/field/ClickModerator.h"
#include "game/hiddenobject/field/MoneyText.h"
#include "game/widgets/panel/FloatingTextEffect.h"
#include "support/Failures.h"
#include "game/storage/StoreTestSupport.h"

#include <string>

namespace CZ_TEST_FILE {

namespace {

// The field's settings with a window of 5 s for 3 misses.
const char* const SETTINGS = "<ISpySettings><ClickModerator><ControlPeriod value='5'/><MaxClicks value='3'/>"
                             "<Penalty/></ClickModerator></ISpySettings>";

class ClickModeratorTest : public StatTest {
public:
    ~ClickModeratorTest() noexcept override {}

protected:
    void SetUp() override
    {
        StatTest::SetUp();
        // The misses are timed by the play clock, so it has to run before any step can age them.
        MakeStat().StartGameTimer();
        moderator = ObjectSmartPointer<ClickModerator>(
            new ClickModerator(ParseXml(SETTINGS), ObjectWeakPointer<ISpyStat>(stat), "ISpySettings.xml"));
    }
    void TearDown() override
    {
        // The moderator looks at the stat through a weak pointer, so it is released before the
        // base class tears down its own parts.
        moderator = ObjectSmartPointer<ClickModerator>();
        StatTest::TearDown();
    }

    // A miss as the field handles it: true when it punished.
    bool Miss()
    {
        // Recorded before the check, so the limit counts this miss too: with a maximum of 3 the
        // fourth one punishes.
        moderator->RecordMiss();
        if (!moderator->IsOverLimit())
            return false;
        moderator->Clear();
        return true;
    }
    // A step of play.
    void Step(float dt)
    {
        // The clock moves first, so the moderator judges ages by the time at the end of this step.
        stat->Update(dt);
        moderator->Update();
    }

    ObjectSmartPointer<ClickModerator> moderator;
};

TEST_F(ClickModeratorTest, TheFourthMissWithinTheWindowPunishesAndTheCountStartsAgain)
{
    EXPECT_EQ(moderator->GetControlPeriod(), 5);
    EXPECT_EQ(moderator->GetMaxClicks(), 3);
    // The misses fall at 0, 1, 2 and 3 s, all within the 5 s window, and the fourth clears the
    // count. The next four, at 4 to 7 s, repeat the pattern.
    const bool punished[] = {false, false, false, true, false, false, false, true};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Miss(), punished[i]) << "miss " << i + 1;
        Step(1);
    }
    EXPECT_EQ(moderator->GetMissCount(), 0u);

    // A hit forgives the misses so far.
    Miss();
    Miss();
    // Without this the second of the three misses below would be the fourth in the window and
    // would punish.
    moderator->Clear();
    EXPECT_FALSE(Miss());
    EXPECT_FALSE(Miss());
    EXPECT_FALSE(Miss());
}

TEST_F(ClickModeratorTest, MissesOlderThanTheWindowLeaveOneAStep)
{
    // Two misses share the time 0, so both expire together; that is what shows them leaving in
    // separate steps.
    Miss();
    Miss();
    Step(2);
    Miss(); // at 2 s
    Step(3);
    EXPECT_EQ(moderator->GetMissCount(), 3u) << "exactly the window's age is still counted";
    Step(0.5f);
    EXPECT_EQ(moderator->GetMissCount(), 2u) << "only one expired miss leaves in a step";
    Step(0.5f);
    EXPECT_EQ(moderator->GetMissCount(), 1u);
    Step(0.5f);
    EXPECT_EQ(moderator->GetMissCount(), 1u) << "the miss at 2 s is 4 s old";
    EXPECT_FALSE(Miss());
    EXPECT_FALSE(Miss());
    EXPECT_TRUE(Miss()) << "with the one left, the third new miss is the fourth in the window";

    // The window is the play clock's: a stopped timer keeps the misses.
    Miss();
    // Ten seconds is twice the window, so the miss would have expired had the clock moved.
    stat->SetGameTimerStopped(true);
    Step(10);
    EXPECT_EQ(moderator->GetMissCount(), 1u);
}

TEST_F(ClickModeratorTest, SettingsWithoutTheModeratorValuesAreErrorsNamingTheFile)
{
    // The element missing altogether, then only the period missing, then only the maximum.
    const char* const broken[] = {
        "<ISpySettings/>",
        "<ISpySettings><ClickModerator><MaxClicks value='3'/></ClickModerator></ISpySettings>",
        "<ISpySettings><ClickModerator><ControlPeriod value='5'/></ClickModerator></ISpySettings>",
    };
    for (const char* text : broken) {
        // Construction alone has to fail; the object is never used.
        std::string failure = FailureOf(
            [&] { ClickModerator bad(ParseXml(text), ObjectWeakPointer<ISpyStat>(stat), "ISpySettings.xml"); });
        EXPECT_NE(failure.find("\"ISpySettings.xml\""), std::string::npos) << failure;
    }
}

TEST(MoneyTextTest, TheTextOfAHitStaysClearOfTheCornerPanelsAndTheEdges)
{
    struct Case {
        const char* report;
        float x, y;
    };
    // A hit's y is raised by 15 and then capped, at 510 by the corners and 555 in the middle,
    // which is 45 under the limits of 555 and 600. So 511:494 gives 509, while 511:520 would give
    // 535 and stops at 510. An x below 25 becomes 20 and one above 775 becomes 775. There is no
    // lower cap on y: -40 gives -25.
    const Case cases[] = {
        {"10:590", 20, 510},   // lifted to 605, under the left corner's limit of 555, in from the edge
        {"114:600", 114, 510}, // the left corner ends at 115
        {"115:541", 115, 555}, // the middle may go up to 600
        {"115:540", 115, 555}, {"300:500", 300, 515}, {"510:560", 510, 555},
        {"511:520", 511, 510}, // the right corner starts after 510
        {"511:495", 511, 510}, {"511:494", 511, 509}, {"24:100", 20, 115},
        {"25:100", 25, 115},   {"775:100", 775, 115}, {"790:100", 775, 115},
        {"400:-40", 400, -25},
    };
    for (const Case& c : cases) {
        FPoint place = MoneyText::Place(MoneyText::ParseHit(c.report));
        EXPECT_EQ(place._x, c.x) << c.report;
        EXPECT_EQ(place._y, c.y) << c.report;
    }
    // The two numbers must be parted by a colon, or the report is refused.
    EXPECT_EQ(Refusal([] { MoneyText::ParseHit("300 500"); }), "Assertion failed in MoneyText.cpp");
}

TEST(MoneyTextTest, TheTextRisesTwentyFivePointsInOneAndAHalfSeconds)
{
    ObjectSmartPointer<EffectBase> effect = MoneyText::Make(FPoint(300, 200), 40);
    // The rise is read from the concrete class, so the effect has to be a FloatingTextEffect.
    auto* text = dynamic_cast<FloatingTextEffect*>(effect.operator->());
    ASSERT_NE(text, nullptr);
    effect->Update(0.75f);
    EXPECT_FALSE(effect->IsFinished());
    // Half of the 1.5 s gives half of the 25 points, so the rise is even.
    EXPECT_FLOAT_EQ(text->GetRise(), 12.5f);
    effect->Update(0.75f);
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_FLOAT_EQ(text->GetRise(), 25);
}

} // namespace

} // namespace CZ_TEST_FILE
