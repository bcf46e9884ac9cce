/*
 * Drives a single penalty fish through UpdateInLayer with a fixed speed source and checks its
 * points, its sounds and the bubbles it posts. The fixture registers fish templates, a double
 * named "GameField" whose delivered messages collect in heard, and a LevelSounds that records what
 * is played. Posted messages show up in heard after ProcessPostedMessages has run. The tests that
 * loop over seeds call Srand before building the fish, because its first points are drawn at
 * random.
 */
#include "game/hiddenobject/levels/LevelSounds.h"
#include "SwimFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/core/text/Float.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/fish/PenaltyFish.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The same 2 as the lifeTime of "penaltyfish2"; it is eight steps of 0.25, which floats hold
// exactly, so the tests may compare times with EXPECT_EQ.
constexpr float LIFE_TIME = 2.0f;

// The script's speeds: the fish's own pace while it swims about, three times
// that while it flees.
class FixedSpeeds : public PenaltyFishSpeedSource {
public:
    float GetSpeed(float age) override
    {
        ages.push_back(age);
        return 1;
    }
    float GetInScareSpeed(float) override { return 3; }
    std::vector<float> ages;
};

} // namespace

class PenaltyFishTest : public SwimTest {
protected:
    ~PenaltyFishTest() noexcept override {}

    void SetUp() override
    {
        SwimTest::SetUp();
        // The two templates differ only in the bubbles element, so "quietfish" shows what the
        // periods are without one.
        Register("penaltyfish2", "<lifeTime value='2'/><bubbles minPeriod='0.5' maxPeriod='1.5'/>");
        Register("quietfish", "<lifeTime value='2'/>");
        // A level whose fish swims beyond the right-hand exit.
        if (TemplateLib::IsTemplateRegistered("widefish"))
            TemplateLib::UnregisterTemplate("widefish");
        // The region covers x 1000 to 1800, beginning at the usual right-hand exit, so a fish's
        // points lie at or past that exit from the start.
        TemplateLib::RegisterTemplate(
            "widefish", ParseElement("<template>" +
                                     FishXml("side10", "x='1000' y='100' width='800' height='400' minDistX='100' "
                                                       "maxAngleDegrees='20'") +
                                     "<lifeTime value='1'/></template>"));
        receiver = std::make_unique<RecordingReceiver>("GameField", heard);
        sounds = std::make_unique<LevelSounds>();
    }

    void TearDown() override
    {
        // The bubbles a test's fish posted go before the receiver does.
        MessageServer::ProcessPostedMessages();
        receiver.reset();
        sounds.reset();
        SwimTest::TearDown();
    }

    static void Register(const std::string& name, const std::string& children)
    {
        // The template library is shared between tests, so a name left by an earlier one is
        // dropped first.
        if (TemplateLib::IsTemplateRegistered(name))
            TemplateLib::UnregisterTemplate(name);
        TemplateLib::RegisterTemplate(name, ParseElement("<template>" + FishXml() + children + "</template>"));
    }

    // Frames of the penalty layer until the fish is dead, at most the limit.
    static float LiveUntilDead(PenaltyFish& fish, FixedSpeeds& speeds, float limit)
    {
        float lived = 0;
        while (!fish.IsDead() && lived < limit) {
            fish.UpdateInLayer(0.05f, speeds);
            lived += 0.05f;
        }
        return lived;
    }

    Lines heard;
    std::unique_ptr<RecordingReceiver> receiver;
    std::unique_ptr<LevelSounds> sounds;
    FixedSpeeds speeds;
};

TEST_F(PenaltyFishTest, AFishLivesItsLifeTimeThenSwimsOffTheScreenTheWayItHeads)
{
    bool leftToTheRight = false;
    bool leftToTheLeft = false;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Random::Srand(seed);
        PenaltyFish fish("penaltyfish2", false);
        EXPECT_EQ(fish.GetLifeTime(), LIFE_TIME);
        float lived = 0;
        FPoint target;
        FPoint next;
        // Eight updates of 0.25 bring lived to exactly 2; the bound of 10 ends the loop should the
        // fish never leave.
        while (!fish.IsLeaving() && lived < 10) {
            target = fish.GetTargetPoint();
            next = fish.GetNextPoint();
            fish.UpdateInLayer(0.25f, speeds);
            lived += 0.25f;
        }
        EXPECT_EQ(lived, LIFE_TIME) << "seed " << seed;
        // The life time runs out before the frame's swimming: the points of
        // the frame before decide the side, and the exit keeps the target's height.
        float exitX = target._x < next._x ? 1000.0f : -200.0f;
        FPoint exit(exitX, target._y);
        // The update that chooses the exit also swims on, so the fish may reach its target within
        // it, and the exit then moves up from next point to target point. Either place is right.
        EXPECT_TRUE(fish.GetNextPoint() == exit || fish.GetTargetPoint() == exit) << "seed " << seed;
        (exitX > 0 ? leftToTheRight : leftToTheLeft) = true;
        EXPECT_EQ(sounds->Heard(), std::vector<std::string>{}) << "leaving by itself is silent";
        LiveUntilDead(fish, speeds, 60);
        EXPECT_TRUE(fish.IsDead()) << "seed " << seed;
        EXPECT_EQ(fish.GetReachedPointName(), PenaltyFish::EXIT_POINT_NAME);
        EXPECT_EQ(fish.GetPosition(), exit) << "it ends off the screen";
    }
    EXPECT_TRUE(leftToTheRight && leftToTheLeft) << "the seeds cover both ways out";
}

TEST_F(PenaltyFishTest, AFishBeyondAnExitLeavesFurtherOutOnItsOwnSide)
{
    // Past x 1000 heading right (or before -200 heading left) the usual exit
    // would lie behind the fish; it leaves 200 beyond its target instead.
    int beyond = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Random::Srand(seed);
        PenaltyFish fish("widefish", false);
        FPoint target = fish.GetTargetPoint();
        bool headsRight = target._x < fish.GetNextPoint()._x;
        fish.Leave(false);
        // A target at x 1300 with the fish heading right gives max(1000, 1500) = 1500; heading
        // left it gives min(-200, 1100) = -200, the usual exit.
        float expected = headsRight ? std::max(1000.0f, target._x + 200) : std::min(-200.0f, target._x - 200);
        EXPECT_EQ(fish.GetNextPoint(), FPoint(expected, target._y)) << "seed " << seed;
        if (headsRight)
            ++beyond;
        LiveUntilDead(fish, speeds, 60);
        EXPECT_TRUE(fish.IsDead()) << "seed " << seed;
    }
    EXPECT_GT(beyond, 0) << "some fish headed right, away from the screen";
}

TEST_F(PenaltyFishTest, AClickedFishLeavesAtOnceAndASecondClickChangesNothing)
{
    PenaltyFish fish("penaltyfish2", false);
    fish.UpdateInLayer(0.1f, speeds);
    FPoint at = fish.GetPosition();
    // The offset (30, 30) is 42.4 units from the fish and (40, 30) is 50, so the reach of a click
    // ends between the two.
    EXPECT_TRUE(fish.IsHitAt(at + FPoint(30, 30)));
    EXPECT_FALSE(fish.IsHitAt(at + FPoint(40, 30)));
    fish.Leave(true);
    EXPECT_TRUE(fish.IsLeaving());
    // Heard() hands over the sounds since its last call, so this read empties the list for the
    // check after the second click.
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{"fish_click"});
    FPoint exit = fish.GetNextPoint();
    EXPECT_TRUE(exit._x == 1000 || exit._x == -200);
    fish.UpdateInLayer(0.1f, speeds);
    fish.Leave(true);
    fish.Leave(false);
    EXPECT_EQ(fish.GetNextPoint(), exit);
    EXPECT_EQ(sounds->Heard(), std::vector<std::string>{}) << "a leaving fish takes no more clicks";
    // Fleeing at three times the pace, it is gone well within its life time's worth of swimming.
    LiveUntilDead(fish, speeds, 60);
    EXPECT_TRUE(fish.IsDead());
}

TEST_F(PenaltyFishTest, AFishHeldByThePersonaMessageStaysUntilReleasedButStillFleesAClick)
{
    PenaltyFish held("penaltyfish2", true);
    // Forty steps of 0.25 are 10 seconds, five times the life time.
    for (int i = 0; i < 40; ++i)
        held.UpdateInLayer(0.25f, speeds);
    EXPECT_FALSE(held.IsLeaving());
    EXPECT_EQ(held.GetLifeTime(), LIFE_TIME) << "its life time does not run while held";
    held.SetIgnoresLifeTime(false);
    // Seven steps make 1.75 seconds, still short of 2, and the eighth below reaches it. Had the
    // held time counted, the fish would leave at once.
    for (int i = 0; i < 7; ++i)
        held.UpdateInLayer(0.25f, speeds);
    EXPECT_FALSE(held.IsLeaving());
    held.UpdateInLayer(0.25f, speeds);
    EXPECT_TRUE(held.IsLeaving()) << "the whole life time runs once released";

    PenaltyFish clicked("penaltyfish2", true);
    clicked.UpdateInLayer(0.25f, speeds);
    clicked.Leave(true);
    EXPECT_TRUE(clicked.IsLeaving());
}

TEST_F(PenaltyFishTest, BubblesArePostedBelowTheFishAtItsPeriods)
{
    PenaltyFish quiet("quietfish", false);
    EXPECT_EQ(quiet.GetMinBubblePeriod(), 0.0f);
    EXPECT_EQ(quiet.GetMaxBubblePeriod(), 0.0f);

    PenaltyFish fish("penaltyfish2", false);
    EXPECT_EQ(fish.GetMinBubblePeriod(), 0.5f);
    EXPECT_EQ(fish.GetMaxBubblePeriod(), 1.5f);
    std::vector<float> bubbleTimes;
    float time = 0;
    // Within its life time: a fleeing fish drops them three times as often.
    for (int i = 0; i < 39; ++i) {
        fish.UpdateInLayer(0.05f, speeds);
        time += 0.05f;
        // The position is read and the posts are delivered before the next update, so a bubble is
        // compared with the place its fish had when posting it.
        FPoint at = fish.GetPosition();
        MessageServer::ProcessPostedMessages();
        if (heard.empty())
            continue;
        ASSERT_EQ(heard.size(), 1u);
        const std::string prefix = "GameField:Make penalty bubble at ";
        ASSERT_EQ(heard[0].compare(0, prefix.size(), prefix), 0) << heard[0];
        std::string where = heard[0].substr(prefix.size());
        std::size_t colon = where.find(':');
        ASSERT_NE(colon, std::string::npos);
        float x = Float::Parse(where.substr(0, colon));
        float y = Float::Parse(where.substr(colon + 1));
        EXPECT_EQ(x, at._x);
        EXPECT_LE(y, at._y - 30);
        EXPECT_GE(y, at._y - 50);
        bubbleTimes.push_back(time);
        heard.clear();
    }
    // The first bubble comes at 0.05 and the second at most 1.5 later, near 1.55, so 1.95 seconds
    // hold at least two.
    ASSERT_GE(bubbleTimes.size(), 2u);
    EXPECT_NEAR(bubbleTimes[0], 0.05f, 1e-4) << "the first bubble comes at once";
    for (std::size_t i = 1; i < bubbleTimes.size(); ++i) {
        // Bubble times fall on whole frames, so a gap can be off by a step of 0.05; 0.06 allows
        // for that and for rounding.
        EXPECT_GE(bubbleTimes[i] - bubbleTimes[i - 1], 0.5f - 0.06f);
        EXPECT_LE(bubbleTimes[i] - bubbleTimes[i - 1], 1.5f + 0.06f);
    }
}

} // namespace CZ_TEST_FILE
