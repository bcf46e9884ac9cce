// The game folder moved elsewhere by its user, a link left in its place, and
// used there for what they keep beside it too: an unpack put right or gone on
// with there removes the screensaver's own files alone.
#include "FakeGameRun.h"
#include "launcher/GameFolder.h"
#include "launcher/GameRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

using namespace launcher;
namespace fs = std::filesystem;

namespace {

constexpr char PACKED_SETTINGS[] = "fake-game.sfx.stage/settings.ini";

class GameFolderTest : public FakeGameRun {
protected:
    // The game folder, moved to another disk before the first start: where
    // it is now.
    std::string MovedGameFolder()
    {
        const std::string moved = elsewhere.File("game");
        const std::string place = dir.File("cache/corvale-zintra/") + GAME_FOLDER_NAME;
        fs::create_directories(moved);
        fs::create_directories(fs::path(place).parent_path());
        fs::create_directory_symlink(moved, place);
        return moved + "/";
    }

    TempDir elsewhere;
};

} // namespace

// A damaged file of the package is put back beside the user's files; the
// record of the unpack lists the package's files only, so that the user's are
// never put back nor removed as the unpack's. A folder of the user's where a
// file of the package should be stays with what it holds: the start says the
// file could not be put back, and names the folder.
TEST_F(GameFolderTest, AnUnpackPutRightThroughALinkRemovesOnlyTheScreensaversFiles)
{
    const std::string game = MovedGameFolder();
    ASSERT_TRUE(RunGame(run)) << Log();
    const std::string packed =
        TempDir::Read(std::string(CZ_FAKE_GAME_PACKAGE).substr(0, std::string(CZ_FAKE_GAME_PACKAGE).rfind('/') + 1) +
                      PACKED_SETTINGS);
    ASSERT_EQ(TempDir::Read(game + "settings.ini"), packed);

    TempDir::Write(game + "notes.txt", "the user's notes");
    fs::create_directories(game + "base/mine");
    TempDir::Write(game + "base/mine/letter.txt", "the user's letter");
    TempDir::Write(game + "settings.ini", "damaged");
    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_EQ(TempDir::Read(game + "settings.ini"), packed);
    EXPECT_EQ(TempDir::Read(game + "notes.txt"), "the user's notes");
    EXPECT_EQ(TempDir::Read(game + "base/mine/letter.txt"), "the user's letter");
    const std::string record = TempDir::Read(game + COMPLETION_MARKER_NAME);
    for (const char* theirs : {"notes.txt", "letter.txt", "arguments.txt"})
        EXPECT_EQ(record.find(theirs), std::string::npos) << theirs << " in the record:\n" << record;

    fs::remove(game + "base/data.txt");
    fs::create_directories(game + "base/data.txt");
    TempDir::Write(game + "base/data.txt/mine.txt", "the user's, where the package's file was");
    EXPECT_FALSE(RunGame(run));
    EXPECT_EQ(TempDir::Read(game + "base/data.txt/mine.txt"), "the user's, where the package's file was");
    EXPECT_EQ(TempDir::Read(game + "notes.txt"), "the user's notes");
    EXPECT_EQ(TempDir::Read(game + "base/mine/letter.txt"), "the user's letter");
    EXPECT_NE(Log().find("what is not the screensaver's: base/data.txt/"), std::string::npos) << Log();
    EXPECT_NE(Log().find("is not put back: base/data.txt\n"), std::string::npos) << Log();
}

// A stopped unpack gone on with through a link keeps the user's files and
// records the package's alone.
TEST_F(GameFolderTest, AStoppedUnpackGoneOnWithThroughALinkKeepsTheUsersFiles)
{
    const std::string game = MovedGameFolder();
    ASSERT_TRUE(RunGame(run)) << Log();
    // As a whole unpack leaves the folder until it is complete.
    fs::remove(game + COMPLETION_MARKER_NAME);
    TempDir::Write(game + STOPPED_UNPACK_MARKER_NAME,
                   UnpackRecord::Sealed(GameFolder::PackageHash(run.package) + "\n"));
    fs::remove(game + "base/data.txt");
    TempDir::Write(game + "notes.txt", "the user's notes");

    ASSERT_TRUE(RunGame(run)) << Log();
    EXPECT_NE(Log().find("went on with the unpack"), std::string::npos) << Log();
    EXPECT_TRUE(fs::is_regular_file(game + "base/data.txt"));
    EXPECT_EQ(TempDir::Read(game + "notes.txt"), "the user's notes");
    EXPECT_EQ(TempDir::Read(game + COMPLETION_MARKER_NAME).find("notes.txt"), std::string::npos);
}

} // namespace CZ_TEST_FILE
