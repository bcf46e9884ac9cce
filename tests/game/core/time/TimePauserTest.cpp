/*
 * Checks that nested TimePauser objects pause a clock once, at the outermost one, and resume it
 * when that one goes. The pause state and the clock are static, shared by all pausers, so the
 * fixture installs a fake clock before each test and removes it afterwards. The fake notes each
 * call in a journal.
 */
#include "game/core/time/TimePauser.h"

#include "game/core/time/PausableClock.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CZ_TEST_FILE {

namespace {

class FakeClock : public PausableClock {
public:
    bool IsLoading() const override { return loading; }
    void PauseClock() override { journal += "pause "; }
    void ResumeClock() override { journal += "resume "; }

    bool loading = false;
    std::string journal;
};

class TimePauserTest : public ::testing::Test {
protected:
    void SetUp() override { TimePauser::SetClock(&clock); }
    // The clock is a member of the fixture, so it must be unhooked before the fixture is
    // destroyed.
    void TearDown() override { TimePauser::SetClock(nullptr); }
    FakeClock clock;
};

} // namespace

TEST_F(TimePauserTest, NestedPausersPauseAndResumeTheClockOnceAtTheOutermostLevel)
{
    EXPECT_FALSE(TimePauser::IsPaused());
    // Held by pointer so that the test can end it at a chosen moment and look at the journal
    // before and after.
    auto outer = std::make_unique<TimePauser>();
    EXPECT_TRUE(TimePauser::IsPaused());
    {
        TimePauser inner;
        EXPECT_TRUE(TimePauser::IsPaused());
    }
    EXPECT_EQ(clock.journal, "pause ");
    outer.reset();
    EXPECT_FALSE(TimePauser::IsPaused());
    EXPECT_EQ(clock.journal, "pause resume ");
}

TEST_F(TimePauserTest, WhileLoadingPausersLeaveTheClockAlone)
{
    clock.loading = true;
    {
        TimePauser pauser;
        EXPECT_TRUE(TimePauser::IsPaused());
    }
    EXPECT_EQ(clock.journal, "");
}

TEST_F(TimePauserTest, LoadingStateChangedUnderAPauserIsReported)
{
    std::string failure;
    {
        // Deleted by hand: its destructor reports by throwing here.
        auto* pauser = new TimePauser();
        // The pauser was made while loading was false, so its destructor finds a different state
        // and reports it.
        clock.loading = true;
        failure = FailureOf([&] { delete pauser; });
        clock.loading = false;
    }
    EXPECT_EQ(failure, "_loading == Core::appInstance->_loading");
}

// Not a fixture test: no clock is installed here, and the pauser must still count without one.
TEST(TimePauserWithoutClock, OnlyCounts)
{
    TimePauser pauser;
    EXPECT_TRUE(TimePauser::IsPaused());
}

} // namespace CZ_TEST_FILE
