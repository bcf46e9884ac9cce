/*
 * Checks the row that LevelRecord adds to a player's semicolon-separated file for a played level.
 * The fixture stores a player, the money functions in Lua and a filled LevelRecordCounts.
 * LevelRecord::FileName then derives the file from the active player's name, and
 * LevelRecord::Write appends the row and raises the stored money totals. The tests read the file
 * back, split it into cells and compare them by column index. Both calls depend on the global
 * "betaLog" value, and the values they use belong to the active player, so a player must be active
 * before anything is stored or recorded.
 */
#include "game/hiddenobject/field/ModeDouble.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/hiddenobject/levels/LevelRecord.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace CZ_TEST_FILE {

namespace {

// A closing separator adds no empty part, while an empty field before it is kept: "a;b;" gives two
// parts, "a;;" gives "a" and "". That fits rows whose cells each end in ";", so the number of
// parts is the number of cells. Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The player Anna in the middle of a collector level at location "reef", with
// the level script's money functions.
class LevelRecordTest : public StoreTest {
protected:
    // The order matters: the store has to be loaded before a player is created, the player has to
    // be active before LevelPlayed sets local values, and the Lua state has to be open before the
    // script runs.
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::CreatePlayer("Anna");
        PermanentStorage::SetActivePlayer("Anna");
        ScriptMap::OpenLuaState();
        // The row's "M*" cell is the first over the second, 1.5 / 1.2 = 1.25. The price has a
        // fraction on purpose: "Ideal money" must grow by exactly 100, so no part of the .7 may
        // reach the stored total.
        ScriptMap::RunString("function GetBaseMultiplier() return 1.5 end "
                             "function GetEtalonBaseMultiplier() return 1.2 end "
                             "function GetBasePrice() return 100.7 end");
        PermanentStorage::SetGlobalBool("betaLog", true);
        LevelPlayed();
        counts.startHints = 5;
        counts.hintHits = 2;
        counts.playClock = 90.5f;
        counts.hits = 7;
        counts.notFoundItems = {"shell", "star"};
        counts.hintedItems = {"pearl"};
    }

    // The active player's values as the level leaves them.
    static void LevelPlayed()
    {
        // 3725.5 seconds are one hour, two minutes and 5.5 seconds; rounded to 3726 they show as "
        // 1: 2: 6".
        PermanentStorage::SetLocalFloat("Player in game time", 3725.5f);
        PermanentStorage::SetLocalInt("CurrentStage", 2);
        PermanentStorage::SetLocalString("CurrentLocation", "reef");
        PermanentStorage::SetLocalInt("nHints", 4);
        // The total is the sum of the three amounts after it, 200 + 60 + 40 = 300. It is also what
        // the record adds to the money values: 1000 becomes 1300 in "Cash", and 500 becomes 800 in
        // "MMM".
        PermanentStorage::SetLocalInt("temp:Level money total", 300);
        PermanentStorage::SetLocalInt("temp:Level money", 200);
        PermanentStorage::SetLocalInt("temp:Hint bonus", 60);
        PermanentStorage::SetLocalInt("temp:3rd bonus", 40);
        PermanentStorage::SetLocalInt("Money", 1000);
        PermanentStorage::SetLocalInt("All money from start", 500);
        PermanentStorage::SetLocalInt("Ideal money", 10);
        // One gold cup, one silver and no third tell the S and C columns apart: both cups set
        // their S cell to 1, but only the gold one sets its C cell.
        PermanentStorage::SetLocalString("1 Cup", "Gold");
        PermanentStorage::SetLocalString("2 Cup", "Silver");
    }

    void TearDown() override
    {
        ScriptMap::CloseLuaState();
        StoreTest::TearDown();
    }

    // Holds for Anna only, whose name serves unchanged as a file name. Tests that switch players
    // have to ask LevelRecord::FileName instead.
    std::string RecordFile() const { return dir.File("Anna.csv"); }
    std::vector<std::string> Lines() const { return Split(TempDir::Read(RecordFile()), '\n'); }
    // Needs a file with at least one line, since back() on an empty vector is undefined. The tests
    // assert that Write succeeded before they call it.
    std::vector<std::string> LastCells() const { return Split(Lines().back(), ';'); }

    // Supplies the mode that the row marks with a 1 in one of the four mode columns. A test may
    // assign mode.mode between two writes, and the next row follows it.
    ModeDouble mode{"collector"};
    LevelRecordCounts counts;
};

// Writes two rows in succession, which shows that the header is written once and that the second
// row starts from the totals the first one stored.
TEST_F(LevelRecordTest, AFinishedLevelAddsARowUnderTheSpreadsheetsHeader)
{
    std::string file = LevelRecord::FileName();
    EXPECT_EQ(file, RecordFile());
    ASSERT_TRUE(LevelRecord::Write(file, counts));

    const std::vector<std::string> titles = {"D",
                                             "T",
                                             "++",
                                             "N",
                                             "Loc",
                                             "Sub",
                                             "Coll",
                                             "Gold",
                                             "Dive",
                                             "Timed",
                                             "?0",
                                             "?+",
                                             "?-",
                                             "Time",
                                             "Hit",
                                             "M*",
                                             "M",
                                             "M(L)",
                                             "M(H)",
                                             "M(T)",
                                             "Cash",
                                             "MMM",
                                             "S1",
                                             "S2",
                                             "S3",
                                             "C1",
                                             "C2",
                                             "C3",
                                             "Not found (or by hint)"};
    // The last title is followed by ";" too, in the same way as the cells of a row.
    std::string header;
    for (const std::string& title : titles)
        header += title + ";";
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], header);

    std::vector<std::string> cells = Split(lines[1], ';');
    ASSERT_EQ(cells.size(), titles.size());
    // The date and time come from the clock, so only their shape can be checked. Each two-digit
    // field may be padded with a space in place of a zero.
    EXPECT_TRUE(
        std::regex_match(cells[0], std::regex("[ 0-9]{2}\\.[ 0-9]{2}\\.[0-9]{4} [ 0-9]{2}:[ 0-9]{2}:[ 0-9]{2}")))
        << cells[0];
    // Starts at the second column, as the date was checked above. A play clock of 90.5 rounds up
    // to 91, and the last cell joins the items not found with the hinted ones, each followed by a
    // comma.
    const std::vector<std::string> values = {
        " 1: 2: 6", "3",   "1",   "reef", "0",  "1",    "0",   "0", "1", "5", "2", "3", "91", "7",
        "1.25",     "300", "200", "60",   "40", "1300", "800", "1", "1", "0", "1", "0", "0",  "shell,star,pearl,"};
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()), values);
    EXPECT_EQ(PermanentStorage::GetLocalInt("All money from start"), 800);
    // Whole units: 100 times 1.
    EXPECT_EQ(PermanentStorage::GetLocalInt("Ideal money"), 110);

    // The next level appends under the same header.
    counts.notFoundItems.clear();
    counts.hintedItems.clear();
    ASSERT_TRUE(LevelRecord::Write(file, counts));
    lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], header);
    std::vector<std::string> next = LastCells();
    // With both item lists empty the last cell is empty, yet it still counts, because its own ";"
    // ends the row.
    ASSERT_EQ(next.size(), titles.size());
    EXPECT_EQ(next.back(), "");
    // Column 21 is "MMM": the 800 stored by the first write plus another 300.
    EXPECT_EQ(next[21], "1100");
}

// Write returns true here because having nothing to do is no failure; false is kept for a record
// that was wanted and could not be written.
TEST_F(LevelRecordTest, WithTheSwitchOffNothingIsComputedWrittenOrStored)
{
    PermanentStorage::SetGlobalBool("betaLog", false);
    // Nothing is read either: a missing value would be a failure.
    PermanentStorage::UndefLocalName("Player in game time");
    EXPECT_EQ(LevelRecord::FileName(), "");
    EXPECT_EQ(FailureOf([&] { EXPECT_TRUE(LevelRecord::Write(RecordFile(), counts)); }), "");
    EXPECT_FALSE(std::filesystem::exists(RecordFile()));
    EXPECT_EQ(PermanentStorage::GetLocalInt("All money from start"), 500);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Ideal money"), 10);
}

TEST_F(LevelRecordTest, PlayTimesAndTheTimedFlagAsTheSpreadsheetShowsThem)
{
    struct Case {
        float playerTime;
        float playClock;
        const char* mode;
        bool relaxed;
        const char* t;
        const char* time;
        const char* timed;
    };
    const Case cases[] = {
        {120.0f, 0.4f, "collector", false, " 0: 2: 0", "0", "1"},
        {3725.5f, 2.5f, "submersion", false, " 1: 2: 6", "3", "1"},
        {59.5f, 59.49f, "diver", true, " 0: 1: 0", "59", "0"},
        // The column reads the stored flag only: a relaxed gold rush is still timed in play.
        {36000.0f, 1.0f, "goldrush", true, "10: 0: 0", "1", "0"},
    };
    for (const Case& c : cases) {
        PermanentStorage::SetLocalFloat("Player in game time", c.playerTime);
        PermanentStorage::SetLocalBool("IsRelaxedMode", c.relaxed);
        mode.mode = c.mode;
        counts.playClock = c.playClock;
        ASSERT_TRUE(LevelRecord::Write(RecordFile(), counts));
        // Each write appends to the same file, so the current case is always the last row.
        std::vector<std::string> cells = LastCells();
        ASSERT_EQ(cells.size(), 29u);
        EXPECT_EQ(cells[1], c.t) << c.playerTime;
        EXPECT_EQ(cells[13], c.time) << c.playClock;
        EXPECT_EQ(cells[9], c.timed) << c.mode;
        // Listed in the order of the columns "Sub", "Coll", "Gold" and "Dive", which begin at cell
        // 5. Reordering this array would compare a mode with another one's column.
        const std::string modes[] = {"submersion", "collector", "goldrush", "diver"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(cells[std::size_t(5 + i)], modes[i] == c.mode ? "1" : "0") << c.mode;
    }
}

// ASCII letters, digits, spaces, "-" and "_" are kept, and the other ASCII characters tried here
// each become "_". Bytes above ASCII pass unchanged, in a one-byte encoding as well as in UTF-8.
// The names "." and ".." give an empty result, while "..." is replaced like other text.
TEST_F(LevelRecordTest, ThePlayersNameCannotLeaveTheLogFolder)
{
    struct Case {
        const char* typed;
        const char* safe;
    };
    const Case cases[] = {
        {"Anna", "Anna"},
        {"Anna-Maria_2 B", "Anna-Maria_2 B"},
        {"../x", "___x"},
        {"/", "_"},
        {"a/b\\c", "a_b_c"},
        {"Mr. Smith", "Mr_ Smith"},
        {"C:x*y?z<a>b|c\"d", "C_x_y_z_a_b_c_d"},
        {"...", "___"},
        {"line\nbreak", "line_break"},
        // Letters of other alphabets stay.
        {"\xC0\xED\xED\xE0", "\xC0\xED\xED\xE0"},
        {"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"},
        {"", ""},
        {".", ""},
        {"..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelRecord::SafeName(c.typed), c.safe) << c.typed;
}

// A name changed by SafeName also gets "-" and 16 hex digits, since different names can become the
// same safe one. A name with an empty safe form gives no file, and the log says why.
TEST_F(LevelRecordTest, ThePlayersFileIsNamedFromTheSafeName)
{
    PermanentStorage::CreatePlayer("../up");
    PermanentStorage::SetActivePlayer("../up");
    EXPECT_TRUE(std::regex_match(LevelRecord::FileName(), std::regex(dir.File("___up-[0-9a-f]{16}\\.csv"))))
        << LevelRecord::FileName();

    PermanentStorage::CreatePlayer("..");
    PermanentStorage::SetActivePlayer("..");
    TemporaryLog log;
    EXPECT_EQ(LevelRecord::FileName(), "");
    EXPECT_NE(log.Text().find("makes no file name"), std::string::npos) << log.Text();
}

// A name the file system would not take whole, or one made safe by
// replacing characters: the file name is the name's head and its hash, within
// what the folder's file system takes, and each player has a file of their own.
TEST_F(LevelRecordTest, EveryPlayerWritesAFileOfTheirOwnThatTheFolderTakes)
{
    auto digits = [](std::size_t length) {
        std::string text;
        while (text.size() < length)
            text += "0123456789";
        return text.substr(0, length);
    };
    // 8 + 4992 = 5000 characters. The second name differs from this one in its last character
    // only, so a hash taken over just the head would give both players one file.
    const std::string head = "Wanderer" + digits(4992);
    // Alike for their first 4,999 characters; then a name of letters beyond ASCII.
    const std::vector<std::string> names = {head,
                                            head.substr(0, head.size() - 1) + "x",
                                            std::string(300, 'a') + "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",
                                            "a/b",
                                            "a?b",
                                            "a_b",
                                            "Anna"};
    // Asks for the limit of this very folder, as it differs between file systems. pathconf gives
    // -1 on an error or when there is no limit, which the assertion below rules out.
    const long longest = pathconf(dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 0);
    std::set<std::string> files;
    for (const std::string& name : names) {
        // Anna already exists from SetUp.
        if (!PermanentStorage::DoesPlayerExist(name))
            PermanentStorage::CreatePlayer(name);
        PermanentStorage::SetActivePlayer(name);
        // The level's values are stored per player, so each new one needs a set before a record
        // can be written.
        LevelPlayed();
        const std::string file = LevelRecord::FileName();
        ASSERT_FALSE(file.empty()) << name.substr(0, 40);
        const std::string own = std::filesystem::path(file).filename().string();
        EXPECT_LE(own.size(), std::size_t(longest)) << own;
        EXPECT_EQ(file, dir.File(own));
        EXPECT_TRUE(LevelRecord::Write(file, counts)) << own;
        // A header and one row: a file shared with an earlier player would have three lines.
        EXPECT_EQ(Split(TempDir::Read(file), '\n').size(), 2u) << own;
        files.insert(file);
    }
    // "a/b" and "a?b" both turn into "a_b", which is also a player's real name here, so the set is
    // full only if the hashes keep the three apart.
    EXPECT_EQ(files.size(), names.size());
    // A name that is its own file name keeps it; a long one keeps its head.
    EXPECT_TRUE(files.count(dir.File("Anna.csv")));
    EXPECT_TRUE(files.count(dir.File("a_b.csv")));
    for (const std::string& file : files) {
        if (file.find("Wanderer") != std::string::npos) {
            EXPECT_EQ(std::filesystem::path(file).filename().string().substr(0, 100), head.substr(0, 100));
        }
    }
    // The stem by the longest file name: a cut never splits a character, a
    // plain name that looks like a cut one's is changed too, and a file
    // system with no room for the hash takes no record.
    struct Case {
        std::string name;
        // Covers the whole file name with its ".csv": "Anna" fits into 8 as 4 + 4. The hash part
        // takes 17 more, "-" and 16 digits, so 4 + 17 + 3 leaves three bytes, enough for one
        // two-byte letter, and 4 + 17 leaves none.
        std::size_t longest;
        const char* stem; // a pattern
    };
    const Case cases[] = {
        {"Anna", 8, "Anna"},
        // Twelve letters of two bytes each, where three bytes are left for the head.
        {"\xD0\x90\xD0\xBD\xD0\x90\xD0\xBD\xD0\x90\xD0\xBD\xD0\x90\xD0\xBD\xD0\x90\xD0\xBD\xD0\x90\xD0\xBD", 4 + 17 + 3,
         "\xD0\x90-[0-9a-f]{16}"},
        {"Bob-0123456789abcdef", 255, "Bob-0123456789abcdef-[0-9a-f]{16}"},
        {"a/b", 4 + 17, ""},
    };
    for (const Case& c : cases) {
        const std::string stem = LevelRecord::FileStem(c.name, c.longest);
        EXPECT_TRUE(std::regex_match(stem, std::regex(c.stem))) << c.name << ": " << stem;
    }
}

// Write reports the failure by its result and in the log and lets no exception out, so code that
// runs after it at the end of a level is still reached.
TEST_F(LevelRecordTest, ARecordThatCannotBeWrittenLeavesTheLevelExitToGoOn)
{
    struct Case {
        std::string file;
        const char* logged;
    };
    const Case cases[] = {
        // The switch was off when the level started.
        {"", "no file was chosen"},
        {dir.File("gone/Anna.csv"), "gone/Anna.csv"},
    };
    for (const Case& c : cases) {
        TemporaryLog log;
        AssertionThrowScope scope;
        // Starts as true so that the check below can pass only if Write itself returned false.
        bool written = true;
        EXPECT_NO_THROW(written = LevelRecord::Write(c.file, counts));
        EXPECT_FALSE(written);
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

} // namespace

} // namespace CZ_TEST_FILE
