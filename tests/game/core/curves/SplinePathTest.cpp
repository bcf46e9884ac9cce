/*
 * Checks SplinePath, whose keys are spread evenly over a global position from 0 to 1. Keys are
 * added first, and CalculateGradient then replaces their initial gradients, also appending a copy
 * of the first key when the path is cyclic. Global lookups are compared with expected values and
 * with lookups inside one sector. Other tests cover single keys, empty paths, bad sectors and
 * positions far outside the range.
 */
#include "game/core/curves/SplinePath.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// Returns a path ready for lookups. A cyclic one has one key more than the values passed in.
SplinePath<float> Path(std::initializer_list<float> values, bool cyclic)
{
    SplinePath<float> path;
    for (float v : values)
        path.addKey(v);
    path.CalculateGradient(cyclic);
    return path;
}

std::vector<float> Gradients(const SplinePath<float>& path)
{
    std::vector<float> gradients;
    for (const auto& key : path.keys)
        gradients.push_back(key.gradient);
    return gradients;
}

} // namespace

TEST(SplinePathTest, NewKeysTakeTheirValueAsGradient)
{
    SplinePath<float> path;
    // The sector count is the number of keys minus one, so an empty path gives -1 and a single key
    // gives 0.
    EXPECT_EQ(path.getSectors(), -1);
    path.addKey(4);
    path.addKey(7);
    EXPECT_EQ(path.getSectors(), 1);
    EXPECT_EQ(path.keys[1].value, 7);
    EXPECT_EQ(path.keys[1].gradient, 7);
}

TEST(SplinePathTest, OpenPathGradients)
{
    EXPECT_EQ(Gradients(Path({0, 10, 20}, false)), (std::vector<float>{10, 10, 10}));
    // The ends take the difference to their only neighbour, 10 and 4. The interior keys average
    // the differences on both sides: (10 - 10) / 2 = 0 and (-10 + 4) / 2 = -3.
    EXPECT_EQ(Gradients(Path({0, 10, 0, 4}, false)), (std::vector<float>{10, 0, -3, 4}));
    // Fewer than two keys keep what they had.
    EXPECT_EQ(Gradients(Path({5}, false)), (std::vector<float>{5}));
    // Interior gradients are in + (out - in) * 0.5, which rounds differently
    // from (next - previous) / 2.
    EXPECT_EQ(Path({0.1f, 0.2f, 0.7f}, false).keys[1].gradient, 0.300000012f);
}

TEST(SplinePathTest, CyclicPathRepeatsItsFirstKey)
{
    SplinePath<float> path = Path({0, 10, 20}, true);
    ASSERT_EQ(path.keys.size(), 4u);
    EXPECT_EQ(path.keys[3].value, 0);
    // The first key's incoming difference wraps round from the last distinct key: (0 - 20) = -20
    // in and 10 out average to -5. The repeated key gets the same gradient, so the loop closes
    // smoothly.
    EXPECT_EQ(Gradients(path), (std::vector<float>{-5, 10, -5, -5}));
    EXPECT_EQ(path.getGlobalFrame(0), 0);
    EXPECT_EQ(path.getGlobalFrame(1), 0);

    SplinePath<float> single = Path({3}, true);
    // The lone key and its copy are equal, so the differences are zero and replace the initial
    // gradient of 3.
    EXPECT_EQ(Gradients(single), (std::vector<float>{0, 0}));
    // An empty path has no first key to repeat.
    EXPECT_EQ(Refusal([] { Path({}, true); }), "Assertion failed in SplinePath.h");
}

TEST(SplinePathTest, ValuesAtKeysBetweenThemAndPastTheEnds)
{
    SplinePath<float> straight = Path({0, 10, 20}, false);
    SplinePath<float> hill = Path({0, 10, 0}, false); // gradients 10, 0, -10
    struct Case {
        float x;
        float straight;
        float hill;
    };
    // With two sectors, x = 0.25 is t = 0.5 in sector 0. The hill there gives 10 / 2 + 10 / 8 =
    // 6.25. At x = -0.25, t is -0.5 and the weights 1 and -1.125 give 10 - 11.25 = -1.25.
    const Case cases[] = {
        {0, 0, 0},
        {0.25f, 5, 6.25f}, // sector 0 at t = 0.5
        {0.5f, 10, 10},
        {0.75f, 15, 6.25f},
        {1, 20, 0},           // the last key, not a third sector
        {1.5f, 20, 0},        // past the end the last key holds
        {-0.25f, -5, -1.25f}, // before the start the first sector goes on
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(straight.getGlobalFrame(c.x), c.straight) << c.x;
        EXPECT_FLOAT_EQ(hill.getGlobalFrame(c.x), c.hill) << c.x;
    }
    // Far outside, or not a number, it still answers without reading past the keys.
    EXPECT_EQ(straight.getGlobalFrame(1e30f), 20);
    EXPECT_EQ(straight.getGlobalFrame(std::nanf("")), 20);
    // Two sectors turn x = -3 into t = -6 on a line rising 10 per sector.
    EXPECT_FLOAT_EQ(straight.getGlobalFrame(-3), -60);
}

TEST(SplinePathTest, Gradients)
{
    SplinePath<float> straight = Path({0, 10, 20}, false);
    for (float x : {0.0f, 0.1f, 0.5f, 0.9f})
        EXPECT_FLOAT_EQ(straight.getGlobalGradient(x), 10) << x;
    SplinePath<float> hill = Path({0, 10, 0, 4}, false); // gradients 10, 0, -3, 4
    // Four keys make three sectors, so 1/3 falls on key 1 and 1/6 on the middle of sector 0.
    EXPECT_FLOAT_EQ(hill.getGlobalGradient(1.0f / 3), 0);
    EXPECT_FLOAT_EQ(hill.getGlobalGradient(1.0f / 6), hill.getGradient(0, 0.5f));
    EXPECT_FLOAT_EQ(hill.getGradient(0, 0.5f), -2.5f + 15);
    // At and past the end: the last key's gradient.
    EXPECT_EQ(hill.getGlobalGradient(1), 4);
    EXPECT_EQ(hill.getGlobalGradient(7), 4);
}

TEST(SplinePathTest, SingleKeyAnswersEverywhere)
{
    SplinePath<float> path = Path({42}, false);
    for (float x : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) {
        EXPECT_EQ(path.getGlobalFrame(x), 42) << x;
        // A single key keeps the gradient addKey gave it, which is its own value.
        EXPECT_EQ(path.getGlobalGradient(x), 42) << x;
    }
}

TEST(SplinePathTest, PointPathsCloseTheirLoop)
{
    SplinePath<FPoint> loop;
    for (FPoint p : {FPoint(0, 0), FPoint(100, 0), FPoint(100, 100), FPoint(0, 100)})
        loop.addKey(p);
    loop.CalculateGradient(true);
    ASSERT_EQ(loop.getSectors(), 4);
    EXPECT_EQ(loop.keys[4].value, FPoint(0, 0));
    // Arriving from (0, 100) gives (0, -100) and leaving for (100, 0) gives (100, 0); their
    // average is (50, -50).
    EXPECT_EQ(loop.keys[0].gradient, FPoint(50, -50));
    EXPECT_EQ(loop.keys[4].gradient, loop.keys[0].gradient);
    EXPECT_EQ(loop.keys[1].gradient, FPoint(50, 50));
    EXPECT_EQ(loop.getGlobalFrame(0.25f), FPoint(100, 0));
    EXPECT_EQ(loop.getGlobalFrame(1), FPoint(0, 0));
    FPoint middle = loop.getGlobalFrame(0.125f);
    EXPECT_FLOAT_EQ(middle._x, 50);
    // Global 0.125 is the middle of the first of four sectors. The y gradients -50 and 50
    // contribute (-50 - 50) / 8 = -12.5, so the curve bows outside the square.
    EXPECT_FLOAT_EQ(middle._y, -12.5f);
}

TEST(SplinePathTest, ClearFreesTheKeys)
{
    SplinePath<float> path = Path({1, 2, 3}, false);
    path.Clear();
    EXPECT_EQ(path.getSectors(), -1);
    EXPECT_EQ(path.keys.capacity(), 0u);
}

TEST(SplinePathTest, BadSectorsAndEmptyPathsAreReported)
{
    // Scripts pass sectors of their own choosing.
    const char* const SECTOR = "Assertion failed in SplinePath.h";
    SplinePath<float> path = Path({0, 10, 20}, false);
    EXPECT_EQ(Refusal([&] { path.getFrame(2, 0.5f); }), SECTOR);
    EXPECT_EQ(Refusal([&] { path.getGradient(-1, 0.5f); }), SECTOR);
    EXPECT_EQ(Refusal([] { SplinePath<float>().getGlobalFrame(0.5f); }), "Assertion failed in SplinePath.h");
    // Where the reporter lets the program go on, the answer stays inside the keys.
    float frame = 0;
    RunWhileUnwinding([&] { frame = path.getFrame(9, 0.5f); });
    // A sector past the end answers with the last key's value, and an empty path with 0.
    EXPECT_EQ(frame, 20);
    RunWhileUnwinding([&] { frame = SplinePath<float>().getGlobalFrame(0.5f); });
    EXPECT_EQ(frame, 0);
}

} // namespace CZ_TEST_FILE
