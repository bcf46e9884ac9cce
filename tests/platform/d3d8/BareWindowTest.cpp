// The start benchmark's yardsticks: a bare window alone, and one that holds a
// tank's worth of pictures and draws each once. Either reports a step the
// driver refuses instead of answering a frame that was never drawn.
#include "platform/d3d8/BareWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace CZ_TEST_FILE {

namespace {

// The pictures are handed over in squares of 512 texels a side, four bytes each.
constexpr std::size_t SQUARE_BYTES = std::size_t(512) * 512 * 4;
constexpr std::size_t ROW_BYTES = std::size_t(512) * 4;

} // namespace

TEST(BareWindow, PresentsItsFrameWithAnyAmountOfPictures)
{
    struct Case {
        const char* what;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"no pictures", 0},
        {"less than a row", 3},
        {"one whole square", SQUARE_BYTES},
        {"whole squares and a cut one", 2 * SQUARE_BYTES + 5 * ROW_BYTES + 1},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(d3d8::PresentOneBareFrame(320, 240, c.bytes, error)) << c.what << ": " << error;
        EXPECT_EQ(error, "") << c.what;
    }
}

TEST(BareWindow, FillsItsFramesAndTheirProcessorTimeGrowsWithTheFill)
{
    constexpr int FRAMES = 10;
    // Far apart, and on a full-sized window, so that the driver's own cost of
    // a frame cannot hide the fill.
    constexpr double LITTLE = 0.25, MUCH = 8.0;
    // A busy machine adds to either measure at random but never takes from
    // it, so the least of a few rounds is the one to compare.
    constexpr int ROUNDS = 3;
    double littleMs = 0, muchMs = 0;
    std::string error;
    for (int round = 0; round < ROUNDS; ++round) {
        double little = 0, much = 0;
        ASSERT_TRUE(d3d8::FillBareFrames(800, 600, LITTLE, FRAMES, little, error)) << error;
        ASSERT_TRUE(d3d8::FillBareFrames(800, 600, MUCH, FRAMES, much, error)) << error;
        EXPECT_GT(little, 0.0);
        littleMs = round == 0 ? little : std::min(littleMs, little);
        muchMs = round == 0 ? much : std::min(muchMs, much);
    }
    EXPECT_EQ(error, "");
    // Thirty-two times the fill costs well over three times the processor
    // time (ten to twenty times here, on idle and on busy cores alike):
    // frames that filled nothing would cost about the same.
    EXPECT_GT(muchMs, 3 * littleMs) << "little " << littleMs << " ms, much " << muchMs << " ms";
}

} // namespace CZ_TEST_FILE
