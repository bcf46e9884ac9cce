// The start benchmark's yardsticks: a bare window alone, and one that holds a
// tank's worth of pictures and draws each once. Either reports a step the
// driver refuses instead of answering a frame that was never drawn.
#include "platform/d3d8/BareWindow.h"

#include <gtest/gtest.h>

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
    constexpr int FRAMES = 20;
    // Far apart, so that the driver's own cost of a frame cannot hide the fill.
    constexpr double LITTLE = 0.25, MUCH = 8.0;
    double littleMs = 0, muchMs = 0;
    std::string error;
    ASSERT_TRUE(d3d8::FillBareFrames(320, 240, LITTLE, FRAMES, littleMs, error)) << error;
    ASSERT_TRUE(d3d8::FillBareFrames(320, 240, MUCH, FRAMES, muchMs, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_GT(littleMs, 0.0);
    // Thirty-two times the fill costs well over three times the processor
    // time (eight to twenty-five times here): frames that filled nothing
    // would cost about the same.
    EXPECT_GT(muchMs, 3 * littleMs);
}

} // namespace CZ_TEST_FILE
