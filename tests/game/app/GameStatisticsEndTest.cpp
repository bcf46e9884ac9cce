// A level's money is the player's once its statistics show it: the game ended
// on the statistics (by the window's close box, by a stop signal), while
// their rows still count up or once their OK is there, keeps the level as the
// OK keeps it: the money added to the store, once, and the level's record
// written.
#include "PlayThroughDriver.h"
#include "game/app/startup/SettingsKeys.h"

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

bool OkShown() { return Receiver("StatOkButton"); }

// How much faster than a person's time the level is played up to its end;
// its statistics then count at a person's pace again.
constexpr float QUICK_LEVEL = 3.0f;

void PlayAtScale(float scale) { PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, scale); }

// The statistics are up and their rows still count: no OK yet.
bool Counting() { return FieldState() == ISpyFieldControl::STATISTICS && !OkShown(); }

void StopSignal() { kill(getpid(), SIGTERM); }

void OkThenClose()
{
    ClickAt(STATISTICS_OK);
    Close();
}

} // namespace

// Each way a player may end the game on a level's statistics, in a run of its
// own from a fresh store: a player past the tutorial plays a level of the
// classic search from the first tank's shop to its end:
// the store keeps the money the statistics counted on top of the money before
// it, once, and the level's record has its one row, with the player's money
// once the level is credited.
TEST_F(GameStatisticsEndTest, TheGameEndedOnALevelsStatisticsKeepsItsMoneyOnce)
{
    struct Way {
        const char* name;
        const char* player;
        // The game ends while the rows still count, or once OK is there.
        bool counting;
        void (*end)();
    };
    const Way ways[] = {
        {"the close box while the rows count", "Cole", true, Close},
        {"a stop signal while the rows count", "Sig", true, StopSignal},
        {"OK and at once the close box", "Oka", false, OkThenClose},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        StartFresh(way.player);
        const std::string facts = looks;
        Steps steps = {
            // Its buttons take a press at once: the logo's rise is not waited for.
            {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 1.0f},
            {"choose", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
            {"shop", [] { return Receiver("New Shop"); },
             [facts] {
                 Note(facts, "player", PermanentStorage::GetActivePlayerName());
                 DiveIntoClassicLevel();
             },
             2.0f},
        };
        Append(steps, LevelStartSteps("", facts));
        steps.push_back({"quick", nullptr, [] { PlayAtScale(QUICK_LEVEL); }, 0.1f, true, false});
        bool (*shown)() = way.counting ? Counting : OkShown;
        steps.push_back({"statistics", FindingAllUntil([shown] {
                             PlayAtScale(1.0f);
                             return shown();
                         }),
                         [facts, way] {
                             Note(facts, "counting", OkShown() ? "no" : "yes");
                             Note(facts, "before", Money());
                             Note(facts, "total",
                                  std::to_string(PermanentStorage::GetLocalIntOrDef("temp:Level money total", -1)));
                             way.end();
                         },
                         way.counting ? COUNTING_SETTLE : 1.0f});
        ExpectCleanRun(Play(steps));
        Keep(Look("statistics"), std::string("statistics-") + way.player);

        std::map<std::string, std::string> noted = Facts();
        EXPECT_EQ(noted["player"], way.player);
        EXPECT_EQ(noted["counting"], way.counting ? "yes" : "no");
        const int before = std::atoi(noted["before"].c_str());
        const int total = std::atoi(noted["total"].c_str());
        EXPECT_GT(total, 0);
        EXPECT_EQ(StoredInt(way.player, "Money"), before + total)
            << "before the level " << before << ", total " << total;
        EXPECT_EQ(StoredInt(way.player, "All money from start"), total);
        const std::vector<std::string> record = RecordOf(way.player);
        EXPECT_EQ(record.size(), 2u) << "the heading and one row";
        if (record.size() == 2) {
            const std::vector<std::string> heading = Cells(record[0]);
            EXPECT_EQ(Cell(heading, record[1], "M"), std::to_string(total)) << record[1];
            EXPECT_EQ(Cell(heading, record[1], "Cash"), std::to_string(before + total)) << record[1];
        }
    }
}

} // namespace CZ_TEST_FILE
