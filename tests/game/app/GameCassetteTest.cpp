#include "ChoiceScreen.h"
#include "GameScreensFixture.h"
#include "game/controls/forms/ButtonControl.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "platform/win32/window/SystemWindow.h"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <memory>

namespace CZ_TEST_FILE {

namespace {

using namespace screendriver;
using choicescreen::Cassette;
using choicescreen::Screen;

// Where the screens' pictures are kept to be looked at: beside the test's output.
const char* const SHOTS = "GameCassetteTest";
constexpr int VK_ESCAPE = 0x1B;
// The length of the cassette's movie.
constexpr float MOVIE_SECONDS = 4.0f;

// Scene points (y up): the menu's Play; the cassette lies on the choice
// screen's floor, its flat picture from (660, 40) to (770, 110).
const Point PLAY(400, 303);
const Point CASSETTE(715, 75);
const Point AWAY(100, 60);
constexpr int CASSETTE_LEFT = 660, CASSETTE_BOTTOM = 40, CASSETTE_RIGHT = 770, CASSETTE_TOP = 110;
// The movie's letterbox: black below 110 and above 555, the picture between.
constexpr int LOWER_BAR_TOP = 110;
constexpr int UPPER_BAR_BOTTOM = 555;

bool MoviePlays() { return Receiver("Cassette movie"); }

// The choice screen at rest: no book or cassette on the move, none playing
// its part, no movie over it.
bool ChoiceIdle()
{
    ObjectWeakPointer<ChooseControl> screen = Screen();
    if (screen == NULL || MoviePlays() || screen->GetActiveItem() != NULL)
        return false;
    for (const auto& item : screen->GetItems())
        if (item->IsBusy())
            return false;
    return true;
}

bool CassetteBusy() { return Cassette() != nullptr && Cassette()->IsBusy(); }

// Pixels of the cassette's flat picture: its dark shell is bluish where the
// room behind it is brown.
int CassettePixels(const std::vector<std::uint32_t>& scene)
{
    int count = 0;
    if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        return count;
    for (int y = CASSETTE_BOTTOM; y < CASSETTE_TOP; ++y)
        for (int x = CASSETTE_LEFT; x < CASSETTE_RIGHT; ++x) {
            std::uint32_t p = ScenePixel(scene, x, y);
            if ((p & 0xFF) > ((p >> 16) & 0xFF))
                ++count;
        }
    return count;
}

// White pixels between two columns, at the cassette's height.
int White(const std::vector<std::uint32_t>& scene, int left, int right)
{
    int count = 0;
    if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        return count;
    for (int y = CASSETTE_BOTTOM; y < CASSETTE_TOP; ++y)
        for (int x = left; x < right; ++x) {
            std::uint32_t p = ScenePixel(scene, x, y);
            if (((p >> 16) & 0xFF) > 190 && ((p >> 8) & 0xFF) > 190 && (p & 0xFF) > 190)
                ++count;
        }
    return count;
}

int Dark(const std::vector<std::uint32_t>& scene, int bottom, int top)
{
    int count = 0;
    if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        return count;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < SCENE_WIDTH; ++x) {
            std::uint32_t p = ScenePixel(scene, x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 30)
                ++count;
        }
    return count;
}

// The movie's Skip button as it stands in the scene, or an empty rectangle.
Rect SkipPlate()
{
    Rect plate;
    if (!MoviePlays())
        return plate;
    std::function<void(ObjectWeakPointer<Control>)> walk = [&plate, &walk](ObjectWeakPointer<Control> control) {
        if (control == NULL)
            return;
        if (auto* button = dynamic_cast<ButtonControl*>(control.operator->()))
            plate = button->GetPlate();
        control->ForEachShownChild(walk);
    };
    walk(MessageServer::GetReceiver("Cassette movie").DynamicCast<Control>());
    return plate;
}

class GameCassetteTest : public GameScreensTest {};

} // namespace

// The cassette on the tank choice screen, through the window's input: it is
// drawn on the floor; a click flies it into the player and its movie plays
// between the letterbox bars, moving over time; at the movie's end the
// choice screen is back with the cassette home. Escape ends the movie early.
TEST_F(GameCassetteTest, TheCassettePlaysItsMovieAndComesHome)
{
    const std::string facts = looks;
    // When each showing of the movie began and ended, in program time.
    struct Showing {
        float begun = -1;
        float ended = -1;
    };
    auto first = std::make_shared<Showing>();
    auto second = std::make_shared<Showing>();
    auto begins = [](std::shared_ptr<Showing> showing) {
        return [showing] {
            if (!MoviePlays())
                return false;
            if (showing->begun < 0)
                showing->begun = ProgramClock();
            return true;
        };
    };
    auto endsInChoice = [](std::shared_ptr<Showing> showing) {
        return [showing] {
            if (!MoviePlays() && showing->ended < 0)
                showing->ended = ProgramClock();
            return ChoiceIdle();
        };
    };
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY.x, PLAY.y); }, 4.6f},
        {"choose", ChoiceIdle,
         [facts] {
             Note(facts, "shown", Cassette() != nullptr && Cassette()->IsShown() ? "yes" : "no");
             ClickAt(CASSETTE.x, CASSETTE.y);
         },
         1.0f},
        {"flying", CassetteBusy, nullptr, 0.5f, true},
        {"movie", begins(first), nullptr, 1.0f},
        // The pointer leaves the cassette, which will come home to rest.
        {"movie later", nullptr, [] { MoveTo(AWAY.x, AWAY.y); }, 1.0f, true},
        {"choice again", endsInChoice(first),
         [facts] {
             Note(facts, "home", Cassette() != nullptr && !Cassette()->IsBusy() ? "yes" : "no");
             ClickAt(CASSETTE.x, CASSETTE.y);
         },
         1.0f},
        // The second time the movie is cut short with Escape.
        {"movie again", begins(second),
         [] {
             win32::testhooks::PushKey(VK_ESCAPE, true);
             win32::testhooks::PushKey(VK_ESCAPE, false);
         },
         0.5f},
        {"skipped", endsInChoice(second),
         [facts, first, second] {
             Note(facts, "first-showing", std::to_string(first->ended - first->begun));
             Note(facts, "second-showing", std::to_string(second->ended - second->begun));
             Close();
         },
         0.5f},
    };
    Play(steps);
    std::map<std::string, std::vector<std::uint32_t>> seen = CheckLooks(steps, SHOTS);
    std::map<std::string, std::string> noted = Facts(looks);
    EXPECT_EQ(noted["shown"], "yes");
    EXPECT_GT(CassettePixels(seen["choose"]), 2000) << "the cassette lies on the floor";
    // The movie plays between black bars, and moves.
    const std::vector<std::uint32_t>& movie = seen["movie"];
    EXPECT_GT(Dark(movie, 0, LOWER_BAR_TOP - 2), SCENE_WIDTH * 90) << "the lower bar";
    EXPECT_GT(Dark(movie, UPPER_BAR_BOTTOM + 2, SCENE_HEIGHT), SCENE_WIDTH * 30) << "the upper bar";
    EXPECT_LT(Dark(movie, LOWER_BAR_TOP + 10, UPPER_BAR_BOTTOM - 10), SCENE_WIDTH * 10) << "the picture between";
    EXPECT_GT(Changed(movie, seen["movie later"], 0, LOWER_BAR_TOP, SCENE_WIDTH, UPPER_BAR_BOTTOM), 2000)
        << "the movie stood still";
    // Back on the choice screen, the cassette lies where it was.
    EXPECT_EQ(noted["home"], "yes");
    EXPECT_GT(CassettePixels(seen["choice again"]), 2000);
    EXPECT_LT(
        Changed(seen["choose"], seen["choice again"], CASSETTE_LEFT, CASSETTE_BOTTOM, CASSETTE_RIGHT, CASSETTE_TOP),
        400);
    EXPECT_GT(CassettePixels(seen["skipped"]), 2000);
    // The movie runs its four seconds (and its fades) when left alone; Escape
    // half a second in ends it before its time, however slow the frames.
    float whole = float(std::atof(noted["first-showing"].c_str()));
    float cut = float(std::atof(noted["second-showing"].c_str()));
    EXPECT_GE(whole, MOVIE_SECONDS) << whole;
    EXPECT_LT(cut, MOVIE_SECONDS) << cut;
}

// The cassette's label ("Reef") stands on the cassette whatever the window
// shows: in a window, in full screen on a wide desktop (the scene between
// strips) and in the window again; nothing of it is drawn beside the cassette.
TEST_F(GameCassetteTest, TheLabelStaysOnTheCassetteInFullScreenAndAfter)
{
    constexpr int VK_RETURN = 0x0D;
    auto altEnter = [] {
        win32::testhooks::PushKey(VK_RETURN, true, true);
        win32::testhooks::PushKey(VK_RETURN, false, true);
    };
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY.x, PLAY.y); }, 4.6f},
        {"choose in a window", ChoiceIdle, altEnter, 1.0f},
        {"choose in full screen", [] { return ChoiceIdle() && Core::appInstance->GetWindow()->IsFullScreen(); },
         altEnter, 1.0f, true},
        {"choose in a window again", [] { return ChoiceIdle() && !Core::appInstance->GetWindow()->IsFullScreen(); },
         [] { Close(); }, 1.0f, true},
    };
    Play(steps, [] { win32::OverrideDisplayResolution(1920, 1080); });
    std::map<std::string, std::vector<std::uint32_t>> seen = CheckLooks(steps, SHOTS);
    const std::vector<std::uint32_t>& windowed = seen["choose in a window"];
    EXPECT_GT(CassettePixels(windowed), 2000);
    // The label's white letters (and the reels' holes) on the cassette, as
    // many in each mode (a full screen's scene is read scaled down, a pixel
    // off here and there), and none to the right of the cassette.
    const int onCassette = White(windowed, CASSETTE_LEFT, CASSETTE_RIGHT);
    EXPECT_GT(onCassette, 150);
    for (const char* step : {"choose in full screen", "choose in a window again"}) {
        const std::vector<std::uint32_t>& scene = seen[step];
        EXPECT_NEAR(White(scene, CASSETTE_LEFT, CASSETTE_RIGHT), onCassette, onCassette / 4) << step;
        EXPECT_LT(White(scene, CASSETTE_RIGHT, SCENE_WIDTH), 5) << step;
    }
}

// The movie's Skip button lies on the lower bar away from the cassette: a
// second click on Skip, once the cassette is home, lands on the floor of the
// choice screen, and the movie does not start again.
TEST_F(GameCassetteTest, ASecondClickOnSkipDoesNotStartTheMovieAgain)
{
    const std::string facts = looks;
    auto skip = std::make_shared<Point>(-1, -1);
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY.x, PLAY.y); }, 4.6f},
        {"choose", ChoiceIdle, [] { ClickAt(CASSETTE.x, CASSETTE.y); }, 1.0f},
        {"movie", MoviePlays,
         [facts, skip] {
             Rect plate = SkipPlate();
             Note(facts, "skip",
                  std::to_string(plate.x) + " " + std::to_string(plate.y) + " " + std::to_string(plate.width) + " " +
                      std::to_string(plate.height));
             *skip = Point(plate.x + plate.width / 2, plate.y + plate.height / 2);
             ClickAt(skip->x, skip->y);
         },
         1.0f},
        // Once the cassette is home, a click where Skip was.
        {"skipped", ChoiceIdle, [skip] { ClickAt(skip->x, skip->y); }, 0.0f},
        {"after", nullptr,
         [facts] {
             Note(facts, "again", MoviePlays() || CassetteBusy() ? "yes" : "no");
             // Nor may it press what lies under it: the screen stays.
             Note(facts, "stays", ChoiceIdle() ? "yes" : "no");
             Close();
         },
         2.0f, true},
    };
    Play(steps);
    CheckLooks(steps, SHOTS);
    std::map<std::string, std::string> noted = Facts(looks);
    std::stringstream place(noted["skip"]);
    Rect plate;
    place >> plate.x >> plate.y >> plate.width >> plate.height;
    EXPECT_GT(plate.width, 0) << "no Skip button";
    const Rect cassette(CASSETTE_LEFT, CASSETTE_BOTTOM, CASSETTE_RIGHT - CASSETTE_LEFT, CASSETTE_TOP - CASSETTE_BOTTOM);
    EXPECT_FALSE(plate.x < cassette.x + cassette.width && cassette.x < plate.x + plate.width &&
                 plate.y < cassette.y + cassette.height && cassette.y < plate.y + plate.height)
        << "Skip lies over the cassette: " << noted["skip"];
    EXPECT_EQ(noted["again"], "no");
    EXPECT_EQ(noted["stays"], "yes") << "the click where Skip was pressed what lies under it";
}

} // namespace CZ_TEST_FILE
