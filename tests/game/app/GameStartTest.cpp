#include "ProgramFixture.h"
#include "game/app/Application.h"
#include "game/core/ControllerManager.h"
#include "game/core/IController.h"
#include "platform/win32/InputInjection.h"
#include "ScreenPixels.h"

#include <fstream>
#include <map>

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

// Inside the program: counts the splash frames, then, once the menu is up,
// looks at it at once (the title's show of 4 s has run for the first frame's
// time at most, which the screen's root keeps to a second) and when the title
// is complete, clicks into the window,
// looks once more and closes the window. Each look goes to a file of its own.
class MenuDriver : public IController {
public:
    explicit MenuDriver(std::string folder) : IController("menu driver"), _folder(std::move(folder)) {}

    void Update(float dt) override
    {
        if (Core::appInstance->_splash) {
            ++_splashFrames;
            return;
        }
        // The frame shown now was drawn after the previous update.
        float shown = _seconds;
        _seconds += dt;
        if (_step == 0 && shown >= 0.05f) {
            Look("early");
        } else if (_step == 1 && shown >= 4.6f) {
            Look("complete");
            win32::testhooks::PushMouseButton(true, true, 1, 400, 300);
            win32::testhooks::PushMouseButton(true, false, 1, 400, 300);
        } else if (_step == 2 && shown >= 5.2f) {
            Look("clicked");
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
        }
    }
    bool IsFinished() override { return false; }

private:
    void Look(const std::string& name)
    {
        std::ofstream out(_folder + "/" + name + ".txt");
        out << _splashFrames << "\n";
        WriteScenePixels(out, ReadScenePixels());
        ++_step;
    }

    std::string _folder;
    int _splashFrames = 0;
    float _seconds = 0;
    int _step = 0;
};

class GameStartTest : public ProgramTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
        // The fonts, the pointer's pictures and the chime that plays as the
        // logo's sound come from the screensaver's build data.
        fs::copy(BUILT_BASE + "/local", folder.File("base/local"), merge);
        for (const char* pointer : {"cursor_normal", "cursor_active", "cursor_pressed", "cursor_forbidden"})
            fs::copy_file(BUILT_BASE + "/textures/" + pointer + ".png",
                          folder.File(std::string("base/textures/") + pointer + ".png"));
        fs::create_directories(folder.File("base/sounds"));
        fs::copy_file(BUILT_BASE + "/sounds/chime.ogg", folder.File("base/sounds/chime.ogg"));
        TempDir::Write(folder.File("settings.ini"), SHIPPED_SETTINGS);
    }

    Outcome StartTheGame()
    {
        std::string looks = folder.File("looks");
        std::filesystem::create_directories(looks);
        return RunInChild([looks] {
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new MenuDriver(looks));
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
    Outcome outcome = StartTheGame();
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, MENU_SHOWN), 1) << log;
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_EQ(CountOf(log, STARTED), 0) << "not the screensaver's script";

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
