#include "ControlCrawler.h"

#include <tinyxml.h>

#include <random>

namespace CZ_TEST_FILE {

namespace {

// Events of each run: enough to wander through several screens and back,
// few enough that a sanitized run stays well under a minute.
constexpr int EVENTS = 2000;

// Keys a player may press at any time; the letters go into whatever edit field has the focus.
const int KEYS[] = {27 /* Escape */, 13 /* Enter */,    32 /* Space */,  37,  38,  39, 40 /* arrows */,
                    9 /* Tab */,     8 /* Backspace */, 46 /* Delete */, 'A', 'Z', '1'};

// Inside the program: a player who clicks, drags, moves, scrolls and types
// anywhere, one gesture a frame, from a fixed seed; the window is closed once
// the events are spent. How many were sent is noted as "events".
class RandomPlayer : public IController {
public:
    RandomPlayer(unsigned seed, std::string facts) : IController("random player"), _random(seed), _facts(facts) {}

    void Update(float) override
    {
        if (_sent >= EVENTS)
            return;
        Gesture();
        if (_sent >= EVENTS) {
            Note(_facts, "events", std::to_string(_sent));
            Close();
        }
    }
    bool IsFinished() override { return false; }

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(_random); }
    int X() { return Below(SCENE_WIDTH); }
    int Y() { return Below(SCENE_HEIGHT); }

    void Gesture()
    {
        using namespace win32::testhooks;
        int kind = Below(100);
        if (kind < 40) {
            ClickAt(X(), Y());
            _sent += 3;
        } else if (kind < 60) {
            // A drag in small steps, as a hand moves.
            constexpr int MOVES = 6;
            int fromX = X(), fromY = Y(), toX = X(), toY = Y();
            MoveTo(fromX, fromY);
            PushMouseButton(true, true, 1, fromX, SCENE_HEIGHT - 1 - fromY);
            for (int k = 1; k <= MOVES; ++k)
                MoveTo(fromX + (toX - fromX) * k / MOVES, fromY + (toY - fromY) * k / MOVES);
            PushMouseButton(true, false, 1, toX, SCENE_HEIGHT - 1 - toY);
            _sent += MOVES + 3;
        } else if (kind < 72) {
            MoveTo(X(), Y());
            _sent += 1;
        } else if (kind < 88) {
            int key = KEYS[Below(int(std::size(KEYS)))];
            PushKey(key, true);
            PushKey(key, false);
            _sent += 2;
        } else if (kind < 92) {
            PushText("a");
            _sent += 1;
        } else if (kind < 95) {
            int x = X(), y = SCENE_HEIGHT - 1 - Y();
            PushMouseButton(true, true, 1, x, y);
            PushMouseButton(true, false, 1, x, y);
            PushMouseButton(true, true, 2, x, y);
            PushMouseButton(true, false, 2, x, y);
            _sent += 4;
        } else if (kind < 98) {
            int x = X(), y = SCENE_HEIGHT - 1 - Y();
            PushMouseButton(false, true, 1, x, y);
            PushMouseButton(false, false, 1, x, y);
            _sent += 2;
        } else {
            PushWheel(Below(2) == 0 ? 1 : -1);
            _sent += 1;
        }
    }

    std::mt19937 _random;
    std::string _facts;
    int _sent = 0;
};

class GameEveryControlTest : public PlayThroughTest {
protected:
    // The run ended by itself without a failure and left a store that reads.
    void ExpectCleanEnd(const Outcome& outcome, const std::string& run)
    {
        EXPECT_TRUE(outcome.exited) << run;
        EXPECT_EQ(outcome.exitCode, 0) << run;
        EXPECT_EQ(CountOf(Log(), FAILURE), 0) << run << "\n" << Log();
        EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << run;
        TiXmlDocument store;
        EXPECT_TRUE(store.LoadFile(folder.File("base/Storage.xml").c_str()) && store.RootElement() != nullptr)
            << run << ": " << store.ErrorDesc();
    }

    // The crawler takes over once the steps have brought the game where it starts.
    Outcome CrawlFrom(Steps steps, float seconds)
    {
        const std::string where = looks;
        steps.push_back({"crawl", nullptr, [where, seconds] {
                             Core::GetControllerManager().addController(new crawl::Crawler(where, seconds));
                         }});
        return Play(steps);
    }

    std::vector<std::string> Pressed() const
    {
        std::vector<std::string> pressed;
        std::ifstream in(looks + "/pressed.txt");
        for (std::string line; std::getline(in, line);)
            pressed.push_back(line);
        return pressed;
    }

    // The random player takes over once the steps have brought the game where it starts.
    void PlayFrom(Steps steps, unsigned seed)
    {
        const std::string facts = looks;
        steps.push_back({"random", nullptr,
                         [facts, seed] { Core::GetControllerManager().addController(new RandomPlayer(seed, facts)); }});
        // The run ends by its own close or by the menu's Exit, a player's
        // choice as good as any other; either way the store must be whole.
        ExpectCleanEnd(Play(steps), "seed " + std::to_string(seed));
    }
};

} // namespace

// Program seconds a crawl may take in one run, and runs from the menu: a run
// that presses the menu's Exit ends, and the next goes on with the rest.
constexpr float CRAWL_SECONDS = 40.0f;
constexpr int MENU_RUNS = 3;

// Every button of every screen the menu's buttons lead to, each pressed once.
TEST_F(GameEveryControlTest, EveryButtonFromTheMenuIsPressed)
{
    std::size_t before = 0;
    for (int run = 0; run < MENU_RUNS; ++run) {
        ExpectCleanEnd(CrawlFrom({{"menu", [] { return Receiver("Main menu"); }, nullptr, 1.0f}}, CRAWL_SECONDS),
                       "run " + std::to_string(run));
        if (HasFailure() || Pressed().size() == before)
            break;
        before = Pressed().size();
    }
    // The menu's four, the players dialog's and the options dialog's at least.
    EXPECT_GE(Pressed().size(), 8u);
}

// The shop a new player comes to: every tab, every card clicked, dragged into
// the tank and onto the basket, Escape after each; then its buttons and where
// they lead (the level through Dive, the tank choice through My tanks).
TEST_F(GameEveryControlTest, EveryCardAndButtonOfTheShopIsUsed)
{
    ExpectCleanEnd(CrawlFrom(NewPlayerSteps("Crawl", looks, [] {}), CRAWL_SECONDS), "shop");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["shop-tabs"], "3");
    EXPECT_GE(std::atoi(noted["cards"].c_str()), 3);
    EXPECT_GE(Pressed().size(), 3u);
}

// From the main menu, as a returning player starts.
TEST_F(GameEveryControlTest, RandomInputFromTheMenuEndsCleanly)
{
    PlayFrom({{"menu", [] { return Receiver("Main menu"); }, nullptr, 1.0f}}, 1);
}

// From the shop, where a new player arrives, with its strip, tank and basket.
TEST_F(GameEveryControlTest, RandomInputFromTheShopEndsCleanly)
{
    PlayFrom(NewPlayerSteps("Rand", looks, [] {}), 2);
}

// From a level's start, its welcome panel up.
TEST_F(GameEveryControlTest, RandomInputInALevelEndsCleanly)
{
    Steps steps = NewPlayerSteps("Rand", looks, [] { DiveIntoClassicLevel(); });
    steps.push_back({"level", [] { return Receiver("GameField") && !Receiver("LevelLoading"); }, nullptr, 0.5f});
    PlayFrom(steps, 3);
}

} // namespace CZ_TEST_FILE
