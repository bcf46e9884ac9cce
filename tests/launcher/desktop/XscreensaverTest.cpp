// The launcher as what it is for: a hack of Debian's xscreensaver daemon,
// started into the daemon's window when the screen blanks and ended when it
// unblanks.
#include "support/ExecWith.h"
#include "support/TempDir.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would break its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <ostream>
#include <string>
#include <system_error>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const char* const DAEMON = "/usr/bin/xscreensaver";
const char* const COMMAND = "/usr/bin/xscreensaver-command";
const char* const SETPRIV = "/usr/bin/setpriv";
const char* const DEBUGGER = "/usr/bin/gdb";
// xscreensaver launches no hacks as root: as root the test runs it as this user.
const char* const UNPRIVILEGED_USER = "nobody";
const char* const PROGRAM_NAME = "corvale-zintra";
const char* const STARTED = "startscreensaver.lua: started";
const char* const FAILURE = "Color = Red";
// Where the launcher's and the program's sanitizers write their reports (the
// process id is added to the name).
const char* const SANITIZER_LOG = "sanitizer";

// Runs argv with the environment, as user (uid, gid) when uid is not ours.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, uid_t uid, gid_t gid, bool quiet)
{
    if (uid != getuid()) {
        std::vector<std::string> wrapped = {SETPRIV, "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                                            "--clear-groups", "--"};
        argv.insert(argv.begin(), wrapped.begin(), wrapped.end());
    }
    pid_t child = fork();
    if (child == 0) {
        if (quiet) {
            std::FILE* null = std::freopen("/dev/null", "w", stdout);
            (void)null;
        }
        ExecWith(argv, environment);
    }
    return child;
}

int WaitExit(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Empty when the file cannot be read: a process may end while its files under
// /proc are read, and the read then fails with an exception.
std::string ReadWhole(const std::string& file)
{
    try {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return "";
    }
}

// The processes whose command line starts in the folder: the launcher copy
// and the program it unpacked there.
std::vector<pid_t> ProcessesUnder(const std::string& folder)
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::string commandLine = ReadWhole("/proc/" + std::to_string(pid) + "/cmdline");
        if (commandLine.compare(0, folder.size(), folder) == 0)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// What the processes still running are doing, for a failure message: each
// thread's state and kernel wait, the stacks when gdb can attach, and the end of
// the program's log.
std::string DescribeProcesses(const std::vector<pid_t>& pids)
{
    std::string text;
    for (pid_t pid : pids) {
        std::string folder = "/proc/" + std::to_string(pid);
        std::string commandLine = ReadWhole(folder + "/cmdline");
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        text += "\nprocess " + std::to_string(pid) + ": " + commandLine + "\n";
        // Which signals wait, are held back, ignored or caught: a stop that
        // never came shows here as well as one that came and was not taken.
        std::string status = ReadWhole(folder + "/status");
        for (const char* field : {"SigQ:", "SigPnd:", "ShdPnd:", "SigBlk:", "SigIgn:", "SigCgt:"}) {
            std::size_t at = status.find(std::string("\n") + field);
            if (at != std::string::npos)
                text += "  " + status.substr(at + 1, status.find('\n', at + 1) - at - 1) + "\n";
        }
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(folder + "/task", error)) {
            std::string stat = ReadWhole(task.path() / "stat");
            std::size_t nameEnd = stat.rfind(')');
            text += "  thread " + task.path().filename().string() + " " +
                    (nameEnd == std::string::npos ? stat : stat.substr(0, nameEnd + 3)) + " waits in " +
                    ReadWhole(task.path() / "wchan") + "\n";
        }
        if (access(DEBUGGER, X_OK) == 0) {
            std::string command = std::string(DEBUGGER) + " -p " + std::to_string(pid) +
                                  " -batch -nx -ex 'thread apply all bt 30' 2>&1 | grep -E '^(#|Thread)'";
            if (std::FILE* pipe = popen(command.c_str(), "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, pipe))
                    text += std::string("  ") + line;
                pclose(pipe);
            }
        }
    }
    return text;
}

// A variable of a process's environment; empty when it has none.
std::string EnvironmentOf(pid_t pid, const std::string& name)
{
    std::string all = ReadWhole("/proc/" + std::to_string(pid) + "/environ");
    std::string prefix = name + "=";
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\0', at);
        std::string entry = all.substr(at, end - at);
        if (entry.compare(0, prefix.size(), prefix) == 0)
            return entry.substr(prefix.size());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return "";
}

template <typename Condition>
bool WaitUntil(std::chrono::seconds limit, Condition condition)
{
    for (auto deadline = Clock::now() + limit; Clock::now() < deadline; std::this_thread::sleep_for(100ms))
        if (condition())
            return true;
    return condition();
}

// The hack line, "%s" standing for the launcher's path: no arguments (the
// launcher finds the daemon's window in the environment), xscreensaver's own
// "-root" in the spelling of its older entries and of its current ones, the
// entry as the game's installation writes it, and as older installations
// wrote it, with the Windows run switch.
struct HackLine {
    const char* name;
    const char* entry;
};

const HackLine HACK_LINES[] = {
    {"NoArgument", "%s"},
    {"OneDashRoot", "%s -root"},
    {"TwoDashRoot", "%s --root"},
    {"AsInstalled", "  GL: \t\t\"Corvale Zintra\"  '%s' --root\t    "},
    {"AsInstalledBefore", "  GL: \t\t\"Corvale Zintra\"  '%s' /s\t    "},
};

void PrintTo(const HackLine& line, std::ostream* out) { *out << '"' << line.entry << '"'; }

std::string EntryFor(const HackLine& line, const std::string& launcher)
{
    std::string entry = line.entry;
    return entry.replace(entry.find("%s"), 2, launcher);
}

class XscreensaverTest : public ::testing::TestWithParam<HackLine> {
protected:
    void SetUp() override
    {
        if (access(DAEMON, X_OK) != 0 || access(COMMAND, X_OK) != 0)
            GTEST_SKIP() << "xscreensaver is not installed (scripts/setup installs it)";
        if (!server.Available())
            GTEST_SKIP() << "Xvfb cannot start here";
        uid = getuid();
        gid = getgid();
        if (uid == 0) {
            passwd* user = getpwnam(UNPRIVILEGED_USER);
            if (!user || access(SETPRIV, X_OK) != 0)
                GTEST_SKIP() << "running as root without the user \"" << UNPRIVILEGED_USER
                             << "\" or setpriv: xscreensaver would not start the launcher";
            uid = user->pw_uid;
            gid = user->pw_gid;
        }
        // The user's own home: the daemon reads .xscreensaver there and the
        // launcher unpacks into its cache folder, which must be the user's.
        launcher = home.File("corvale-zintra-screensaver");
        std::filesystem::copy_file(CZ_LAUNCHER_PROGRAM, launcher);
        TempDir::Write(home.File(".xscreensaver"), "mode:\t\tone\n"
                                                   "selected:\t0\n"
                                                   "timeout:\t1:00:00\n"
                                                   "lock:\t\tFalse\n"
                                                   "splash:\t\tFalse\n"
                                                   "fade:\t\tFalse\n"
                                                   "unfade:\t\tFalse\n"
                                                   "dpmsEnabled:\tFalse\n"
                                                   "programs:\t" +
                                                       EntryFor(GetParam(), launcher) + " \\n\n");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path()))
            ASSERT_EQ(chown(entry.path().c_str(), uid, gid), 0);
        ASSERT_EQ(chown(home.Path().c_str(), uid, gid), 0);
        environment = {"PATH=/usr/bin:/bin", "HOME=" + home.Path(), "DISPLAY=" + server.Display(),
                       "SDL_AUDIODRIVER=dummy",
                       // The software rasterizer draws in the program's own
                       // thread, as in every other test: with four of these
                       // tests at once, six threads of it in each program kept
                       // the daemon's helper from ending the program for half
                       // a minute after the screen was unblanked.
                       "LP_NUM_THREADS=0",
                       // A sanitizer's report goes to a file the test reads: the
                       // daemon sends the programs' own output nowhere.
                       "ASAN_OPTIONS=detect_leaks=0:log_path=" + home.File(SANITIZER_LOG),
                       "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=" + home.File(SANITIZER_LOG)};
        // Verbose: what the daemon did (blanking, unblanking, the hack it
        // killed) goes to standard error, which a failure shows.
        daemon = Spawn({DAEMON, "-no-splash", "-verbose"}, environment, uid, gid, true);
    }

    void TearDown() override
    {
        if (daemon > 0) {
            Command("-exit");
            if (!WaitUntil(10s, [&] { return waitpid(daemon, nullptr, WNOHANG) == daemon; })) {
                kill(daemon, SIGKILL);
                waitpid(daemon, nullptr, 0);
            }
        }
        // Nothing of ours may stay behind, whatever failed.
        for (pid_t pid : ProcessesUnder(home.Path()))
            kill(pid, SIGKILL);
    }

    bool Command(const std::string& what) { return WaitExit(Spawn({COMMAND, what}, environment, uid, gid, true)) == 0; }

    // The launcher the daemon started: the copy in the home folder.
    pid_t Launcher() const
    {
        std::vector<pid_t> found = ProcessesUnder(launcher);
        return found.empty() ? 0 : found.front();
    }

    // The program, not the launcher: the one unpacked into the cache folder.
    pid_t Program() const
    {
        std::string cache = home.Path() + "/.cache/";
        for (pid_t pid : ProcessesUnder(cache))
            if (std::filesystem::path(ReadWhole("/proc/" + std::to_string(pid) + "/cmdline").c_str()).filename() ==
                PROGRAM_NAME)
                return pid;
        return 0;
    }

    std::string Log() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path() + "/.cache"))
            if (entry.path().filename() == "log.htm" && entry.path().parent_path().filename() == "base")
                return ReadWhole(entry.path());
        return "";
    }

    // Every report a sanitizer wrote, whole, one after another.
    std::string SanitizerReports() const
    {
        std::string reports;
        for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
            if (entry.path().filename().string().rfind(SANITIZER_LOG, 0) == 0)
                reports += entry.path().string() + ":\n" + ReadWhole(entry.path());
        return reports;
    }

    std::string Store() const
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path() + "/.cache"))
            if (entry.path().filename() == "Storage.xml")
                return ReadWhole(entry.path());
        return "";
    }

    XvfbServer server;
    TempDir home;
    std::string launcher;
    std::vector<std::string> environment;
    uid_t uid = 0;
    gid_t gid = 0;
    pid_t daemon = -1;
};

// How often the window was drawn into, counted until it reaches wanted or the
// time is up: the saver's window is black before the program draws, and so is
// the scene's empty frame, so what shows that the program draws there is the
// drawing itself.
int DrawsInto(const std::string& display, Window window, int wanted, std::chrono::milliseconds time)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return -1;
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(x, &eventBase, &errorBase)) {
        XCloseDisplay(x);
        return -1;
    }
    Damage damage = XDamageCreate(x, window, XDamageReportNonEmpty);
    XSync(x, False);
    int draws = 0;
    for (auto end = Clock::now() + time; Clock::now() < end && draws < wanted;) {
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == eventBase + XDamageNotify) {
                ++draws;
                // Taken in, so the next drawing reports again.
                XDamageSubtract(x, damage, 0, 0);
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    XDamageDestroy(x, damage);
    XCloseDisplay(x);
    return draws;
}

// What the window shows, in the screenshot's terms: the share of its pixels
// that have the colour of water (blue or green well above red, not dark), and
// how many distinct colours it holds (a flat fill has one or two).
struct WindowLook {
    double water = 0;
    std::size_t colours = 0;
};

WindowLook LookAt(const std::string& display, Window window)
{
    WindowLook look;
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return look;
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, window, &attributes);
    XImage* image =
        XGetImage(x, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image) {
        constexpr int WATER_MARGIN = 20;
        constexpr int DARK = 40;
        std::vector<unsigned long> seen;
        long waterPixels = 0;
        for (int row = 0; row < attributes.height; ++row)
            for (int column = 0; column < attributes.width; ++column) {
                unsigned long pixel = XGetPixel(image, column, row);
                int red = int((pixel >> 16) & 0xFF), green = int((pixel >> 8) & 0xFF), blue = int(pixel & 0xFF);
                if (std::max(green, blue) > red + WATER_MARGIN && std::max(green, blue) > DARK)
                    ++waterPixels;
                seen.push_back(pixel & 0xFFFFFF);
            }
        std::sort(seen.begin(), seen.end());
        look.colours = std::size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
        look.water = double(waterPixels) / (double(attributes.width) * attributes.height);
        XDestroyImage(image);
    }
    XCloseDisplay(x);
    return look;
}

} // namespace

TEST_P(XscreensaverTest, BlankingRunsTheTankInTheDaemonsWindowAndUnblankingEndsIt)
{
    ASSERT_TRUE(WaitUntil(30s, [&] { return Command("-activate"); })) << "the daemon did not answer";
    unsigned long daemonsWindow = 0;
    ASSERT_TRUE(WaitUntil(60s, [&] {
        daemonsWindow = std::strtoul(EnvironmentOf(Launcher(), "XSCREENSAVER_WINDOW").c_str(), nullptr, 16);
        return daemonsWindow != 0;
    })) << "the daemon started the launcher with its window";
    ASSERT_TRUE(WaitUntil(180s, [&] { return Program() != 0 && Log().find(STARTED) != std::string::npos; }))
        << "the launcher did not start the program: " << Log();
    pid_t program = Program();
    unsigned long window = std::strtoul(EnvironmentOf(program, "XSCREENSAVER_WINDOW").c_str(), nullptr, 16);
    // Not the root: the daemon's window covers it, and a tank drawn there is never seen.
    ASSERT_EQ(window, daemonsWindow) << "the program draws into the daemon's window";
    // The program loads its tank after its log says it started; on a busy
    // machine (the first start also unpacks) that can take a while.
    WindowLook look{};
    WaitUntil(120s, [&] {
        look = LookAt(server.Display(), Window(window));
        return look.water > 0.5;
    });
    // The daemon itself draws nothing there once the saver runs, so frames
    // that keep coming are the program's. A sanitizer build on a machine loaded
    // with the rest of the suite has been seen to draw under one a second.
    constexpr int FRAMES = 3;
    EXPECT_GE(DrawsInto(server.Display(), Window(window), FRAMES, 30s), FRAMES)
        << "frames drawn into the daemon's window";
    // The screenshot shows the tank: mostly water, in many shades.
    look = LookAt(server.Display(), Window(window));
    EXPECT_GT(look.water, 0.5) << "share of water-coloured pixels";
    EXPECT_GT(look.colours, 1000u) << "distinct colours";

    ASSERT_TRUE(Command("-deactivate"));
    // The program saves the store and frees its scene before it ends: about a
    // second on a quiet machine, but a sanitizer build sharing a loaded one with
    // the rest of the suite has been seen to take over ten.
    constexpr auto ENDING_LIMIT = 30s;
    // The daemon unblanks and sends its helper SIGTERM at once, but the helper
    // has been seen to act on it (and send the hack its own SIGTERM) only when
    // its next X event came, half a minute later: the answer to the next
    // command, which the daemon writes on the window the helper watches. The
    // command is sent again every few seconds, so that a helper waiting so is
    // woken; the hack itself is still only ended by the helper's signal.
    constexpr auto WAKE_HELPER_EVERY = 3s;
    constexpr std::size_t LOG_END = 3000;
    auto asked = Clock::now();
    auto lastWake = asked;
    bool ended = WaitUntil(ENDING_LIMIT, [&] {
        if (ProcessesUnder(home.Path()).empty())
            return true;
        if (Clock::now() - lastWake > WAKE_HELPER_EVERY) {
            Command("-deactivate");
            lastWake = Clock::now();
        }
        return false;
    });
    EXPECT_TRUE(ended) << "the launcher and the program end when the screen unblanks; still running:"
                       << DescribeProcesses(ProcessesUnder(home.Path())) << "\nthe program's log:\n"
                       << Log().substr(Log().size() > LOG_END ? Log().size() - LOG_END : 0)
                       << "\nthe sanitizers' reports:\n"
                       << SanitizerReports();
    EXPECT_LT(Clock::now() - asked, ENDING_LIMIT);
    EXPECT_EQ(Log().find(FAILURE), std::string::npos) << Log();
    EXPECT_EQ(SanitizerReports(), "") << "what the sanitizers reported";
    EXPECT_NE(Store().find("<Storage"), std::string::npos) << "the store is written at the end";
}

INSTANTIATE_TEST_SUITE_P(HackLines, XscreensaverTest, ::testing::ValuesIn(HACK_LINES),
                         [](const ::testing::TestParamInfo<HackLine>& info) { return std::string(info.param.name); });

} // namespace CZ_TEST_FILE
