#include "game/core/geometry/Random.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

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
    const Step steps[] = {
        {0.0f, false, 1.0f, false}, {0.5f, false, 1.0f, false},    {0.1f, true, 1 / 6.0f, false},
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
    Random::Srand(7);
    FlarePosition flare(1.0f, false, 2.0f, 4.0f, 0.0f);
    const float dt = 0.01f;
    int flares = 0;
    bool wasFlaring = true;
    float darkTime = 0;
    for (int i = 0; i < 3000; ++i) {
        flare.Update(dt);
        EXPECT_FALSE(flare.IsFinished());
        if (flare.IsFlaring() && !wasFlaring) {
            ++flares;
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
    ObjectSmartPointer<XmlElement> xml =
        ParseXml(R"(<flare flareLife="2" flareOnce="true" minFlarePause="0" maxFlarePause="0" beforeFirstFlare="1"/>)");
    FlarePosition flare(xml);
    EXPECT_EQ(flare.GetFlareLife(), 2.0f);
    EXPECT_EQ(flare.GetTimer(), 3.0f);
    flare.Update(1.5f);
    EXPECT_NEAR(flare.GetFlarePhase(), 0.25f, 1e-6f);
}

TEST(FlarePositionTest, ARepeatingFlareCountsAsFlaredAfterItsFirstEnd)
{
    FlarePosition flare(2.0f, false, 0, 0, 0);
    flare.Update(1.9f);
    EXPECT_FALSE(flare.HasFlared());
    flare.Update(0.2f);
    EXPECT_TRUE(flare.HasFlared());
    EXPECT_FALSE(flare.IsFinished());
    // Already over before the first update: a delay below zero.
    FlarePosition over(0, false, 0, 0, -1);
    over.Update(0);
    EXPECT_TRUE(over.HasFlared());
}

TEST(FlarePositionTest, PausesComeFromTheProgramGeneratorWithinTheirBounds)
{
    // The first values of the generator after seeding it with 1.
    const int sequence[] = {41, 18467, 6334, 26500, 19169};
    const float life = 1.0f, minPause = 2.0f, maxPause = 4.0f;
    Random::Srand(1);
    FlarePosition flare(life, false, minPause, maxPause, 0.5f);
    for (int r : sequence) {
        // Landing exactly on the end leaves no overshoot, so the new timer
        // is the pause plus one flare.
        flare.Update(flare.GetTimer());
        EXPECT_EQ(flare.GetOvershoot(), 0.0f);
        float pause = flare.GetTimer() - life;
        EXPECT_NEAR(pause, r * (maxPause - minPause - 0.001f) / 32767.0f + minPause, 1e-5f) << r;
        EXPECT_GE(pause, minPause);
        EXPECT_LE(pause, maxPause - 0.001f + 1e-6f);
    }
    // Equal bounds: every pause is the bound, less at most a thousandth.
    FlarePosition fixed(1.0f, false, 13.0f, 13.0f, 0);
    for (int i = 0; i < 5; ++i) {
        fixed.Update(fixed.GetTimer());
        EXPECT_GE(fixed.GetTimer() - 1.0f, 13.0f - 0.001f - 1e-5f);
        EXPECT_LE(fixed.GetTimer() - 1.0f, 13.0f);
    }
}

TEST(FlarePositionTest, PhaseAtTheEdgesOfAFlare)
{
    // The exact start instant still reads 1, as between flares; the end of a
    // one-shot flare that lands on 0 is still flaring, with phase 1.
    FlarePosition flare(1.0f, true, 0, 0, 0.5f);
    flare.Update(0.5f);
    EXPECT_EQ(flare.GetTimer(), flare.GetFlareLife());
    EXPECT_TRUE(flare.IsFlaring());
    EXPECT_EQ(flare.GetFlarePhase(), 1.0f);
    flare.Update(0.25f);
    EXPECT_FLOAT_EQ(flare.GetFlarePhase(), 0.25f);
    flare.Update(0.75f);
    EXPECT_EQ(flare.GetTimer(), 0.0f);
    EXPECT_TRUE(flare.IsFlaring());
    EXPECT_EQ(flare.GetFlarePhase(), 1.0f);
    EXPECT_TRUE(flare.IsFinished());
    flare.Update(1.0f);
    EXPECT_EQ(flare.GetTimer(), 0.0f);

    // Started at once: flaring on the first frame with a phase near 0.
    FlarePosition atOnce(2.0f, false, 0, 0, 0);
    EXPECT_TRUE(atOnce.IsFlaring());
    EXPECT_LT(atOnce.GetFlarePhase(), 0.001f);
}

TEST(FlarePositionTest, AStepPastTheEndCarriesItsOvershootIntoThePause)
{
    Random::Srand(1);
    FlarePosition flare(1.0f, false, 2.0f, 2.0f, 0.5f);
    flare.Update(2.0f);
    EXPECT_FLOAT_EQ(flare.GetOvershoot(), -0.5f);
    // The pause (2 s, less at most a thousandth) counts from the true end.
    EXPECT_NEAR(flare.GetTimer(), 2.0f - 0.5f + 1.0f, 0.0011f);
    flare.Update(0.1f);
    EXPECT_EQ(flare.GetOvershoot(), 0.0f);
    EXPECT_EQ(Refusal([] { FlarePosition bad(-1.0f, false, 0, 0, 0); }), "Assertion failed in FlarePosition.cpp");
}

// The sample is not loaded: asking the sound system for it is how it shows.
TEST(FlarePositionTest, ItsSampleSoundsAsEachFlareStarts)
{
    struct Case {
        const char* name;
        float dt;
        int steps;
        int starts;
    };
    // 0.1 s before the first flare, flares of 0.2 s, pauses of 0.3 s: flares
    // start at 0.1, 0.6, 1.1 and 1.6 s.
    const Case cases[] = {
        {"small steps", 0.05f, 39, 4},
        // Each step ends a flare and runs past the pause into the next one.
        {"steps longer than flare and pause", 0.55f, 3, 3},
    };
    for (const Case& c : cases) {
        FlarePosition flare(0.2f, false, 0.3f, 0.3f, 0.1f);
        flare.SetSampleName("flare start");
        int starts = 0;
        for (int i = 0; i < c.steps; ++i) {
            std::string failure = Refusal([&] { flare.Update(c.dt); });
            if (failure.empty())
                continue;
            EXPECT_EQ(failure, "Assertion failed in SoundSystemImpl.cpp") << c.name;
            ++starts;
        }
        EXPECT_EQ(starts, c.starts) << c.name;
    }
    FlarePosition silent(0.2f, false, 0.3f, 0.3f, 0.1f);
    EXPECT_EQ(Refusal([&] {
                  for (int i = 0; i < 40; ++i)
                      silent.Update(0.05f);
              }),
              "")
        << "no sample name, no sample";
}

} // namespace CZ_TEST_FILE
