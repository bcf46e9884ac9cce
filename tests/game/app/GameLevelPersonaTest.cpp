#include "LevelRoad.h"
#include "game/widgets/pulsing/ExpandingControl.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace CZ_TEST_FILE {

using namespace levelroad;

namespace {

// Frames a tip is read before the click that closes it: past its coming in
// and the half second in which a click is not taken as read.
const int READING_FRAMES = 24;
const int MISSES_FOR_FISH = 4;
// Where empty water is looked for: the picture above the bottom panel.
const int FIELD_LEFT = 40;
const int FIELD_RIGHT = 760;
const int FIELD_BOTTOM = 150;
const int FIELD_TOP = 540;
const int GRID_STEP = 20;
// The tip after a long search leaves the picture open below its panel.
const int OPEN_BELOW_TIP = 210;
// The guide's face, on the screen: the panel's origin (250, 230) and the
// speaker 112 to its left, 96 x 96.
const Rect GUIDE_FACE(138, 230, 96, 96);
// The window about hints: its box, from the window's point, and its arrow,
// which points up at 68 up and right of the point; the arrow (36 long) lies
// 18 to 36 pixels behind that point as it pulses.
const int HINT_BOX_LEFT = 174;
const int HINT_BOX_WIDTH = 220;
const int HINT_BOX_HEIGHT = 60;
const int HINT_ARROW_POINT = 68;
const int HINT_ARROW_HALF_WIDTH = 30;
const int HINT_ARROW_NEAR = 10;
const int HINT_ARROW_FAR = 80;
const int HINT_ARROW_LEAST_PIXELS = 200;

class GameLevelPersonaTest : public LevelRoadTest {
protected:
    // Pixels of the guide's yellow inside the rectangle of the scene.
    static int GuideYellow(const std::vector<std::uint32_t>& scene, const Rect& r)
    {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, SCENE_HEIGHT); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, SCENE_WIDTH); ++x) {
                std::uint32_t p = ScenePixel(scene, x, y);
                int red = int((p >> 16) & 0xFF), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
                n += red > 190 && green > 130 && green < 225 && blue < 110 ? 1 : 0;
            }
        return n;
    }

    // How many pixels of the rectangle differ between two scenes.
    static int ChangedIn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, const Rect& r)
    {
        int n = 0;
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, SCENE_HEIGHT); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, SCENE_WIDTH); ++x)
                n += Near(ScenePixel(a, x, y), ScenePixel(b, x, y), 24) ? 0 : 1;
        return n;
    }

    // Where the notes that read exactly the line stand among all notes.
    std::vector<std::size_t> PlacesOf(const std::string& line)
    {
        std::vector<std::string> notes = Notes();
        std::vector<std::size_t> places;
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i] == line)
                places.push_back(i);
        return places;
    }
};

// The point of the picture farthest from every thing still to be found: a
// click there finds nothing.
Point EmptyWater(RoadDriver& driver)
{
    Point best(FIELD_LEFT, FIELD_TOP);
    float bestDistance = -1;
    for (int y = FIELD_BOTTOM; y <= FIELD_TOP; y += GRID_STEP)
        for (int x = FIELD_LEFT; x <= FIELD_RIGHT; x += GRID_STEP) {
            float nearest = 1e9f;
            for (const auto& item : driver.parts.last->GetItems().GetItems()) {
                // The scene and the plants over it take no clicks.
                if (!item->IsEnabled() || !item->IsShown() || item->IsFound())
                    continue;
                FPoint c = item->GetPosition();
                nearest = std::min(nearest, std::hypot(c._x - float(x), c._y - float(y)));
            }
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = Point(x, y);
            }
        }
    return best;
}

// Steps that wait for the guide's tip, look at it (as name), read it and
// close it with a click, then look at the screen without it (name + "_closed").
std::vector<Step> ReadTheGuide(RoadDriver& driver, const std::string& name)
{
    return {
        {name, [] { return PersonaShown(); },
         [&driver, frames = std::make_shared<int>(0)] {
             if (++*frames < READING_FRAMES)
                 return false;
             driver.Note("read " + Persona()->GetShownId());
             driver.Note(std::string("clock while read ") +
                         (Field()->GetStat().IsGameTimerRunning() ? "runs" : "stands"));
             Click(PERSONA_NEXT);
             return true;
         }},
        {"", [] { return !Field()->IsPersDialogShown(); },
         [&driver] {
             driver.Note(std::string("clock after ") + (Field()->GetStat().IsGameTimerRunning() ? "runs" : "stands"));
             return true;
         }},
        {name + "_closed", nullptr, nullptr},
    };
}

// Clicks into empty water until the field has counted the misses.
Step Misses(RoadDriver& driver, int count)
{
    return {"", nullptr, [&driver, count, frames = std::make_shared<int>(0)] {
                if ((*frames)++ % FRAMES_BETWEEN_CLICKS != 0)
                    return false;
                // The misses' own warning is left for the next step to read.
                if (Field()->GetStat().GetMisses() >= count)
                    return true;
                if (driver.ClosePersona())
                    return false;
                Point water = EmptyWater(driver);
                driver.Note("miss at " + std::to_string(water.x) + ":" + std::to_string(water.y));
                Click(water);
                return false;
            }};
}

// The steps of LevelSteps with more put in once the level's clock has started.
std::vector<Step> LevelWith(RoadDriver& driver, std::vector<Step> more)
{
    std::vector<Step> steps = LevelSteps(driver, "", "submersion", true);
    // After the dive, the loading, the welcome and the clock's start.
    const std::ptrdiff_t clockStarted = 4;
    steps.insert(steps.begin() + clockStarted, more.begin(), more.end());
    steps.push_back({"", nullptr, [] {
                         Close();
                         return true;
                     }});
    return steps;
}

// The window about hints, once it has come in.
bool HintWindowShown()
{
    if (!MessageServer::IsReceiver("ISpyHint"))
        return false;
    auto window = MessageServer::GetReceiver("ISpyHint").DynamicCast<ExpandingControl>();
    return window != NULL && window->GetState() == ExpandingControl::VISIBLE_STATE;
}

std::string ClockState() { return Field()->GetStat().IsGameTimerRunning() ? "runs" : "stands"; }

} // namespace

// A new player's first level: once the clock runs the guide comes in with the
// first tip, and the clock stands while it is read; a click on its button
// closes it, the field hears so and starts the clock again, and the level is
// played to its win. The guide is seen on the screen and gone after.
TEST_F(GameLevelPersonaTest, TheGuideGreetsANewPlayerAndAClickSendsItAway)
{
    Outcome outcome = Drive([](RoadDriver& driver) { return LevelWith(driver, ReadTheGuide(driver, "guide")); });
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_TRUE(NotesOf("gave").empty()) << TempDir::Read(folder.File("notes/notes.txt"));

    EXPECT_EQ(NotesOf("mode"), std::vector<std::string>{"submersion"});
    EXPECT_EQ(NotesOf("read"), std::vector<std::string>{"ispy_submersion"});
    EXPECT_EQ(NotesOf("clock"), (std::vector<std::string>{"while read stands", "after runs"}));

    std::vector<std::uint32_t> shown = Look("guide");
    std::vector<std::uint32_t> closed = Look("guide_closed");
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(closed.empty());
    // The puffer fish's yellow face is there while the tip is, and gone after.
    int face = GUIDE_FACE.width * GUIDE_FACE.height;
    EXPECT_GT(GuideYellow(shown, GUIDE_FACE), face / 3);
    EXPECT_LT(GuideYellow(closed, GUIDE_FACE), face / 20);
    EXPECT_GT(Changed(shown, closed), SCENE_WIDTH * SCENE_HEIGHT / 20);

    EXPECT_EQ(NotesOf("exit"), std::vector<std::string>{"win"});
    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>{"0"});
}

// Four clicks into empty water: the field brings the grumpy fish, held while
// the guide warns about them; closing the warning lets the fish go their way,
// and the level is still won.
TEST_F(GameLevelPersonaTest, FourMissesBringTheGrumpyFishAndTheGuidesWarning)
{
    Outcome outcome = Drive([](RoadDriver& driver) {
        std::vector<Step> more = ReadTheGuide(driver, "guide");
        more.push_back(Misses(driver, MISSES_FOR_FISH));
        std::vector<Step> warning = ReadTheGuide(driver, "warning");
        more.insert(more.end(), warning.begin(), warning.end());
        return LevelWith(driver, more);
    });
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    EXPECT_TRUE(NotesOf("gave").empty()) << TempDir::Read(folder.File("notes/notes.txt"));

    EXPECT_EQ(NotesOf("read"), (std::vector<std::string>{"ispy_submersion", "ispy_badfishes"}))
        << TempDir::Read(folder.File("notes/notes.txt"));
    EXPECT_EQ(NotesOf("miss").size(), std::size_t(MISSES_FOR_FISH));
    // The fish came held at the fourth miss and were let go when the warning closed.
    std::vector<std::size_t> held = PlacesOf("penalty fish held");
    std::vector<std::size_t> read = PlacesOf("read ispy_badfishes");
    std::vector<std::size_t> released = PlacesOf("penalty fish released");
    ASSERT_EQ(held.size(), 1u);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_FALSE(released.empty());
    EXPECT_LT(held[0], read[0]);
    EXPECT_TRUE(std::any_of(released.begin(), released.end(), [&](std::size_t at) { return at > read[0]; }));

    std::vector<std::uint32_t> warning = Look("warning");
    ASSERT_FALSE(warning.empty());
    int face = GUIDE_FACE.width * GUIDE_FACE.height;
    EXPECT_GT(GuideYellow(warning, GUIDE_FACE), face / 3);
    EXPECT_LT(GuideYellow(Look("warning_closed"), GUIDE_FACE), face / 20);

    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>{std::to_string(MISSES_FOR_FISH)});
    EXPECT_EQ(NotesOf("exit"), std::vector<std::string>{"win"});
}

// A player past the first stages who has not touched the picture for a while
// is shown where a seahorse hides: the window comes in beside it and the clock
// stands, yet a click on a wanted thing still finds it, closes the window and
// starts the clock again.
TEST_F(GameLevelPersonaTest, AnIdlePlayerIsShownWhereASeahorseHides)
{
    Outcome outcome = Drive([](RoadDriver& driver) {
        std::vector<Step> more = ReadTheGuide(driver, "guide");
        more.push_back({"hint_window", [] { return HintWindowShown() && Field()->IsTutorialWindowOpen(); },
                        [&driver] {
                            driver.Note("clock with the window " + ClockState());
                            Point at = MessageServer::GetReceiver("ISpyHint").DynamicCast<Control>()->GetScreenPos();
                            driver.Note("window at " + std::to_string(at.x) + " " + std::to_string(at.y));
                            std::string id;
                            Point centre;
                            if (!driver.NextWanted(id, centre))
                                return false;
                            driver.Note("click " + id + " " + std::to_string(centre.x) + ":" +
                                        std::to_string(centre.y));
                            Click(centre);
                            return true;
                        }});
        more.push_back({"", [] { return !Field()->IsTutorialWindowOpen(); },
                        [&driver] {
                            driver.Note("clock after the window " + ClockState());
                            driver.Note("hits with the window " + std::to_string(Field()->GetStat().GetHits()));
                            return true;
                        }});
        more.push_back({"hint_window_closed", nullptr, nullptr});
        std::vector<Step> steps = LevelWith(driver, more);
        // The second location, whose seahorses hide where the window fits,
        // at a stage past the first ones.
        steps.insert(steps.begin(), Step{"", nullptr, [] {
                                             PermanentStorage::SetLocalString("CurrentLocation", "02");
                                             PermanentStorage::SetLocalInt("CurrentStage", 4);
                                             return true;
                                         }});
        return steps;
    });
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    std::string notes = TempDir::Read(folder.File("notes/notes.txt"));
    EXPECT_TRUE(NotesOf("gave").empty()) << notes;

    EXPECT_EQ(NotesOf("clock"), (std::vector<std::string>{"while read stands", "after runs", "with the window stands",
                                                          "after the window runs"}))
        << notes;
    // The click while the window was open found its thing.
    EXPECT_EQ(NotesOf("hits"), (std::vector<std::string>{"with the window 1", std::to_string(NotesOf("click").size())}))
        << notes;
    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>{"0"});
    EXPECT_EQ(NotesOf("exit"), std::vector<std::string>{"win"});

    // The window's box hangs left of its point and its yellow arrow points up
    // at the seahorse, 70 up and right of the point; both go with the window.
    std::vector<std::uint32_t> shown = Look("hint_window");
    std::vector<std::uint32_t> closed = Look("hint_window_closed");
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(closed.empty());
    ASSERT_EQ(NotesOf("window").size(), 1u);
    std::istringstream where(NotesOf("window")[0]);
    std::string word;
    Point at;
    where >> word >> at.x >> at.y;
    const Rect box(at.x - HINT_BOX_LEFT, at.y, HINT_BOX_WIDTH, HINT_BOX_HEIGHT);
    EXPECT_GT(ChangedIn(shown, closed, box), box.width * box.height * 3 / 4) << at.x << " " << at.y;
    const Rect arrow(at.x + HINT_ARROW_POINT - HINT_ARROW_HALF_WIDTH, at.y + HINT_ARROW_POINT - HINT_ARROW_FAR,
                     2 * HINT_ARROW_HALF_WIDTH, HINT_ARROW_FAR - HINT_ARROW_NEAR);
    EXPECT_GT(GuideYellow(shown, arrow), GuideYellow(closed, arrow) + HINT_ARROW_LEAST_PIXELS);
}

// A new player who has found nothing for a while hears where to look: the
// tip leaves the picture around it open, so a click on a wanted thing there
// is a find even while the tip is up (and the tip goes with it), and the
// clock runs again.
TEST_F(GameLevelPersonaTest, TheHintAfterALongSearchLetsThePictureBeClicked)
{
    // A short search, so that the hint comes soon.
    std::string constants = TempDir::Read(folder.File("base/levels/Constants.xml"));
    const std::string search = "<Variable name=\"NotFoundHintTime\" type=\"float\" value=\"45\"/>";
    ASSERT_NE(constants.find(search), std::string::npos);
    constants.replace(constants.find(search), search.size(),
                      "<Variable name=\"NotFoundHintTime\" type=\"float\" value=\"8\"/>");
    TempDir::Write(folder.File("base/levels/Constants.xml"), constants);

    Outcome outcome = Drive([](RoadDriver& driver) {
        std::vector<Step> more = ReadTheGuide(driver, "guide");
        more.push_back(
            {"search_hint", [] { return PersonaShown() && Persona()->GetShownId() == "ispy_submersion_hint"; },
             [&driver, frames = std::make_shared<int>(0)] {
                 if (++*frames < READING_FRAMES)
                     return false;
                 driver.Note(std::string("clicks count ") + (Field()->IsTutorialWindowOpen() ? "yes" : "no"));
                 // A wanted thing in the open water below the tip's panel.
                 for (const auto& item : driver.parts.last->GetItems().GetItems()) {
                     if (!item->IsWanted() || item->IsHint() || item->IsFound())
                         continue;
                     Point centre = item->GetCenter().GetRounded();
                     if (centre.y >= OPEN_BELOW_TIP || centre.y <= FIELD_BOTTOM)
                         continue;
                     driver.Note("click under the tip " + item->GetId());
                     Click(centre);
                     return true;
                 }
                 driver.Note("nothing wanted under the tip");
                 return true;
             }});
        more.push_back({"", [] { return !Field()->IsPersDialogShown(); },
                        [&driver] {
                            driver.Note("clock after the hint " + ClockState());
                            driver.Note("hits with the hint " + std::to_string(Field()->GetStat().GetHits()));
                            return true;
                        }});
        return LevelWith(driver, more);
    });
    EXPECT_EQ(outcome.exitCode, 0);
    std::string log = Log();
    EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
    std::string notes = TempDir::Read(folder.File("notes/notes.txt"));
    EXPECT_TRUE(NotesOf("gave").empty()) << notes;

    EXPECT_EQ(NotesOf("read"), std::vector<std::string>{"ispy_submersion"}) << notes;
    EXPECT_EQ(NotesOf("clicks"), std::vector<std::string>{"count yes"}) << notes;
    std::vector<std::string> clicks = NotesOf("click");
    ASSERT_FALSE(clicks.empty()) << notes;
    EXPECT_EQ(clicks[0].rfind("under the tip ", 0), 0u) << notes;
    ASSERT_FALSE(NotesOf("hits").empty()) << notes;
    EXPECT_EQ(NotesOf("hits")[0], "with the hint 1") << notes;
    EXPECT_EQ(NotesOf("clock"), (std::vector<std::string>{"while read stands", "after runs", "after the hint runs"}))
        << notes;
    EXPECT_EQ(NotesOf("misses"), std::vector<std::string>{"0"});
    EXPECT_EQ(NotesOf("exit"), std::vector<std::string>{"win"});
    // The tip was on the screen, the guide beside it.
    std::vector<std::uint32_t> hint = Look("search_hint");
    ASSERT_FALSE(hint.empty());
    EXPECT_GT(GuideYellow(hint, GUIDE_FACE), GUIDE_FACE.width * GUIDE_FACE.height / 3);
}

} // namespace CZ_TEST_FILE
