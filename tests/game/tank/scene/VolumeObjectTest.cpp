#include "game/tank/scene/VolumeObject.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(VolumeObjectTest, TruncatesTheClientRectangle)
{
    // A client at left 100.7, top 50.2, 41 x 20: its middle is its left.
    VolumeObject v(Vector3(100.7f - 41 * 0.5f, 50.2f, 0), 41, 20);
    EXPECT_EQ(v.GetRect(), Rect(80, 50, 41, 20));
    EXPECT_EQ(v.GetKind(), 4);
    EXPECT_EQ(VolumeObject(Vector3(-3.9f, -0.5f, 7), 2.9f, 0.99f).GetRect(), Rect(-3, 0, 2, 0));
}

TEST(VolumeObjectTest, OverlapOnBothAxes)
{
    struct Case {
        Rect a, b;
        bool overlap;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, "corner inside"},
        {{0, 0, 100, 100}, {10, 10, 5, 5}, true, "contained"},
        {{10, 10, 5, 5}, {0, 0, 100, 100}, true, "containing"},
        // No corner of either lies inside the other, yet they share a square.
        {{0, 40, 100, 20}, {40, 0, 20, 100}, true, "crossing like a plus"},
        {{40, 0, 20, 100}, {0, 40, 100, 20}, true, "crossing, other order"},
        {{0, 0, 100, 10}, {20, -50, 10, 200}, true, "thin bar through a wide one"},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false, "touching on the right"},
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false, "touching below"},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, false, "apart"},
        {{0, 0, 10, 10}, {5, 20, 2, 2}, false, "apart on one axis only"},
        {{0, 0, 10, 10}, {5, 5, 0, 0}, false, "no area"},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, false, "no width"},
    };
    for (const Case& c : cases) {
        VolumeObject a(Vector3(c.a.x, c.a.y, 0), c.a.width, c.a.height);
        VolumeObject b(Vector3(c.b.x, c.b.y, 0), c.b.width, c.b.height);
        EXPECT_EQ(a.Overlaps(b), c.overlap) << c.what;
        EXPECT_EQ(b.Overlaps(a), c.overlap) << c.what;
    }
}

} // namespace CZ_TEST_FILE
