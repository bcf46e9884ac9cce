/*
 * Checks the timing of a flare that burns once after a delay, or again and again with random
 * pauses. The timer starts at delay plus life and Update takes dt off it. The flare burns while
 * the timer is within its life, and its phase then runs from 0 to 1.
 */
#include "game/core/Random.h"
#include "game/gui/FlarePosition.h"
#include "game/storage/StoreTestSupport.h"

#include <gtest/gtest.h>

TEST(FlarePositionTest, AOnceOnlyFlareWaitsFlaresAndFinishes)
{
    // 0.55 s before a flare of 0.3 s: the lamp of the tank.
    FlarePosition flare(0.3f, true, 0, 0, 0.55f);
    struct Step {
        float dt;
        bool flaring;
        float phase;
        bool finished;
    };
    // The timer starts at 0.55 + 0.3 = 0.85. After 0.6 s it stands at 0.25, so the phase is 1 -
    // 0.25 / 0.3 = 1/6. The phase is 1 both before the flare and after it, so only IsFlaring and
    // IsFinished tell those apart.
    const Step steps[] = {
        {0.0f, false, 1.0f, false}, {0.5f, false, 1.0f, false}, {0.1f, true, 1 / 6.0f, false},
        {0.1f, true, 0.5f, false},  {0.1f, true, 5 / 6.0f, false}, {0.1f, false, 1.0f, true},
        {5.0f, false, 1.0f, true},
    };
    for (const Step& s : steps) {
        flare.Update(s.dt);
        EXPECT_EQ(flare.IsFlaring(), s.flaring) << flare.GetTimer();
        EXPECT_NEAR(flare.GetFlarePhase(), s.phase, 1e-4f) << flare.GetTimer();
        EXPECT_EQ(flare.IsFinished(), s.finished) << flare.GetTimer();
    }
}

TEST(FlarePositionTest, ARepeatingFlarePausesWithinItsRangeAndFlaresAgain)
{
    // A fixed seed makes the random pauses the same in each run.
    Random::Srand(7);
    FlarePosition flare(1.0f, false, 2.0f, 4.0f, 0.0f);
    const float dt = 0.01f;
    int flares = 0;
    // Starts true so that the first flare, which has no pause before it, is not counted or
    // measured.
    bool wasFlaring = true;
    float darkTime = 0;
    for (int i = 0; i < 3000; ++i) {
        flare.Update(dt);
        EXPECT_FALSE(flare.IsFinished());
        if (flare.IsFlaring() && !wasFlaring) {
            ++flares;
            // Dark time is added up in whole steps, so it may be off by a step at either end.
            EXPECT_GE(darkTime, 2.0f - 2 * dt);
            EXPECT_LE(darkTime, 4.0f + 2 * dt);
        }
        darkTime = flare.IsFlaring() ? 0 : darkTime + dt;
        wasFlaring = flare.IsFlaring();
    }
    // 30 s of cycles of 3 to 5 s.
    EXPECT_GE(flares, 5);
    EXPECT_LE(flares, 10);
}

TEST(FlarePositionTest, FromItsElement)
{
    ObjectSmartPointer<XmlElement> xml = ParseXml(
        R"(<flare flareLife="2" flareOnce="true" minFlarePause="0" maxFlarePause="0" beforeFirstFlare="1"/>)");
    FlarePosition flare(xml);
    EXPECT_EQ(flare.GetFlareLife(), 2.0f);
    // Life 2 plus delay 1. After 1.5 s, 1.5 is left of a life of 2: 1 - 1.5 / 2 = 0.25.
    EXPECT_EQ(flare.GetTimer(), 3.0f);
    flare.Update(1.5f);
    EXPECT_NEAR(flare.GetFlarePhase(), 0.25f, 1e-6f);
}

TEST(FlarePositionTest, ARepeatingFlareCountsAsFlaredAfterItsFirstEnd)
{
    FlarePosition flare(2.0f, false, 0, 0, 0);
    // 1.9 s is just short of the life of 2 s; the next 0.2 s passes its end.
    flare.Update(1.9f);
    EXPECT_FALSE(flare.HasFlared());
    flare.Update(0.2f);
    EXPECT_TRUE(flare.HasFlared());
    EXPECT_FALSE(flare.IsFinished());
    // Already over before the first update: a delay below zero.
    FlarePosition over(0, false, 0, 0, -1);
    // An update with no time in it is enough to notice that the flare is over.
    over.Update(0);
    EXPECT_TRUE(over.HasFlared());
}
