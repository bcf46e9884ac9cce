/*
 * Exercises an allocator that keeps released blocks in one free list per size, from the size of a
 * pointer up to 1023 bytes, and takes larger blocks from the heap. An allocation pops the head of
 * the list and hands it out zero-filled; a release fills the block and pushes it back. The lists
 * outlive a single test, so the tests return what they take, and where the start matters they
 * first drain a list or note its head.
 */
#include "game/core/objects/Poolable.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Covers the half-open range from..to, so passing sizeof(void*) as from skips the free-list link
// of a released block.
bool AllBytesAre(const void* block, std::size_t from, std::size_t to, unsigned char value)
{
    auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != value)
            return false;
    return true;
}

// Takes every free block of a size, so that the next allocation refills.
std::vector<void*> DrainPool(std::size_t size)
{
    std::vector<void*> taken;
    // The loop stops on the empty list, before an allocation that would refill it. The caller owns
    // the blocks and has to give them back with the same size.
    while (Poolable::Heads()[size] != NULL)
        taken.push_back(Poolable::operator new(size));
    return taken;
}

void ReleaseAll(const std::vector<void*>& blocks, std::size_t size)
{
    for (void* block : blocks)
        Poolable::operator delete(block, size);
}

} // namespace

TEST(PoolableTest, SizesBelowAPointerAreNeverPooled)
{
    // A free block stores the link to the next one in itself, so a block smaller than a pointer
    // could not be listed.
    for (std::size_t size = 0; size < sizeof(void*); ++size)
        EXPECT_EQ(Poolable::Heads()[size], nullptr) << size;
}

TEST(PoolableTest, RefillHandsOutOneChunkInDescendingOrderThenTakesAnother)
{
    const std::size_t size = 200;
    // Leftovers of other tests would be handed out first and break the run of neighbouring
    // addresses.
    std::vector<void*> earlier = DrainPool(size);

    std::vector<unsigned char*> chunk;
    for (int i = 0; i < Poolable::CHUNK_BLOCK_COUNT; ++i)
        chunk.push_back(static_cast<unsigned char*>(Poolable::operator new(size)));
    // Each block lies 200 bytes below the one before, so front() is the highest address of the
    // chunk and back() the lowest. The range check below relies on that.
    for (int i = 1; i < Poolable::CHUNK_BLOCK_COUNT; ++i)
        EXPECT_EQ(chunk[i], chunk[i - 1] - size) << i;
    // Exactly CHUNK_BLOCK_COUNT allocations use up one refill, and the next one must come from new
    // memory.
    EXPECT_EQ(Poolable::Heads()[size], nullptr);

    auto* next = static_cast<unsigned char*>(Poolable::operator new(size));
    bool insideFirstChunk = next >= chunk.back() && next <= chunk.front();
    EXPECT_FALSE(insideFirstChunk);

    Poolable::operator delete(next, size);
    ReleaseAll(std::vector<void*>(chunk.begin(), chunk.end()), size);
    ReleaseAll(earlier, size);
}

TEST(PoolableTest, LastReleasedBlockIsReusedZeroFilled)
{
    const std::size_t size = 48;
    void* first = Poolable::operator new(size);
    void* second = Poolable::operator new(size);
    EXPECT_TRUE(AllBytesAre(first, 0, size, 0x00));
    // 0x5A differs from both the zero fill and the 0xFE fill, so the checks below cannot pass on
    // bytes that were merely left alone.
    std::memset(first, 0x5A, size);
    std::memset(second, 0x5A, size);

    Poolable::operator delete(first, size);
    Poolable::operator delete(second, size);
    // The list is last in, first out: second was released last, so it is the head and links to
    // first.
    EXPECT_EQ(Poolable::Heads()[size], second);
    // Released blocks carry the free-list link, then the 0xFE fill.
    EXPECT_EQ(*static_cast<void**>(second), first);
    EXPECT_TRUE(AllBytesAre(first, sizeof(void*), size, 0xFE));
    EXPECT_TRUE(AllBytesAre(second, sizeof(void*), size, 0xFE));

    void* again = Poolable::operator new(size);
    EXPECT_EQ(again, second);
    EXPECT_TRUE(AllBytesAre(again, 0, size, 0x00));
    EXPECT_EQ(Poolable::operator new(size), first);

    Poolable::operator delete(again, size);
    Poolable::operator delete(first, size);
}

TEST(PoolableTest, LargestPooledSizeAndFirstHeapSize)
{
    void* pooled = Poolable::operator new(1023);
    EXPECT_TRUE(AllBytesAre(pooled, 0, 1023, 0x00));
    Poolable::operator delete(pooled, 1023);
    // 1023 is the last size with a list. One byte more goes to the heap, yet is zero-filled just
    // the same.
    EXPECT_EQ(Poolable::Heads()[1023], pooled);
    EXPECT_TRUE(AllBytesAre(pooled, sizeof(void*), 1023, 0xFE));

    void* heap = Poolable::operator new(1024);
    EXPECT_TRUE(AllBytesAre(heap, 0, 1024, 0x00));
    EXPECT_NE(Poolable::Heads()[1023], heap);
    Poolable::operator delete(heap, 1024);
    // Still the pooled block on top: the heap block went back to the heap.
    EXPECT_EQ(Poolable::Heads()[1023], pooled);
}

TEST(PoolableTest, SmallestPooledSizeIsPointerSize)
{
    // The free-list link takes up the whole block here, so no byte is left for the 0xFE fill to
    // check.
    void* block = Poolable::operator new(sizeof(void*));
    EXPECT_TRUE(AllBytesAre(block, 0, sizeof(void*), 0x00));
    Poolable::operator delete(block, sizeof(void*));
    EXPECT_EQ(Poolable::Heads()[sizeof(void*)], block);
}

TEST(PoolableTest, ReleasingNullDoesNothing)
{
    void* head = Poolable::Heads()[64];
    Poolable::operator delete(nullptr, 64);
    // A real block of this size would be reported, so null has to be sorted out before the size is
    // checked.
    Poolable::operator delete(nullptr, 2);
    EXPECT_EQ(Poolable::Heads()[64], head);
}

TEST(PoolableDeathTest, BlocksSmallerThanPointerAreReported)
{
    ::testing::FLAGS_gtest_death_test_style = "fast";
    TemporaryLog log;
    EXPECT_EXIT(Poolable::operator new(sizeof(void*) - 1), ::testing::ExitedWithCode(1),
                "Assertion failed: .*\n\n.*Poolable\\.cpp, line [0-9]+");
    // The wrong release happens in the child process. The block stays allocated here and is
    // released with its true size afterwards.
    void* block = Poolable::operator new(16);
    EXPECT_EXIT(Poolable::operator delete(block, 4), ::testing::ExitedWithCode(1),
                "Assertion failed: .*\n\n.*Poolable\\.cpp, line [0-9]+");
    Poolable::operator delete(block, 16);
}

} // namespace CZ_TEST_FILE
