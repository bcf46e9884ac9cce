#include "platform/win32/process/Sleep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace CZ_TEST_FILE {

namespace {

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// The frame loop's pacing rests on this: a sleep lasts its time and leaves the
// processor to others. A busy wait would take about as much processor time as
// wall time; a loaded machine can only lower that, so the bound cannot fail
// because of the machine.
TEST(SleepTest, ASleepLastsItsTimeWithoutUsingTheProcessor)
{
    constexpr int MILLISECONDS = 100;
    auto wallBefore = std::chrono::steady_clock::now();
    double cpuBefore = ThreadCpuSeconds();
    win32::Sleep(MILLISECONDS);
    double cpu = ThreadCpuSeconds() - cpuBefore;
    auto wall = std::chrono::steady_clock::now() - wallBefore;
    EXPECT_GE(wall, std::chrono::milliseconds(MILLISECONDS));
    EXPECT_LT(cpu, MILLISECONDS / 1000.0 / 2);
}

} // namespace CZ_TEST_FILE
