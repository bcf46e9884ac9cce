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
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XvfbServer.h"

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
        // The log is appended to: only this run's line counts.
        int startedBefore = CountOf(Log(), STARTED);
        pid_t child = Start(arguments, {"SDL_VIDEODRIVER=offscreen"});
        bool stopSent = false;
        return Finish(child, 120s, [&] {
            if (stopWhenStarted && !stopSent && CountOf(Log(), STARTED) > startedBefore) {
                kill(child, SIGINT);
                stopSent = true;
            }
        });
    }

    // Starts the program in the start folder with the environment added to
    // the test's own few values.
    pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& added)
    {
        pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            std::vector<std::string> environment = {
                "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0",
                "PATH=/usr/bin:/bin", "HOME=" + folder.Path(), "XDG_DATA_HOME=" + folder.File("share")};
            environment.insert(environment.end(), added.begin(), added.end());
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
        return child;
    }

    // Waits for the program's end, calling step now and then; ends it and
    // fails when it runs past the time.
    template <typename Step>
    Outcome Finish(pid_t child, std::chrono::seconds limit, Step step)
    {
        Outcome outcome;
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "the program did not end";
                return outcome;
            }
            step();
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

// A desktop's screensaver ends its saver with one of these; each closes the
// program as the user would: exit code 0 and the store written.
TEST_F(ProgramTest, EveryStopSignalEndsTheProgramThroughItsNormalExit)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove(folder.File("base/Storage.xml"));
        int startedBefore = CountOf(Log(), STARTED);
        pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
        bool sent = false;
        Outcome outcome = Finish(child, 120s, [&] {
            if (!sent && CountOf(Log(), STARTED) > startedBefore) {
                kill(child, signal);
                sent = true;
            }
        });
        EXPECT_TRUE(outcome.exited) << strsignal(signal);
        EXPECT_EQ(outcome.exitCode, 0) << strsignal(signal);
        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE) << strsignal(signal);
    }
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
}

namespace {

// The program drawing into a window that a desktop's screensaver made on a
// private X server.
class HostedProgramTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (!server.Available())
            GTEST_SKIP() << "Xvfb cannot start here";
    }

    // The program's environment under the screensaver: its display and window.
    std::vector<std::string> HostEnvironment(const XHostWindow& host) const
    {
        return {"DISPLAY=" + server.Display(), "XSCREENSAVER_WINDOW=" + host.Id()};
    }

    // Waits until the condition holds; false when the program ended first or
    // the time ran out. The program stays unreaped for Finish.
    template <typename Condition>
    static bool WhileRunning(pid_t child, std::chrono::seconds limit, Condition condition)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            siginfo_t info{};
            if (waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
                return false;
            if (condition())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Up, through its start script, with every sampled pixel of the window drawn.
    bool DrawsTheWholeWindow(pid_t child, const XHostWindow& host, int startedBefore)
    {
        return WhileRunning(child, 120s, [&] {
            return CountOf(Log(), STARTED) > startedBefore && host.UndrawnSamples(SAMPLE_SPACING) == 0;
        });
    }

    static constexpr int SAMPLE_SPACING = 8;
    XvfbServer server;
};

} // namespace

// Drawn scaled into the host's window, following it when it changes size;
// the pointer over it is the host's business even with the exit on mouse
// moves on; SIGTERM ends the program at once, as a close does.
TEST_F(HostedProgramTest, DrawsIntoTheHostsWindowFollowsItsSizeAndEndsOnSigterm)
{
    XHostWindow host(server.Display(), 640, 480);
    ASSERT_TRUE(host.IsOpen());
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start({"45", "75", "true", "false", "true", "12"}, HostEnvironment(host));
    EXPECT_TRUE(DrawsTheWholeWindow(child, host, startedBefore)) << "undrawn: " << host.UndrawnSamples(SAMPLE_SPACING);

    host.SweepPointer(20);
    // Wider than the scene: the strips fill the sides.
    host.Resize(960, 400);
    EXPECT_TRUE(DrawsTheWholeWindow(child, host, startedBefore)) << "undrawn: " << host.UndrawnSamples(SAMPLE_SPACING);
    // 400 high, the scene is 533 wide: 213 on either side is strip.
    const int strip = 213, inside = 4;
    EXPECT_EQ(host.NonBlackSamples(0, strip - inside, SAMPLE_SPACING), 0);
    EXPECT_EQ(host.NonBlackSamples(960 - strip + inside, 960, SAMPLE_SPACING), 0);
    host.Resize(300, 400);
    EXPECT_TRUE(DrawsTheWholeWindow(child, host, startedBefore)) << "undrawn: " << host.UndrawnSamples(SAMPLE_SPACING);

    kill(child, SIGTERM);
    Outcome outcome = Finish(child, 5s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
}

// The host may take its window away before it sends the signal: the program
// ends as on a close instead of dying on the X error.
TEST_F(HostedProgramTest, AHostWindowThatGoesEndsTheProgramThroughItsNormalExit)
{
    XHostWindow host(server.Display(), 400, 300);
    ASSERT_TRUE(host.IsOpen());
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start({}, HostEnvironment(host));
    EXPECT_TRUE(DrawsTheWholeWindow(child, host, startedBefore));
    host.Destroy();
    Outcome outcome = Finish(child, 10s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
}

// An id that names no window ends the program with its report and the log
// line, not inside the X library.
TEST_F(HostedProgramTest, AHostWindowIdThatNamesNoWindowIsReported)
{
    Outcome outcome = Finish(Start({}, {"DISPLAY=" + server.Display(), "XSCREENSAVER_WINDOW=0x7654321"}), 60s, [] {});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(Log().find("Cannot create the window: the host's window does not exist"), std::string::npos) << Log();
}
