// The first start under a limit its user set (ulimit): the launcher ends with
// the reason in words, on standard error and in its log, with an exit code of
// its own (never an abort or a signal), and leaves no module's file behind.
// A program that runs out of memory says so in its own words too, whatever
// window it draws in.
#include "game/core/failure/AddressSanitizer.h"
#include "launcher/GameFolder.h"
#include "launcher/LauncherStarts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_NOT_RUN = 1;
constexpr rlim_t MEGABYTE = 1024 * 1024;
// Far below the package, which the module's file holds whole.
constexpr rlim_t SMALL_FILE_LIMIT = 2 * MEGABYTE;
// Above the package, so that its module runs; the program it holds is larger
// still in a build with sanitizers and debug information.
constexpr rlim_t ABOVE_THE_PACKAGE = MEGABYTE;
#if !defined(CZ_ADDRESS_SANITIZER)
// The address space the launcher may take past what it needs to start at
// all: too little for the package it carries.
constexpr rlim_t ABOVE_THE_START = 2 * MEGABYTE;
constexpr rlim_t LARGEST_START = 1024 * MEGABYTE;
// Enough for the launcher to hold and check the package it carries.
constexpr rlim_t ROOM_FOR_THE_PACKAGE = 96 * MEGABYTE;
#endif
constexpr rlim_t KIBIBYTE = 1024;
// Limits under which the graphics driver cannot load while the program starts
// (and the launcher's unpack completes), as hosts on busy machines were seen
// to set them.
constexpr rlim_t LIMITS_BELOW_THE_DRIVER_KIB[] = {120000, 200000};
constexpr int HOST_WIDTH = 320, HOST_HEIGHT = 240;
// A window id no client of a fresh server has.
constexpr char ABSENT_WINDOW[] = "0x7777777";
// The title of the box the program shows its failure in, over a window of its own.
constexpr char ERROR_BOX_TITLE[] = "Error";
constexpr char OUT_OF_MEMORY[] = "out of memory";

class LauncherLimitsTest : public ::testing::Test {
protected:
    // Runs the launcher in the screensaver's mode in the fresh home with the
    // limit; its exit code (-1 for a signal).
    int RunLauncher(int resource, rlim_t limit, const std::vector<std::string>& arguments = {"-root"})
    {
        LauncherStarts starts;
        starts.Limit(resource, limit);
        pid_t child = starts.Start(CZ_LAUNCHER_PROGRAM, arguments, LauncherStarts::Environment(home.Path()), Errors(),
                                   getuid(), getgid());
        starts.Open();
        return LauncherStarts::ExitCode(child);
    }
    std::string Errors() const { return outside.File("errors.txt"); }
    std::string Log() const { return TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log")); }
    std::string App() const { return home.File(".cache/corvale-zintra"); }
    std::string Game() const { return App() + "/" + launcher::GAME_FOLDER_NAME + "/"; }
    // How often the program's log says the words (it is appended to).
    int ProgramLogCount(const std::string& words) const
    {
        const std::string log = TempDir::Read(Game() + "base/log.htm");
        int count = 0;
        for (std::size_t at = log.find(words); at != std::string::npos; at = log.find(words, at + 1))
            ++count;
        return count;
    }

    // The reason, on standard error and in the log; no module's file and no
    // part of an unpack left.
    void ExpectSaidAndNothingLeft(const std::vector<std::string>& parts)
    {
        const std::string errors = TempDir::Read(Errors());
        for (const std::string& part : parts) {
            EXPECT_NE(errors.find(part), std::string::npos) << part << " in:\n" << errors;
            EXPECT_NE(Log().find(part), std::string::npos) << part << " in:\n" << Log();
        }
        std::error_code none;
        for (const auto& entry : fs::directory_iterator(App(), none))
            EXPECT_EQ(entry.path().filename().string().rfind("module-", 0), std::string::npos) << entry.path();
        EXPECT_FALSE(fs::exists(Game() + launcher::COMPLETION_MARKER_NAME));
        EXPECT_FALSE(fs::exists(Game() + launcher::PROGRAM_FILE_NAME));
    }

    TempDir home;
    TempDir outside;
};

} // namespace

// A file larger than the limit allows fails its write, which is said: the
// module's own file, or a file the module unpacks (the module's own words).
TEST_F(LauncherLimitsTest, AFileSizeLimitIsSaid)
{
    EXPECT_EQ(RunLauncher(RLIMIT_FSIZE, SMALL_FILE_LIMIT), EXIT_NOT_RUN);
    ExpectSaidAndNothingLeft(
        {"cannot unpack the program: cannot write the module's file " + App() + "/module-", ": File too large\n"});

    const rlim_t limit = rlim_t(fs::file_size(CZ_LAUNCHER_PACKAGE)) + ABOVE_THE_PACKAGE;
    if (fs::file_size(CZ_GAME_PROGRAM) <= limit) {
        std::printf("the program fits under a limit above the package: the module's own limit is not tried\n");
        return;
    }
    EXPECT_EQ(RunLauncher(RLIMIT_FSIZE, limit), EXIT_NOT_RUN);
    ExpectSaidAndNothingLeft(
        {"cannot unpack the program: the module failed to unpack into " + Game() + ": ", "File too large\n"});
}

// Out of memory ends the launcher with those words, not an abort.
TEST_F(LauncherLimitsTest, RunningOutOfMemoryIsSaid)
{
#if defined(CZ_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory takes more address space than any limit leaves";
#else
    // The least address space the launcher starts in (it loads its
    // libraries, reads its settings, takes an applet's request, which asks
    // nothing more), found by halving: a few runs of a few milliseconds.
    const std::vector<std::string> applet = {"/a", "10"};
    rlim_t fails = 0, starts = LARGEST_START;
    ASSERT_EQ(RunLauncher(RLIMIT_AS, starts, applet), 0);
    while (starts - fails > MEGABYTE) {
        rlim_t middle = fails + (starts - fails) / 2;
        (RunLauncher(RLIMIT_AS, middle, applet) == 0 ? starts : fails) = middle;
    }
    EXPECT_EQ(RunLauncher(RLIMIT_AS, starts + ABOVE_THE_START), EXIT_NOT_RUN);
    ExpectSaidAndNothingLeft({"corvale-zintra-screensaver: out of memory\n"});

    // A program that fails under the limit had the launcher's: its report
    // names the limit, as the graphics libraries' last words may not.
    PlaceStandInUnpack(home.Path());
    TempDir::Write(Game() + launcher::PROGRAM_FILE_NAME,
                   "#!/bin/sh\necho 'failed to load driver: swrast' >&2\nexit 1\n");
    const rlim_t limit = starts + ROOM_FOR_THE_PACKAGE;
    EXPECT_EQ(RunLauncher(RLIMIT_AS, limit), EXIT_NOT_RUN);
    const std::string said = "the program ended with exit code 1, under a memory limit of " +
                             std::to_string(limit / KIBIBYTE) + " KiB (ulimit -v); it said last:\n";
    EXPECT_NE(TempDir::Read(Errors()).find(said), std::string::npos) << TempDir::Read(Errors());
    EXPECT_NE(Log().find(said + "    failed to load driver: swrast\n"), std::string::npos) << Log();
#endif
}

// Under a memory limit too small for the graphics driver, every way a host
// starts the screensaver on X ends as the program's own failure: exit code 1,
// its out-of-memory line in its log and the launcher's report naming it, never
// Xlib's handler with the X library's lines alone. In a host's window (the
// root, xscreensaver's window, a window named on the line) the video system
// makes a trial OpenGL context as it takes the window, which the X server
// refuses when the driver could not load.
TEST_F(LauncherLimitsTest, OutOfMemoryOnXIsSaidInWordsWhereverTheProgramDraws)
{
#if defined(CZ_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer's shadow memory takes more address space than any limit leaves";
#endif
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    XHostWindow host(server.Display(), HOST_WIDTH, HOST_HEIGHT);
    ASSERT_TRUE(host.IsOpen());
    // As a host starts it on the display: the program draws there, not off screen.
    auto environment = [&](const std::string& hostWindow) {
        std::vector<std::string> variables;
        for (const std::string& variable : LauncherStarts::Environment(home.Path(), server.Display()))
            if (variable.rfind("SDL_VIDEODRIVER=", 0) != 0)
                variables.push_back(variable);
        if (!hostWindow.empty())
            variables.push_back("XSCREENSAVER_WINDOW=" + hostWindow);
        return variables;
    };
    // Runs the launcher to its end, closing the program's error box as a
    // person would; its exit code.
    auto run = [&](const std::vector<std::string>& arguments, const std::string& hostWindow, rlim_t limit) {
        LauncherStarts starts;
        if (limit != RLIM_INFINITY)
            starts.Limit(RLIMIT_AS, limit);
        pid_t child =
            starts.Start(CZ_LAUNCHER_PROGRAM, arguments, environment(hostWindow), Errors(), getuid(), getgid());
        starts.Open();
        return LauncherStarts::ExitCode(child, [&] { XTopWindows::CloseNamed(server.Display(), ERROR_BOX_TITLE); });
    };

    // The unpack first, without the limit: its program, given a window that
    // does not exist, ends once it has started.
    ASSERT_EQ(run({"-window-id", ABSENT_WINDOW}, "", RLIM_INFINITY), EXIT_NOT_RUN) << TempDir::Read(Errors());
    ASSERT_TRUE(fs::exists(Game() + launcher::COMPLETION_MARKER_NAME)) << TempDir::Read(Errors());

    struct Way {
        std::vector<std::string> arguments;
        std::string hostWindow; // XSCREENSAVER_WINDOW
    };
    const Way ways[] = {{{"-root"}, ""}, {{"-window"}, ""}, {{"-window-id", host.Id()}, ""}, {{"-root"}, host.Id()}};
    for (rlim_t kilobytes : LIMITS_BELOW_THE_DRIVER_KIB) {
        for (const Way& way : ways) {
            SCOPED_TRACE(way.arguments[0] + (way.arguments.size() > 1 ? " <id>" : "") +
                         (way.hostWindow.empty() ? "" : " in XSCREENSAVER_WINDOW") + " under " +
                         std::to_string(kilobytes) + " KiB");
            fs::remove(home.File(".local/state/corvale-zintra/launcher.log"));
            const int saidBefore = ProgramLogCount(OUT_OF_MEMORY);
            EXPECT_EQ(run(way.arguments, way.hostWindow, kilobytes * KIBIBYTE), EXIT_NOT_RUN);
            const std::string errors = TempDir::Read(Errors());
            EXPECT_EQ(errors.find("X Error of failed request"), std::string::npos) << errors;
            EXPECT_GT(ProgramLogCount(OUT_OF_MEMORY), saidBefore) << errors;
            const std::string said =
                "the program ran out of memory and ended with exit code 1, under a memory limit of " +
                std::to_string(kilobytes) + " KiB (ulimit -v); it said last:\n";
            EXPECT_NE(errors.find(said), std::string::npos) << errors;
            EXPECT_NE(Log().find(said), std::string::npos) << Log();
        }
    }
}

} // namespace CZ_TEST_FILE
