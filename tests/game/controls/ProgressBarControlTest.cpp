/*
 * Checks two helpers of the progress bar: the width in pixels for a value within the stage of a
 * cup, and the tank id put into a control name.
 */
#include "game/controls/ProgressBarControl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProgressBarControlTest, OnlyACompleteStageFillsTheBar)
{
    // The full bar is 194 wide and fractions are cut off: 0.25 * 194 = 48.5 gives 48. An
    // unfinished stage stops at 192: 0.995 * 194 is 193.03, yet 192 is expected, so that a nearly
    // full bar never looks complete.
    struct Case {
        const char* cup;
        float value;
        int width;
    } cases[] = {
        // The way to the first cup: 0 to 1.
        {"None", -0.5f, 0},
        {"None", 0.0f, 0},
        {"None", 0.5f, 97},
        {"None", 0.25f, 48},
        {"None", 0.99f, 192},
        {"None", 0.995f, 192},
        {"None", 1.0f, 194},
        {"None", 1.7f, 194},
        // Beyond a cup: 1 to 2.
        {"Silver", 0.0f, 0},
        {"Silver", 0.5f, 0},
        {"Silver", 1.0f, 0},
        {"Silver", 1.5f, 97},
        {"Gold", 1.999f, 192},
        {"Gold", 2.0f, 194},
        {"Silver", 2.5f, 194},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressBarControl(c.cup).ValueToWidth(c.value), c.width) << c.cup << " " << c.value;
}

TEST(ProgressBarControlTest, TheFirstTankIdOfANameBecomesTheTank)
{
    // Only the first ".tankId." is replaced, with both its dots, and case matters. Names without
    // it stay as they are.
    struct Case {
        const char* name;
        const char* replaced;
    } cases[] = {
        {".tankId. FishIndicator", "2 FishIndicator"},
        {".tankId. Cup", "2 Cup"},
        {"Cup of .tankId.", "Cup of 2"},
        {".tankId..tankId.", "2.tankId."},
        {"Money", "Money"},
        {".tankid. Cup", ".tankid. Cup"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        ProgressBarControl::ReplaceTankId(name, "2");
        EXPECT_EQ(name, c.replaced) << c.name;
    }
}

} // namespace
