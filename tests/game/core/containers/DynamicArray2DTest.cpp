/*
 * Tests a grid that is an array of rows, each row an array with its own bounds check. Resize gives
 * every cell the same starting value, indexing first picks a row and then an element, and the
 * failure text tells which of the two refused. The last test counts references to see that cells
 * are released.
 */
#include "game/core/containers/DynamicArray2D.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "support/CountedObject.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

TEST(DynamicArray2DTest, GridOfEqualRows)
{
    DynamicArray2D<float> grid;
    grid.Resize(3, 4, 0.5f);
    ASSERT_EQ(grid.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(grid[i].size(), 4);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(grid[i][j], 0.5f);
    }
    // A write to one row must leave the others alone, so rows don't share their cells.
    grid[2][3] = 9.0f;
    EXPECT_EQ(grid[2][3], 9.0f);
    EXPECT_EQ(grid[1][3], 0.5f);
}

TEST(DynamicArray2DTest, RowAndElementChecksAreSeparate)
{
    DynamicArray2D<int> grid;
    grid.Resize(3, 4, 1);
    EXPECT_EQ(Refusal([&] { grid[3][0] = 1; }), "Assertion failed in DynamicArray2D.h");
    EXPECT_EQ(Refusal([&] { grid[2][4] = 1; }), "Assertion failed in DynamicArray.h");

    // Told apart by the header that reports.
    std::string rowFailure, elementFailure;
    {
        TemporaryLog log;
        AssertionThrowScope scope;
        try {
            grid[3];
        } catch (const AssertionFailedException& failure) {
            rowFailure = failure.GetText();
        }
        try {
            // Row 2 exists, so the failure comes from the row's own check; a negative index is
            // refused like one past the end.
            grid[2][-1];
        } catch (const AssertionFailedException& failure) {
            elementFailure = failure.GetText();
        }
    }
    EXPECT_NE(rowFailure.find("DynamicArray2D.h, line "), std::string::npos) << rowFailure;
    EXPECT_NE(elementFailure.find("DynamicArray.h, line "), std::string::npos) << elementFailure;
}

TEST(DynamicArray2DTest, ResizeSizes)
{
    DynamicArray2D<int> grid;
    EXPECT_EQ(grid.size(), 0);
    grid.Resize(2, 2, 1);
    grid.Resize(0, 5, 1);
    EXPECT_EQ(grid.size(), 0);
    EXPECT_EQ(Refusal([&] { grid[0]; }), "Assertion failed in DynamicArray2D.h");

    EXPECT_EQ(Refusal([&] { grid.Resize(-2, 3, 1); }), "Assertion failed in DynamicArray2D.h");
    EXPECT_EQ(grid.size(), 0);
    // The row count passes here; the negative length is refused when a row is sized.
    EXPECT_EQ(Refusal([&] { grid.Resize(2, -1, 1); }), "Assertion failed in DynamicArray.h");

    // Rows of no elements.
    grid.Resize(2, 0, 1);
    EXPECT_EQ(grid.size(), 2);
    EXPECT_EQ(grid[1].size(), 0);
}

TEST(DynamicArray2DTest, PointerElementsReleasedWithGrid)
{
    int destroyed = 0;
    ObjectSmartPointer<CountedObject> object(new CountedObject(&destroyed));
    {
        DynamicArray2D<ObjectSmartPointer<CountedObject>> grid;
        grid.Resize(2, 3, object);
        // The local pointer makes 1 and the cells 2 * 3 = 6. The copy below adds 6 more, and
        // shrinking the grid to one cell takes away 6 and adds 1: 13 - 6 + 1 = 8.
        EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 7);
        DynamicArray2D<ObjectSmartPointer<CountedObject>> copy(grid);
        EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 13);
        grid.Resize(1, 1, object);
        EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 8);
    }
    EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 1);
}

} // namespace CZ_TEST_FILE
