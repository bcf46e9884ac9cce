/*
 * Drives DynamicArray through sizing, indexing, copying and moving, and checks what a bad index
 * does. Refused calls are run in lambdas handed to Refusal or FailureOf, which turn the failed
 * assertion into a string to compare. Link counts and a destruction counter show when elements are
 * released, and further tests cover a bad index that ends the process or strikes while another
 * exception is unwinding.
 */
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "support/CountedObject.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

TEST(DynamicArrayTest, NewArrayIsEmpty)
{
    DynamicArray<int> array;
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(Refusal([&] { array[0] = 1; }), "Assertion failed in DynamicArray.h");
}

TEST(DynamicArrayTest, IndexChecks)
{
    DynamicArray<int> array;
    array.Resize(3, 5);
    for (int pos : {0, 1, 2}) {
        EXPECT_EQ(FailureOf([&] { array[pos] += pos; }), "") << pos;
        EXPECT_EQ(array[pos], 5 + pos);
    }
    // Index 3 is the first one past the end. 1 << 30 times a four-byte int is 2^32 bytes, an
    // offset that would wrap to 0 in 32-bit arithmetic, so the index itself has to be compared.
    for (int pos : {3, -1, 1 << 30}) {
        std::string failure = FailureOf([&] { array[pos] = 9; });
        EXPECT_EQ(failure, "0 <= pos && pos < _size") << pos;
    }
    const DynamicArray<int>& view = array;
    EXPECT_EQ(Refusal([&] { (void)view[3]; }), "Assertion failed in DynamicArray.h");
}

TEST(DynamicArrayDeathTest, BadIndexEndsProgramNamingTheHeader)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    DynamicArray<int> array;
    array.Resize(3, 0);
    EXPECT_EXIT(array[3] = 1, ::testing::ExitedWithCode(1), "Assertion failed: .*\n\n.*DynamicArray\\.h, line [0-9]+");
}

TEST(DynamicArrayTest, ResizeReplacesEveryElement)
{
    DynamicArray<int> array;
    array.Resize(5, 1);
    array[2] = 40;
    array.Resize(5, 7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array[i], 7);

    array.Resize(0, 7);
    EXPECT_EQ(array.size(), 0);
    EXPECT_EQ(Refusal([&] { array[0] = 1; }), "Assertion failed in DynamicArray.h");

    array.Resize(2, 3);
    // The refused size still costs the old contents: the two elements are gone afterwards and the
    // size is 0, not 2.
    EXPECT_EQ(Refusal([&] { array.Resize(-1, 3); }), "Assertion failed in DynamicArray.h");
    EXPECT_EQ(array.size(), 0);
}

TEST(DynamicArrayTest, ResizeToOwnElementValue)
{
    DynamicArray<std::string> array;
    array.Resize(2, "kept");
    // The fill value is a reference into the array being resized, so it must outlive the
    // replacement of the old elements.
    array.Resize(4, array[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(array[i], "kept");
}

TEST(DynamicArrayTest, PointerElementsHoldLinks)
{
    int destroyed = 0;
    ObjectSmartPointer<CountedObject> object(new CountedObject(&destroyed));
    DynamicArray<ObjectSmartPointer<CountedObject>> array;
    array.Resize(4, object);
    // One link belongs to object and one to each of the four elements. The copy below adds four
    // more, giving 9, and emptying it returns the count to 5.
    EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 5);

    DynamicArray<ObjectSmartPointer<CountedObject>> copy(array);
    EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 9);
    copy = DynamicArray<ObjectSmartPointer<CountedObject>>();
    EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 5);

    array.Resize(0, object);
    EXPECT_EQ(object.GetLinkInfo()->_hardLinkCount, 1);

    array.Resize(2, object);
    object = NULL;
    // The two elements still hold links after object lets go; dropping them is what destroys the
    // target.
    EXPECT_EQ(destroyed, 0);
    array.Resize(0);
    EXPECT_EQ(destroyed, 1);
}

TEST(DynamicArrayTest, CopiesAreIndependent)
{
    DynamicArray<int> array;
    array.Resize(3, 1);
    DynamicArray<int> copy = array;
    copy[0] = 2;
    EXPECT_EQ(array[0], 1);
    array = copy;
    EXPECT_EQ(array[0], 2);
    const auto& itself = array;
    array = itself;
    EXPECT_EQ(array.size(), 3);

    DynamicArray<int> moved(std::move(copy));
    EXPECT_EQ(moved.size(), 3);
    EXPECT_EQ(copy.size(), 0);
}

namespace {

// Indexes out of range from a destructor while another exception unwinds:
// the report is ignored then, and the write must land nowhere.
struct WritesPastEnd {
    DynamicArray<int>& array;
    ~WritesPastEnd() { array[array.size()] = 99; }
};

} // namespace

TEST(DynamicArrayTest, BadIndexDuringUnwindingTouchesNoElement)
{
    TemporaryLog log;
    DynamicArray<int> array;
    array.Resize(2, 4);
    try {
        // The throw destroys writer during unwinding, so its write at index 2 happens while the
        // int exception is in flight.
        WritesPastEnd writer{array};
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(array[0], 4);
    EXPECT_EQ(array[1], 4);
    EXPECT_EQ(array.size(), 2);
}

} // namespace CZ_TEST_FILE
