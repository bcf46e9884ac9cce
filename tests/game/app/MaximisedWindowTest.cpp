// The game's window under a real window manager (openbox on an X server of
// its own), handled as a person handles it there: the window manager's
// maximise box switches the game to full screen as Alt+Enter does, and a
// border dragged leaves the windowed game at its size.
#include "GameScreensFixture.h"
#include "ManagedWindows.h"
#include "game/app/frame/Window.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/input/VirtualKeys.h"
#include "support/ExecWith.h"
#include "support/XvfbServer.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace CZ_TEST_FILE {

namespace {

namespace sd = screendriver;
using namespace std::chrono_literals;

const char* const WINDOW_TITLE = "Corvale Zintra: Lumbrae";
const char* const WINDOW_MANAGER = "/usr/bin/openbox";
constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;
// The size a border is dragged to: within the screen, off the game's.
constexpr int DRAGGED_WIDTH = 900, DRAGGED_HEIGHT = 700;
// Program seconds a drag of the border is given to reach the window and be
// put back, and the window to go full screen once maximised.
constexpr float DRAG_TIME = 1.0f;
constexpr float GRANT_TIME = 5.0f;
// Wall time openbox is given to come up.
constexpr auto MANAGER_START = 20s;
// Wall time the program's whole run is given (it takes some seconds): a run
// that hangs fails with its stacks long before the test runner's limit.
constexpr std::chrono::seconds PLAY_LIMIT{90};

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The game's window full screen over the whole X screen, as the program has it.
bool ShownFullScreen()
{
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    int width = 0, height = 0;
    return window != NULL && window->IsFullScreen() && win32::GetWindowClientSize(window->GetHandle(), width, height) &&
           width == SCREEN_WIDTH && height == SCREEN_HEIGHT;
}

// The game's window windowed, as the program has it.
bool ShownWindowed()
{
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    return window != NULL && !window->IsFullScreen();
}

// The player's wish for full screen (or the program's), as the store has it.
std::string StoredWish(bool global)
{
    bool wanted = global ? PermanentStorage::GetGlobalBoolOrDef(SettingsKeys::IS_FULL_SCREEN, false)
                         : PermanentStorage::GetLocalBoolOrDef(SettingsKeys::IS_FULL_SCREEN, false);
    return wanted ? "yes" : "no";
}

std::string ShownSize()
{
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    int width = 0, height = 0;
    if (window == NULL || !win32::GetWindowClientSize(window->GetHandle(), width, height))
        return "none";
    return SizeText(width, height);
}

class MaximisedWindowTest : public GameScreensTest {
protected:
    // Starts openbox on the display, ended with the guard (before the
    // display goes); false when it does not come up.
    bool StartWindowManager(const XvfbServer& server, ChildGroups& guard)
    {
        std::vector<std::string> argv = {WINDOW_MANAGER, "--sm-disable"};
        std::vector<std::string> environment = {"DISPLAY=" + server.Display(), "HOME=" + folder.Path(),
                                                "PATH=/usr/bin:/bin"};
        pid_t manager = fork();
        if (manager == 0) {
            ChildGroups::LeadOwnGroupInChild();
            ExecWith(argv, environment);
        }
        guard.Adopt(manager);
        return managedwindows::WaitForWindowManager(server.Display(), MANAGER_START);
    }
};

} // namespace

// At the main menu the window manager offers the window its maximise box (a
// window whose least size is its largest gets none). A border dragged to
// another size is put back to the game's 800x600. The window maximised as
// the box does it goes full screen over the whole X screen, and the store's
// wish says so for the player and for the program, as after Alt+Enter.
//
// The person's doings go to the window manager from the program's own thread,
// between its frames: the test's process starts the program as a fork of
// itself, and a thread of its own busy in the allocator at the fork would
// leave the allocator's lock held for ever in the program.
TEST_F(MaximisedWindowTest, TheMaximiseBoxSwitchesToFullScreenAndADragKeepsTheSize)
{
    if (access(WINDOW_MANAGER, X_OK) != 0)
        GTEST_SKIP() << "openbox is not installed (scripts/setup installs it)";
    XvfbServer server(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    ChildGroups manager;
    ASSERT_TRUE(StartWindowManager(server, manager)) << "openbox did not come up";
    runLimit = PLAY_LIMIT;

    const std::string facts = looks;
    const std::string display = server.Display();
    auto since = std::make_shared<float>(0.0f);
    std::vector<sd::Step> steps = {
        {"menu", [] { return sd::Receiver("Main menu"); },
         [facts, display, since] {
             int offered = managedwindows::OffersToMaximise(display, WINDOW_TITLE);
             sd::Note(facts, "offered", std::to_string(offered));
             if (offered < 0 || !managedwindows::AskToResize(display, WINDOW_TITLE, DRAGGED_WIDTH, DRAGGED_HEIGHT))
                 sd::Close();
             *since = sd::ProgramClock();
         },
         1.0f},
        {"dragged", [since] { return sd::ProgramClock() - *since > DRAG_TIME; },
         [facts, display, since] {
             int width = 0, height = 0;
             managedwindows::ManagedSize(display, WINDOW_TITLE, width, height);
             sd::Note(facts, "dragged-shown", ShownSize());
             sd::Note(facts, "dragged-managed", SizeText(width, height));
             if (!managedwindows::AskToMaximise(display, WINDOW_TITLE))
                 sd::Close();
             *since = sd::ProgramClock();
         },
         0.1f, true},
        {"maximised", [since] { return ShownFullScreen() || sd::ProgramClock() - *since > GRANT_TIME; },
         [facts, since] {
             sd::Note(facts, "full-screen", ShownFullScreen() ? "yes" : "no");
             sd::Note(facts, "stored-local", StoredWish(false));
             sd::Note(facts, "stored-global", StoredWish(true));
             win32::testhooks::PushKey(win32::VK_RETURN, true, true);
             win32::testhooks::PushKey(win32::VK_RETURN, false, true);
             *since = sd::ProgramClock();
         },
         0.5f, true},
        {"windowed", [since] { return ShownWindowed() || sd::ProgramClock() - *since > GRANT_TIME; },
         [facts, display] {
             sd::Note(facts, "windowed-shown", ShownWindowed() ? ShownSize() : "full screen");
             sd::Note(facts, "windowed-offered",
                      std::to_string(managedwindows::OffersToMaximise(display, WINDOW_TITLE)));
             sd::Note(facts, "windowed-stored", StoredWish(false));
             sd::Close();
         },
         0.5f},
    };
    Play(steps, [display] {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
    });

    std::map<std::string, std::string> noted = sd::Facts(looks);
    ASSERT_NE(noted["offered"], "-1") << "the program's window never came under the window manager";
    EXPECT_EQ(noted["offered"], "1") << "the window manager offers no maximise box";
    const std::string game = SizeText(Window::CLIENT_WIDTH, Window::CLIENT_HEIGHT);
    EXPECT_EQ(noted["dragged-shown"], game);
    EXPECT_EQ(noted["dragged-managed"], game) << "a dragged border left the window at another size";
    std::vector<std::uint32_t> maximised = sd::Look(looks, "maximised");
    if (!maximised.empty())
        sd::Keep(maximised, "MaximisedWindowTest", "maximised");
    EXPECT_EQ(noted["full-screen"], "yes") << "the window stayed as it was";
    EXPECT_EQ(noted["stored-local"], "yes");
    EXPECT_EQ(noted["stored-global"], "yes");
    // Alt+Enter back: the game's window as it was, its maximise box offered again.
    EXPECT_EQ(noted["windowed-shown"], game);
    EXPECT_EQ(noted["windowed-offered"], "1");
    EXPECT_EQ(noted["windowed-stored"], "no");
}

} // namespace CZ_TEST_FILE
