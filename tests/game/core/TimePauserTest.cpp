/*
 * Shows that pausing is counted rather than switched: the end of the inner pauser must not set the
 * timer going while the outer one lives.
 */
#include "game/core/TimePauser.h"

#include <gtest/gtest.h>

#include <memory>

TEST(TimePauser, NestedPausersHoldTheTimerUntilTheLastGoes)
{
    EXPECT_FALSE(TimePauser::IsPaused());
    auto outer = std::make_unique<TimePauser>();
    EXPECT_TRUE(TimePauser::IsPaused());
    {
        TimePauser inner;
        EXPECT_TRUE(TimePauser::IsPaused());
    }
    EXPECT_TRUE(TimePauser::IsPaused());
    outer.reset();
    EXPECT_FALSE(TimePauser::IsPaused());
}
