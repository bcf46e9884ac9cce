// The program's X display going away while it runs: the X server ends (the
// session it draws in is over, with the screensaver running), or a tool cuts
// the program's connection (xkill). Either is a stop: the program ends at once
// through its normal exit, as a close ends it, with no memory error, no
// failure box and nothing left running.
#include "ProgramFixture.h"

#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/ProcessTree.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace {

const char* const WINDOW_TITLE = "Corvale Zintra: Lumbrae";
// Exit on a key or a button only: nothing the test does moves the pointer.
// What the game's log says of the end a lost display asked for.
const char* const LOSS_LOGGED = "Asked to end by the loss of the X display";
const std::vector<std::string> NO_MOUSE_EXIT = {"0", "0", "false", "false", "false", "12"};
const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// Written by the game's start script when the menu is up.
const char* const MENU_SHOWN = "start.lua: menu shown";
// A value the game holds only in memory until it closes, and the file that
// says it has been set.
const char* const MARK_NAME = "Display loss mark";
const char* const MARK_VALUE = "kept through the loss";
const char* const MARKED_FILE = "marked";
const char* const ERRORS_FILE = "errors.txt";

// A sanitizer build ends in about a second on a busy machine: the limit is
// for a program that does not end, not for its speed (measured and printed).
constexpr auto END_LIMIT = 30s;
constexpr auto UP_LIMIT = 120s;
// Drawn for a while first, as a person's screensaver would be.
constexpr auto DRAWING_TIME = 1s;
// How long what the program's end leaves in its group may take to end by itself.
constexpr auto LEFT_OVER_GRACE = 10s;

enum class Loss { SERVER_ENDS, CONNECTION_KILLED };

const char* Describe(Loss loss) { return loss == Loss::SERVER_ENDS ? "the X server ends" : "xkill"; }

// In the game's program: marks the store in memory once, then says so.
class Marker : public IController {
public:
    explicit Marker(std::string folder) : IController("display loss marker"), _folder(std::move(folder)) {}

    void Update(float) override
    {
        if (_marked)
            return;
        PermanentStorage::SetGlobalString(MARK_NAME, MARK_VALUE);
        std::ofstream(_folder + "/" + MARKED_FILE) << "marked\n";
        _marked = true;
    }
    bool IsFinished() override { return false; }

private:
    std::string _folder;
    bool _marked = false;
};

class LostDisplayTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        server = std::make_unique<XvfbServer>();
        if (!server->Available())
            GTEST_SKIP() << "Xvfb cannot start here";
        captureStandardError = true;
    }

    // A server of its own for each start: the last one may have been ended.
    void NewServer()
    {
        server = std::make_unique<XvfbServer>();
        ASSERT_TRUE(server->Available());
    }

    // Takes the display away from the program that shows the window.
    void Lose(Loss loss)
    {
        if (loss == Loss::SERVER_ENDS) {
            server.reset();
            return;
        }
        // xkill: the server closes the connection of the client that made
        // the window.
        int killed = XTopWindows::detail::ForEachNamed(
            server->Display(), WINDOW_TITLE,
            [](Display* display, Window window, const XWindowAttributes&) { XKillClient(display, window); });
        ASSERT_EQ(killed, 1);
    }

    // Ends the program's display and checks that it went as a close does;
    // returns how long the end took.
    template <typename Errors>
    std::chrono::duration<double> LoseAndExpectAStop(pid_t child, Loss loss, Errors readErrors)
    {
        auto lost = std::chrono::steady_clock::now();
        Lose(loss);
        Outcome outcome = Finish(child, END_LIMIT, [] {});
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - lost;
        EXPECT_TRUE(outcome.exited) << Describe(loss);
        EXPECT_EQ(outcome.exitCode, 0) << Describe(loss);
        EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Describe(loss) << "\n" << Log();
        std::string errors = readErrors();
        // The point of the check: the sanitizers see no use of freed memory
        // (the objects of the whole program destroyed inside the frame).
        bool quiet = errors.find("Sanitizer") == std::string::npos &&
                     errors.find("runtime error") == std::string::npos && errors.find("XIO") == std::string::npos;
        EXPECT_TRUE(quiet) << Describe(loss) << "\n" << errors;
        // No box (with no display to show it on), nothing else left behind.
        // The leak check's symbolizer, which the sanitizer runtime starts and
        // leaves behind, ends by itself once the program's end closes its
        // input; a box would stay for a click.
        auto graceEnd = std::chrono::steady_clock::now() + LEFT_OVER_GRACE;
        while (!ProcessTree::RunningInGroup(child).empty() && std::chrono::steady_clock::now() < graceEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ProcessTree::RunningInGroup(child), std::vector<pid_t>{}) << Describe(loss);
        std::cout << Describe(loss) << ": the program ended " << took.count() << " s later" << std::endl;
        return took;
    }

    std::unique_ptr<XvfbServer> server;
};

} // namespace

// The screensaver in its own window: the store is left as a close leaves it.
TEST_F(LostDisplayTest, ALostDisplayEndsTheScreensaverAsACloseDoes)
{
    for (Loss loss : {Loss::SERVER_ENDS, Loss::CONNECTION_KILLED}) {
        NewServer();
        std::filesystem::remove(folder.File("base/Storage.xml"));
        int startedBefore = CountOf(Log(), STARTED);
        std::string display = server->Display();
        pid_t child = Start(NO_MOUSE_EXIT, {"DISPLAY=" + display});
        bool up = WhileRunning(child, UP_LIMIT, [&] {
            return CountOf(Log(), STARTED) > startedBefore && XTopWindows::CountNamed(display, WINDOW_TITLE) == 1;
        });
        ASSERT_TRUE(up) << Describe(loss) << "\n" << Log();
        std::this_thread::sleep_for(DRAWING_TIME);
        LoseAndExpectAStop(child, loss, [this] { return StandardError(); });
        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE) << Describe(loss);
    }
}

// Drawn into a desktop screensaver's window when the session ends.
TEST_F(LostDisplayTest, ALostDisplayEndsTheScreensaverInItsHostsWindow)
{
    auto host = std::make_unique<XHostWindow>(server->Display(), 640, 480);
    ASSERT_TRUE(host->IsOpen());
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start(NO_MOUSE_EXIT, {"DISPLAY=" + server->Display(), "XSCREENSAVER_WINDOW=" + host->Id()});
    bool up = WhileRunning(child, UP_LIMIT, [&] { return CountOf(Log(), STARTED) > startedBefore; });
    ASSERT_TRUE(up) << Log();
    std::this_thread::sleep_for(DRAWING_TIME);
    // The host's connection goes with the server: closed after that, it would
    // end this process in Xlib's own handler. It is kept, never closed, where
    // the leak check at the end still finds it.
    static auto* const abandoned = new std::vector<std::unique_ptr<XHostWindow>>();
    abandoned->push_back(std::move(host));
    LoseAndExpectAStop(child, Loss::SERVER_ENDS, [this] { return StandardError(); });
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), SHIPPED_STORE);
}

// The game, with a value held in memory: a close writes the store, and so
// does the loss of the display.
TEST_F(LostDisplayTest, ALostDisplayEndsTheGameWithTheStoreAsACloseLeavesIt)
{
    namespace fs = std::filesystem;
    const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(GAME_TREE, folder.File("base"), merge);
    fs::copy(GAME_PICTURES, folder.File("base"), merge);
    for (Loss loss : {Loss::SERVER_ENDS, Loss::CONNECTION_KILLED}) {
        NewServer();
        fs::remove(folder.File(MARKED_FILE));
        fs::remove(folder.File("base/Storage.xml"));
        int menusBefore = CountOf(Log(), MENU_SHOWN);
        int lossesLogged = CountOf(Log(), LOSS_LOGGED);
        std::string where = folder.Path();
        std::string display = server->Display();
        std::string errors = folder.File(ERRORS_FILE);
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0 || chdir(where.c_str()) != 0)
                _exit(127);
            // On the test's own X server, not offscreen as the tests draw,
            // and with the driver's own drawing threads, as on a person's
            // machine: those are what a lost display once crashed.
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("LP_NUM_THREADS");
            setenv("DISPLAY", display.c_str(), 1);
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new Marker(where));
            InstallProgramParts();
            _exit(WinMain(NO_MOUSE_EXIT));
        }
        children.Adopt(child);
        bool up = WhileRunning(child, UP_LIMIT, [&] {
            return CountOf(Log(), MENU_SHOWN) > menusBefore && fs::exists(folder.File(MARKED_FILE)) &&
                   XTopWindows::CountNamed(display, WINDOW_TITLE) == 1;
        });
        ASSERT_TRUE(up) << Describe(loss) << "\n" << Log();
        std::this_thread::sleep_for(DRAWING_TIME);
        ASSERT_EQ(TempDir::Read(folder.File("base/Storage.xml")).find(MARK_VALUE), std::string::npos)
            << "the mark is written only at the close";
        LoseAndExpectAStop(child, loss, [&] { return TempDir::Read(errors); });
        EXPECT_NE(TempDir::Read(folder.File("base/Storage.xml")).find(MARK_VALUE), std::string::npos) << Describe(loss);
        EXPECT_EQ(CountOf(Log(), LOSS_LOGGED), lossesLogged + 1) << Describe(loss) << "\n" << Log();
    }
}

} // namespace CZ_TEST_FILE
