// The built launcher's settings dialog on a private X server, started and
// closed from outside as a desktop and a window manager would.
#include "launcher/LauncherStarts.h"
#include "support/TempDir.h"
#include "support/TreeSnapshot.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros would break its names.
#include "support/XTopWindows.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

namespace fs = std::filesystem;

const char* const CAPTION = "Kestrune 3D Screensaver Configuration";
const std::string SAVED = "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
                          "\"ShowFPS\"=dword:00000000\n";
// A sanitized launcher on a loaded machine takes a second or two to show its
// dialog; a wait past this is a failure, not a slow start.
constexpr auto SHOW_LIMIT = std::chrono::seconds(20);
constexpr auto POLL = std::chrono::milliseconds(20);
constexpr int EXIT_NOT_SAVED = 1;

class LauncherDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.Available())
            GTEST_SKIP() << "Xvfb is not installed";
        fs::create_directories(home.File(".config/corvale-zintra"));
        TempDir::Write(Settings(), SAVED);
    }

    std::string Settings() const { return home.File(".config/corvale-zintra/registry.ini"); }

    pid_t Start(const std::string& errors)
    {
        std::vector<std::string> environment = LauncherStarts::Environment(home.Path(), server.Display());
        environment.push_back("NO_AT_BRIDGE=1");
        // Fontconfig keeps its caches to the end of the process on purpose:
        // added to the suppressions the test is given (one file is read).
        const std::string prefix = "LSAN_OPTIONS=";
        std::string given;
        for (std::string& variable : environment)
            if (variable.rfind(prefix, 0) == 0) {
                given = variable.substr(prefix.size());
                variable.clear();
            }
        environment.erase(std::remove(environment.begin(), environment.end(), std::string()), environment.end());
        std::string suppressions = "leak:libfontconfig.so\n";
        const std::string fileOption = "suppressions=";
        std::size_t at = given.find(fileOption);
        if (at != std::string::npos) {
            std::size_t end = given.find(':', at);
            suppressions += TempDir::Read(given.substr(at + fileOption.size(), end - at - fileOption.size()));
            given.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        }
        const std::string file = outside.File("lsan.supp");
        TempDir::Write(file, suppressions);
        std::string leaks = prefix + given + (given.empty() || given.back() == ':' ? "" : ":") + fileOption + file;
        environment.push_back(leaks);
        pid_t child = starts.Start(CZ_LAUNCHER_PROGRAM, {"-c"}, environment, errors, getuid(), getgid());
        starts.Open();
        return child;
    }

    // Waits until as many windows have the caption; false when the launcher
    // ends first or the time is out.
    bool WaitForWindows(pid_t launcher, int count)
    {
        const auto end = std::chrono::steady_clock::now() + SHOW_LIMIT;
        while (XTopWindows::CountNamed(server.Display(), CAPTION) != count) {
            if (std::chrono::steady_clock::now() > end || waitpid(launcher, nullptr, WNOHANG) == launcher)
                return false;
            std::this_thread::sleep_for(POLL);
        }
        return true;
    }

    // The launcher's exit code once it has ended by itself; -1 when it has
    // not within the limit.
    static int ExitCode(pid_t launcher)
    {
        const auto end = std::chrono::steady_clock::now() + SHOW_LIMIT;
        int status = 0;
        while (waitpid(launcher, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end)
                return -1;
            std::this_thread::sleep_for(POLL);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static XvfbServer server;
    TempDir home;
    TempDir outside;
    LauncherStarts starts;
};

XvfbServer LauncherDialogTest::server;

// The top-level windows from the bottom of the stack to its top.
std::vector<Window> Stack(Display* display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> stack;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        stack.assign(children, children + count);
    if (children)
        XFree(children);
    return stack;
}

} // namespace

// Two dialogs would each save what they show, the one closed last undoing the
// other's change: a second start brings the open dialog to the front and ends.
TEST_F(LauncherDialogTest, ASecondStartBringsTheOpenDialogToTheFrontAndEnds)
{
    pid_t first = Start(outside.File("first.txt"));
    ASSERT_TRUE(WaitForWindows(first, 1)) << TempDir::Read(outside.File("first.txt"));

    // A window of another program's over the dialog.
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1024, 768, 0, 0, 0);
    XMapRaised(display, cover);
    XSync(display, False);

    pid_t second = Start(outside.File("second.txt"));
    EXPECT_EQ(ExitCode(second), 0) << TempDir::Read(outside.File("second.txt"));
    EXPECT_EQ(XTopWindows::CountNamed(server.Display(), CAPTION), 1);
    std::vector<Window> stack = Stack(display);
    auto coverAt = std::find(stack.begin(), stack.end(), cover);
    bool dialogAbove = false;
    for (auto at = coverAt; at != stack.end(); ++at)
        dialogAbove = dialogAbove || XTopWindows::detail::NameOf(display, *at) == CAPTION;
    EXPECT_TRUE(dialogAbove) << "the open dialog is still under the other window";
    XDestroyWindow(display, cover);
    XCloseDisplay(display);

    // The close box keeps and saves what the dialog shows.
    EXPECT_EQ(XTopWindows::CloseNamed(server.Display(), CAPTION), 1);
    EXPECT_EQ(ExitCode(first), 0) << TempDir::Read(outside.File("first.txt"));
    EXPECT_NE(TempDir::Read(Settings()).find("\"EnvVolume\"=dword:0000004b"), std::string::npos);
}

// A change the person confirms that cannot be saved (/dev/full in place of the
// new file stands in for a full disk) is shown in a message over the dialog,
// and the launcher's exit code says it failed.
TEST_F(LauncherDialogTest, SettingsThatCannotBeSavedAreShownAndFailTheLauncher)
{
    fs::create_symlink("/dev/full", Settings() + ".new");
    pid_t launcher = Start(outside.File("errors.txt"));
    ASSERT_TRUE(WaitForWindows(launcher, 1)) << TempDir::Read(outside.File("errors.txt"));
    // The close box confirms as OK does; the message has the dialog's caption.
    EXPECT_EQ(XTopWindows::CloseNamed(server.Display(), CAPTION), 1);
    ASSERT_TRUE(WaitForWindows(launcher, 2)) << TempDir::Read(outside.File("errors.txt"));
    // The message closes by its close box; the dialog under it does not end
    // before it.
    EXPECT_EQ(XTopWindows::CloseNamed(server.Display(), CAPTION), 2);
    EXPECT_EQ(ExitCode(launcher), EXIT_NOT_SAVED);
    std::string errors = TempDir::Read(outside.File("errors.txt"));
    EXPECT_NE(errors.find("the settings are not saved: " + Settings() + " cannot be written: No space left on device"),
              std::string::npos)
        << errors;
    EXPECT_EQ(TempDir::Read(Settings()), SAVED);
}

// Root's dialog in a home of another user's would save root's settings file
// there, which that user could no longer write: it is not shown, the
// launcher says why and fails, and the home is left as it was.
TEST_F(LauncherDialogTest, NoDialogIsShownInAHomeOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "not running as root: a home of another user's cannot be made (chown) without it";
    constexpr uid_t OTHER_USER = 65534; // nobody, as on Debian
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(home.Path(), error)) {
        ASSERT_EQ(lchown(entry.path().c_str(), OTHER_USER, OTHER_USER), 0) << entry.path();
    }
    ASSERT_EQ(lchown(home.Path().c_str(), OTHER_USER, OTHER_USER), 0);
    const std::string before = TreeSnapshot::Of(home.Path());

    pid_t launcher = Start(outside.File("errors.txt"));
    // A dialog shown waits for its user: it fails the test at once.
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + SHOW_LIMIT;
    while (waitpid(launcher, &status, WNOHANG) == 0) {
        ASSERT_EQ(XTopWindows::CountNamed(server.Display(), CAPTION), 0) << "the dialog is shown";
        ASSERT_LT(std::chrono::steady_clock::now(), end) << "the launcher did not end";
        std::this_thread::sleep_for(POLL);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_NOT_SAVED);
    EXPECT_EQ(TempDir::Read(outside.File("errors.txt")),
              "corvale-zintra-screensaver: " + home.Path() +
                  " belongs to another user (uid 65534); nothing is written into a home that is not this user's own\n");
    EXPECT_EQ(TreeSnapshot::Of(home.Path()), before);
}

} // namespace CZ_TEST_FILE
