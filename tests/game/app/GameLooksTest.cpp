#include "ChoiceScreen.h"
#include "GameScreensFixture.h"
#include "game/controls/status/ProgressBarControl.h"
#include "game/core/geometry/Point.h"

#include <algorithm>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

// A player who has played long: two indicators of the first tank above 100 %
// (as the levels leave them, kept over a restart; the third short of its cup)
// and a balance of seven digits.
const char* const SEASONED_PLAYER = "<Player name=\"Player\">"
                                    "<Variable name=\"Money\" type=\"int\" value=\"9876543\"/>"
                                    "<Variable name=\"1 FishIndicator\" type=\"float\" value=\"1.16\"/>"
                                    "<Variable name=\"1 BeautyIndicator\" type=\"float\" value=\"1.17\"/>"
                                    "<Variable name=\"1 ComfortIndicator\" type=\"float\" value=\"0.5\"/>";

using namespace screendriver;

// Where the screens' pictures are kept to be looked at: beside the test's output.
const char* const SHOTS = "GameLooksTest";
// Scene points (y up): the menu's Play, the first tank's book.
const Point PLAY(400, 303);
const Point BOOK_1(140 + 50, 190 + 65);

bool ChoiceIdle()
{
    ObjectWeakPointer<ChooseControl> screen = choicescreen::Screen();
    if (screen == NULL || screen->GetActiveItem() != NULL)
        return false;
    for (const auto& item : screen->GetItems())
        if (item->IsBusy())
            return false;
    return true;
}

// A bar's frame is 200 by 12; what it draws beside it would stand over the
// bar's number.
constexpr int BAR_WIDTH = 200;
constexpr int BAR_HEIGHT = 12;
constexpr int BESIDE = 80;

// Where an indicator bar stands in the scene, as "x y".
std::string BarPlace(const char* receiver)
{
    if (!Receiver(receiver))
        return "";
    Point at = MessageServer::GetReceiver(receiver).DynamicCast<ProgressBarControl>()->GetScreenPos();
    return std::to_string(at.x) + " " + std::to_string(at.y);
}

// Pixels of the full bar's light green gleam in a rectangle of the scene.
int Gleaming(const std::vector<std::uint32_t>& scene, int left, int bottom, int right, int top)
{
    int count = 0;
    for (int y = std::max(0, bottom); y < std::min(SCENE_HEIGHT, top); ++y)
        for (int x = std::max(0, left); x < std::min(SCENE_WIDTH, right); ++x) {
            std::uint32_t p = ScenePixel(scene, x, y);
            int red = int((p >> 16) & 0xFF), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
            if (red > 80 && green > 190 && blue > 100 && blue < 210)
                ++count;
        }
    return count;
}

class GameLooksTest : public GameScreensTest {
protected:
    void Rewrite(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = TempDir::Read(folder.File("base/" + file));
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        TempDir::Write(folder.File("base/" + file), text.replace(at, from.size(), to));
    }
};

} // namespace

// The shop of a player whose indicators stand above 100 %, as a restart
// brings them back from the store.
TEST_F(GameLooksTest, IndicatorsAboveFullKeepToTheirFrames)
{
    Rewrite("StorageDefault.xml", "<Player name=\"Player\">", SEASONED_PLAYER);
    std::vector<Step> steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY.x, PLAY.y); }, 4.6f},
        {"choose", ChoiceIdle, [] { ClickAt(BOOK_1.x, BOOK_1.y); }, 1.0f},
        {"shop", [] { return Receiver("New Shop"); },
         [facts = looks] {
             for (const char* bar : {"FishIndicator", "BeautyIndicator"})
                 Note(facts, bar, BarPlace(bar));
             Close();
         },
         4.0f},
    };
    Play(steps);
    std::map<std::string, std::vector<std::uint32_t>> seen = CheckLooks(steps, SHOTS);
    std::map<std::string, std::string> noted = Facts(looks);
    for (const char* bar : {"FishIndicator", "BeautyIndicator"}) {
        std::stringstream place(noted[bar]);
        int x = -1, y = -1;
        place >> x >> y;
        ASSERT_GE(x, 0) << bar;
        // The full bar gleams inside its frame, and nothing of it beside.
        EXPECT_GT(Gleaming(seen["shop"], x, y, x + BAR_WIDTH, y + BAR_HEIGHT), 200) << bar;
        EXPECT_EQ(Gleaming(seen["shop"], x + BAR_WIDTH + 2, y - 2, x + BAR_WIDTH + BESIDE, y + BAR_HEIGHT + 2), 0)
            << bar;
    }
}

} // namespace CZ_TEST_FILE
