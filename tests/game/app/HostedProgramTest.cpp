#include "ProgramFixture.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace {

// Values enough for a start that takes seconds to read its store.
constexpr int SLOW_STORE_VALUES = 200000;

// The fixture holds no state across files: each test file gets its own suite.
class StoppedProgramTest : public ProgramTest {};

} // namespace

// A desktop's screensaver ends its saver with one of these; each closes the
// program as the user would: exit code 0 and the store written.
TEST_F(StoppedProgramTest, EveryStopSignalEndsTheProgramThroughItsNormalExit)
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
        // The log says which signal ended it.
        EXPECT_EQ(CountOf(Log(), std::string("Asked to end by the stop signal SIG") + sigabbrev_np(signal)), 1)
            << Log();
    }
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
}

// A start script that never ends (a loop after its first line) keeps the
// program from its message queue; each signal ends it all the same, at once
// (the screensaver keeps nothing at its end): exit code 0, the signal named in
// the log, and the store as the start wrote it.
TEST_F(StoppedProgramTest, EveryStopSignalEndsAScriptThatNeverEnds)
{
    const std::string loading = "WriteToLogColor(\"startscreensaver.lua: loading\", \"Blue\")\n";
    std::string script = TempDir::Read(folder.File("base/startscreensaver.lua"));
    ASSERT_NE(script.find(loading), std::string::npos);
    script.insert(script.find(loading) + loading.size(), "while true do end\n");
    TempDir::Write(folder.File("base/startscreensaver.lua"), script);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove(folder.File("base/Storage.xml"));
        int loadingBefore = CountOf(Log(), "startscreensaver.lua: loading");
        std::string asked = std::string("Asked to end by the stop signal SIG") + sigabbrev_np(signal);
        int askedBefore = CountOf(Log(), asked);
        pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
        ASSERT_TRUE(WhileRunning(child, 120s, [&] {
            return CountOf(Log(), "startscreensaver.lua: loading") > loadingBefore;
        })) << Log();
        kill(child, signal);
        auto sent = std::chrono::steady_clock::now();
        // Generous for a busy machine: the end takes well under a second.
        Outcome outcome = Finish(child, 30s, [] {});
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - sent;
        std::printf("%s: %.2f s from the signal to the program's end\n", strsignal(signal), took.count());
        EXPECT_TRUE(outcome.exited) << strsignal(signal);
        EXPECT_EQ(outcome.exitCode, 0) << strsignal(signal);
        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE) << strsignal(signal);
        EXPECT_EQ(CountOf(Log(), asked), askedBefore + 1) << Log();
    }
    EXPECT_EQ(CountOf(Log(), STARTED), 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
}

namespace {

// A screen of this many controls takes its builder a second or more in a
// sanitized build, a good part of one in an optimised build: long against the
// few milliseconds from the log's line to the signal.
constexpr int LONG_STEP_CONTROLS = 50000;

} // namespace

// A step of the load that takes long (a screen of many controls, as a tank's
// scene is built in one call) and waits for no message: a stop signal sent
// while it runs ends the program inside it, as a close while loading does,
// not once it has run to its end. The store is as a stop leaves it.
TEST_F(StoppedProgramTest, EveryStopSignalEndsTheProgramInsideALongStepOfItsLoad)
{
    const std::string loading = "WriteToLogColor(\"startscreensaver.lua: loading\", \"Blue\")\n";
    const std::string begins = "the long step begins";
    const std::string ended = "the long step has ended";
    std::string script = TempDir::Read(folder.File("base/startscreensaver.lua"));
    ASSERT_NE(script.find(loading), std::string::npos);
    const std::string step = "WriteToLogColor(\"" + begins + "\", \"Blue\")\n" +
                             "LoadControlTree(\"screens\\\\Many.xml\")\n" + "WriteToLogColor(\"" + ended +
                             "\", \"Blue\")\n";
    script.insert(script.find(loading) + loading.size(), step);
    TempDir::Write(folder.File("base/startscreensaver.lua"), script);
    std::string many = "<ControlContainer><FixedChildrenListControl><children>";
    for (int i = 0; i < LONG_STEP_CONTROLS; ++i)
        many += "<ZGlassControl/>";
    TempDir::Write(folder.File("base/screens/Many.xml"),
                   many + "</children></FixedChildrenListControl></ControlContainer>");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove(folder.File("base/Storage.xml"));
        int beginsBefore = CountOf(Log(), begins);
        int endedBefore = CountOf(Log(), ended);
        std::string asked = std::string("Asked to end by the stop signal SIG") + sigabbrev_np(signal);
        int askedBefore = CountOf(Log(), asked);
        pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
        std::chrono::steady_clock::time_point sent;
        bool stopped = false;
        Outcome outcome = Finish(child, 120s, [&] {
            if (stopped || CountOf(Log(), begins) == beginsBefore)
                return;
            kill(child, signal);
            sent = std::chrono::steady_clock::now();
            stopped = true;
        });
        ASSERT_TRUE(stopped) << strsignal(signal) << "\n" << Log();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - sent;
        std::printf("%s: %.2f s from the signal to the program's end\n", strsignal(signal), took.count());
        EXPECT_TRUE(outcome.exited) << strsignal(signal);
        EXPECT_EQ(outcome.exitCode, 0) << strsignal(signal);
        EXPECT_EQ(CountOf(Log(), ended), endedBefore) << strsignal(signal) << ": the step ran to its end";
        EXPECT_EQ(CountOf(Log(), asked), askedBefore + 1) << Log();
        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE) << strsignal(signal);
    }
    EXPECT_EQ(CountOf(Log(), STARTED), 0);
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

    // Up, through its start script, with every sampled pixel of the window drawn.
    bool DrawsTheWholeWindow(pid_t child, const XHostWindow& host, int startedBefore)
    {
        return WhileRunning(child, 120s, [&] {
            return CountOf(Log(), STARTED) > startedBefore && host.UndrawnSamples(SAMPLE_SPACING) == 0;
        });
    }

    // A store of many values, written in the store file: its read at the
    // start takes seconds. Returns what was written.
    std::string WriteSlowStore()
    {
        const std::string globals = "<Globals>";
        std::string store = SHIPPED_STORE;
        std::string filler;
        for (int i = 0; i < SLOW_STORE_VALUES; ++i)
            filler += "\n<Variable name=\"Filler " + std::to_string(i) + "\" type=\"int\" value=\"1\"/>";
        store.insert(store.find(globals) + globals.size(), filler);
        TempDir::Write(folder.File("base/Storage.xml"), store);
        return store;
    }

    static constexpr int SAMPLE_SPACING = 8;
    // Enough for a few frames on a loaded machine.
    static constexpr std::chrono::seconds STRIPS_WAIT{10};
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
    // A frame begun before the resize may still reach the new window once,
    // drawn for the old size (the driver sees the new size only at its swap);
    // the frames after it are laid out for the new one.
    WhileRunning(child, STRIPS_WAIT, [&] {
        return host.NonBlackSamples(0, strip - inside, SAMPLE_SPACING) == 0 &&
               host.NonBlackSamples(960 - strip + inside, 960, SAMPLE_SPACING) == 0;
    });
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
// line, not inside the X library; nobody can answer a box under a host (its
// window covers the screen and takes the input), so the report goes to
// standard error and no box waits for a click.
TEST_F(HostedProgramTest, AHostWindowIdThatNamesNoWindowIsReported)
{
    captureStandardError = true;
    pid_t child = Start({}, {"DISPLAY=" + server.Display(), "XSCREENSAVER_WINDOW=0x7654321"});
    bool boxShown = WhileRunning(child, 60s, [&] { return XTopWindows::CountNamed(server.Display(), "Error") > 0; });
    Outcome outcome = Finish(child, 10s, [] {});
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(outcome.exitCode, 1);
    // Once: full screen or not, it is the same window. The source is named
    // alone, without the folders of the machine that built the program.
    const std::string report = "Cannot create the window: the host's window does not exist\n\nWindow.cpp, line ";
    const std::string buildFolders = "/src/game/";
    EXPECT_EQ(CountOf(Log(), report), 1) << Log();
    EXPECT_EQ(CountOf(StandardError(), report), 1) << StandardError();
    EXPECT_EQ(CountOf(Log(), buildFolders), 0) << Log();
    EXPECT_EQ(CountOf(StandardError(), buildFolders), 0) << StandardError();
}

// Whether the process has its own handler for the signal yet.
bool Catches(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// The desktop's screensaver deactivated during a first start: it asks the
// program to stop, then takes its window away, before the program has made
// its window into it. The stop is a close: exit code 0, nothing reported.
// A store of many values makes the start slow enough for both to come
// between the program's catching its stop signals and its window.
TEST_F(HostedProgramTest, AStopAskedForBeforeTheHostsWindowWentEndsQuietly)
{
    captureStandardError = true;
    const std::string store = WriteSlowStore();
    XHostWindow host(server.Display(), 400, 300);
    ASSERT_TRUE(host.IsOpen());
    pid_t child = Start({}, HostEnvironment(host));
    ASSERT_TRUE(WhileRunning(child, 60s, [&] { return Catches(child, SIGTERM); }));
    kill(child, SIGTERM);
    host.Destroy();
    Outcome outcome = Finish(child, 120s, [] {});
    ASSERT_EQ(CountOf(Log(), STARTED), 0) << "the window came before the stop: the store is read too fast";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(StandardError().find("Error"), std::string::npos) << StandardError();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), store);
}

namespace {

constexpr char LOST_HOST_WINDOW[] = "Asked to end by the loss of the host's window";
// Said once the store is read, as the window is being made.
constexpr char APPLICATION_STARTS[] = "Application start!";

} // namespace

// The host took its window away before the program could look for it (a
// settings dialog's preview pane switched away during the start). The
// launcher saw the window, and says so: its absence is its loss, a stop, not
// a failure to make the window. Exit code 0, the loss named in the log.
TEST_F(HostedProgramTest, AHostWindowGoneBeforeTheProgramLooksIsAStopWhenTheLauncherSawIt)
{
    captureStandardError = true;
    std::string id;
    {
        // Its maker gone as well: the id is nobody's now, and only the
        // launcher's word tells it from an id that never named a window.
        XHostWindow host(server.Display(), 400, 300);
        ASSERT_TRUE(host.IsOpen());
        id = host.Id();
        host.Destroy();
    }
    const int lostBefore = CountOf(Log(), LOST_HOST_WINDOW);
    std::filesystem::remove(folder.File("base/Storage.xml"));
    pid_t child = Start({}, {"DISPLAY=" + server.Display(), "XSCREENSAVER_WINDOW=" + id, "CZ_HOST_WINDOW_SEEN=1"});
    Outcome outcome = Finish(child, 120s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0) << Log();
    EXPECT_EQ(CountOf(Log(), LOST_HOST_WINDOW), lostBefore + 1) << Log();
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(StandardError().find("Error"), std::string::npos) << StandardError();
    // The stop may come before or after the default store is copied, never
    // amid the copy: what the next start reads is whole, or not there.
    const std::string store = TempDir::Read(folder.File("base/Storage.xml"));
    EXPECT_TRUE(store.empty() || store == SHIPPED_STORE) << store;
}

// The host's window goes while the program still reads its store (seconds,
// for a store of many values): the program watches the window from its first
// moment, and the loss ends it there, as a stop signal would, not once it
// has read its store and found no window to draw in.
TEST_F(HostedProgramTest, AHostWindowTakenAwayWhileTheStoreIsReadEndsTheProgramThere)
{
    captureStandardError = true;
    const std::string store = WriteSlowStore();
    XHostWindow host(server.Display(), 400, 300);
    ASSERT_TRUE(host.IsOpen());
    const int lostBefore = CountOf(Log(), LOST_HOST_WINDOW);
    const int startsBefore = CountOf(Log(), APPLICATION_STARTS);
    pid_t child = Start({}, HostEnvironment(host));
    WhileRunning(child, 60s, [&] { return host.WatchedByAnother(StructureNotifyMask) || CountOf(Log(), STARTED) > 0; });
    ASSERT_TRUE(host.WatchedByAnother(StructureNotifyMask)) << "the program does not watch its host's window\n"
                                                            << Log();
    host.Destroy();
    Outcome outcome = Finish(child, 120s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0) << Log();
    EXPECT_EQ(CountOf(Log(), APPLICATION_STARTS), startsBefore) << "the program read its store to the end\n" << Log();
    EXPECT_EQ(CountOf(Log(), LOST_HOST_WINDOW), lostBefore + 1) << Log();
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(StandardError().find("Error"), std::string::npos) << StandardError();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), store);
}

// Whether the process has the file (or folder) open.
bool HasOpen(pid_t process, const std::string& path)
{
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", none)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry.path(), unreadable) == path)
            return true;
    }
    return false;
}

// Programs started together (one per screen, or the next of a host's cycle
// while the last is stopped) take turns on the store, which the other may
// hold for seconds on a busy machine. A stop signal that comes while the
// program waits for its turn ends it there, at once, not once it has had its
// turn and read the store: exit code 0, the signal named in the log, the
// store as it was.
TEST_F(StoppedProgramTest, AStopWhileTheProgramWaitsForTheStoreEndsItThere)
{
    const std::string base = std::filesystem::canonical(folder.File("base")).string();
    // The lock another program holds while it reads or saves the store.
    int held = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const int askedBefore = CountOf(Log(), "Asked to end by the stop signal SIGTERM");
    const std::string store = TempDir::Read(folder.File("base/Storage.xml"));
    pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
    bool waiting = WhileRunning(child, 60s, [&] { return Catches(child, SIGTERM) && HasOpen(child, base); });
    EXPECT_TRUE(waiting) << "the program did not come to the store's lock";
    kill(child, SIGTERM);
    // Far more than a stop takes; the store's turn never comes meanwhile.
    Outcome outcome = Finish(child, 20s, [] {});
    close(held);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0) << "the stopped program waited for the store";
    EXPECT_EQ(CountOf(Log(), "Asked to end by the stop signal SIGTERM"), askedBefore + 1) << Log();
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), store);
}

} // namespace CZ_TEST_FILE
