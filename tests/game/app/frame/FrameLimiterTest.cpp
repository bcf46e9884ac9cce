#include "game/app/frame/FrameLimiter.h"

#include "platform/win32/process/PerformanceCounter.h"
#include "platform/win32/process/Sleep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

constexpr std::int64_t MILLISECOND = 1000000;
constexpr int RATE = 60;

// A clock that only moves when the loop works or sleeps: sleeps go into the
// journal and move the clock by their length plus the oversleep a system
// sleep has.
class FrameLimiterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32::testhooks::OverridePerformanceCounter([this] { return now; });
        win32::testhooks::OverrideSleep([this](std::uint32_t milliseconds) {
            sleeps.push_back(milliseconds);
            now += milliseconds * MILLISECOND + oversleep;
        });
    }
    void TearDown() override
    {
        win32::testhooks::OverrideSleep(nullptr);
        win32::testhooks::OverridePerformanceCounter(nullptr);
    }

    // Frames that each take the given work after they are let through; answers
    // the clock's time from the first frame to the end of the last.
    std::int64_t RunFrames(FrameLimiter& limiter, int frames, std::int64_t work)
    {
        std::int64_t begin = now;
        for (int i = 0; i < frames; ++i) {
            limiter.WaitForNextFrame();
            now += work;
        }
        return now - begin;
    }

    std::int64_t now = 5000 * MILLISECOND;
    std::int64_t oversleep = 0;
    std::vector<std::uint32_t> sleeps;
};

} // namespace

TEST_F(FrameLimiterTest, FastFramesArePacedToTheRateBySleepingOncePerFrame)
{
    struct Case {
        std::int64_t work;
        std::int64_t oversleep;
    };
    const Case cases[] = {
        {0, 0},
        {4 * MILLISECOND, 0},
        {4 * MILLISECOND, MILLISECOND / 5},
        {12 * MILLISECOND + MILLISECOND / 3, MILLISECOND / 10},
        {16 * MILLISECOND, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "work " << c.work << " oversleep " << c.oversleep);
        sleeps.clear();
        oversleep = c.oversleep;
        FrameLimiter limiter(RATE);
        // Ten seconds of frames take ten seconds, give or take one frame: the
        // millisecond rounding of each sleep does not add up.
        std::int64_t elapsed = RunFrames(limiter, 10 * RATE, c.work);
        EXPECT_NEAR(double(elapsed), 10000.0 * MILLISECOND, 17.0 * MILLISECOND);
        EXPECT_LE(sleeps.size(), std::size_t(10 * RATE));
        for (std::uint32_t milliseconds : sleeps)
            EXPECT_LE(milliseconds, 17u);
    }
}

TEST_F(FrameLimiterTest, FramesSlowerThanTheRateAreNeverHeldBack)
{
    FrameLimiter limiter(RATE);
    std::int64_t elapsed = RunFrames(limiter, 100, 30 * MILLISECOND);
    EXPECT_EQ(elapsed, 100 * 30 * MILLISECOND);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(FrameLimiterTest, AfterALongGapTheLoopDoesNotRaceToCatchUp)
{
    FrameLimiter limiter(RATE);
    RunFrames(limiter, 10, 4 * MILLISECOND);
    now += 3000 * MILLISECOND; // loading, or a window that waited for a message
    sleeps.clear();
    std::int64_t elapsed = RunFrames(limiter, 60, 4 * MILLISECOND);
    EXPECT_NEAR(double(elapsed), 1000.0 * MILLISECOND, 17.0 * MILLISECOND);
    // Only the first frame after the gap goes at once.
    EXPECT_EQ(sleeps.size(), 59u);
}

TEST_F(FrameLimiterTest, ACounterThatStandsStillOrGoesBackNeverGivesASleepLongerThanAFrame)
{
    win32::testhooks::OverrideSleep([this](std::uint32_t milliseconds) { sleeps.push_back(milliseconds); });
    FrameLimiter limiter(RATE);
    for (int i = 0; i < 50; ++i)
        limiter.WaitForNextFrame();
    now -= 2000 * MILLISECOND;
    for (int i = 0; i < 50; ++i)
        limiter.WaitForNextFrame();
    ASSERT_FALSE(sleeps.empty());
    for (std::uint32_t milliseconds : sleeps)
        EXPECT_LE(milliseconds, 17u);
}

} // namespace CZ_TEST_FILE
