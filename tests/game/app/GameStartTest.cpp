#include "ProgramFixture.h"
#include "ScreenPixels.h"
#include "game/app/frame/Application.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"

#include <fstream>
#include <functional>
#include <map>

namespace CZ_TEST_FILE {

namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// Written by the game's start script when the menu is up.
const char* const MENU_SHOWN = "start.lua: menu shown";

// Scene boxes (y up) of the menu: the title's row of letter bubbles, and the
// rising bubbles above the caustic strip.
struct Box {
    int left, bottom, right, top;
};
const Box LOGO = {180, 390, 620, 470};
const Box BUBBLES = {550, 150, 770, 360};

// What the driver does at a time after the menu came up: look at the screen
// (written to a file of the look's name) and then push window events.
struct Action {
    float seconds;
    std::string look;
    std::function<void()> then;
};

// Inside the program: counts the splash frames, then, once the menu is up,
// does its actions in turn. Time runs in frames: a paused program draws only
// the frames the desktop asks for.
class MenuDriver : public IController {
public:
    MenuDriver(std::string folder, std::vector<Action> actions)
        : IController("menu driver"), _folder(std::move(folder)), _actions(std::move(actions))
    {
    }

    void Update(float dt) override
    {
        if (Core::appInstance->IsShowingSplash()) {
            ++_splashFrames;
            return;
        }
        // The frame shown now was drawn after the previous update.
        float shown = _seconds;
        _seconds += dt;
        if (_next >= _actions.size() || shown < _actions[_next].seconds)
            return;
        const Action& action = _actions[_next++];
        if (!action.look.empty()) {
            std::ofstream out(_folder + "/" + action.look + ".txt");
            out << _splashFrames << "\n";
            WriteScenePixels(out, ReadScenePixels());
        }
        if (action.then)
            action.then();
    }
    bool IsFinished() override { return false; }

private:
    std::string _folder;
    std::vector<Action> _actions;
    std::size_t _next = 0;
    int _splashFrames = 0;
    float _seconds = 0;
};

void Click()
{
    win32::testhooks::PushMouseButton(true, true, 1, 400, 300);
    win32::testhooks::PushMouseButton(true, false, 1, 400, 300);
}

void Close() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }

// The menu's Exit, whose script ends the game.
void PressExit()
{
    const int x = 400, y = 600 - 1 - 123;
    win32::testhooks::PushMouseMove(x, y);
    win32::testhooks::PushMouseButton(true, true, 1, x, y);
    win32::testhooks::PushMouseButton(true, false, 1, x, y);
}

class GameStartTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The fonts, the pointer's pictures, the sounds, the music and the
        // tanks come from the screensaver's tree; the game's tree goes over it.
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
    }

    Outcome StartTheGame(const std::vector<Action>& actions)
    {
        std::string looks = folder.File("looks");
        std::filesystem::create_directories(looks);
        return RunInChild([looks, actions] {
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new MenuDriver(looks, actions));
        });
    }

    // The splash frames counted before it, and the scene.
    std::pair<int, std::vector<std::uint32_t>> Look(const std::string& name)
    {
        std::ifstream in(folder.File("looks/" + name + ".txt"));
        int splashFrames = -1;
        in >> splashFrames;
        if (!in)
            return {-1, {}};
        return {splashFrames, ReadScenePixels(in)};
    }

    // Pixels of the title's warm gold in the box.
    static int GoldIn(const std::vector<std::uint32_t>& scene, const Box& box)
    {
        int count = 0;
        for (int y = box.bottom; y < box.top; ++y)
            for (int x = box.left; x < box.right; ++x) {
                std::uint32_t p = ScenePixel(scene, x, y);
                int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                if (r > 0xC0 && g > 0x70 && b < 0x80)
                    ++count;
            }
        return count;
    }

    static int ChangedIn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const Box& box)
    {
        int count = 0;
        for (int y = box.bottom; y < box.top; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (!Near(ScenePixel(a, x, y), ScenePixel(b, x, y), 8))
                    ++count;
        return count;
    }
};

} // namespace

// Started in game mode, the program shows the splash screens, then runs
// "start.lua", which shows the menu: the title comes in over the moving
// decorations, a click goes to the screen instead of ending the program, and
// closing the window ends it normally.
TEST_F(GameStartTest, TheSplashThenTheMenuWhichTakesClicksAndEndsWhenClosed)
{
    // The title's show of 4 s has run for the first frame's time at most at
    // the first look: the screen's root keeps a frame to a second.
    Outcome outcome = StartTheGame({{0.05f, "early", nullptr}, {4.6f, "complete", Click}, {5.2f, "clicked", Close}});
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, MENU_SHOWN), 1) << log;
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_EQ(CountOf(log, STARTED), 0) << "not the screensaver's script";
    EXPECT_EQ(CountOf(log, "Asked to end by the window's close box"), 1) << log;

    auto early = Look("early");
    auto complete = Look("complete");
    auto clicked = Look("clicked");
    ASSERT_FALSE(early.second.empty());
    ASSERT_FALSE(complete.second.empty());
    ASSERT_FALSE(clicked.second.empty()) << "the click ended the program";
    EXPECT_GT(early.first, 0) << "splash frames before the menu";

    // The title: few letters early in its show, all of them once it is complete.
    int goldEarly = GoldIn(early.second, LOGO);
    int goldComplete = GoldIn(complete.second, LOGO);
    EXPECT_GT(goldComplete, 7 * 60) << goldEarly;
    EXPECT_LT(goldEarly * 2, goldComplete);
    EXPECT_GT(GoldIn(clicked.second, LOGO), 7 * 60);
    // Outside the title's row no gold.
    EXPECT_LT(GoldIn(complete.second, Box{0, 480, 800, 600}), 10);

    // The bubbles rise between two looks.
    EXPECT_GT(ChangedIn(complete.second, clicked.second, BUBBLES), 40);
    // The background shows where nothing moves.
    EXPECT_NE(ScenePixel(complete.second, 450, 250), 0u);
}

// An inactive window pauses the game: the frames the desktop asks for show
// the screen shaded to half with "Paused" over it.
TEST_F(GameStartTest, AnInactiveWindowShowsThePausedOverlay)
{
    auto pause = [] {
        win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::FOCUS_LOST);
        win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::EXPOSED);
        win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::EXPOSED);
    };
    // Once paused, each exposure draws one frame, whose update comes first.
    Outcome outcome = StartTheGame({{4.6f, "running", pause}, {0, "", nullptr}, {0, "paused", Close}});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    auto running = Look("running");
    auto paused = Look("paused");
    ASSERT_FALSE(running.second.empty());
    ASSERT_FALSE(paused.second.empty());
    // Still water away from the text is half as bright.
    for (Point still : {Point(450, 200), Point(100, 350), Point(300, 560)}) {
        std::uint32_t before = ScenePixel(running.second, still.x, still.y);
        std::uint32_t after = ScenePixel(paused.second, still.x, still.y);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((after >> shift) & 0xFF), int((before >> shift) & 0xFF) / 2, 3)
                << still.x << "," << still.y << std::hex << " " << before << " " << after;
    }
    // The word, bright over the shade, centred on (400, 300).
    int bright = 0, left = 800, right = 0;
    for (int y = 270; y < 330; ++y)
        for (int x = 250; x < 550; ++x) {
            std::uint32_t p = ScenePixel(paused.second, x, y);
            if (int(p >> 16) > 0xA0 && int((p >> 8) & 0xFF) > 0xA0) {
                ++bright;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(bright, 100);
    EXPECT_NEAR((left + right) / 2, 400, 6) << left << " " << right;
}

// A broken decoration on the menu ends the start with a report naming the
// screen file, the element and the value; the store keeps what it held.
TEST_F(GameStartTest, ABrokenMenuIsReportedAndTheStoreIsKept)
{
    Outcome first = StartTheGame({{0.5f, "", PressExit}});
    ASSERT_EQ(first.exitCode, 0);
    // The log names the script's function that ended the game.
    ASSERT_EQ(CountOf(Log(), "Asked to end by the script's CloseApplication() in MainMenuFunc (scripts/MainMenu.lua:"),
              1)
        << Log();
    std::string stored = TempDir::Read(folder.File("base/Storage.xml"));
    ASSERT_FALSE(stored.empty());

    std::string menu = TempDir::Read(folder.File("base/screens/Menu.xml"));
    std::string knot = "<knot maxX=\"0\" maxY=\"0\"/>";
    std::size_t at = menu.find(knot);
    ASSERT_NE(at, std::string::npos);
    TempDir::Write(folder.File("base/screens/Menu.xml"), menu.erase(at, knot.size()));
    Outcome broken = StartTheGame({});
    EXPECT_TRUE(broken.exited);
    EXPECT_EQ(broken.exitCode, 1);
    std::string log = Log();
    EXPECT_NE(log.find("columns 4 and rows 1 needs 10 knots, not 9"), std::string::npos) << log;
    EXPECT_NE(log.find("while reading the &lt;MeshAnimatedControl&gt; element"), std::string::npos) << log;
    EXPECT_NE(log.find("while reading screens\\Menu.xml"), std::string::npos) << log;
    EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")), stored);
}

// A player who wants the full screen gets it at the splash step; the menu
// shows there as in a window, and closing ends the program normally.
TEST_F(GameStartTest, TheFullScreenWishIsFollowedAtTheSplash)
{
    std::string store = TempDir::Read(folder.File("base/StorageDefault.xml"));
    std::string windowed = "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>";
    ASSERT_NE(store.find(windowed), std::string::npos);
    store.replace(store.find(windowed), windowed.size(),
                  "<Variable name=\"isFullScreen\" type=\"bool\" value=\"true\"/>");
    TempDir::Write(folder.File("base/StorageDefault.xml"), store);
    auto fullScreen = [this] {
        std::ofstream(folder.File("looks/fullscreen.txt")) << Core::appInstance->GetWindow()->IsFullScreen();
    };
    Outcome outcome = StartTheGame({{4.6f, "complete", fullScreen}, {4.8f, "", Close}});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(folder.File("looks/fullscreen.txt")), "1");
    auto complete = Look("complete");
    ASSERT_FALSE(complete.second.empty());
    EXPECT_GT(GoldIn(complete.second, LOGO), 7 * 60);
}

} // namespace CZ_TEST_FILE
