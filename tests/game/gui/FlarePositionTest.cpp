#include "game/core/Random.h"
#include "game/gui/FlarePosition.h"
#include "support/Failures.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

TEST(FlarePositionTest, OneShotFromXmlFlaresOnceAfterItsDelay)
{
    auto doc = ReadText(R"(<flare flareLife="1.0" flareOnce="true" minFlarePause="0" maxFlarePause="0" beforeFirstFlare="1.5"/>)");
    FlarePosition flare(*doc->GetRootElement().operator->());
    struct Step {
        float dt;
        bool flaring;
        float phase;
        bool flared;
    };
    const Step steps[] = {
        {0.0f, false, 1, false},  {1.0f, false, 1, false}, {0.75f, true, 0.25f, false},
        {0.5f, true, 0.75f, false}, {0.5f, false, 1, true}, {5.0f, false, 1, true},
    };
    for (const Step& s : steps) {
        flare.Update(s.dt);
        EXPECT_EQ(flare.IsFlaring(), s.flaring) << s.dt;
        EXPECT_NEAR(flare.GetFlarePhase(), s.phase, 1e-5f) << s.dt;
        EXPECT_EQ(flare.HasFlared(), s.flared) << s.dt;
    }
}

TEST(FlarePositionTest, WithoutDelayItFlaresAtOnceFromNearZero)
{
    FlarePosition flare(2.0f, true, 0, 0, 0);
    EXPECT_TRUE(flare.IsFlaring());
    EXPECT_LT(flare.GetFlarePhase(), 0.001f);
    // A zero-length repeating timer has run out after its first update.
    FlarePosition empty(0, false, 0, 0, 0);
    EXPECT_FALSE(empty.HasFlared());
    empty.Update(0);
    EXPECT_TRUE(empty.HasFlared());
}

TEST(FlarePositionTest, OneShotLandingOnZeroStaysFlaringAtPhaseOne)
{
    FlarePosition flare(1.0f, true, 0, 0, 1.0f);
    flare.Update(2.0f);
    EXPECT_TRUE(flare.IsFlaring());
    EXPECT_EQ(flare.GetFlarePhase(), 1.0f);
    EXPECT_TRUE(flare.HasFlared());
}

TEST(FlarePositionTest, RepeatingPausesCarryTheOvershoot)
{
    Random::Srand(7);
    FlarePosition flare(1.0f, false, 13.0f, 13.0f, 0);
    flare.Update(1.5f); // the flare ended half a second ago
    EXPECT_NEAR(flare.GetOvershoot(), -0.5f + 0.00001f, 1e-4f);
    // The next flare starts 13 s (less at most 0.001) after the true end.
    flare.Update(12.49f);
    EXPECT_FALSE(flare.IsFlaring());
    flare.Update(0.02f);
    EXPECT_TRUE(flare.IsFlaring());
    EXPECT_EQ(flare.GetOvershoot(), 0.0f);
}

TEST(FlarePositionTest, NegativeLifeOrPauseFailsItsCheck)
{
    EXPECT_EQ(FailureOf([] { FlarePosition(-1, true, 0, 0, 0); }),
              "flareLife >= 0 && minFlarePause >=0 && maxFlarePause >=0");
    EXPECT_EQ(FailureOf([] { FlarePosition(1, false, -2, 0, 0); }),
              "flareLife >= 0 && minFlarePause >=0 && maxFlarePause >=0");
}
