#include "game/tank/scene/DepthProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

using DepthProjection::ProjectY;
using DepthProjection::UnprojectY;

TEST(DepthProjectionTest, FloorLinesAndSurface)
{
    struct Case {
        float y, depth, maxY;
        float screenY, horizon;
    };
    const Case cases[] = {
        // The floor of the front is y 20, of the back y 300.
        {0, 1, 500, 20, 20},
        {0, 0, 500, 300, 300},
        {0, 0.5f, 500, 160, 160},
        // The surface (maxY - 20 unprojected) is maxY at every depth.
        {480, 1, 500, 500, 20},
        {480, 0, 500, 500, 300},
        {480, 0.25f, 500, 500, 230},
        // Halfway up at the back: 300 + 240 * 200 / 480.
        {240, 0, 500, 400, 300},
        {100, 0.5f, 400, 160 + 100 * 240 / 380.0f, 160},
    };
    for (const Case& c : cases) {
        float horizon = -1;
        EXPECT_NEAR(ProjectY(c.y, c.depth, c.maxY, &horizon), c.screenY, 1e-3f) << c.y << " " << c.depth;
        EXPECT_FLOAT_EQ(horizon, c.horizon);
    }
}

TEST(DepthProjectionTest, UnprojectingReturnsTheYWithinAHundredthOfAPixel)
{
    for (float maxY : {500.0f, 400.0f, 350.0f}) {
        for (int z = 0; z <= 280; z += 7) {
            float depth = z / 280.0f;
            for (float y = -50; y <= 600; y += 13.7f) {
                float screen = ProjectY(y, depth, maxY);
                EXPECT_NEAR(UnprojectY(screen, depth, maxY), y, 0.01f) << maxY << " " << z << " " << y;
            }
        }
    }
}

TEST(DepthProjectionTest, DegenerateSurfacesGiveNumbers)
{
    // A surface on the front floor: everything lies on the floor line.
    EXPECT_FLOAT_EQ(ProjectY(100, 1, 20), 20);
    EXPECT_FLOAT_EQ(ProjectY(100, 0, 20), 300);
    // A surface on the floor line of the depth: every y is drawn there, and
    // the way back answers the floor.
    EXPECT_FLOAT_EQ(ProjectY(100, 0, 300), 300);
    EXPECT_FLOAT_EQ(UnprojectY(300, 0, 300), 0);
    EXPECT_FLOAT_EQ(UnprojectY(123, 0.5f, 160), 0);
    EXPECT_FALSE(std::isnan(UnprojectY(20, 1, 20)));
}

} // namespace CZ_TEST_FILE
