/*
 * Checks the timer's measuring, the order its calls must keep, and its binding to one processor.
 * Time comes from a replaced counter that moves when a test assigns to it, so spans are exact; the
 * processor masks are read through the win32 layer. Stop gives the seconds since Start without the
 * paused spans. The binding is done while a Timer is constructed, and the setting passed in may be
 * changed by it.
 */
#include "game/app/frame/Timer.h"

#include "game/storage/store/SimpleVariable.h"
#include "platform/win32/process/Affinity.h"
#include "platform/win32/process/PerformanceCounter.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace CZ_TEST_FILE {

namespace {

// The replaced counter counts in billionths of a second.
constexpr std::int64_t SECOND = 1000000000;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook reads the fixture's own member, so it must be taken out in TearDown before the
        // fixture is gone.
        win32::testhooks::OverridePerformanceCounter([this] { return now; });
    }
    void TearDown() override { win32::testhooks::OverridePerformanceCounter(nullptr); }

    std::int64_t now = 7 * SECOND;
};

ObjectSmartPointer<Variable<bool>> Switch(bool on)
{
    return ObjectSmartPointer<Variable<bool>>(new SimpleVariable<bool>(on));
}

} // namespace

TEST_F(TimerTest, PausedSpanIsLeftOut)
{
    Timer timer(Switch(false));
    std::int64_t zero = now;
    timer.Start();
    now = zero + 1 * SECOND;
    timer.Pause();
    now = zero + 3 * SECOND;
    timer.Resume();
    now = zero + 4 * SECOND;
    // One second before the pause and one after it; the two seconds between do not count, or the
    // result would be 4.
    EXPECT_FLOAT_EQ(timer.Stop(), 2.0f);
}

TEST_F(TimerTest, SpanTooShortToMeasureIsTheSmallestPositiveStepAndNeverFails)
{
    Timer timer(Switch(false));
    // Twice in a row: the second time used to be fatal on one processor.
    for (int i = 0; i < 2; ++i) {
        // The counter stands still between Start and Stop, so the span is 0 ticks, yet the answer
        // has to be above zero.
        timer.Start();
        float seconds = 0;
        EXPECT_EQ(FailureOf([&] { seconds = timer.Stop(); }), "");
        EXPECT_GT(seconds, 0.0f);
        EXPECT_LE(seconds, 1e-6f);
    }
}

TEST_F(TimerTest, CallsOutOfOrderAreReported)
{
    Timer timer(Switch(false));
    const std::string refused = "Assertion failed in Timer.cpp";
    // A refused call leaves the timer's state as it was: the Start after these two works, and so
    // do the Resume and Stop further down.
    EXPECT_EQ(Refusal([&] { timer.Stop(); }), refused);
    EXPECT_EQ(Refusal([&] { timer.Pause(); }), refused);
    timer.Start();
    EXPECT_EQ(Refusal([&] { timer.Start(); }), refused);
    EXPECT_EQ(Refusal([&] { timer.Resume(); }), refused);
    timer.Pause();
    EXPECT_EQ(Refusal([&] { timer.Stop(); }), refused);
    timer.Resume();
    timer.Stop();
    EXPECT_EQ(Refusal([&] { timer.Stop(); }), refused);
}

TEST_F(TimerTest, OnlyOneTimerAtATime)
{
    Timer timer(Switch(false));
    // The first timer is still alive here, which is what makes the second constructor refuse.
    EXPECT_EQ(Refusal([&] { Timer second(Switch(false)); }), "Assertion failed in Timer.cpp");
}

TEST(TimerChooseProcessor, PicksTheNthSetBitOfTheProcessMask)
{
    struct Case {
        std::uint64_t mask;
        int random;
        std::uint64_t chosen;
    };
    // Bits are counted from the lowest. For 0xF0 and 5 there are four set bits, 5 % 4 + 1 = 2, and
    // the second is 0x20. The case with bit 63 needs the full 64-bit width, and an empty mask
    // gives 0 instead of a division by zero.
    const Case cases[] = {
        {0b1010, 3, 0b1000}, // 3 % 2 + 1 = second set bit
        {0b1010, 2, 0b0010}, {0b1, 32767, 0b1},
        {0xF0, 5, 0x20},     {std::uint64_t(1) << 63 | 1, 1, std::uint64_t(1) << 63},
        {0, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Timer::ChooseProcessor(c.mask, c.random), c.chosen) << c.mask << " " << c.random;
}

TEST_F(TimerTest, OnOneProcessorTheSingleCoreSettingGoesOff)
{
    std::uint64_t process = 0, system = 0;
    // The expression below keeps the lowest set bit: 0b1100 & ~0b1011 is 0b0100. The thread must
    // be bound before the Timer is made, because its constructor looks at the processors.
    ASSERT_TRUE(win32::GetProcessAffinityMask(process, system));
    // The lowest processor the program may use, as a one-processor machine.
    ASSERT_NE(win32::SetThreadAffinityMask(process & ~(process - 1)), 0u);
    // The test keeps its own pointer to the setting, to read what the Timer wrote into it.
    auto useSingleCore = Switch(true);
    Timer timer(useSingleCore);
    EXPECT_FALSE(useSingleCore->GetValue());
}

TEST_F(TimerTest, SingleCoreSettingBindsToOneProcessorOfTheProcess)
{
    auto useSingleCore = Switch(true);
    Timer timer(useSingleCore);
    // Read after the Timer is made, so the mask shows its binding. Clearing the lowest set bit
    // then leaves nothing: 0b0100 & 0b0011 is 0.
    std::uint64_t process = 0, system = 0;
    ASSERT_TRUE(win32::GetProcessAffinityMask(process, system));
    // Bound now (or it was one processor from the start and the setting went off).
    EXPECT_EQ(process & (process - 1), 0u);
    EXPECT_EQ(timer.BindToOneCore(), true) << "a second binding finds one processor";
}

} // namespace CZ_TEST_FILE
