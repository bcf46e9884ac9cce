#include "game/core/time/TimeCounter.h"

#include "platform/win32/process/PerformanceCounter.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace CZ_TEST_FILE {

namespace {

// Counter readings the test sets, in nanoseconds.
class ManualCounter {
public:
    ManualCounter()
    {
        win32::testhooks::OverridePerformanceCounter([this] { return now; });
    }
    ~ManualCounter() { win32::testhooks::OverridePerformanceCounter(nullptr); }
    std::int64_t now = 0;
};

} // namespace

TEST(TimeCounterTest, CountsOnTheMonotonicCounterSoMidnightChangesNothing)
{
    ManualCounter counter;
    // A count started half a second before midnight and read a quarter second
    // after it: the wall clock would have gone back a day; the counter did not.
    counter.now = 86399500000000LL;
    TimeCounter timeCounter("Loading time = ");
    counter.now += 750000000LL;
    EXPECT_DOUBLE_EQ(timeCounter.GetElapsedSeconds(), 0.75);
    EXPECT_EQ(timeCounter.GetText(), "Loading time = 0.75");
}

TEST(TimeCounterTest, WritesLabelAndSecondsAsOneLogLine)
{
    ManualCounter counter;
    TemporaryLog log;
    TimeCounter timeCounter("Time to reload a.ogv: ");
    counter.now += 12345000000LL;
    timeCounter.WriteToLog();
    EXPECT_EQ(CountOf(log.Text(), "Time to reload a.ogv: 12.35"), 1);
}

TEST(TimeCounterTest, RealCounterNeverGoesBack)
{
    TimeCounter timeCounter("x");
    EXPECT_GE(timeCounter.GetElapsedSeconds(), 0.0);
}

} // namespace CZ_TEST_FILE
