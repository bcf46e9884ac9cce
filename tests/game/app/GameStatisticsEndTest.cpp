// What a level has won is the player's from its last find (or its clock's
// end) on: the game ended at any moment after it (by the window's close box,
// Alt+F4, a stop signal), during the last find's effects, in the pause before
// the statistics, while their rows still count up or once their OK is there,
// keeps the level as the statistics' OK keeps it: the money added to the
// store, once, the level's record written and the stage advanced. The log
// names what asked the game to end.
#include "PlayThroughDriver.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "platform/win32/input/VirtualKeys.h"

#include <csignal>
#include <sstream>

#include <tinyxml.h>

namespace CZ_TEST_FILE {

namespace {

class GameStatisticsEndTest : public PlayThroughTest {
protected:
    // A fresh start for the player: the game's default store with the record
    // of finished levels on and the player active, past the tutorial, with
    // the money a new player has; no store or record of an earlier run.
    void StartFresh(const std::string& player)
    {
        std::string store = TempDir::Read(GAME_TREE + "/StorageDefault.xml");
        const std::string globals = "<Globals>";
        const std::string active = "<ActivePlayer name=\"Player\"/>";
        ASSERT_NE(store.find(globals), std::string::npos);
        ASSERT_NE(store.find(active), std::string::npos);
        store.replace(store.find(globals), globals.size(),
                      globals + "<Variable name=\"betaLog\" type=\"bool\" value=\"true\"/>");
        store.replace(store.find(active), active.size(),
                      "<Player name=\"" + player +
                          "\">"
                          "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>"
                          "<Variable name=\"Money\" type=\"int\" value=\"1000\"/>"
                          "<Variable name=\"Current Tank\" type=\"string\" value=\"1\"/>"
                          "<Variable name=\"inTutorial\" type=\"bool\" value=\"false\"/>"
                          "</Player><ActivePlayer name=\"" +
                          player + "\"/>");
        TempDir::Write(folder.File("base/StorageDefault.xml"), store);
        // Its backup too: a store found missing would come back from it.
        std::filesystem::remove(folder.File("base/Storage.xml"));
        std::filesystem::remove(folder.File("base/Storage.xml.bak"));
        std::filesystem::remove(folder.File("base/" + player + ".csv"));
        std::filesystem::remove(looks + "/facts.txt");
        // Each run's log on its own: it says once what asked the run to end.
        std::filesystem::remove(folder.File("base/log.htm"));
    }

    // A player's int as the store on disk keeps it, or -1.
    int StoredInt(const std::string& player, const std::string& name)
    {
        TiXmlDocument store;
        if (!store.LoadFile(folder.File("base/Storage.xml").c_str()) || store.RootElement() == nullptr)
            return -1;
        for (const TiXmlElement* p = store.RootElement()->FirstChildElement("Player"); p;
             p = p->NextSiblingElement("Player")) {
            if (p->Attribute("name") == nullptr || p->Attribute("name") != player)
                continue;
            for (const TiXmlElement* v = p->FirstChildElement("Variable"); v; v = v->NextSiblingElement("Variable"))
                if (v->Attribute("name") != nullptr && v->Attribute("name") == name && v->Attribute("value") != nullptr)
                    return std::atoi(v->Attribute("value"));
        }
        return -1;
    }

    // The player's level record: its lines, the heading first.
    std::vector<std::string> RecordOf(const std::string& player)
    {
        std::stringstream record(TempDir::Read(folder.File("base/" + player + ".csv")));
        std::vector<std::string> rows;
        for (std::string line; std::getline(record, line);)
            rows.push_back(line);
        return rows;
    }
};

std::string Cell(const std::vector<std::string>& heading, const std::string& row, const std::string& title)
{
    std::vector<std::string> cells = Cells(row);
    std::size_t at = std::find(heading.begin(), heading.end(), title) - heading.begin();
    return at < cells.size() ? cells[at] : "no " + title;
}

// Program seconds into the statistics while their rows count: the finds'
// amount counts up, the bonuses' are still to come, OK some seconds away.
constexpr float COUNTING_SETTLE = 2.5f;
// Program seconds after the level's last find, while it shows its effects:
// the statistics are a second or more away.
constexpr float AFTER_LAST_FIND = 0.25f;
// Program seconds into the pause before the statistics, once the last find
// has flown off: the level's fireworks.
constexpr float INTO_THE_PAUSE = 0.2f;
// Program seconds after a diver's last find, while the thing found flies off.
constexpr float DIVE_SETTLE = 0.1f;

bool OkShown() { return Receiver("StatOkButton"); }

// How much faster than a person's time the level is played up to its end;
// its statistics then count at a person's pace again.
constexpr float QUICK_LEVEL = 3.0f;

void PlayAtScale(float scale) { PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, scale); }

// The moments after a level is decided at which the game is ended.
enum Moment {
    // A diver's last find has just been, in the last dive: the level is won
    // before its state says so.
    LAST_DIVE,
    // Its last find (or its clock's end) has just been: its effects play.
    DECIDED,
    // The last find has flown off; the fireworks before the statistics.
    PAUSE,
    // The statistics are up and their rows still count: no OK yet.
    COUNTING,
    // The statistics' OK is there.
    OK_THERE,
};

bool Decided() { return FieldState() == ISpyFieldControl::COMPLETE; }

bool LastDiveFound()
{
    return FieldState() == ISpyFieldControl::DIVER_SET_DONE && Parts().last != nullptr &&
           Parts().last->GetTargets().GetDiveCounter() == ISpyTargets::DIVES;
}

bool Paused() { return Decided() && Parts().last != nullptr && !Parts().last->IsAnyFoundItemShown(); }

bool Counting() { return FieldState() == ISpyFieldControl::STATISTICS && !OkShown(); }

void StopSignal() { kill(getpid(), SIGTERM); }

void InterruptSignal() { kill(getpid(), SIGINT); }

void HangUpSignal() { kill(getpid(), SIGHUP); }

void OkThenClose()
{
    ClickAt(STATISTICS_OK);
    Close();
}

void AltF4()
{
    win32::testhooks::PushKey(win32::VK_F4, true, true);
    win32::testhooks::PushKey(win32::VK_F4, false, true);
}

const char* const CLOSE_BOX_LINE = "Asked to end by the window's close box";

} // namespace

// Each way a player may end the game once a level is decided, in a run of its
// own from a fresh store: a player past the tutorial plays a level of the
// row's mode from the first tank's shop to its end (every wanted thing found,
// or some and then the level's clock, shortened, runs out), and ends the game
// at the row's moment: the store keeps the money the statistics count on top
// of the money before it, once, the stage has advanced, and the level's
// record has its one row, with the player's money once the level is
// credited. The log says once what asked the game to end.
TEST_F(GameStatisticsEndTest, TheGameEndedOnceALevelIsDecidedKeepsItsMoneyOnce)
{
    struct Way {
        const char* name;
        const char* player;
        const char* mode;
        Moment moment;
        void (*end)();
        const char* logLine;
        // The level's clock in seconds, shortened so that it ends the level
        // after a few finds; 0 keeps it and every wanted thing is found.
        int clock;
    };
    const Way ways[] = {
        {"the close box while the rows count", "Cole", LevelModes::SUBMERSION, COUNTING, Close, CLOSE_BOX_LINE, 0},
        {"a stop signal while the rows count", "Sig", LevelModes::SUBMERSION, COUNTING, StopSignal,
         "Asked to end by the stop signal SIGTERM", 0},
        {"OK and at once the close box", "Oka", LevelModes::SUBMERSION, OK_THERE, OkThenClose, CLOSE_BOX_LINE, 0},
        {"the close box just after the last find", "Last", LevelModes::SUBMERSION, DECIDED, Close, CLOSE_BOX_LINE, 0},
        {"an interrupt in a collector's pause before the statistics", "Coll", LevelModes::COLLECTOR, PAUSE,
         InterruptSignal, "Asked to end by the stop signal SIGINT", 0},
        {"a hang-up just after a diver's last find", "Dive", LevelModes::DIVER, LAST_DIVE, HangUpSignal,
         "Asked to end by the stop signal SIGHUP", 0},
        {"Alt+F4 once a gold rush's clock has ended it", "Gold", LevelModes::GOLDRUSH, DECIDED, AltF4,
         "Asked to end by Alt+F4", 12},
    };
    const std::string constants = "levels/Constants.xml";
    const std::string shippedConstants = TempDir::Read(folder.File("base/" + constants));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StartFresh(way.player);
        TempDir::Write(folder.File("base/" + constants), shippedConstants);
        if (way.clock > 0)
            Rewrite(constants, "name=\"TimeToLevelGoldRush\" type=\"float\" value=\"120\"",
                    "name=\"TimeToLevelGoldRush\" type=\"float\" value=\"" + std::to_string(way.clock) + "\"");
        const std::string facts = looks;
        const std::string mode = way.mode;
        Steps steps = {
            // Its buttons take a press at once: the logo's rise is not waited for.
            {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 1.0f},
            {"choose", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
            {"shop", [] { return Receiver("New Shop"); },
             [facts, mode] {
                 Note(facts, "player", PermanentStorage::GetActivePlayerName());
                 Note(facts, "stage",
                      std::to_string(PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::CURRENT_STAGE, 0)));
                 PermanentStorage::SetLocalString(LevelStoreKeys::CURRENT_MODE, mode);
                 ClickAt(DIVE);
             },
             2.0f},
        };
        Append(steps, LevelStartSteps("", facts));
        steps.push_back({"quick", nullptr, [] { PlayAtScale(QUICK_LEVEL); }, 0.1f, true, false});
        bool (*shown)() = way.moment == LAST_DIVE  ? LastDiveFound
                          : way.moment == DECIDED  ? Decided
                          : way.moment == PAUSE    ? Paused
                          : way.moment == COUNTING ? Counting
                                                   : OkShown;
        const float settle = way.moment == LAST_DIVE  ? DIVE_SETTLE
                             : way.moment == DECIDED  ? AFTER_LAST_FIND
                             : way.moment == PAUSE    ? INTO_THE_PAUSE
                             : way.moment == COUNTING ? COUNTING_SETTLE
                                                      : 1.0f;
        // A level its clock ends gets a few finds, for money to keep.
        const int finds = way.clock > 0 ? 3 : std::numeric_limits<int>::max();
        // A diver's moment comes before the level's state is past playing.
        std::function<bool()> finding = FindingUntil(
            [shown] {
                PlayAtScale(1.0f);
                return shown();
            },
            finds);
        steps.push_back(
            {"statistics",
             [finding, shown, way] {
                 if (way.moment == LAST_DIVE && shown()) {
                     PlayAtScale(1.0f);
                     return true;
                 }
                 return finding();
             },
             [facts, way] {
                 Note(facts, "state", std::to_string(FieldState()));
                 Note(facts, "counting", OkShown() ? "no" : "yes");
                 Note(facts, "exit", PermanentStorage::GetLocalStringOrDef(LevelRunKeys::EXIT_TYPE, ""));
                 Note(facts, "before", Money());
                 Note(facts, "total",
                      std::to_string(PermanentStorage::GetLocalIntOrDef(LevelRunKeys::LEVEL_MONEY_TOTAL, -1)));
                 way.end();
             },
             settle});
        ExpectCleanRun(Play(steps));
        Keep(Look("statistics"), std::string("statistics-") + way.player);

        std::map<std::string, std::string> noted = Facts();
        EXPECT_EQ(noted["player"], way.player);
        EXPECT_EQ(noted["level-mode"], way.mode);
        const int state = way.moment == LAST_DIVE                        ? ISpyFieldControl::DIVER_SET_DONE
                          : way.moment == DECIDED || way.moment == PAUSE ? ISpyFieldControl::COMPLETE
                                                                         : ISpyFieldControl::STATISTICS;
        EXPECT_EQ(noted["state"], std::to_string(state)) << "the game ends at the row's moment";
        EXPECT_EQ(noted["counting"], way.moment == OK_THERE ? "no" : "yes");
        // A diver's level is won once its state moves on.
        EXPECT_EQ(noted["exit"], way.clock > 0 ? "time" : way.moment == LAST_DIVE ? "none" : "win");
        const int before = std::atoi(noted["before"].c_str());
        EXPECT_EQ(StoredInt(way.player, LevelStoreKeys::CURRENT_STAGE), std::atoi(noted["stage"].c_str()) + 1);
        EXPECT_EQ(CountOf(Log(), way.logLine), 1) << Log();
        EXPECT_GT(StoredInt(way.player, "Money"), before) << "the level's money is kept";
        const std::vector<std::string> record = RecordOf(way.player);
        EXPECT_EQ(record.size(), 2u) << "the heading and one row";
        if (record.size() != 2)
            continue;
        const std::vector<std::string> heading = Cells(record[0]);
        // What the statistics counted, or would have counted had they come.
        const int total = std::atoi(Cell(heading, record[1], "M").c_str());
        EXPECT_GT(total, 0) << record[1];
        // Statistics that showed have counted what is credited.
        if (way.moment == COUNTING || way.moment == OK_THERE) {
            EXPECT_EQ(std::atoi(noted["total"].c_str()), total);
        }
        EXPECT_EQ(StoredInt(way.player, "Money"), before + total)
            << "before the level " << before << ", total " << total;
        EXPECT_EQ(StoredInt(way.player, "All money from start"), total);
        EXPECT_EQ(Cell(heading, record[1], "Cash"), std::to_string(before + total)) << record[1];
    }
    TempDir::Write(folder.File("base/" + constants), shippedConstants);
}

} // namespace CZ_TEST_FILE
