#include "support/XScreensaverFixture.h"
#include "platform/win32/process/LastError.h"
#include "platform/win32/files/ShortPath.h"
#include "platform/win32/registry/SystemScreensaver.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

using namespace win32;

namespace {

constexpr char LAUNCHER[] = "/opt/corvale-zintra/corvale-zintra-screensaver";
constexpr char LAUNCHER_NAME[] = "corvale-zintra-screensaver";

std::string Program()
{
    std::string program = "?";
    EXPECT_TRUE(GetScreensaverProgram(program));
    return program;
}

bool Active()
{
    bool active = false;
    EXPECT_TRUE(GetScreensaverActive(active));
    return active;
}

} // namespace

TEST(SystemScreensaverTest, TheChoiceLivesInTheUsersXscreensaverFile)
{
    TempHome home;
    TempDir::Write(home.XScreensaverFile(), XScreensaverFixtureWith("2", "off"));
    EXPECT_EQ(GetScreensaverSettingsPath(), home.XScreensaverFile());
    EXPECT_EQ(Program(), "attraction");
    EXPECT_FALSE(Active());

    ASSERT_TRUE(SetScreensaverProgram(LAUNCHER, "Corvale Zintra"));
    ASSERT_TRUE(SetScreensaverActive(true));
    EXPECT_EQ(Program(), LAUNCHER);
    EXPECT_TRUE(Active());
    const std::string ourLine = "  GL: \t\t\"Corvale Zintra\"  '" + std::string(LAUNCHER) + "' --root\t    \\n\\\n";
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()),
              WithLineAfterTheList(XScreensaverFixtureWith("8", "one"), ourLine));
    // Replaced with the safe save: the file before the last change is the backup.
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile() + ".bak"),
              WithLineAfterTheList(XScreensaverFixtureWith("8", "off"), ourLine));

    bool wasChosen = false;
    ASSERT_TRUE(RemoveScreensaverPrograms(LAUNCHER_NAME, wasChosen));
    EXPECT_TRUE(wasChosen);
    EXPECT_EQ(Program(), "");
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile("system.ini")));
}

TEST(SystemScreensaverTest, ALinkedFileIsChangedWhereItLies)
{
    TempHome home;
    TempDir dotfiles;
    TempDir::Write(dotfiles.File("xscreensaver"), XScreensaverFixture());
    std::filesystem::create_symlink(dotfiles.File("xscreensaver"), home.XScreensaverFile());
    ASSERT_TRUE(SetScreensaverActive(false));
    EXPECT_TRUE(std::filesystem::is_symlink(home.XScreensaverFile()));
    EXPECT_EQ(TempDir::Read(dotfiles.File("xscreensaver")), XScreensaverFixtureWith("2", "off"));
}

TEST(SystemScreensaverTest, WithoutXscreensaverTheChoiceLivesInAFileOfOurOwn)
{
    TempHome home;
    EXPECT_EQ(GetScreensaverSettingsPath(), home.SettingsFile("system.ini"));
    EXPECT_EQ(Program(), "");
    EXPECT_FALSE(Active());

    ASSERT_TRUE(SetScreensaverProgram(LAUNCHER, "Corvale Zintra"));
    ASSERT_TRUE(SetScreensaverActive(true));
    EXPECT_EQ(Program(), LAUNCHER);
    EXPECT_TRUE(Active());
    EXPECT_FALSE(std::filesystem::exists(home.XScreensaverFile()));

    // Another program of another name is not ours to remove.
    bool wasChosen = true;
    ASSERT_TRUE(RemoveScreensaverPrograms("other-saver", wasChosen));
    EXPECT_FALSE(wasChosen);
    EXPECT_EQ(Program(), LAUNCHER);
    ASSERT_TRUE(RemoveScreensaverPrograms(LAUNCHER_NAME, wasChosen));
    EXPECT_TRUE(wasChosen);
    EXPECT_EQ(Program(), "");
    EXPECT_TRUE(Active()); // the switch is the caller's to turn
}

// A change that cannot be written (/dev/full in place of the new file fails
// the write as a full disk does) leaves the user's file as it was, under its
// own name, where xscreensaver reads it.
TEST(SystemScreensaverTest, AChangeThatCannotBeWrittenLeavesTheFileInPlace)
{
    TempHome home;
    const std::string before = XScreensaverFixtureWith("2", "off");
    TempDir::Write(home.XScreensaverFile(), before);
    std::filesystem::create_symlink("/dev/full", home.XScreensaverFile() + ".new");
    EXPECT_FALSE(SetScreensaverActive(true));
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), before);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(home.XScreensaverFile() + ".new")));
    EXPECT_FALSE(Active());
}

TEST(SystemScreensaverTest, FailuresAreReportedAndChangeNothing)
{
    TempHome home;
    // A folder where the file should be cannot be read.
    std::filesystem::create_directory(home.XScreensaverFile());
    std::string program;
    bool active = true;
    EXPECT_FALSE(GetScreensaverProgram(program));
    EXPECT_FALSE(GetScreensaverActive(active));
    EXPECT_FALSE(SetScreensaverActive(true));
    EXPECT_FALSE(active);
    std::filesystem::remove(home.XScreensaverFile());

    // A broken file of our own is left as it is.
    std::filesystem::create_directories(std::filesystem::path(home.SettingsFile("system.ini")).parent_path());
    TempDir::Write(home.SettingsFile("system.ini"), "[boot]\nSCRNSAVE.EXE=/x\n");
    EXPECT_FALSE(GetScreensaverProgram(program));
    EXPECT_EQ(GetLastError(), std::uint32_t(ERROR_BADDB));
    EXPECT_FALSE(SetScreensaverProgram(LAUNCHER, "Corvale Zintra"));
    EXPECT_EQ(TempDir::Read(home.SettingsFile("system.ini")), "[boot]\nSCRNSAVE.EXE=/x\n");
    // An empty choice is no choice.
    EXPECT_FALSE(SetScreensaverProgram("", "Corvale Zintra"));
    EXPECT_EQ(GetLastError(), std::uint32_t(ERROR_INVALID_PARAMETER));
}

TEST(ShortPathTest, TheShortFormIsTheCanonicalPath)
{
    TempDir dir;
    std::filesystem::create_directories(dir.File("Games/Zintra"));
    TempDir::Write(dir.File("Games/Zintra/corvale-zintra-screensaver"), "");
    std::filesystem::create_directory_symlink(dir.File("Games"), dir.File("link"));
    std::string canonical = std::filesystem::canonical(dir.File("Games/Zintra/corvale-zintra-screensaver")).string();

    // Backslashes, another case, "." and "..", a link: all one file.
    std::string longPath = dir.Path() + "\\LINK\\zintra\\.\\..\\Zintra\\corvale-zintra-screensaver";
    unsigned length = GetShortPathName(longPath, nullptr, 0);
    ASSERT_EQ(length, canonical.size() + 1);
    std::string buffer(length, '?');
    EXPECT_EQ(GetShortPathName(longPath, &buffer[0], length), length - 1);
    EXPECT_EQ(buffer.c_str(), canonical);
    // One byte short: the length needed again.
    EXPECT_EQ(GetShortPathName(longPath, &buffer[0], length - 1), length);

    EXPECT_EQ(GetShortPathName(dir.File("missing"), nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), std::uint32_t(ERROR_FILE_NOT_FOUND));
}

} // namespace CZ_TEST_FILE
