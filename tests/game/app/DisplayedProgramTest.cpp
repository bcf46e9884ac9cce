// The program on an X server of its own, as a person starts it there: no
// window manager, so full screen is asked for and never granted.
#include "ProgramFixture.h"

#include "platform/win32/messagebox/MessageBoxProcess.h"
#include "support/ProcessTree.h"

#include <algorithm>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
// Last: Xlib's macros would break the names above.
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace {

const char* const WINDOW_TITLE = "Corvale Zintra: Lumbrae";
// The caption of a failure's box.
const char* const FAILURE_BOX_TITLE = "Error";
// Exit on a key or a button only: the test's own doings move no pointer.
const std::vector<std::string> NO_MOUSE_EXIT = {"0", "0", "false", "false", "false", "12"};

constexpr int SAMPLE_SPACING = 8;
constexpr std::uint32_t BLACK = 0x000000;

// How many pixels on a grid over the columns [left, right) are not black.
int NonBlackSamples(const XTopWindows::Picture& picture, int left, int right)
{
    int count = 0;
    for (int y = 0; y < picture.height; y += SAMPLE_SPACING)
        for (int x = left; x < std::min(right, picture.width); x += SAMPLE_SPACING)
            if (picture.At(x, y) != BLACK)
                ++count;
    return count;
}

template <typename Condition>
bool Eventually(std::chrono::seconds limit, Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

int SamplesIn(const XTopWindows::Picture& picture, int left, int right)
{
    return ((picture.height + SAMPLE_SPACING - 1) / SAMPLE_SPACING) *
           ((right - left + SAMPLE_SPACING - 1) / SAMPLE_SPACING);
}

class DisplayedProgramTest : public ProgramTest {
protected:
    static std::vector<std::string> On(const XvfbServer& server) { return {"DISPLAY=" + server.Display()}; }

    // The program up through its start script with its window on the server.
    bool IsUpWithItsWindow(pid_t child, const XvfbServer& server, int startedBefore)
    {
        return WhileRunning(child, 120s, [&] {
            return CountOf(Log(), STARTED) > startedBefore &&
                   XTopWindows::CountNamed(server.Display(), WINDOW_TITLE) == 1;
        });
    }

    // Ends the program as a host would and checks that it went through its normal exit.
    void StopAndExpectNormalExit(pid_t child)
    {
        kill(child, SIGTERM);
        Outcome outcome = Finish(child, 30s, [] {});
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    }
};

} // namespace

// On a wide screen with nothing to grant full screen, the window stays
// 800x600: the scene fills it as a 4:3 screen, not squeezed beside the strips
// of the wide screen it asked for. Granted later (the test resizes the window
// as a window manager would), the scene keeps its shape with the strips.
TEST_F(DisplayedProgramTest, TheSceneKeepsItsShapeWhateverSizeFullScreenGives)
{
    XvfbServer server(1280, 800);
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start(NO_MOUSE_EXIT, On(server));
    ASSERT_TRUE(IsUpWithItsWindow(child, server, startedBefore)) << Log();

    // The wide screen's strips are 1/12 of its width each: 66 of the window's
    // 800 columns when squeezed in. The scene itself reaches every edge.
    const int edge = 56;
    XTopWindows::Picture small;
    bool drawnToTheEdges = WhileRunning(child, 30s, [&] {
        small = XTopWindows::ReadNamed(server.Display(), WINDOW_TITLE);
        return small.width == 800 && NonBlackSamples(small, 0, edge) > SamplesIn(small, 0, edge) * 9 / 10 &&
               NonBlackSamples(small, 800 - edge, 800) > SamplesIn(small, 800 - edge, 800) * 9 / 10;
    });
    EXPECT_TRUE(drawnToTheEdges) << small.width << "x" << small.height << ": non-black at the sides "
                                 << NonBlackSamples(small, 0, edge) << " and "
                                 << NonBlackSamples(small, 800 - edge, 800) << " of " << SamplesIn(small, 0, edge);

    ASSERT_EQ(XTopWindows::ResizeNamed(server.Display(), WINDOW_TITLE, 1280, 800), 1);
    // 800 high, the scene is 1067 wide: 106 columns on either side are strip.
    const int strip = 106, inside = 4;
    XTopWindows::Picture wide;
    bool stripsAtTheSides = WhileRunning(child, 30s, [&] {
        wide = XTopWindows::ReadNamed(server.Display(), WINDOW_TITLE);
        return wide.width == 1280 && NonBlackSamples(wide, 0, strip - inside) == 0 &&
               NonBlackSamples(wide, 1280 - strip + inside, 1280) == 0 &&
               NonBlackSamples(wide, strip + inside, 1280 - strip - inside) >
                   SamplesIn(wide, strip + inside, 1280 - strip - inside) * 9 / 10;
    });
    EXPECT_TRUE(stripsAtTheSides) << wide.width << "x" << wide.height << ": non-black in the strips "
                                  << NonBlackSamples(wide, 0, strip - inside) << " and "
                                  << NonBlackSamples(wide, 1280 - strip + inside, 1280);
    StopAndExpectNormalExit(child);
}

// An X server started for one client ends when that client lets go of it, as
// one with no other client resets then: the program keeps one connection from
// its first look at the desktop on, so its window comes up on the server.
TEST_F(DisplayedProgramTest, OneConnectionToTheDisplayFromTheStart)
{
    XvfbServer server(1024, 768, XvfbServer::LastClient::SERVER_ENDS);
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start(NO_MOUSE_EXIT, On(server));
    // Nothing of the test's own connects before the program is up.
    bool started = WhileRunning(child, 120s, [&] { return CountOf(Log(), STARTED) > startedBefore; });
    ASSERT_TRUE(started) << Log();
    ASSERT_TRUE(server.IsRunning()) << "the program let go of the display before its window was made";
    EXPECT_EQ(XTopWindows::CountNamed(server.Display(), WINDOW_TITLE), 1);
    StopAndExpectNormalExit(child);
}

// A display that cannot be opened is said so, not drawn offscreen where
// nobody sees the program and nothing ends it.
TEST_F(DisplayedProgramTest, ADisplayThatCannotBeOpenedIsReported)
{
    // A number no server holds: neither its socket nor its lock is there.
    int number = 7000 + int(getpid() % 1000);
    struct stat info;
    while (stat(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), &info) == 0 ||
           stat(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), &info) == 0)
        ++number;
    std::string display = ":" + std::to_string(number);
    captureStandardError = true;
    Outcome outcome = Finish(Start(NO_MOUSE_EXIT, {"DISPLAY=" + display}), 60s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 1);
    std::string reason = "the display " + display + " cannot be opened";
    EXPECT_NE(StandardError().find(reason), std::string::npos) << StandardError();
    EXPECT_NE(Log().find("Cannot create the window: " + reason), std::string::npos) << Log();
}

// Started with no display at all (a console, a remote shell) and no video
// driver asked for, the program ends at once with the reason, instead of
// drawing offscreen unseen for ever. A program that has run its start script
// is drawing: it is ended there, and the test fails.
TEST_F(DisplayedProgramTest, NoDisplayAtAllIsReportedAndEndsTheProgram)
{
    captureStandardError = true;
    int startedBefore = CountOf(Log(), STARTED);
    // The fixture's environment names no display, X's or Wayland's, and no driver.
    pid_t child = Start(NO_MOUSE_EXIT, {});
    bool drawing = false;
    Outcome outcome = Finish(child, 60s, [&] {
        if (!drawing && CountOf(Log(), STARTED) > startedBefore) {
            drawing = true;
            kill(-child, SIGKILL);
        }
    });
    ASSERT_FALSE(drawing) << "it drew where nobody sees it";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 1);
    const std::string reason = "there is no display to show the program on: neither DISPLAY nor WAYLAND_DISPLAY is set";
    EXPECT_NE(StandardError().find("Cannot create the window: " + reason), std::string::npos) << StandardError();
    EXPECT_NE(Log().find("Cannot create the window: " + reason), std::string::npos) << Log();
}

// The process that shows the program's box: started by the program as a new
// image of itself; 0 while there is none.
pid_t BoxProcessOf(pid_t program)
{
    for (pid_t child : ProcessTree::ChildrenOf(program)) {
        std::vector<std::string> arguments = ProcessTree::CommandLine(child);
        if (arguments.size() > 1 && arguments[1] == win32::BOX_PROCESS_ARGUMENT)
            return child;
    }
    return 0;
}

// Russian, as the store's and the levels' own texts are.
const char* const FAILING_START_SCRIPT =
    "error(\"\u0437\u0430\u043f\u0443\u0441\u043a \u0441\u043e\u0440\u0432\u0430\u043b\u0441\u044f\")\n";
const char* const FAILURE_TEXT =
    "\u0437\u0430\u043f\u0443\u0441\u043a \u0441\u043e\u0440\u0432\u0430\u043b\u0441\u044f";

// With the failure box up, a host's stop signal still ends the program, and
// the box goes with it. The box's own process gets the failure's text as the
// log and standard error have it, in UTF-8; standard error has it once.
TEST_F(DisplayedProgramTest, EveryStopSignalEndsTheProgramWhileItsFailureBoxIsOpen)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    TempDir::Write(folder.File("base/startscreensaver.lua"), FAILING_START_SCRIPT);
    captureStandardError = true;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        int failuresBefore = CountOf(Log(), FAILURE);
        pid_t child = Start(NO_MOUSE_EXIT, On(server));
        bool boxUp = WhileRunning(child, 60s, [&] {
            return CountOf(Log(), FAILURE) > failuresBefore &&
                   XTopWindows::CountNamed(server.Display(), FAILURE_BOX_TITLE) == 1;
        });
        ASSERT_TRUE(boxUp) << strsignal(signal) << "\n" << Log();
        std::vector<std::string> boxArguments = ProcessTree::CommandLine(BoxProcessOf(child));
        ASSERT_FALSE(boxArguments.empty()) << "no process of its own shows the box";
        EXPECT_NE(boxArguments.back().find(FAILURE_TEXT), std::string::npos) << boxArguments.back();
        EXPECT_EQ(CountOf(StandardError(), FAILURE_TEXT), 1) << StandardError();
        kill(child, signal);
        Outcome outcome = Finish(child, 10s, [] {});
        EXPECT_TRUE(outcome.exited) << strsignal(signal);
        EXPECT_EQ(outcome.exitCode, 1) << strsignal(signal);
        bool boxGone =
            Eventually(10s, [&] { return XTopWindows::CountNamed(server.Display(), FAILURE_BOX_TITLE) == 0; });
        EXPECT_TRUE(boxGone) << strsignal(signal);
    }
}

// An X display that takes connections and never answers them: a program
// that connects waits for ever, and neither its window nor a box ever comes.
class SilentDisplay {
public:
    SilentDisplay()
    {
        for (int number = 7000 + int(getpid() % 1000); number < 9000 && _socket < 0; ++number) {
            std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
            struct stat info;
            if (stat(path.c_str(), &info) == 0)
                continue;
            int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
            mkdir("/tmp/.X11-unix", 01777);
            if (bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                listen(listening, 8) == 0) {
                _socket = listening;
                _path = path;
                _display = ":" + std::to_string(number);
            } else {
                close(listening);
            }
        }
    }
    ~SilentDisplay()
    {
        if (_socket >= 0) {
            close(_socket);
            unlink(_path.c_str());
        }
    }
    SilentDisplay(const SilentDisplay&) = delete;
    SilentDisplay& operator=(const SilentDisplay&) = delete;

    bool Available() const { return _socket >= 0; }
    const std::string& Display() const { return _display; }

private:
    int _socket = -1;
    std::string _path;
    std::string _display;
};

// Set for the one run of the test below that is meant to fail.
const char* const FAILING_RUN_VARIABLE = "CZ_FAILING_RUN_DISPLAY";
constexpr auto FAILING_RUN_WAIT = 5s;

// Run only from the test after it: it waits a few seconds for a box that
// cannot come, and fails.
TEST_F(DisplayedProgramTest, ABoxThatNeverComesFailsTheRunThatWaitsForIt)
{
    const char* display = std::getenv(FAILING_RUN_VARIABLE);
    if (!display)
        GTEST_SKIP() << "run by ATestWaitingForABoxThatNeverComesFailsInSecondsAndLeavesNothing";
    TempDir::Write(folder.File("base/startscreensaver.lua"), FAILING_START_SCRIPT);
    pid_t child = Start(NO_MOUSE_EXIT, {std::string("DISPLAY=") + display});
    bool boxUp = WhileRunning(child, std::chrono::duration_cast<std::chrono::seconds>(FAILING_RUN_WAIT),
                              [&] { return CountOf(Log(), FAILURE) > 0; });
    ASSERT_TRUE(boxUp) << "no box came, as this run expects";
}

// A test whose program never shows what the test waits for fails within its
// own wait, and its fixture ends the program and everything it started: no
// process is left to hold the test runner's output open until its timeout.
// The failing test runs in a test program of its own, whose orphans come to
// this process (a subreaper) instead of to the system.
TEST_F(DisplayedProgramTest, ATestWaitingForABoxThatNeverComesFailsInSecondsAndLeavesNothing)
{
    SilentDisplay silent;
    if (!silent.Available())
        GTEST_SKIP() << "no display socket can be made here";
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::string self = ProcessTree::CommandLine(getpid()).front();
    std::vector<std::string> argv = {self,
                                     "--gtest_filter=DisplayedProgramTest.ABoxThatNeverComesFailsTheRunThatWaitsForIt"};
    std::vector<std::string> environment = {
        std::string(FAILING_RUN_VARIABLE) + "=" + silent.Display(),
        "PATH=/usr/bin:/bin",
        "HOME=" + folder.Path(),
        "ASAN_OPTIONS=detect_leaks=0",
        "SDL_AUDIODRIVER=dummy",
        "CZ_TEST_DATA=" + std::string(std::getenv("CZ_TEST_DATA") ? std::getenv("CZ_TEST_DATA") : "")};
    auto started = std::chrono::steady_clock::now();
    pid_t run = fork();
    if (run == 0) {
        ChildGroups::LeadOwnGroupInChild();
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        ExecWith(argv, environment);
    }
    children.Adopt(run);
    Outcome outcome = Finish(run, 60s, [] {});
    auto took = std::chrono::steady_clock::now() - started;
    // Anything the failed run left behind has come to this process by now.
    std::this_thread::sleep_for(500ms);
    std::vector<pid_t> left = ProcessTree::ChildrenOf(getpid());
    for (pid_t orphan : left) {
        kill(orphan, SIGKILL);
        waitpid(orphan, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 1) << "the run meant to fail did not";
    EXPECT_LT(took, 60s);
    EXPECT_TRUE(left.empty()) << left.size() << " processes left behind, the first " << left.front();
}

// A window manager, or a tool that closes windows, may destroy the program's
// window without asking it. The X errors of the drawing that follows end the
// program as a close does, not inside the X library's handler, which would
// exit with the program's threads still running and its store unsaved.
TEST_F(DisplayedProgramTest, AWindowDestroyedFromOutsideEndsTheProgramThroughItsNormalExit)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    captureStandardError = true;
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start(NO_MOUSE_EXIT, On(server));
    ASSERT_TRUE(IsUpWithItsWindow(child, server, startedBefore)) << Log();

    ASSERT_EQ(XTopWindows::DestroyNamed(server.Display(), WINDOW_TITLE), 1);
    Outcome outcome = Finish(child, 30s, [] {});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    std::string standardError = StandardError();
    EXPECT_EQ(standardError.find("Sanitizer"), std::string::npos) << standardError;
    EXPECT_EQ(standardError.find("X Error"), std::string::npos) << standardError;
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
}

} // namespace CZ_TEST_FILE
