/*
 * Checks how one line of text becomes a fish command: first its kind and the argument left after
 * the keyword, then the readers that turn this argument into a duration or a list of numbers. The
 * readers answer whether the text was well formed, and a failed read must leave the caller's
 * values alone. The last test draws random seconds from a duration.
 */
#include "game/core/geometry/Random.h"
#include "game/tank/fish/FishCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

TEST(FishCommandTest, KeywordsAndArguments)
{
    struct Case {
        const char* text;
        FishCommand::Kind kind;
        const char* argument;
    };
    // The keyword is cut off and the rest is the argument, so "schooling" is SCHOOL with "ing"
    // left over. Case matters, and an unknown command keeps no argument, whatever its text was.
    const Case cases[] = {
        {"swim 20..30", FishCommand::SWIM, "20..30"},
        {"study 10..15", FishCommand::STUDY, "10..15"},
        {"around 4..5", FishCommand::AROUND, "4..5"},
        {"hide 6..9", FishCommand::HIDE, "6..9"},
        {"eat 8", FishCommand::EAT, "8"},
        {"medic 8", FishCommand::MEDIC, "8"},
        {"run away 100,200", FishCommand::RUN_AWAY, "100,200"},
        {"order to 73,455,140,5,160", FishCommand::ORDER_TO, "73,455,140,5,160"},
        {"school", FishCommand::SCHOOL, ""},
        {"schooling", FishCommand::SCHOOL, "ing"},
        {"cursor_love", FishCommand::CURSOR_LOVE, ""},
        {"cursor_look", FishCommand::CURSOR_LOOK, ""},
        {"study_by_click", FishCommand::STUDY_BY_CLICK, ""},
        {"start_sell", FishCommand::START_SELL, ""},
        {"buy", FishCommand::BUY, ""},
        {"start_test_bubbles_puf", FishCommand::START_TEST_BUBBLES_PUF, ""},
        // Whole-text commands take nothing after them; prefixes need their blank.
        {"buy now", FishCommand::UNKNOWN, ""},
        {"swim", FishCommand::UNKNOWN, ""},
        {"Swim 5", FishCommand::UNKNOWN, ""},
        {"", FishCommand::UNKNOWN, ""},
    };
    for (const Case& c : cases) {
        FishCommand command(c.text);
        EXPECT_EQ(command.GetKind(), c.kind) << c.text;
        EXPECT_EQ(command.GetArgument(), c.argument) << c.text;
    }
}

TEST(FishCommandTest, DurationsReadOnlyWellFormedIntegers)
{
    struct Case {
        const char* argument;
        bool reads;
        int min, max;
    };
    // Blanks and a carriage return around the numbers are dropped, but not a blank between them. A
    // negative number is well formed here; refusing it as a time is left to the fish.
    const Case cases[] = {
        {"10", true, 10, 10},
        {"20..30", true, 20, 30},
        {" 4..5 ", true, 4, 5},
        {"4..5\r", true, 4, 5},
        {"-3", true, -3, -3},
        {"0..0", true, 0, 0},
        // Malformed: nothing is read, the old values stay.
        {"", false, -1, -1},
        {"abc", false, -1, -1},
        {"2x", false, -1, -1},
        {"5.7", false, -1, -1},
        {"5...7", false, -1, -1},
        {"5..", false, -1, -1},
        {"..5", false, -1, -1},
        {"1 2", false, -1, -1},
        {"99999999999", false, -1, -1},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows a reader that fails halfway but has already stored something:
        // "5.." must not leave min at 5.
        FishCommand::Duration d{-1, -1};
        EXPECT_EQ(FishCommand(std::string("swim ") + c.argument).ReadDuration(d), c.reads) << c.argument;
        EXPECT_EQ(d.min, c.min) << c.argument;
        EXPECT_EQ(d.max, c.max) << c.argument;
    }
}

TEST(FishCommandTest, NumberListsNeedTheirExactCount)
{
    struct Case {
        const char* text;
        std::size_t count;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"order to 73,455,140,5,160", 5, {73, 455, 140, 5, 160}},
        {"order to -10, 20 ,3,4,5", 5, {-10, 20, 3, 4, 5}},
        {"run away 100,200", 2, {100, 200}},
        {"order to 73,455,140,5", 5, {}},
        {"order to 73,455,140,5,160,1", 5, {}},
        {"order to 73,,140,5,160", 5, {}},
        {"order to 73,4x5,140,5,160", 5, {}},
        {"run away 100", 2, {}},
        {"run away ", 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> numbers;
        // An empty list in the table stands for a refusal. The output must then stay empty too, so
        // the 73 read before the bad "4x5" may not be left in it.
        EXPECT_EQ(FishCommand(c.text).ReadNumbers(c.count, numbers), !c.numbers.empty()) << c.text;
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
}

TEST(FishCommandTest, DrawnSecondsStayInsideTheRange)
{
    // The fixed seed makes the draws the same in every run.
    Random::Srand(11);
    EXPECT_EQ(FishCommand::DrawSeconds({10, 10}), 10.0f);
    float lowest = 100;
    float highest = 0;
    for (int i = 0; i < 2000; ++i) {
        float s = FishCommand::DrawSeconds({5, 7});
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    EXPECT_GE(lowest, 5.0f);
    // If the draws are even, a slice of 0.01 out of a range of 2 catches about 10 of the 2000, so
    // both ends should be approached this closely. The upper bound itself is not drawn.
    EXPECT_LT(lowest, 5.01f);
    EXPECT_LT(highest, 7.0f);
    EXPECT_GT(highest, 6.99f);
}

} // namespace CZ_TEST_FILE
