#include "game/tank/fish/SchoolNetRoute.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(SchoolNetRouteTest, TheNetReachesEachFishAtTheEndOfItsShareAndTheLeaderLast)
{
    struct Case {
        float phase;
        int followers;
        int to;
        float progress;
        int caught;
    };
    // Three followers: four shares of 0.1875 before the carry-off at 0.75.
    const Case cases[] = {
        {0.0f, 3, 0, 0.0f, 0},
        {0.09375f, 3, 0, 0.5f, 0},
        {0.1875f, 3, 1, 0.0f, 1},
        {0.28125f, 3, 1, 0.5f, 1},
        {0.4f, 3, 2, 0.13333f, 2},
        {0.7f, 3, 3, 0.73333f, 3},
        {0.75f, 3, 3, 1.0f, 4},
        {1.0f, 3, 3, 1.0f, 4},
        {1.5f, 3, 3, 1.0f, 4},
        {-0.5f, 3, 0, 0.0f, 0},
        // No followers: the whole gathering is the lift to the fish itself.
        {0.375f, 0, 0, 0.5f, 0},
        {0.8f, 0, 0, 1.0f, 1},
        // A count below zero counts as none.
        {0.375f, -2, 0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SchoolNetRoute::Leg leg = SchoolNetRoute::At(c.phase, c.followers);
        EXPECT_EQ(leg.to, c.to) << c.phase << " " << c.followers;
        EXPECT_NEAR(leg.progress, c.progress, 1e-4f) << c.phase << " " << c.followers;
        EXPECT_EQ(leg.caught, c.caught) << c.phase << " " << c.followers;
    }
}

} // namespace CZ_TEST_FILE
