/*
 * Tests a bar made of a start cap, a body and an end cap, whose length is either a fixed fraction
 * of 120 pixels or follows the number of updates made so far. A counted length is measured against
 * a total from global storage, one for the game and one for the screensaver, so tests store the
 * totals before they build the bar. The layout of the pieces is compared as text, the lengths as
 * numbers.
 */
#include "game/controls/ControlsFixture.h"
#include "game/controls/status/StartupProgressControl.h"

#include <gtest/gtest.h>

#include <sstream>

namespace CZ_TEST_FILE {

namespace {

using Piece = CappedBar::Piece;

const char* const GAME_TOTAL = "Number of UpdateLoadScreen calls in game";
const char* const SCREENSAVER_TOTAL = "Number of UpdateLoadScreen calls in screensaver";

// "S 0,0 10x20 u0-1" and the like, one piece after the other.
std::string Describe(const std::vector<Piece>& pieces)
{
    // The stream prints floats in their short default form, so 0.8 appears as such and windows can
    // be compared as text.
    std::ostringstream out;
    for (const Piece& p : pieces) {
        out << (p.picture == CappedBar::START  ? "S"
                : p.picture == CappedBar::BODY ? "B"
                                               : "E")
            << " " << p.rect.x << "," << p.rect.y << " " << p.rect.width << "x" << p.rect.height << " u"
            << p.window.xStart << "-" << p.window.xEnd << " v" << p.window.yStart << "-" << p.window.yEnd << ";";
    }
    return out.str();
}

class StartupProgressTest : public ControlsTest {
protected:
    // The three heights differ, so the text also shows whether a piece has taken the size of its
    // own picture.
    void SetUp() override
    {
        ControlsTest::SetUp();
        // 10 + 100 + 10: a full bar is 120 pixels.
        AddPicture("start", 10, 16);
        AddPicture("body", 100, 12);
        AddPicture("end", 10, 14);
    }

    ObjectSmartPointer<StartupProgressControl> MakeBar(const std::string& value = "")
    {
        // An empty value leaves the attribute out, which makes the bar count its updates.
        std::string attribute = value.empty() ? "" : " value=\"" + value + "\"";
        return BuildAs<StartupProgressControl>("<StartupProgressControl" + attribute +
                                               R"(><position x="100" y="50"/>
            <texture start="start" body="body" end="end"/></StartupProgressControl>)");
    }
};

// Caps keep their 10 pixels while both fit, and the body takes the rest: 60 - 20 = 40, with its
// whole picture squeezed in. At 15 the halves become 8 and 7; the start keeps its left 0.8 and the
// end its right 0.7, so the outer edges survive.
TEST_F(StartupProgressTest, PiecesOfEachLength)
{
    ObjectSmartPointer<StartupProgressControl> bar = MakeBar();
    struct Case {
        int length;
        const char* pieces;
    } cases[] = {
        {120, "S 0,0 10x16 u0-1 v0-1;B 10,0 100x12 u0-1 v0-1;E 110,0 10x14 u0-1 v0-1;"},
        {60, "S 0,0 10x16 u0-1 v0-1;B 10,0 40x12 u0-1 v0-1;E 50,0 10x14 u0-1 v0-1;"},
        // Both caps whole, a body of no width.
        {20, "S 0,0 10x16 u0-1 v0-1;B 10,0 0x12 u0-1 v0-1;E 10,0 10x14 u0-1 v0-1;"},
        // No body: the caps share the length, 7.5 rounded away from zero.
        {15, "S 0,0 8x16 u0-0.8 v0-1;E 8,0 7x14 u0.3-1 v0-1;"},
        {1, "S 0,0 1x16 u0-0.1 v0-1;E 1,0 0x14 u1-1 v0-1;"},
        {0, ""},
        {-5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(bar->GetPieces(c.length)), c.pieces) << c.length;
}

// The length is count * 120 / total in integers, at most 120: with total 50 the third update gives
// 360 / 50 = 7. The total that should not be read is 1000, which would leave the length at 0 for
// these few updates and so show a mix-up.
TEST_F(StartupProgressTest, LengthFollowsTheUpdatesUpToTheStoredTotal)
{
    struct Case {
        const char* what;
        bool screensaver;
        int gameTotal;
        int screensaverTotal;
        std::vector<int> lengths; // after 0, 1, 2, ... updates
    } cases[] = {
        {"game start, total 4", false, 4, 1000, {0, 30, 60, 90, 120, 120, 120}},
        {"screensaver start reads its own total", true, 1000, 4, {0, 30, 60, 90, 120, 120}},
        {"integer division", false, 50, 1000, {0, 2, 4, 7, 9}},
        // A start-up that made no update stores 0; so would a broken store.
        {"a total of 0 counts as 1", false, 0, 1000, {0, 120, 120}},
        {"a negative total counts as 1", false, -3, 1000, {0, 120, 120}},
    };
    for (const Case& c : cases) {
        PermanentStorage::SetGlobalBool("temp:ScreensaverMode", c.screensaver);
        PermanentStorage::SetGlobalInt(GAME_TOTAL, c.gameTotal);
        PermanentStorage::SetGlobalInt(SCREENSAVER_TOTAL, c.screensaverTotal);
        ObjectSmartPointer<StartupProgressControl> bar = MakeBar();
        std::vector<int> lengths;
        // The index is the number of updates made, so the first length is taken before any.
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            if (i > 0)
                bar->Update(0.02f);
            lengths.push_back(bar->GetLength());
        }
        EXPECT_EQ(lengths, c.lengths) << c.what;
    }
}

TEST_F(StartupProgressTest, HalfOfFiftyAndAFullBarAfterMore)
{
    PermanentStorage::SetGlobalInt(GAME_TOTAL, 50);
    ObjectSmartPointer<StartupProgressControl> bar = MakeBar();
    for (int i = 0; i < 25; ++i)
        bar->Update(0.02f);
    EXPECT_EQ(bar->GetLength(), 60);
    for (int i = 0; i < 100; ++i)
        bar->Update(0.02f);
    EXPECT_EQ(bar->GetLength(), 120);
}

// Here the product is rounded, unlike the counted length: 0.0125 * 120 = 1.5 gives 2.
TEST_F(StartupProgressTest, AFixedValueIgnoresTheCount)
{
    struct Case {
        const char* value;
        int length;
    } cases[] = {{"0.5", 60}, {"1.0", 120}, {"0", 0}, {"0.125", 15}, {"0.0125", 2}};
    for (const Case& c : cases) {
        ObjectSmartPointer<StartupProgressControl> bar = MakeBar(c.value);
        EXPECT_EQ(bar->GetLength(), c.length) << c.value;
        bar->Update(0.02f);
        EXPECT_EQ(bar->GetLength(), c.length) << c.value;
    }
}

TEST_F(StartupProgressTest, AMissingTotalIsDefinedAsOne)
{
    // No total is stored beforehand; one update against a total of 1 fills the bar.
    ObjectSmartPointer<StartupProgressControl> bar = MakeBar();
    bar->Update(0.02f);
    EXPECT_EQ(bar->GetLength(), 120);
    EXPECT_EQ(PermanentStorage::GetGlobalInt(GAME_TOTAL), 1);
}

TEST_F(StartupProgressTest, ChecksItsPictures)
{
    EXPECT_EQ(Refusal([&] { Build("<StartupProgressControl/>"); }), "Assertion failed in StartupProgressControl.cpp");
    // Only the first 28 characters are compared, so the rest of the message may change.
    EXPECT_EQ(Refusal([&] {
                  Build(R"(<StartupProgressControl><texture start="start" body="body"/>
        </StartupProgressControl>)");
              }).substr(0, 28),
              "Error: element <texture> has");
}

} // namespace

} // namespace CZ_TEST_FILE
