#include "game/app/StartUp.h"

#include "platform/win32/InputInjection.h"
#include "support/Failures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string SHIPPED_SETTINGS = TempDir::Read(std::string(CZ_DATA_DIR) + "/settings.ini");
const std::string SHIPPED_BASE = std::string(CZ_DATA_DIR) + "/base";
const std::string SHIPPED_STORE = TempDir::Read(SHIPPED_BASE + "/StorageDefault.xml");
// Written by the start script when it has run to its end.
const char* const STARTED = "startscreensaver.lua: started";
// The colour of every failure line in the log.
const char* const FAILURE = "Color = Red";

struct Outcome {
    bool exited = false;
    int exitCode = -1;
};

// A start folder as the launcher unpacks it: settings.ini beside the shipped
// base\ with the default store and the scripts.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(SHIPPED_BASE, folder.File("base"), std::filesystem::copy_options::recursive);
        TempDir::Write(folder.File("settings.ini"), SHIPPED_SETTINGS);
    }

    // Runs the program headless in the start folder; when stopWhenStarted, asks
    // it to end (as the desktop does, with SIGINT) once it is up.
    Outcome Run(const std::vector<std::string>& arguments, bool stopWhenStarted)
    {
        pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            std::vector<std::string> environment = {
                "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                "PATH=/usr/bin:/bin", "HOME=" + folder.Path(), "XDG_DATA_HOME=" + folder.File("share")};
            std::vector<std::string> argv = {CZ_PROGRAM};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            std::vector<char*> args, env;
            for (std::string& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            for (std::string& e : environment)
                env.push_back(e.data());
            env.push_back(nullptr);
            execve(CZ_PROGRAM, args.data(), env.data());
            _exit(127);
        }
        Outcome outcome;
        bool stopSent = false;
        // The log is appended to: only this run's line counts.
        int startedBefore = CountOf(Log(), STARTED);
        auto deadline = std::chrono::steady_clock::now() + 120s;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the program did not end";
                return outcome;
            }
            if (stopWhenStarted && !stopSent && CountOf(Log(), STARTED) > startedBefore) {
                kill(child, SIGINT);
                stopSent = true;
            }
            std::this_thread::sleep_for(20ms);
        }
        outcome.exited = WIFEXITED(status);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return outcome;
    }

    std::string Log() const { return TempDir::Read(folder.File("base/log.htm")); }
    std::string StartLog() const { return TempDir::Read(folder.File("log.htm")); }

    void WriteSettings(const std::string& text) { TempDir::Write(folder.File("settings.ini"), text); }

    TempDir folder;
};

} // namespace

TEST_F(ProgramTest, RunsOnTheShippedDataUntilAskedToEndAndASecondStartKeepsTheStore)
{
    Outcome first = Run({"45", "75", "true", "false", "true", "12"}, true);
    EXPECT_TRUE(first.exited);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_NE(Log().find("Application start!"), std::string::npos);
    EXPECT_EQ(CountOf(Log(), STARTED), 1) << "the start script ran to its end";
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);

    TempDir::Write(folder.File("base/StorageDefault.xml"), "<Storage><Globals/></Storage>");
    Outcome second = Run({}, true);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
    EXPECT_EQ(CountOf(Log(), "Application start!"), 2) << "the log is appended to";
}

TEST_F(ProgramTest, MissingSettingsEndsAtOnceWithALogLine)
{
    std::filesystem::remove(folder.File("settings.ini"));
    Outcome outcome = Run({}, false);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(StartLog().find("Cannot find settings.ini"), std::string::npos);
    EXPECT_NE(StartLog().find("ERROR"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.File("base/Storage.xml")));
}

TEST_F(ProgramTest, BrokenSettingsAndArgumentsEndWithTheirReportAndExitCode1)
{
    struct Case {
        std::string settings;
        std::vector<std::string> arguments;
        std::string report;
        std::string logFile;
    };
    std::string capitals = SHIPPED_SETTINGS;
    capitals.replace(capitals.find("recreateLog = false"), 19, "recreateLog = FALSE");
    std::string sixLines = SHIPPED_SETTINGS.substr(0, SHIPPED_SETTINGS.find("codepage"));
    std::string reordered = "useAppData = false\n" + SHIPPED_SETTINGS;
    const Case cases[] = {
        {capitals, {}, "Assertion failed: false", "base/log.htm"},
        {sixLines, {}, "Assertion failed: utils::ReadNvp(str, name, value)", "base/log.htm"},
        {reordered, {}, "Assertion failed: name == \"path\"", "log.htm"},
        {SHIPPED_SETTINGS, {"4x5"}, "Command-line value 1 (music volume) is not a decimal integer: \"4x5\"", "base/log.htm"},
    };
    for (const Case& c : cases) {
        WriteSettings(c.settings);
        Outcome outcome = Run(c.arguments, false);
        EXPECT_EQ(outcome.exitCode, 1) << c.report;
        EXPECT_NE(TempDir::Read(folder.File(c.logFile)).find(c.report), std::string::npos) << c.report;
    }
}

// The whole start in this process, with a key press waiting in the input
// queue: the screensaver ends on it with exit code 0.
TEST_F(ProgramTest, KeyPressEndsTheScreensaverStartedByTheEntry)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string start = std::filesystem::current_path().string();
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            win32::testhooks::PushKey('Q', true);
            WinMain({"50", "50", "false", "false", "true", "24"});
            _exit(2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(Log().find("Application start!"), std::string::npos);
    EXPECT_EQ(CountOf(Log(), STARTED), 1);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_NE(TempDir::Read(folder.File("base/Storage.xml")).find("Storage"), std::string::npos);
}

// A start script that fails stops the program with Lua's own message naming
// the file and the line.
TEST_F(ProgramTest, StartScriptErrorEndsTheProgramWithLuasMessage)
{
    TempDir::Write(folder.File("base/startscreensaver.lua"), "WriteToLog('one')\n\nlocal = 1\n");
    Outcome outcome = Run({}, false);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(Log().find("startscreensaver.lua:3: &lt;name&gt; expected near '='"), std::string::npos) << Log();
    EXPECT_EQ(CountOf(Log(), STARTED), 0);
}
