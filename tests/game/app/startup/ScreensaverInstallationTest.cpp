/*
 * Checks how the screensaver launcher is found, entered in the system's screensaver settings,
 * queried and taken out again, from C++ and from Lua scripts. The tests arrange a launcher file in
 * a temporary folder, an install path in the registry and the program's arguments, then call the
 * functions and compare the whole settings file or the log. Where xscreensaver's file exists the
 * choice is kept there, otherwise in system.ini. Leaving out one of the inputs brings the next way
 * of searching, or the refusal, into play.
 */
#include "game/app/LuaFixture.h"
#include "game/app/startup/ScreensaverInstallation.h"
#include "game/core/files/Files.h"
#include "game/core/failure/HtmlLog.h"
#include "platform/win32/process/ProcessArguments.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/registry/SystemScreensaver.h"
#include "support/Failures.h"
#include "support/TempHome.h"
#include "support/XScreensaverFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Spelled as the lookup spells it: the path in the log and the not-found message checked below
// contain the same name.
constexpr char LAUNCHER_NAME[] = "corvale-zintra-screensaver";
constexpr char INSTALL_KEY[] = "Software\\Brelont Entertainment\\Corvale Zintra";

class ScreensaverInstallationTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // Started from a folder without the launcher.
        win32::SetProcessArguments({programs.File("elsewhere/corvale-zintra")});
    }

    // A folder holding the launcher; answers the launcher's canonical path.
    std::string LauncherIn(const std::string& folder)
    {
        // The file must exist before canonical is called, which throws for a missing path.
        // Canonical also resolves links in the temporary folder's path, so the result has the form
        // the lookup is expected to answer.
        std::filesystem::create_directories(programs.File(folder));
        TempDir::Write(programs.File(folder + "/" + LAUNCHER_NAME), "");
        return std::filesystem::canonical(programs.File(folder + "/" + LAUNCHER_NAME)).string();
    }

    // Must return void, because a failed ASSERT leaves the function by a plain return; the test
    // that called it then goes on.
    void SetInstallPath(const std::string& folder)
    {
        using namespace win32;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, INSTALL_KEY, KEY_WRITE, &key), LONG(ERROR_SUCCESS));
        // The size of a REG_SZ value counts its closing null, so "/opt" is written with size 5.
        ASSERT_EQ(RegSetValueEx(key, "InstallPath", REG_SZ, reinterpret_cast<const unsigned char*>(folder.c_str()),
                                DWORD(folder.size() + 1)),
                  LONG(ERROR_SUCCESS));
        RegCloseKey(key);
    }

    // The green lines the log got since the last call, unescaped as written.
    std::vector<std::string> NewLogLines()
    {
        // The search starts where the last call stopped and cuts out the text between each green
        // head and the next closing font tag.
        std::string text = LogText();
        std::vector<std::string> lines;
        const std::string head = "Color = Green Face = Verdana>";
        for (auto at = text.find(head, _seen); at != std::string::npos; at = text.find(head, at + 1)) {
            std::size_t begin = at + head.size();
            lines.push_back(text.substr(begin, text.find("</Font>", begin) - begin));
        }
        // Moving the mark to the end means a test must call this once per step; otherwise the
        // lines of two steps come back together.
        _seen = text.size();
        return lines;
    }

    // The log holds escaped text, so expected lines pass through the same escaping before they are
    // compared.
    static std::vector<std::string> Escaped(std::vector<std::string> lines)
    {
        for (std::string& line : lines)
            line = HtmlLog::Escape(line);
        return lines;
    }

    // Members are built before SetUp runs and destroyed after TearDown, so both folders last for
    // the whole test.
    TempHome home;
    TempDir programs;

private:
    // Length of the log text at the last NewLogLines call. GoogleTest makes a new fixture object
    // for each test, so it starts at 0 again.
    std::size_t _seen = 0;
};

// The literal ends in a backslash and the letter n, then a backslash and a real line break: the
// resource-file form of a list entry that continues on the next line. The comparisons are exact,
// so tabs and blanks count too.
std::string OurLine(const std::string& launcher)
{
    return "  GL: \t\t\"Corvale Zintra\"  '" + launcher + "' --root\t    \\n\\\n";
}

} // namespace

TEST_F(ScreensaverInstallationTest, TheRegistryWinsThenTheProgramsFolderThenTheStartDirectory)
{
    std::string installed = LauncherIn("installed");
    std::string beside = LauncherIn("bin");
    // Only the launcher was created in bin, not the program itself: the lookup uses the folder
    // part of this path and needs no file at its end.
    win32::SetProcessArguments({programs.File("bin/corvale-zintra")});
    // Joined with a backslash because the log shows this path as it was put together, while a
    // found launcher is answered in canonical form.
    const std::string path2 = CurrentDirectory + "\\" + LAUNCHER_NAME;

    // No registry value: the program's own folder.
    EXPECT_EQ(GetScreensaverPath(), beside);
    // The empty registry answer shows that way was asked first, and the lack of a
    // GetScreensaverPath2 line shows the search stopped at the first hit.
    EXPECT_EQ(NewLogLines(), Escaped({"GetRegistryScreensaverPath: answer == ", "GetScreensaverPath1: __argc >= 1",
                                      "GetScreensaverPath1: __argv[0] != NULL",
                                      "GetScreensaverPath1: path == " + programs.File("bin/corvale-zintra"),
                                      "GetScreensaverPath1: answer == " + beside}));

    // The registry names the installation folder: it wins, and nothing else is tried.
    SetInstallPath(programs.Path() + "/installed");
    EXPECT_EQ(GetScreensaverPath(), installed);
    EXPECT_EQ(NewLogLines(), Escaped({"GetRegistryScreensaverPath: answer == " + installed}));

    // A folder without the launcher, and a quoted program path: the start directory is asked last.
    SetInstallPath(programs.Path() + "/elsewhere");
    // The quotes stay part of the path, as the log line shows, so the launcher in bin is not found
    // and the last way gets its turn.
    win32::SetProcessArguments({"\"" + programs.File("bin/corvale-zintra") + "\""});
    EXPECT_EQ(GetScreensaverPath(), "");
    EXPECT_EQ(NewLogLines(), Escaped({"GetRegistryScreensaverPath: answer == ", "GetScreensaverPath1: __argc >= 1",
                                      "GetScreensaverPath1: __argv[0] != NULL",
                                      "GetScreensaverPath1: path == \"" + programs.File("bin/corvale-zintra") + "\"",
                                      "GetScreensaverPath2: path == " + path2, "GetScreensaverPath2: answer == "}));

    // A bare program name, and no arguments at all.
    win32::SetProcessArguments({"corvale-zintra"});
    EXPECT_EQ(GetScreensaverPath1(), "");
    win32::SetProcessArguments({});
    EXPECT_EQ(GetScreensaverPath1(), "");
    // Read once for both calls: all three lines stem from the bare name, so the call without
    // arguments logs nothing. A name without a folder gets no answer line either.
    EXPECT_EQ(NewLogLines(), Escaped({"GetScreensaverPath1: __argc >= 1", "GetScreensaverPath1: __argv[0] != NULL",
                                      "GetScreensaverPath1: path == corvale-zintra"}));
}

TEST_F(ScreensaverInstallationTest, InstallQueryAndUninstallChangeOnlyOurEntry)
{
    std::string launcher = LauncherIn("installed");
    SetInstallPath(programs.Path() + "/installed");
    TempDir::Write(home.XScreensaverFile(), XScreensaverFixtureWith("2", "off"));
    EXPECT_FALSE(IsScreensaverEnabled());

    InstallScreensaver();
    // The chosen number goes from 2 to 8, which is our new entry after the list, and the mode from
    // off to one.
    const std::string installed = WithLineAfterTheList(XScreensaverFixtureWith("8", "one"), OurLine(launcher));
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), installed);
    EXPECT_TRUE(IsScreensaverEnabled());
    // Again: nothing doubles.
    InstallScreensaver();
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), installed);

    UninstallScreensaver();
    // The earlier choice does not come back: the number was 2, became 8 and is now -1, with the
    // mode off.
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), XScreensaverFixtureWith("-1", "off"));
    EXPECT_FALSE(IsScreensaverEnabled());
    // With xscreensaver's file present, nothing may be written to the fallback file.
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile("system.ini")));
    EXPECT_EQ(CountOf(LogText(), "ERROR"), 0);
}

TEST_F(ScreensaverInstallationTest, UninstallLeavesAnotherChosenScreensaverAlone)
{
    std::string launcher = LauncherIn("installed");
    SetInstallPath(programs.Path() + "/installed");
    std::string text = XScreensaverFixtureWith("6", "one");
    // Our entry goes in ahead of molecule, which therefore counts as number 6 here and as number 5
    // without it.
    text.insert(text.find("\t\t\t\tgreynetic"), OurLine(launcher));
    TempDir::Write(home.XScreensaverFile(), text);
    // Ours is in the list, but molecule is the one chosen.
    EXPECT_FALSE(IsScreensaverEnabled());

    UninstallScreensaver();
    // Taking out an earlier entry moves the later ones up, so the number must drop from 6 to 5 to
    // keep naming molecule. The mode stays on one because the choice was not ours.
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), XScreensaverFixtureWith("5", "one"));
    std::string chosen;
    ASSERT_TRUE(win32::GetScreensaverProgram(chosen));
    EXPECT_EQ(chosen, "molecule");
}

TEST_F(ScreensaverInstallationTest, WithoutALauncherInstallingSaysSoAndChangesNothing)
{
    TempDir::Write(home.XScreensaverFile(), XScreensaverFixture());
    InstallScreensaver();
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), XScreensaverFixture());
    EXPECT_EQ(CountOf(LogText(), "The screensaver corvale-zintra-screensaver was not found; the system screensaver "
                                 "stays as it is"),
              1);

    // Without xscreensaver: nothing is written either, and an empty choice with
    // the switch on is not this launcher.
    std::filesystem::remove(home.XScreensaverFile());
    InstallScreensaver();
    // Checked before the switch is turned on below, so that it speaks for installing alone.
    EXPECT_FALSE(std::filesystem::exists(home.SettingsFile("system.ini")));
    ASSERT_TRUE(win32::SetScreensaverActive(true));
    // The launcher's path is empty here as well, so merely comparing it with the chosen program
    // would count as a match.
    EXPECT_FALSE(IsScreensaverEnabled());
}

TEST_F(ScreensaverInstallationTest, WithoutXscreensaverTheFunctionsAnswerFromOurOwnFile)
{
    LauncherIn("installed");
    SetInstallPath(programs.Path() + "/installed");
    EXPECT_FALSE(IsScreensaverEnabled());
    InstallScreensaver();
    EXPECT_TRUE(IsScreensaverEnabled());
    EXPECT_TRUE(std::filesystem::exists(home.SettingsFile("system.ini")));
    UninstallScreensaver();
    EXPECT_FALSE(IsScreensaverEnabled());
    // The whole round trip went through system.ini; xscreensaver's file must not be created on the
    // way.
    EXPECT_FALSE(std::filesystem::exists(home.XScreensaverFile()));
    // Starts as true so that the false expected below can only come from the call.
    bool active = true;
    ASSERT_TRUE(win32::GetScreensaverActive(active));
    EXPECT_FALSE(active);
}

TEST_F(ScreensaverInstallationTest, FailuresAreLoggedAndTheGameGoesOn)
{
    // The launcher has to be in place, or installing would stop at the not-found message and never
    // reach the write that is to fail.
    LauncherIn("installed");
    SetInstallPath(programs.Path() + "/installed");
    // Settings that cannot be read: a folder stands where the file should be.
    std::filesystem::create_directory(home.XScreensaverFile());
    EXPECT_FALSE(IsScreensaverEnabled());
    // Both calls must return normally; an exception escaping from either would fail the test.
    InstallScreensaver();
    UninstallScreensaver();
    std::string log = LogText();
    const std::string in = " (" + home.XScreensaverFile() + ")";
    // Reading the switch, writing the launcher and writing the empty choice each leave their own
    // check in the log, exactly once and with the file's path behind it.
    for (std::string check :
         {"SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &isActive, 0) != 0",
          "WritePrivateProfileString(\"boot\", \"SCRNSAVE.EXE\", screensaverPath.c_str(), \"system.ini\") != 0",
          "WritePrivateProfileString(\"boot\", \"SCRNSAVE.EXE\", \"\", \"system.ini\") != 0"})
        EXPECT_EQ(CountOf(log, HtmlLog::Escape(check + in)), 1) << check;
}

TEST_F(ScreensaverInstallationTest, ABrokenRegistryFileIsNamedInTheLogAndTheOtherWaysAreTried)
{
    std::string beside = LauncherIn("bin");
    win32::SetProcessArguments({programs.File("bin/corvale-zintra")});
    std::filesystem::create_directories(std::filesystem::path(win32::GetRegistryFilePath()).parent_path());
    TempDir::Write(win32::GetRegistryFilePath(), "[HKEY_CURRENT_USER\\Software]\nInstallPath=/opt\n");
    EXPECT_EQ(GetScreensaverPath(), beside);
    EXPECT_EQ(
        CountOf(LogText(), HtmlLog::Escape(win32::GetRegistryFilePath() + ", line 2: a quoted text was expected")), 1);
    // A file that cannot be parsed is kept as it was, so its other contents are not lost.
    EXPECT_EQ(TempDir::Read(win32::GetRegistryFilePath()), "[HKEY_CURRENT_USER\\Software]\nInstallPath=/opt\n");
}

TEST_F(ScreensaverInstallationTest, ScriptsCallTheSameFunctions)
{
    std::string launcher = LauncherIn("installed");
    SetInstallPath(programs.Path() + "/installed");
    TempDir::Write(home.XScreensaverFile(), XScreensaverFixture());
    EXPECT_FALSE(LuaTrue("IsScreensaverEnabled()"));
    ScriptMap::RunString("InstallScreensaver()");
    EXPECT_TRUE(LuaTrue("IsScreensaverEnabled()"));
    // The same file contents as after the C++ calls, so the script functions take the same path.
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()),
              WithLineAfterTheList(XScreensaverFixtureWith("8", "one"), OurLine(launcher)));
    ScriptMap::RunString("UninstallScreensaver()");
    EXPECT_FALSE(LuaTrue("IsScreensaverEnabled()"));
    EXPECT_EQ(TempDir::Read(home.XScreensaverFile()), XScreensaverFixtureWith("-1", "off"));
    // The script calls must leave nothing behind on the Lua stack.
    EXPECT_EQ(LuaStackTop(), 0);
}

} // namespace CZ_TEST_FILE
