#include "LauncherStarts.h"
#include "launcher/GameFolder.h"
#include "support/ChildGroups.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace fs = std::filesystem;

namespace {

constexpr auto UNPACK_LIMIT = std::chrono::seconds(120);
constexpr auto POLL = std::chrono::milliseconds(50);
constexpr int EXIT_NOT_UNDERSTOOD = 2;
// What the program's log holds once it is up, and once it shows the tank.
constexpr char PROGRAM_STARTED[] = "Application start!";
constexpr char TANK_SHOWN[] = "startscreensaver.lua: started tank";
// The title of the program's own window.
constexpr char PROGRAM_TITLE[] = "Corvale Zintra: Lumbrae";
// The screens of a display that drives two monitors apart, the second larger
// (the program's own window fits there whole, and is read whole).
constexpr int FIRST_WIDTH = 640, FIRST_HEIGHT = 480, SECOND_WIDTH = 1024, SECOND_HEIGHT = 768;
constexpr int HOST_WIDTH = 320, HOST_HEIGHT = 240;
constexpr int SAMPLE_SPACING = 8;
// A driver that offers an OpenGL older than the program needs, on any screen:
// the program cannot make its device.
constexpr char OLD_OPENGL_VARIABLE[] = "MESA_GL_VERSION_OVERRIDE";
constexpr char OLD_OPENGL[] = "2.1";
constexpr char DEVICE_FAILURE[] = "Error: CreateDevice returned D3DERR_NOTAVAILABLE";
constexpr char ERROR_BOX_TITLE[] = "Error";

// The launcher as a host starts it, in a fresh home without a display.
class LauncherProgramTest : public ::testing::Test {
protected:
    std::string Registry() const { return TempDir::Read(home.SettingsFile("registry.ini")); }
    bool Unpacked() const { return fs::exists(home.File(".cache/corvale-zintra")); }

    TempHome home;
    ScopedEnv display{"DISPLAY", nullptr};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
    ScopedEnv state{"XDG_STATE_HOME", nullptr};
    ScopedEnv host{"XSCREENSAVER_WINDOW", nullptr};
    // Every launcher started, ended with the test whatever its outcome.
    ChildGroups launched;

    // Starts the built launcher with the arguments, its standard error (and
    // output) into the file when one is given; its process id.
    pid_t StartLauncher(std::vector<std::string> arguments, const std::string& errorFile = "",
                        const std::string& outputFile = "")
    {
        arguments.insert(arguments.begin(), CZ_LAUNCHER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const std::pair<std::string, int> redirections[] = {{errorFile, STDERR_FILENO}, {outputFile, STDOUT_FILENO}};
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            for (const auto& [path, descriptor] : redirections) {
                if (path.empty())
                    continue;
                int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (file < 0 || dup2(file, descriptor) < 0)
                    _exit(126);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        launched.Adopt(child);
        return child;
    }

    // The launcher's exit status; -1 when it was ended for running past the
    // time a run may take. Calls meanwhile now and then while it runs.
    int ExitStatus(
        pid_t child, const std::function<void()>& meanwhile = [] {})
    {
        return LauncherStarts::ExitCodeWithin(child, UNPACK_LIMIT, meanwhile);
    }

    // Runs the built launcher with the arguments to its end; its exit status.
    int RunLauncher(std::vector<std::string> arguments, const std::string& errorFile = "",
                    const std::string& outputFile = "")
    {
        return ExitStatus(StartLauncher(std::move(arguments), errorFile, outputFile));
    }

    // Starts the launcher and stops it as a host does once the condition holds
    // (as the program runs); whether it held before the launcher ended or the
    // time ran out, and the launcher's exit status.
    template <typename Condition>
    std::pair<bool, int> RunLauncherUntil(std::vector<std::string> arguments, const std::string& errorFile,
                                          Condition condition)
    {
        const auto limit = std::chrono::steady_clock::now() + UNPACK_LIMIT;
        pid_t child = StartLauncher(std::move(arguments), errorFile);
        int status = 0;
        while (!condition() && std::chrono::steady_clock::now() < limit) {
            if (waitpid(child, &status, WNOHANG) == child)
                return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
            std::this_thread::sleep_for(POLL);
        }
        bool held = condition();
        kill(child, SIGTERM);
        return {held, ExitStatus(child)};
    }

    // On the second screen of a display of two (DISPLAY ":<n>.1"), over the
    // unpack: the program draws there into a host's window of
    // that screen and into a window of its own; and one that cannot make its
    // device there fails as every failure ends, whichever way it was started:
    // exit code 1, its reason on standard error and in the launcher's log.
    void ExpectTheSecondScreenServed(const std::string& errors, const std::string& log)
    {
        XvfbServer server(FIRST_WIDTH, FIRST_HEIGHT, SECOND_WIDTH, SECOND_HEIGHT);
        if (!server.Available()) {
            std::printf("Xvfb cannot start here: the second screen is not tried\n");
            return;
        }
        const std::string first = server.Display() + ".0", second = server.Display() + ".1";
        ScopedEnv onX{"SDL_VIDEODRIVER", nullptr};
        ScopedEnv onSecond{"DISPLAY", second.c_str()};
        // On X the desktop's libraries keep memory the leak check cannot trace.
        ScopedEnv noLeakCheck{"ASAN_OPTIONS", "detect_leaks=0"};
        XHostWindow host(second, HOST_WIDTH, HOST_HEIGHT);
        ASSERT_TRUE(host.IsOpen());
        const std::string hostId = host.Id();
        auto said = [&] { return TempDir::Read(log) + "\nstandard error:\n" + TempDir::Read(errors); };

        // In the host's window: the whole window drawn, and more than black.
        // As xscreensaver starts it, and by its id on the line while the
        // display's name says the first screen: the window's screen counts.
        struct HostedWay {
            std::vector<std::string> arguments;
            const char* hostVariable;
            std::string display;
        };
        const HostedWay hostedWays[] = {{{}, hostId.c_str(), second}, {{"-window-id", hostId}, nullptr, first}};
        for (const HostedWay& way : hostedWays) {
            SCOPED_TRACE("hosted, DISPLAY=" + way.display);
            ScopedEnv hosted{"XSCREENSAVER_WINDOW", way.hostVariable};
            ScopedEnv named{"DISPLAY", way.display.c_str()};
            host.Clear();
            fs::remove(log);
            auto [drawn, status] = RunLauncherUntil(way.arguments, errors, [&] {
                return host.UndrawnSamples(SAMPLE_SPACING) == 0 &&
                       host.NonBlackSamples(0, HOST_WIDTH, SAMPLE_SPACING) > 0;
            });
            EXPECT_TRUE(drawn) << "the host's window on the second screen is drawn\n" << said();
            EXPECT_EQ(status, 0) << said();
        }
        // In a window of its own, which is on the second screen, and not on
        // the first: mostly not black (the tank).
        {
            fs::remove(log);
            int onFirst = 0;
            auto [drawn, status] = RunLauncherUntil({"-window"}, errors, [&] {
                onFirst = std::max(onFirst, XTopWindows::CountNamed(first, PROGRAM_TITLE));
                XTopWindows::Picture picture = XTopWindows::ReadNamed(second, PROGRAM_TITLE);
                std::size_t lit = std::size_t(std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                                            [](std::uint32_t pixel) { return pixel != 0; }));
                return onFirst > 0 || (!picture.pixels.empty() && lit > picture.pixels.size() / 2);
            });
            EXPECT_EQ(onFirst, 0) << "the program's window is on the first screen";
            EXPECT_TRUE(drawn && onFirst == 0) << "the program's window on the second screen is drawn\n" << said();
            EXPECT_EQ(status, 0) << said();
        }
        // Failures, each way the program is started there. In a window of its
        // own the program shows its error box, on the second screen; a host's
        // window leaves no room for one.
        ScopedEnv oldOpenGl{OLD_OPENGL_VARIABLE, OLD_OPENGL};
        const std::vector<std::string> ways[] = {{"-root"}, {"-window-id", hostId}, {"-window"}};
        for (const std::vector<std::string>& way : ways) {
            SCOPED_TRACE(way[0]);
            fs::remove(log);
            int boxes = 0, boxesOnFirst = 0;
            EXPECT_EQ(ExitStatus(StartLauncher(way, errors),
                                 [&] {
                                     boxesOnFirst += std::max(0, XTopWindows::CountNamed(first, ERROR_BOX_TITLE));
                                     boxes += std::max(0, XTopWindows::CloseNamed(second, ERROR_BOX_TITLE));
                                 }),
                      1)
                << said();
            EXPECT_EQ(boxes > 0, way[0] == "-window") << boxes << " boxes";
            EXPECT_EQ(boxesOnFirst, 0);
            EXPECT_NE(TempDir::Read(errors).find(DEVICE_FAILURE), std::string::npos) << said();
            EXPECT_EQ(TempDir::Read(errors).find("terminate called"), std::string::npos) << said();
            EXPECT_NE(TempDir::Read(log).find("the program ended with exit code 1; it said last:\n"), std::string::npos)
                << said();
            EXPECT_NE(TempDir::Read(log).find(std::string("\n    ") + DEVICE_FAILURE + "\n"), std::string::npos)
                << said();
        }
    }

    // The real program runs until the user or the host stops it: waits until the
    // program's log in the game folder says it is up (or what is awaited; or the
    // launcher has ended, or the time is out), then stops the launcher as a host does.
    int RunLauncherUntilProgramStarts(std::vector<std::string> arguments, const std::string& gameFolder,
                                      const char* awaited = PROGRAM_STARTED)
    {
        const auto limit = std::chrono::steady_clock::now() + UNPACK_LIMIT;
        // The log is appended to: only this run's line counts.
        auto count = [&] {
            std::string log = TempDir::Read(gameFolder + "base/log.htm");
            std::size_t found = 0;
            for (std::size_t at = log.find(awaited); at != std::string::npos; at = log.find(awaited, at + 1))
                ++found;
            return found;
        };
        const std::size_t before = count();
        pid_t child = StartLauncher(std::move(arguments));
        int status = 0;
        while (count() == before && std::chrono::steady_clock::now() < limit) {
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(POLL);
        }
        kill(child, SIGTERM);
        return ExitStatus(child);
    }
};

} // namespace

TEST_F(LauncherProgramTest, OtherModesReadTheSettingsAndWriteNothing)
{
    struct Case {
        std::vector<std::string> command;
        int exitCode;
        const char* named; // what the message names; null when there is none
    };
    // A line the launcher does not understand is no success: a host waiting
    // for a picture learns of it, and the user finds the line named. One who
    // asks for help is answered on standard output, and that is no failure.
    const Case cases[] = {
        {{"/a", "10"}, 0, nullptr},
        {{"/p", "4711"}, 0, nullptr},
        {{"--help"}, 0, nullptr},
        {{"-h"}, 0, nullptr},
        {{"/x", "4711"}, EXIT_NOT_UNDERSTOOD, "/x 4711"},
        {{"/s", "5"}, EXIT_NOT_UNDERSTOOD, "/s 5"},
        {{"/ss"}, EXIT_NOT_UNDERSTOOD, "/ss"},
        {{"/p"}, EXIT_NOT_UNDERSTOOD, "/p"},
        {{"/c:012"}, EXIT_NOT_UNDERSTOOD, "/c:012"},
        {{"/c: 12"}, EXIT_NOT_UNDERSTOOD, "/c: 12"},
        {{"hello"}, EXIT_NOT_UNDERSTOOD, "hello"},
        {{"--root", "--speed", "3"}, EXIT_NOT_UNDERSTOOD, "--speed 3"},
        {{"--window-id", "nowhere"}, EXIT_NOT_UNDERSTOOD, "--window-id nowhere"},
    };
    const std::string errors = home.File("errors.txt");
    const std::string output = home.File("output.txt");
    const std::string log = home.File(".local/state/corvale-zintra/launcher.log");
    for (const Case& c : cases) {
        const std::string& first = c.command[0];
        fs::remove_all(home.File(".config"));
        fs::remove_all(home.File(".local"));
        EXPECT_EQ(RunLauncher(c.command, errors, output), c.exitCode) << first;
        // Only a question for help has an answer on standard output: the forms.
        bool help = first == "--help" || first == "-h";
        const char* const forms[] = {"/c", "/s", "/p:<handle>", "-root", "-window-id <id>", "--help"};
        for (const char* form : forms)
            EXPECT_EQ(TempDir::Read(output).find(form) != std::string::npos, help) << first << " / " << form << ":\n"
                                                                                   << TempDir::Read(output);
        // The key is made when the settings are read; no value is written.
        EXPECT_NE(Registry().find("Corvale Zintra - Screensaver]"), std::string::npos) << first;
        EXPECT_EQ(Registry().find("ShowFPS"), std::string::npos) << first;
        EXPECT_FALSE(Unpacked()) << first;
        if (!c.named) {
            EXPECT_EQ(TempDir::Read(errors), "") << first;
            EXPECT_FALSE(fs::exists(log)) << first;
            continue;
        }
        std::string quoted = "\"" + std::string(c.named) + "\"";
        EXPECT_NE(TempDir::Read(errors).find(quoted), std::string::npos) << TempDir::Read(errors);
        EXPECT_NE(TempDir::Read(log).find(quoted), std::string::npos) << TempDir::Read(log);
        EXPECT_NE(TempDir::Read(errors).find("\"-root\""), std::string::npos) << "the accepted forms follow";
    }
}

// A dialog asked for and never shown is no success: the person or script that
// asked learns why, also from the log; the settings read are written all the
// same, as a dialog ended at once would write them.
TEST_F(LauncherProgramTest, TheConfigurationModeWithoutADisplayFailsAndWritesTheSettingsRead)
{
    const std::string errors = home.File("errors.txt");
    EXPECT_EQ(RunLauncher({}, errors), 1);
    const char* const said = "corvale-zintra-screensaver: no display to show the dialog on: DISPLAY is not set\n";
    EXPECT_EQ(TempDir::Read(errors), said);
    std::string log = TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log"));
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_NE(Registry().find("\"MusicVolume\"=dword:0000002d"), std::string::npos);
    EXPECT_NE(Registry().find("\"EnvVolume\"=dword:0000004b"), std::string::npos);
    EXPECT_NE(Registry().find("\"TimeStyle\"=dword:0000000c"), std::string::npos);
    EXPECT_FALSE(Unpacked());
}

// A screensaver started from a console or a remote shell with no X display
// would draw into nothing, at a core's cost, until killed: every run mode
// ends at once, says why where a host's user looks, and neither unpacks nor
// starts the program (the earlier start's stand-in would say so).
TEST_F(LauncherProgramTest, TheRunModesWithoutADisplayEndAtOnceAndSayWhy)
{
    PlaceStandInUnpack(home.File(""));
    const std::string errors = home.File("errors.txt");
    const std::string log = home.File(".local/state/corvale-zintra/launcher.log");
    // A display that no server answers: the first number with no socket.
    int unanswered = 4000;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(unanswered)))
        ++unanswered;
    const std::string nowhere = ":" + std::to_string(unanswered);
    struct Missing {
        const char* name; // null: DISPLAY not set
        std::string why;
    };
    const Missing displays[] = {{nullptr, "DISPLAY is not set"},
                                {nowhere.c_str(), "the display " + nowhere + " cannot be opened"}};
    const std::vector<std::string> modes[] = {{"-root"}, {"-window"}, {"--window-id", "0x1C00003"}, {"/s"}};
    // The program is not asked to draw off screen, as the tests ask it.
    ScopedEnv onScreen{"SDL_VIDEODRIVER", nullptr};
    for (const Missing& display : displays) {
        ScopedEnv named{"DISPLAY", display.name};
        for (const std::vector<std::string>& mode : modes) {
            SCOPED_TRACE(mode[0] + (display.name ? std::string(" on ") + display.name : ""));
            fs::remove(log);
            EXPECT_EQ(RunLauncher(mode, errors), 1);
            const std::string said = "corvale-zintra-screensaver: no display to draw on: " + display.why + "\n";
            EXPECT_EQ(TempDir::Read(errors), said);
            EXPECT_NE(TempDir::Read(log).find(said), std::string::npos) << TempDir::Read(log);
        }
    }
}

// One line of the settings file that cannot be read costs its own value
// only: the others are read and saved again, the line is named in the log,
// and the file as it was is kept beside the new one.
TEST_F(LauncherProgramTest, TheConfigurationModeReadsAndSavesAroundALineThatCannotBeRead)
{
    const std::string file = home.SettingsFile("registry.ini");
    const std::string before = "[HKEY_CURRENT_USER\\Software\\Vandrel Software\\Corvale Zintra - Screensaver]\n"
                               "\"ShowFPS\"=dword:00000001\nShowTime = 0\n";
    fs::create_directories(home.SettingsFile(""));
    TempDir::Write(file, before);
    // With no display to show the dialog on, which is a failure of its own.
    EXPECT_EQ(RunLauncher({"-c"}), 1);
    EXPECT_NE(Registry().find("\"ShowFPS\"=dword:00000001\n"), std::string::npos) << Registry();
    EXPECT_NE(Registry().find("\"ShowTime\"=dword:00000001\n"), std::string::npos) << Registry();
    EXPECT_EQ(TempDir::Read(file + ".unreadable"), before);
    std::string log = TempDir::Read(home.File(".local/state/corvale-zintra/launcher.log"));
    EXPECT_NE(log.find(file + ", line 3: a quoted text was expected"), std::string::npos) << log;
    EXPECT_NE(log.find("it is kept as " + file + ".unreadable"), std::string::npos) << log;
}

// The file holds the bytes of the one at the path in the package, as it was
// packed: what every whole unpack holds. Read in chunks: a byte at a time,
// the program's tens of megabytes cost a sanitized test seconds.
bool IsAsPacked(const std::string& file, const std::string& path)
{
    constexpr std::size_t CHUNK = 1 << 16;
    std::ifstream unpacked(file, std::ios::binary), packed(CZ_LAUNCHER_PACKAGE ".stage/" + path, std::ios::binary);
    std::vector<char> a(CHUNK), b(CHUNK);
    while (unpacked && packed) {
        unpacked.read(a.data(), std::streamsize(CHUNK));
        packed.read(b.data(), std::streamsize(CHUNK));
        if (unpacked.gcount() != packed.gcount() ||
            std::memcmp(a.data(), b.data(), std::size_t(unpacked.gcount())) != 0)
            return false;
    }
    return unpacked.eof() && packed.eof();
}

// A file as it was found, by what a write of it would change: a file written
// again is a new one, or has a new time.
std::pair<ino_t, std::pair<time_t, long>> WrittenOf(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return {};
    return {info.st_ino, {info.st_mtim.tv_sec, info.st_mtim.tv_nsec}};
}

// The run mode as a desktop meets it, all on one unpack of the shipped
// package (what takes a launcher longest): stops while the first starts
// unpack, the start, the second screen of a display of two, a program that
// cannot draw where it is told, and a tree damaged from outside.
TEST_F(LauncherProgramTest, TheRunModeUnpacksTheShippedPackageAndStartsTheProgram)
{
    const std::string app = home.File(".cache/corvale-zintra");
    const std::string folder = app + "/" + launcher::GAME_FOLDER_NAME + "/";
    const std::string errors = home.File("errors.txt");
    const std::string log = home.File(".local/state/corvale-zintra/launcher.log");

    // The user comes back at once: the host stops the screensaver while its
    // module unpacks. That is no failure, and nothing of it is left.
    {
        pid_t child = StartLauncher({"-window"}, errors);
        const auto limit = std::chrono::steady_clock::now() + UNPACK_LIMIT;
        auto moduleWritten = [&] {
            std::error_code none;
            for (const auto& entry : fs::directory_iterator(app, none))
                if (entry.path().filename().string().rfind("module-", 0) == 0)
                    return true;
            return false;
        };
        while (!moduleWritten() && waitpid(child, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child, SIGTERM);
        EXPECT_EQ(ExitStatus(child), 0) << TempDir::Read(errors);
        EXPECT_NE(TempDir::Read(log).find("the unpack into " + folder + " was stopped"), std::string::npos)
            << TempDir::Read(log);
        EXPECT_FALSE(fs::exists(folder + launcher::COMPLETION_MARKER_NAME));
    }

    // Stopped again, once the module has come to the program (which it
    // unpacks after the data) and writes it: what was whole by then is kept,
    // and nothing is taken as complete.
    const std::string screen = "base/screens/Screensaver.xml";
    const std::string cut = "base/effects/TankEffects.xml";
    std::map<std::string, std::pair<ino_t, std::pair<time_t, long>>> whole;
    std::size_t packed = 0;
    {
        pid_t child = StartLauncher({"-window"}, errors);
        const auto limit = std::chrono::steady_clock::now() + UNPACK_LIMIT;
        while (!(fs::exists(folder + screen) && fs::exists(folder + launcher::PROGRAM_FILE_NAME)) &&
               waitpid(child, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child, SIGTERM);
        EXPECT_EQ(ExitStatus(child), 0) << TempDir::Read(errors);
        EXPECT_NE(TempDir::Read(log).find("the unpack into " + folder +
                                          " was stopped; the next start goes on from what is whole\n"),
                  std::string::npos)
            << TempDir::Read(log);
        EXPECT_FALSE(fs::exists(folder + launcher::COMPLETION_MARKER_NAME));
        const std::string stage = CZ_LAUNCHER_PACKAGE ".stage/";
        for (const auto& entry : fs::recursive_directory_iterator(stage)) {
            if (!entry.is_regular_file())
                continue;
            ++packed;
            const std::string path = entry.path().string().substr(stage.size());
            if (IsAsPacked(folder + path, path))
                whole[path] = WrittenOf(folder + path);
        }
        ASSERT_EQ(whole.count(screen) + whole.count(cut), 2u) << "the data was unpacked before the program";
    }
    // A file the stop cut short (the program may be one), however it looks.
    whole.erase(cut);
    fs::resize_file(folder + cut, fs::file_size(folder + cut) / 2);
    // The screens, whole, moved elsewhere by their user, a link left in their
    // place: however whole they are through it, none of them is the tree's
    // own (a tree counted whole so broke every start once the copy was gone).
    const std::string moved = home.File("moved-screens");
    fs::rename(folder + "base/screens", moved);
    fs::create_directory_symlink(moved, folder + "base/screens");
    const auto movedScreen = WrittenOf(moved + "/Screensaver.xml");
    for (auto entry = whole.begin(); entry != whole.end();)
        entry = entry->first.rfind("base/screens/", 0) == 0 ? whole.erase(entry) : std::next(entry);

    // The next start unpacks only what is not whole, and runs the program.
    fs::remove(log);
    EXPECT_EQ(RunLauncherUntilProgramStarts({"/S"}, folder), 0);
    for (const auto& [path, written] : whole)
        EXPECT_TRUE(WrittenOf(folder + path) == written) << path << " was written again";
    EXPECT_TRUE(IsAsPacked(folder + cut, cut));
    EXPECT_TRUE(IsAsPacked(folder + screen, screen));
    EXPECT_TRUE(IsAsPacked(folder + launcher::PROGRAM_FILE_NAME, launcher::PROGRAM_FILE_NAME));
    EXPECT_NE(TempDir::Read(log).find("went on with the unpack into " + folder +
                                      " that was stopped, keeping the files that were whole (" +
                                      std::to_string(whole.size()) + " of " + std::to_string(packed) + ")\n"),
              std::string::npos)
        << TempDir::Read(log);
    EXPECT_TRUE(fs::is_regular_file(folder + launcher::PROGRAM_FILE_NAME));
    EXPECT_TRUE(fs::is_regular_file(folder + launcher::COMPLETION_MARKER_NAME));
    // The screens are in a real folder again, and on record: the program
    // draws them (below) once the moved copy, left as it was, is gone. A tree
    // that still leans on the copy would have every start below fail only
    // at its time limit.
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(folder + "base/screens")));
    ASSERT_NE(TempDir::Read(folder + launcher::COMPLETION_MARKER_NAME).find(" " + screen + "\n"), std::string::npos);
    EXPECT_TRUE(WrittenOf(moved + "/Screensaver.xml") == movedScreen) << "the moved copy was written";
    fs::remove_all(moved);
    std::string loader = TempDir::Read(folder + "base/loader.jpg");
    ASSERT_GT(loader.size(), 2u);
    EXPECT_EQ(loader.substr(0, 2), "\xFF\xD8");

    ExpectTheSecondScreenServed(errors, log);

    // A program that cannot start: why is in the launcher's log, where a
    // host's user looks, and not only on standard error.
    fs::remove(log);
    EXPECT_EQ(RunLauncher({"-window-id", "0x7777777"}, errors), 1);
    EXPECT_NE(TempDir::Read(log).find("the program ended with exit code 1; it said last:\n"), std::string::npos)
        << TempDir::Read(log);
    EXPECT_NE(TempDir::Read(log).find("\n    Error: Cannot create the window: "), std::string::npos)
        << TempDir::Read(log);

    // Files of the unpack damaged from outside, each of which broke every
    // later start: a tank's picture, a screen, the program itself cut short,
    // a pipe for the settings. The next start puts them back, names them,
    // and draws the tank.
    struct Damage {
        const char* file;
        void (*spoil)(const std::string& path);
    };
    auto half = [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); };
    const Damage damages[] = {
        {"base/textures/tank/caustic00.jpg", half},
        {"base/screens/Screensaver.xml", half},
        {"corvale-zintra", half},
        {"settings.ini",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
         }},
    };
    std::vector<std::uintmax_t> sizes;
    for (const Damage& damage : damages) {
        sizes.push_back(fs::file_size(folder + damage.file));
        damage.spoil(folder + damage.file);
    }
    fs::remove(log);
    EXPECT_EQ(RunLauncherUntilProgramStarts({"-window"}, folder, TANK_SHOWN), 0) << TempDir::Read(log);
    std::string mended = TempDir::Read(log);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string path = folder + damages[i].file;
        bool file = fs::is_regular_file(fs::symlink_status(path));
        EXPECT_TRUE(file) << path;
        if (file) {
            EXPECT_EQ(fs::file_size(path), sizes[i]) << path;
        }
        EXPECT_NE(mended.find(damages[i].file), std::string::npos) << mended;
    }
    EXPECT_NE(mended.find("put back what was no longer as unpacked in " + folder + ": "), std::string::npos) << mended;

    // The record cut after one of its lines reads as a shorter record, which
    // no longer lists the files after the cut: a screen and the program cut
    // short since then broke every start. A record that is not whole is none:
    // the package is unpacked whole, the log says why, and the program starts
    // (the files are whole again; the start above showed the tank they draw).
    const std::string marker = folder + launcher::COMPLETION_MARKER_NAME;
    std::string record = TempDir::Read(marker);
    TempDir::Write(marker, record.substr(0, record.find('\n', record.find('\n') + 1) + 1));
    constexpr std::uintmax_t CUT_SCREEN = 100, CUT_PROGRAM = 1000000;
    fs::resize_file(folder + "base/screens/Screensaver.xml", CUT_SCREEN);
    fs::resize_file(folder + launcher::PROGRAM_FILE_NAME, CUT_PROGRAM);
    fs::remove(log);
    EXPECT_EQ(RunLauncherUntilProgramStarts({"-window"}, folder), 0) << TempDir::Read(log);
    EXPECT_NE(TempDir::Read(log).find("unpacked the package whole into " + folder +
                                      " (what the program stored kept): its completion record is not whole"),
              std::string::npos)
        << TempDir::Read(log);
    EXPECT_GT(fs::file_size(folder + "base/screens/Screensaver.xml"), CUT_SCREEN);
    EXPECT_GT(fs::file_size(folder + launcher::PROGRAM_FILE_NAME), CUT_PROGRAM);

    // A tree whose record lists no files (put together by hand) is run as it
    // is: a program without its settings fails, and the log says why.
    record = TempDir::Read(marker);
    TempDir::Write(marker, launcher::UnpackRecord::Sealed(record.substr(0, record.find('\n') + 1)));
    fs::remove(folder + "settings.ini");
    fs::remove(log);
    EXPECT_EQ(RunLauncher({"/S"}, errors), 1);
    EXPECT_NE(
        TempDir::Read(log).find("the program ended with exit code 1; it said last:\n    Cannot find settings.ini in " +
                                folder.substr(0, folder.size() - 1) + ": No such file or directory\n"),
        std::string::npos)
        << TempDir::Read(log);
}

// The run ends as its program does: a program that fails (an exit code, a
// crash) makes the launcher fail too, with how it ended named, so that the
// host logs it; a stop the host asks for is no failure, even when its signal
// is what ends the program. Why it failed, which the program says on standard
// error (passed on as it came), is in the launcher's log too: a host such as
// xscreensaver shows standard error to nobody.
TEST_F(LauncherProgramTest, TheRunFailsWhenItsProgramFails)
{
    struct Case {
        const char* program; // the stand-in program's script
        bool stop;           // the host stops the launcher once the program says it runs
        int exitCode;
        const char* named;  // on standard error and in the log; null when nothing is
        const char* reason; // the program's last words, under the entry in the log; null when none
    };
    const Case cases[] = {
        {"exit 0", false, 0, nullptr, nullptr},
        {"exit 3", false, 1, "the program ended with exit code 3\n", nullptr},
        {"kill -SEGV $$", false, 1, "the program was ended by signal 11 (Segmentation fault)\n", nullptr},
        // Fails at its end, as a program whose last save cannot be written.
        {"trap 'exit 1' TERM; echo > running.txt; while :; do sleep 0.05; done", true, 1,
         "the program ended with exit code 1\n", nullptr},
        {"echo > running.txt; exec sleep 60", true, 0, nullptr, nullptr},
        // A failure's report as the program writes it: its lines, the last
        // eight of them that are not blank.
        {"echo 'noise' >&2; for i in 1 2 3 4 5 6; do echo \"line $i\" >&2; done\n"
         "printf 'Error\\nError: Cannot create the window: the host'\\''s window does not exist\\r\\n\\n"
         "Window.cpp, line 29\\n' >&2; exit 1",
         false, 1, "the program ended with exit code 1; it said last:\n",
         "    line 2\n    line 3\n    line 4\n    line 5\n    line 6\n    Error\n"
         "    Error: Cannot create the window: the host's window does not exist\n    Window.cpp, line 29\n"},
        // What the program leaves running with its standard error (its error
        // box ends with it) does not hold the launcher.
        {"sleep 600 & echo 'left one behind' >&2; exit 2", false, 1,
         "the program ended with exit code 2; it said last:\n", "    left one behind\n"},
        {"echo 'Cannot find settings.ini in /nowhere: No such file or directory' >&2; kill -SEGV $$", false, 1,
         "the program was ended by signal 11 (Segmentation fault); it said last:\n",
         "    Cannot find settings.ini in /nowhere: No such file or directory\n"},
        // A report followed by a crash's backtrace, longer than the end of
        // standard error that is kept: the report stands before the last lines.
        {"printf 'Error\\nError: CreateDevice returned D3DERR_NOTAVAILABLE\\n\\nRenderDevice.cpp, line 106\\n"
         "while reading screens/Screensaver.xml\\nFatal signal 6 (ABRT) in process 1; backtrace:\\n' >&2\n"
         "i=10; while [ $i -lt 90 ]; do echo \"./corvale-zintra(+0x$i) [0x7f00000000$i] ........................"
         "..................\" >&2; i=$((i+1)); done; echo 'End of backtrace' >&2; kill -ABRT $$",
         false, 1, "the program was ended by signal 6 (Aborted); it said why, and last:\n",
         "    Error\n    Error: CreateDevice returned D3DERR_NOTAVAILABLE\n    RenderDevice.cpp, line 106\n"
         "    while reading screens/Screensaver.xml\n    ...\n"
         "    ./corvale-zintra(+0x83) [0x7f0000000083] ..........................................\n"
         "    ./corvale-zintra(+0x84) [0x7f0000000084] ..........................................\n"
         "    ./corvale-zintra(+0x85) [0x7f0000000085] ..........................................\n"
         "    ./corvale-zintra(+0x86) [0x7f0000000086] ..........................................\n"
         "    ./corvale-zintra(+0x87) [0x7f0000000087] ..........................................\n"
         "    ./corvale-zintra(+0x88) [0x7f0000000088] ..........................................\n"
         "    ./corvale-zintra(+0x89) [0x7f0000000089] ..........................................\n"
         "    End of backtrace\n"},
        // Under a memory limit the graphics libraries have the last words but
        // one: the cause is named first, from what the program said.
        {"echo 'libGL error: failed to load driver: swrast' >&2; echo 'Cannot make the device: out of memory' >&2\n"
         "exit 1",
         false, 1, "the program ran out of memory and ended with exit code 1; it said last:\n",
         "    libGL error: failed to load driver: swrast\n    Cannot make the device: out of memory\n"},
        {"echo \"terminate called after throwing an instance of 'std::bad_alloc'\" >&2; kill -ABRT $$", false, 1,
         "the program ran out of memory and was ended by signal 6 (Aborted); it said last:\n",
         "    terminate called after throwing an instance of 'std::bad_alloc'\n"},
    };
    PlaceStandInUnpack(home.File(""));
    const std::string folder = home.File(".cache/corvale-zintra/") + launcher::GAME_FOLDER_NAME + "/";
    const std::string errors = home.File("errors.txt");
    const std::string log = home.File(".local/state/corvale-zintra/launcher.log");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        fs::remove(log);
        fs::remove(folder + "running.txt");
        TempDir::Write(folder + launcher::PROGRAM_FILE_NAME, std::string("#!/bin/sh\n") + c.program + "\n");
        pid_t child = StartLauncher({"/S"}, errors);
        if (c.stop) {
            const auto limit = std::chrono::steady_clock::now() + UNPACK_LIMIT;
            while (!fs::exists(folder + "running.txt") && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(POLL);
            kill(child, SIGTERM);
        }
        EXPECT_EQ(ExitStatus(child), c.exitCode) << TempDir::Read(errors);
        if (c.named) {
            EXPECT_NE(TempDir::Read(errors).find(c.named), std::string::npos) << TempDir::Read(errors);
            EXPECT_NE(TempDir::Read(log).find(c.named), std::string::npos) << TempDir::Read(log);
        } else {
            EXPECT_FALSE(fs::exists(log)) << TempDir::Read(log);
        }
        if (c.reason) {
            std::string entry = std::string(c.named) + c.reason;
            EXPECT_EQ(TempDir::Read(log).substr(TempDir::Read(log).find(" corvale-zintra-screensaver: ") + 29), entry);
            // Standard error has them once, as the program wrote them.
            std::string said = TempDir::Read(errors);
            EXPECT_EQ(said.find(" window does not exist"), said.rfind(" window does not exist")) << said;
            EXPECT_EQ(said.find(": No such file"), said.rfind(": No such file")) << said;
        }
    }
}

} // namespace CZ_TEST_FILE
