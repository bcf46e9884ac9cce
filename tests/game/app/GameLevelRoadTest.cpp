#include "LevelRoad.h"
#include "game/hiddenobject/LevelStoreKeys.h"

#include <set>

namespace CZ_TEST_FILE {

using namespace levelroad;

namespace {

class GameLevelRoadTest : public LevelRoadTest {};

// Where the levels' list sends a player at the second stage.
const int SECOND_STAGE = 1;
const char* const SECOND_LOCATION = "02";

} // namespace

// A dive from a screen: the loading screen closes over it and its dial
// follows the level's pictures as they load, then opens onto the level
// screen; the welcome panel starts the clock; every target is clicked at the
// centre the visibility cache gives for it; the statistics count the money,
// and their OK adds it to the player's money and goes back. An impatient
// player presses the dive, the welcome's button and the OK twice each: one
// level loads, the clock starts once and the money is added once. The player has come to the second stage,
// whose level asks for two flat stones among its targets: before the level
// is played, the hint button sends a seahorse to one of them, the stone it
// shows is clicked while it is there, and the panel's line then reads one
// stone left.
TEST_F(GameLevelRoadTest, ADiveLoadsPlaysAndCountsALevelAndComesBack)
{
    Outcome outcome = Drive([](RoadDriver& driver) {
        std::vector<Step> steps = {{"", nullptr, [] {
                                        PermanentStorage::SetLocalInt(LevelStoreKeys::CURRENT_STAGE, SECOND_STAGE);
                                        PermanentStorage::SetLocalString(LevelStoreKeys::CURRENT_LOCATION,
                                                                         SECOND_LOCATION);
                                        return true;
                                    }}};
        std::vector<Step> level = LevelSteps(driver, "", "", true, 2, "flat stones");
        steps.insert(steps.end(), level.begin(), level.end());
        steps.push_back({"", nullptr, [] {
                             Close();
                             return true;
                         }});
        return steps;
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_TRUE(NotesOf("gave").empty()) << TempDir::Read(folder.File("notes/notes.txt"));

    ExpectNewScreen("start", "");
    ExpectNewScreen("loading", "start");
    ExpectNewScreen("welcome", "loading");
    ExpectNewScreen("level", "welcome");
    ExpectNewScreen("statistics", "level");
    ExpectNewScreen("back", "statistics");

    // The dial rose from nothing to full.
    std::vector<std::string> progress = NotesOf("progress");
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(std::stof(progress.front()), 0.0f);
    EXPECT_EQ(std::stof(progress.back()), 1.0f);

    // Every target clicked was found (a click before the clock runs is
    // asked again), nothing else was hit, and the level was won.
    std::set<std::string> clicked;
    for (const std::string& click : NotesOf("click"))
        clicked.insert(click.substr(0, click.find(' ')));
    EXPECT_FALSE(clicked.empty());
    ASSERT_EQ(NotesOf("hits").size(), 1u);
    EXPECT_EQ(std::stoi(NotesOf("hits")[0]), int(clicked.size()));
    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>{"0"});
    EXPECT_EQ(NotesOf("exit"), std::vector<std::string>{"win"});

    // The hint's road: the seahorse went to a flat stone, the click found it,
    // and the line of two became the line of one.
    EXPECT_EQ(NotesOf("hint"), (std::vector<std::string>{"before 2 flat stones", "after a flat stone"}));
    std::vector<std::string> hinted = NotesOf("hinted");
    ASSERT_EQ(hinted.size(), 1u);
    EXPECT_EQ(hinted[0].rfind("flat stones ", 0), 0u) << hinted[0];
    EXPECT_EQ(NotesOf("click").front().rfind(hinted[0].substr(hinted[0].rfind(' ') + 1) + " ", 0), 0u);

    // The statistics' total went to the money, and the road came back once.
    std::vector<std::string> money = NotesOf("money");
    ASSERT_EQ(money.size(), 2u);
    int total = std::stoi(NotesOf("total")[0]);
    EXPECT_GT(total, 0);
    EXPECT_EQ(std::stoi(money[1]), std::stoi(money[0]) + total);
    EXPECT_EQ(NotesOf("returns"), std::vector<std::string>{"1"});

    // One row of the record for the one level.
    std::string record = TempDir::Read(folder.File("base/Diver.csv"));
    EXPECT_EQ(CountOf(record, "\n"), 2) << record;
}

// One run plays a level of each mode to its end, then leaves a gold rush
// alone until its time runs out: every level is counted, its money added,
// and the record of finished levels gets a row for each.
TEST_F(GameLevelRoadTest, EveryModeIsPlayedAndALevelLeftAloneTimesOut)
{
    // A short gold rush, so that the one left alone ends soon.
    std::string constants = TempDir::Read(folder.File("base/levels/Constants.xml"));
    const std::string gold = "<Variable name=\"TimeToLevelGoldRush\" type=\"float\" value=\"120\"/>";
    ASSERT_NE(constants.find(gold), std::string::npos);
    constants.replace(constants.find(gold), gold.size(),
                      "<Variable name=\"TimeToLevelGoldRush\" type=\"float\" value=\"20\"/>");
    TempDir::Write(folder.File("base/levels/Constants.xml"), constants);

    struct Level {
        const char* mode;
        bool play;
        const char* exit;
    };
    const Level levels[] = {
        {"submersion", true, "win"}, {"collector", true, "win"},  {"goldrush", true, "win"},
        {"diver", true, "win"},      {"goldrush", false, "time"},
    };
    Outcome outcome = Drive([&levels](RoadDriver& driver) {
        std::vector<Step> steps;
        int n = 0;
        for (const Level& level : levels) {
            std::vector<Step> more = LevelSteps(driver, "run" + std::to_string(n++) + "_", level.mode, level.play);
            steps.insert(steps.end(), more.begin(), more.end());
        }
        steps.push_back({"", nullptr, [] {
                             Close();
                             return true;
                         }});
        return steps;
    });
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_TRUE(NotesOf("gave").empty()) << TempDir::Read(folder.File("notes/notes.txt"));

    std::vector<std::string> modes = NotesOf("mode");
    std::vector<std::string> exits = NotesOf("exit");
    std::vector<std::string> totals = NotesOf("total");
    std::vector<std::string> money = NotesOf("money");
    const std::size_t count = sizeof(levels) / sizeof(levels[0]);
    ASSERT_EQ(modes.size(), count);
    ASSERT_EQ(exits.size(), count);
    ASSERT_EQ(totals.size(), count);
    ASSERT_EQ(money.size(), 2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(modes[i], levels[i].mode) << i;
        EXPECT_EQ(exits[i], levels[i].exit) << i;
        EXPECT_EQ(std::stoi(money[2 * i + 1]), std::stoi(money[2 * i]) + std::stoi(totals[i])) << levels[i].mode;
        if (levels[i].play) {
            EXPECT_GT(std::stoi(totals[i]), 0) << levels[i].mode;
        }
        // The statistics and the way back are drawn for every level.
        std::string prefix = "run" + std::to_string(i) + "_";
        ExpectNewScreen(prefix + "level", prefix + "welcome");
        ExpectNewScreen(prefix + "statistics", prefix + "level");
        ExpectNewScreen(prefix + "back", prefix + "statistics");
    }
    EXPECT_EQ(NotesOf("returns").back(), std::to_string(count));
    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>(count, "0"));

    // A heading and a row for each level.
    std::string record = TempDir::Read(folder.File("base/Diver.csv"));
    EXPECT_EQ(CountOf(record, "\n"), int(count) + 1) << record;
}

} // namespace CZ_TEST_FILE
