#include "LauncherStarts.h"
#include "launcher/GameFolder.h"
#include "support/ProcessTree.h"
#include "support/TempDir.h"
#include "support/TempHome.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the program's log holds as its window is being made (the first step
// that waits for the X server), and once it draws the tank.
constexpr char PROGRAM_STARTED[] = "Application start!";
constexpr char TANK_SHOWN[] = "startscreensaver.lua: started tank";
constexpr char STOPPED[] = "Asked to end by the stop signal SIGTERM";
constexpr auto START_LIMIT = 120s;
// A stop that costs the program nothing ends it in milliseconds; the rest is
// room for a loaded machine. Without the end at once the program waits for
// the paused server for ever, and the test fails here.
constexpr auto STOP_LIMIT = 20s;
constexpr auto POLL = 20ms;

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++found;
    return found;
}

// Whether the process has the file open.
bool HasOpen(pid_t process, const std::string& path)
{
    std::error_code none;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", none)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == path)
            return true;
    }
    return false;
}

} // namespace

// Launchers started one after another on a busy machine (a host that cycles
// its savers every few seconds) take turns on the game folder, which one of
// them may hold for the many seconds of an unpack. One that is stopped while
// it waits for its turn ends at once, with 0, and starts nothing; it does not
// wait for the turn it no longer needs.
TEST(StoppedSaverTest, ALauncherStoppedWhileAnotherHoldsTheGameFolderEndsAtOnce)
{
    TempHome home;
    const std::string homePath = home.File("");
    PlaceStandInUnpack(homePath);
    const std::string lockPath =
        home.File(".cache/corvale-zintra/" + std::string(launcher::GAME_FOLDER_NAME) + ".lock");
    int held = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0) << lockPath;
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::string errors = home.File("errors.txt");
    LauncherStarts starts;
    pid_t launcher = starts.Start(CZ_LAUNCHER_PROGRAM, {"-window"}, LauncherStarts::Environment(homePath), errors,
                                  getuid(), getgid());
    starts.Open();
    const auto limit = std::chrono::steady_clock::now() + START_LIMIT;
    // Its process holds the test's lock file until it has become the
    // launcher.
    auto waiting = [&] { return ProcessTree::HasExecuted(launcher) && HasOpen(launcher, lockPath); };
    while (!waiting() && !ProcessTree::HasEnded(launcher) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(POLL);
    ASSERT_TRUE(waiting()) << "the launcher did not come to the game folder's lock\n" << TempDir::Read(errors);
    kill(launcher, SIGTERM);
    int status = LauncherStarts::ExitCodeWithin(launcher, STOP_LIMIT);
    close(held);
    EXPECT_EQ(status, 0) << "the stopped launcher waited for the game folder\n" << TempDir::Read(errors);
    EXPECT_EQ(TempDir::Read(errors).find("arguments:"), std::string::npos) << "the program was started";
}

// The user comes back on a busy machine: the host stops the screensaver with
// SIGTERM while the X server is slow to answer (here: held still). The
// program keeps nothing at its end, so it ends at once, wherever it was: in
// its load (making its window) or in its frames (drawing the tank), and does
// not wait for the server to answer a teardown nobody needs. The launcher
// ends with it, with exit code 0, and the program's log says why it ended.
TEST(StoppedSaverTest, AStopEndsTheProgramAtOnceWhileItsXServerDoesNotAnswer)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    TempHome home;
    const std::string homePath = home.File("");
    PlaceStandInUnpack(homePath);
    // The unpack's tree put together from the build: the real program and the
    // data it ships with. Its record lists no files, so it is run as it is.
    const std::string game = home.File(".cache/corvale-zintra/" + std::string(launcher::GAME_FOLDER_NAME));
    const std::string program = game + "/" + launcher::PROGRAM_FILE_NAME;
    fs::remove(program);
    std::error_code linked;
    fs::create_hard_link(CZ_GAME_PROGRAM, program, linked);
    if (linked)
        fs::copy_file(CZ_GAME_PROGRAM, program);
    fs::copy(std::string(CZ_DATA_DIR) + "/base", game + "/base", fs::copy_options::recursive);
    fs::copy(CZ_BUILT_DATA_DIR, game + "/base", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(CZ_DATA_DIR) + "/settings.ini", game + "/settings.ini");
    const std::string log = game + "/base/log.htm";
    const std::string errors = home.File("errors.txt");
    auto said = [&] {
        return "log.htm:\n" + TempDir::Read(log) + "\nlauncher.log:\n" +
               TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log")) + "\nstandard error:\n" +
               TempDir::Read(errors);
    };

    // On X, as a desktop runs it; its libraries keep memory the leak check
    // cannot trace.
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + homePath, "DISPLAY=" + server.Display(),
                                            "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    if (const char* options = std::getenv("UBSAN_OPTIONS"))
        environment.push_back(std::string("UBSAN_OPTIONS=") + options);

    for (const char* moment : {PROGRAM_STARTED, TANK_SHOWN}) {
        SCOPED_TRACE(moment);
        LauncherStarts starts;
        const std::size_t before = CountOf(TempDir::Read(log), moment);
        const std::size_t stoppedBefore = CountOf(TempDir::Read(log), STOPPED);
        pid_t launcher = starts.Start(CZ_LAUNCHER_PROGRAM, {"-window"}, environment, errors, getuid(), getgid());
        starts.Open();
        const auto limit = std::chrono::steady_clock::now() + START_LIMIT;
        int status = 0;
        bool ended = false;
        while (CountOf(TempDir::Read(log), moment) == before && std::chrono::steady_clock::now() < limit) {
            if (waitpid(launcher, &status, WNOHANG) == launcher) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(POLL);
        }
        ASSERT_FALSE(ended) << "the launcher ended before the program came so far\n" << said();
        ASSERT_GT(CountOf(TempDir::Read(log), moment), before) << said();
        std::vector<pid_t> programs = ProcessTree::ChildrenOf(launcher);
        ASSERT_EQ(programs.size(), 1u) << said();

        server.Pause();
        kill(launcher, SIGTERM);
        int exitStatus = LauncherStarts::ExitCodeWithin(launcher, STOP_LIMIT);
        bool programGone = ProcessTree::HasEnded(programs[0]);
        server.Resume();
        EXPECT_EQ(exitStatus, 0) << "the launcher and its program did not end while the X server did not answer\n"
                                 << said();
        EXPECT_TRUE(programGone);
        EXPECT_EQ(CountOf(TempDir::Read(log), STOPPED), stoppedBefore + 1) << said();
    }
}

} // namespace CZ_TEST_FILE
