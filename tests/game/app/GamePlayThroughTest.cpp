#include "ControlCrawler.h"
#include "PlayThroughDriver.h"
#include "RandomPlayer.h"
#include "game/app/resources/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include <tinyxml.h>

namespace CZ_TEST_FILE {

namespace {

class GamePlayThroughTest : public PlayThroughTest {};

// Whether the words a screen drew speak of a speed bonus, in any case.
bool SpeaksOfASpeedBonus(std::string words)
{
    std::transform(words.begin(), words.end(), words.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return words.find("speed bonus") != std::string::npos;
}

// What a timed level showed and paid: every "+$" that rose over its field while
// its items were found was paid into its finds' money, and its statistics (rows
// and tip) say nothing of a speed bonus, which a timed level does not pay.
void ExpectShownAsPaid(std::map<std::string, std::string>& noted, const std::string& prefix)
{
    EXPECT_EQ(noted[prefix + "shown-money"], noted[prefix + "level-finds"])
        << prefix << "the money the field showed against the statistics' finds";
    EXPECT_FALSE(SpeaksOfASpeedBonus(noted[prefix + "statistics-words"]))
        << prefix << "the statistics: " << noted[prefix + "statistics-words"];
}

// The game panel's rows, one a bar (y up): the bar's middle, the percentage
// right-aligned at x 560 beside it and the bar's name left of the bar.
struct IndicatorRow {
    const char* name;
    int middle;
};
const IndicatorRow FISH_ROW = {"fish", 82};
const IndicatorRow BEAUTY_ROW = {"beauty", 48};
const IndicatorRow COMFORT_ROW = {"comfort", 14};
// Half a row's height: the bars stand 34 apart.
constexpr int ROW_HALF = 14;
constexpr int NUMBER_LEFT = 500, NUMBER_RIGHT = 566;
constexpr int NAME_LEFT = 200, NAME_RIGHT = 298;

bool IsWhite(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200; }
// The colour of a percentage still at 0.
bool IsOrange(std::uint32_t p)
{
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 50 && ((p >> 8) & 0xFF) < 150 && (p & 0xFF) < 60;
}

int Count(const std::vector<std::uint32_t>& scene, int left, int right, int bottom, int top, bool (*is)(std::uint32_t))
{
    int count = 0;
    for (int y = std::max(bottom, 0); y < top && y < SCENE_HEIGHT; ++y)
        for (int x = left; x < right; ++x)
            if (is(ScenePixel(scene, x, y)))
                ++count;
    return count;
}

int NumberPixels(const std::vector<std::uint32_t>& scene, const IndicatorRow& row, bool (*is)(std::uint32_t))
{
    return Count(scene, NUMBER_LEFT, NUMBER_RIGHT, row.middle - ROW_HALF, row.middle + ROW_HALF, is);
}

} // namespace

// A player's way from the main menu to the shop, through the window's input
// only: a new player is made in the players dialog by typing a name, and
// each screen on the way is drawn and differs from the one before.
TEST_F(GamePlayThroughTest, ANewPlayerGoesFromTheMenuToTheShop)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Ann", facts, [] {});
    Append(steps, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "fish"}, facts));
    // A fish's wish bubble shows the picture the shop's hint names.
    steps.push_back({"fish wish", nullptr,
                     [facts] {
                         std::string wish = MessageServer::SendMessageReply("New Shop", "get hint icon");
                         Note(facts, "wish", wish);
                         Note(facts, "wish-picture", GetResourceManager().FindTexture(wish) != NULL ? "yes" : "no");
                     },
                     1.0f, true});
    // A decoration is bought by dragging it from the strip into the tank.
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "decoration"}, facts));
    steps.push_back({"decoration placed", nullptr,
                     [facts] {
                         Note(facts, "tank", std::to_string(TankClients()));
                         // Pressed twice, as an impatient player does: the
                         // loading screen lets the second press through.
                         DiveIntoClassicLevel();
                         ClickAt(DIVE);
                     },
                     1.0f, true});
    Append(steps, LevelSteps("", facts, [] { Close(); }));
    ExpectCleanRun(Play(steps));

    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["player"], "Ann");
    EXPECT_EQ(noted["money"], "1000");
    EXPECT_EQ(noted["shop-money"], "1000");
    EXPECT_EQ(noted["fish-money"], "700") << "a fish of 300 bought";
    EXPECT_EQ(noted["fish-amount"], "1");
    // With one fish and nothing else the fish bar's percentage is on its way
    // (white) and the other two still at 0 (orange), each beside its own bar,
    // whole inside the window, and each bar named on its left.
    const std::vector<std::uint32_t> panel = Look("fish bought");
    EXPECT_GT(NumberPixels(panel, FISH_ROW, IsWhite), 20) << "the fish bar's percentage";
    EXPECT_EQ(NumberPixels(panel, FISH_ROW, IsOrange), 0);
    for (const IndicatorRow& row : {BEAUTY_ROW, COMFORT_ROW}) {
        EXPECT_GT(NumberPixels(panel, row, IsOrange), 20) << row.name;
        EXPECT_EQ(NumberPixels(panel, row, IsWhite), 0) << row.name;
    }
    EXPECT_EQ(Count(panel, NUMBER_LEFT, NUMBER_RIGHT, 0, 2, IsOrange) +
                  Count(panel, NUMBER_LEFT, NUMBER_RIGHT, 0, 2, IsWhite),
              0)
        << "a percentage runs over the window's bottom edge";
    for (const IndicatorRow& row : {FISH_ROW, BEAUTY_ROW, COMFORT_ROW}) {
        EXPECT_GT(Count(panel, NAME_LEFT, NAME_RIGHT, row.middle - ROW_HALF, row.middle + ROW_HALF, IsWhite), 20)
            << "the " << row.name << " bar's name";
    }
    EXPECT_NE(noted["wish"], "");
    EXPECT_EQ(noted["wish-picture"], "yes") << noted["wish"];
    EXPECT_EQ(noted["decoration-money"], "550") << "a shell of 150 bought";
    EXPECT_EQ(noted["decoration-amount"], "1");
    EXPECT_EQ(noted["tank"], "2") << "the fish and the shell";
    // The level's money went to the player, and the shop came back over the tank.
    EXPECT_EQ(noted["level-mode"], LevelModes::SUBMERSION);
    int total = std::atoi(noted["level-total"].c_str());
    EXPECT_GT(total, 0);
    ExpectShownAsPaid(noted, "");
    EXPECT_EQ(noted["back-money"], std::to_string(550 + total));
    EXPECT_EQ(noted["back-tank"], "2");

    // After a restart the store holds the new player with the money left and
    // the tank's layout: the shop shows the fish and the shell again.
    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             Note(facts, "restart-money", Money());
             Note(facts, "restart-layout", PermanentStorage::IsLocalNameDefined("1 Aquarium bottom") ? "yes" : "no");
             ClickAt(PLAY);
         },
         4.6f},
        {"restarted choice", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
        {"restarted shop", [] { return Receiver("New Shop"); },
         [facts] {
             Note(facts, "restart-tank", std::to_string(TankClients()));
             Note(facts, "restart-tutorial", PermanentStorage::GetLocalBoolOrDef("inTutorial", true) ? "on" : "off");
             Close();
         },
         2.0f},
    };
    ExpectCleanRun(Play(again));
    CheckLooks(again);
    noted = Facts();
    EXPECT_EQ(noted["restart-player"], "Ann");
    EXPECT_EQ(noted["restart-money"], std::to_string(550 + total));
    EXPECT_EQ(noted["restart-layout"], "yes");
    EXPECT_EQ(noted["restart-tank"], "2");
    EXPECT_EQ(noted["restart-tutorial"], "off");
}

namespace {

// What the first tank asks before its silver cup, in this run: more fish,
// decorations and devices than a new player's money buys, so that it takes
// the pay of the levels; a fish and a shell alone earn no cup.
const std::pair<const char*, const char*> CUP_THRESHOLDS[] = {
    {"<utility first=\"2200\" second=\"10950\"/>", "<utility first=\"950\" second=\"10950\"/>"},
    {"<utility first=\"1800\" second=\"9000\"/>", "<utility first=\"400\" second=\"9000\"/>"},
    {"<utility first=\"1500\" second=\"4000\"/>", "<utility first=\"350\" second=\"4000\"/>"},
};

// The player's shopping, one list a visit to the first tank's shop: before
// the first level, then after each level; the last purchase earns the cup.
// A level pays some hundreds, so each visit's list is well within the money.
const std::vector<std::vector<Purchase>> SHOPPING = {
    {{Purchase::FISH, 0, "Fish2", 300, "fish"}, {Purchase::COMFORT, 0, "1 Sunlight", 350, "lamp"}},
    {{Purchase::DECORATION, 2, "Shell2", 400, "shell"}},
    {{Purchase::FISH, 2, "Fish4", 650, "big-fish"}},
};

// Where the decorations land, to the side of the shop's usual point.
const int DROPS[] = {0, -130, 130, -65};
constexpr int DROP_COUNT = sizeof(DROPS) / sizeof(DROPS[0]);

// The long road looks at the shop once a purchase is done, not on its way.
constexpr bool LOOK_ON_THE_WAY = false;

std::string LevelPrefix(std::size_t level) { return "L" + std::to_string(level) + "-"; }

} // namespace

// A new player earns the first tank's silver cup through the window's input
// only: levels played from the shop's Dive pay for fish, decorations and
// devices until the tank's three indicators are full; the cup is awarded and
// shown on the tank choice screen, where the second tank's book unlocks and
// opens its shop. After a restart the store holds the player, the money, the
// tank's layout and the cup, and the level record a row for each level.
TEST_F(GamePlayThroughTest, ASilverCupUnlocksTheSecondTank)
{
    for (const auto& threshold : CUP_THRESHOLDS)
        Rewrite("shop/Shop1.xml", threshold.first, threshold.second);
    // The record of finished levels on.
    Rewrite("StorageDefault.xml", "<Globals>", "<Globals><Variable name=\"betaLog\" type=\"bool\" value=\"true\"/>");

    const std::string facts = looks;
    const std::size_t levels = SHOPPING.size() - 1;
    Steps steps = NewPlayerSteps("Cora", facts, [] {});
    int decorations = 0;
    for (std::size_t visit = 0; visit < SHOPPING.size(); ++visit) {
        for (const Purchase& purchase : SHOPPING[visit]) {
            // Each decoration lands beside the ones before.
            int drop = 0;
            if (purchase.kind == Purchase::DECORATION)
                drop = DROPS[decorations++ % DROP_COUNT];
            Append(steps, PurchaseSteps(purchase, facts, drop, LOOK_ON_THE_WAY));
        }
        if (visit == levels)
            break;
        const std::string prefix = LevelPrefix(visit + 1);
        steps.push_back({prefix + "dive", nullptr, DiveIntoClassicLevel, 1.0f, true});
        Append(steps, LevelSteps(prefix, facts, [facts, prefix] {
                   Note(facts, prefix + "cup", PermanentStorage::GetLocalStringOrDef("1 Cup", "None"));
               }));
    }
    // The cup's award leads to the tank choice screen.
    Steps cup = {
        {"cup awarded", [] { return PermanentStorage::GetLocalStringOrDef("1 Cup", "None") == "Silver"; },
         [facts] {
             for (const char* kind : {"Fish", "Beauty", "Comfort"})
                 Note(facts, std::string(kind) + "-indicator",
                      std::to_string(PermanentStorage::GetLocalFloatOrDef(std::string("1 ") + kind + "Indicator", -1)));
             Note(facts, "cup-tank", std::to_string(TankClients()));
         },
         1.0f, true},
        {"cup shown", [] { return ChoiceIdle() && PermanentStorage::GetLocalBoolOrDef("2 tank unlocked", false); },
         [facts] {
             Note(facts, "unlocked", "yes");
             ClickAt(BOOK_2);
         },
         1.5f},
        {"second tank",
         [] { return Receiver("New Shop") && PermanentStorage::GetLocalStringOrDef("Current Tank", "") == "2"; },
         [facts] {
             Note(facts, "tank", PermanentStorage::GetLocalStringOrDef("Current Tank", ""));
             Note(facts, "end-money", Money());
             Close();
         },
         2.0f},
    };
    Append(steps, cup);
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["player"], "Cora");

    // Every purchase took its price and counted its item, every level was won
    // in the classic search and paid; the cup came with the last purchase only.
    int money = 1000;
    std::vector<int> afterLevels;
    for (std::size_t visit = 0; visit < SHOPPING.size(); ++visit) {
        for (const Purchase& purchase : SHOPPING[visit]) {
            money -= purchase.cost;
            EXPECT_EQ(noted[purchase.label + "-money"], std::to_string(money)) << purchase.label;
        }
        if (visit == levels)
            break;
        const std::string prefix = LevelPrefix(visit + 1);
        EXPECT_EQ(noted[prefix + "level-mode"], LevelModes::SUBMERSION) << prefix;
        int total = std::atoi(noted[prefix + "level-total"].c_str());
        EXPECT_GT(total, 0) << prefix;
        ExpectShownAsPaid(noted, prefix);
        money += total;
        afterLevels.push_back(money);
        EXPECT_EQ(noted[prefix + "back-money"], std::to_string(money)) << prefix;
        EXPECT_EQ(noted[prefix + "cup"], "None") << prefix;
    }
    for (const char* label : {"fish", "lamp", "shell", "big-fish"})
        EXPECT_EQ(noted[std::string(label) + "-amount"], "1") << label;
    for (const char* kind : {"Fish", "Beauty", "Comfort"})
        EXPECT_GE(std::atof(noted[std::string(kind) + "-indicator"].c_str()), 1.0) << kind;
    EXPECT_EQ(noted["unlocked"], "yes");
    EXPECT_EQ(noted["tank"], "2");
    EXPECT_EQ(noted["end-money"], std::to_string(money));

    // A restart after a road that broke down proves nothing.
    if (HasFailure())
        return;

    // After a restart: the player, the money, the layout and the cup; the
    // first tank's shop shows what was bought, and the second book is open.
    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             Note(facts, "restart-money", Money());
             Note(facts, "restart-layout", PermanentStorage::IsLocalNameDefined("1 Aquarium bottom") ? "yes" : "no");
             Note(facts, "restart-cup", PermanentStorage::GetLocalStringOrDef("1 Cup", "None"));
             ClickAt(PLAY);
         },
         4.6f},
        {"restarted choice", ChoiceIdle,
         [facts] {
             Note(facts, "restart-unlocked",
                  PermanentStorage::GetLocalBoolOrDef("2 tank unlocked", false) ? "yes" : "no");
             ClickAt(BOOK_1);
         },
         1.0f},
        {"restarted shop", [] { return Receiver("New Shop"); },
         [facts] {
             Note(facts, "restart-tank", std::to_string(TankClients()));
             Close();
         },
         2.0f},
    };
    ExpectCleanRun(Play(again));
    CheckLooks(again);
    noted = Facts();
    EXPECT_EQ(noted["restart-player"], "Cora");
    EXPECT_EQ(noted["restart-money"], std::to_string(money));
    EXPECT_EQ(noted["restart-layout"], "yes");
    EXPECT_EQ(noted["restart-cup"], "Silver");
    EXPECT_EQ(noted["restart-unlocked"], "yes");
    EXPECT_EQ(noted["restart-tank"], noted["cup-tank"]);

    // The level record: its heading and one row a level, each with the
    // level's money and the player's money once it was credited.
    std::stringstream record(TempDir::Read(folder.File("base/Cora.csv")));
    std::vector<std::string> rows;
    for (std::string line; std::getline(record, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), levels + 1) << record.str();
    const std::vector<std::string> heading = Cells(rows[0]);
    const std::size_t levelMoney = std::find(heading.begin(), heading.end(), "M") - heading.begin();
    const std::size_t cash = std::find(heading.begin(), heading.end(), "Cash") - heading.begin();
    ASSERT_LT(cash, heading.size()) << rows[0];
    for (std::size_t level = 1; level <= levels; ++level) {
        std::vector<std::string> cells = Cells(rows[level]);
        ASSERT_EQ(cells.size(), heading.size()) << rows[level];
        EXPECT_EQ(cells[levelMoney], noted[LevelPrefix(level) + "level-total"]) << rows[level];
        EXPECT_EQ(cells[cash], std::to_string(afterLevels[level - 1])) << rows[level];
    }
}

// Every control a player can press, and random input, across the game.

namespace {

using randomplay::EventsPerRun;
using randomplay::RandomPlayer;

// Every player's money the store keeps, by player.
std::map<std::string, int> StoredMoney(const TiXmlElement* element, const std::string& player = "")
{
    std::map<std::string, int> money;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* name = child->Attribute("name");
        if (std::string(child->Value()) == "Variable" && name != nullptr && std::string(name) == "Money" &&
            child->Attribute("value") != nullptr)
            money[player] = std::atoi(child->Attribute("value"));
        std::map<std::string, int> inner = StoredMoney(child, name != nullptr ? name : player);
        money.insert(inner.begin(), inner.end());
    }
    return money;
}

class GameEveryControlTest : public PlayThroughTest {
protected:
    // The run ended by itself without a failure and left a store that reads.
    void ExpectCleanEnd(const Outcome& outcome, const std::string& run)
    {
        EXPECT_TRUE(outcome.exited) << run;
        EXPECT_EQ(outcome.exitCode, 0) << run;
        EXPECT_EQ(CountOf(Log(), FAILURE), 0) << run << "\n" << Log();
        EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << run;
        EXPECT_EQ(Facts()["full-screen-differs"], "") << run << ": the window and the store's full-screen value";
        TiXmlDocument store;
        EXPECT_TRUE(store.LoadFile(folder.File("base/Storage.xml").c_str()) && store.RootElement() != nullptr)
            << run << ": " << store.ErrorDesc();
        // No road takes the money below nothing: not while the run went on,
        // nor in what the store keeps of any player.
        const std::string least = Facts()["least-money"];
        if (!least.empty()) {
            EXPECT_GE(std::atoi(least.c_str()), 0) << run;
        }
        if (store.RootElement() != nullptr) {
            for (const auto& [player, money] : StoredMoney(store.RootElement())) {
                EXPECT_GE(money, 0) << run << ": the money of " << player;
            }
        }
    }

    // The crawler takes over once the steps have brought the game where it
    // starts; the way says how it ends and what follows it.
    Outcome CrawlFrom(Steps steps, float seconds, crawl::CrawlWay way = crawl::CrawlWay())
    {
        const std::string where = looks;
        steps.push_back({"crawl", nullptr, [where, seconds, way] {
                             Core::GetControllerManager().addController(new crawl::Crawler(where, seconds, way));
                         }});
        return Play(steps);
    }

    // A crawl's way that hands the game over to a random player at its end.
    crawl::CrawlWay ThenRandom(unsigned seed) const
    {
        const std::string facts = looks;
        crawl::CrawlWay way;
        way.then = [facts, seed] { Core::GetControllerManager().addController(new RandomPlayer(seed, facts)); };
        return way;
    }

    std::vector<std::string> Pressed() const
    {
        std::vector<std::string> pressed;
        std::ifstream in(looks + "/pressed.txt");
        for (std::string line; std::getline(in, line);)
            pressed.push_back(line);
        return pressed;
    }

    // The random player takes over once the steps have brought the game where
    // it starts; the run ends by its own close or by the menu's Exit, a
    // player's choice as good as any other, and ExpectCleanEnd checks it.
    Outcome PlayFrom(Steps steps, unsigned seed, std::function<void()> beforeStart = nullptr)
    {
        const std::string facts = looks;
        steps.push_back({"random", nullptr,
                         [facts, seed] { Core::GetControllerManager().addController(new RandomPlayer(seed, facts)); }});
        return Play(steps, beforeStart);
    }
};

} // namespace

// Program seconds a crawl may take in one run, and runs from the menu: a run
// that presses the menu's Exit ends, and the next goes on with the rest.
constexpr float CRAWL_SECONDS = 40.0f;
// Almost no money: less than any decoration, fish or device costs.
constexpr int POOR = 40;
// Looks of a crawl in a level that wait for the window about hints: it comes
// once the player has left the picture alone for ten seconds.
constexpr int HINT_WINDOW_LOOKS = 14;
// The shop's crawl goes through a level too.
constexpr float SHOP_CRAWL_SECONDS = 150.0f;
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

// The shop a new player comes to, its tutorial up: the tutorial's buttons
// (Skip asked twice, No then Yes), then every tab, every card clicked,
// dragged into the tank and onto the basket, Escape after each, then the
// shop's own buttons and wherever they lead: a level played to its
// statistics, the tank choice's books and cassette. Random input follows in
// the same run, from wherever the crawl ended, and the game ends cleanly.
TEST_F(GameEveryControlTest, EveryCardAndButtonOfTheShopIsUsed)
{
    Steps steps = NewPlayerSteps("Crawl", looks, [] {});
    // Up to the book's press that opens the shop, the tutorial left to the crawl.
    steps.erase(std::find_if(steps.begin(), steps.end(), [](const Step& step) { return step.name == "shop"; }),
                steps.end());
    steps.push_back({"shop", [] { return Receiver("New Shop"); }, nullptr, 1.0f});
    ExpectCleanEnd(CrawlFrom(steps, SHOP_CRAWL_SECONDS, ThenRandom(2)), "shop, then seed 2");
    std::map<std::string, std::string> noted = Facts();
    const std::string pressed = TempDir::Read(looks + "/pressed.txt") + TempDir::Read(looks + "/facts.txt");
    // Nothing of the shop, its tutorial or the tank choice screen was left unpressed.
    EXPECT_EQ(noted["unpressed"].find("ShopControl"), std::string::npos) << pressed;
    EXPECT_EQ(noted["unpressed"].find("ChooseControl"), std::string::npos) << pressed;
    EXPECT_EQ(noted["unpressed"].find("TutorialControl"), std::string::npos) << pressed;
    EXPECT_EQ(noted["tutorial-buttons"], "4") << pressed;
    EXPECT_EQ(noted["shop-tabs"], "3");
    EXPECT_GE(std::atoi(noted["cards"].c_str()), 3);
    // Dive, My tanks, the slider and the two tabs not open at first, at
    // least. (The tab open at first takes no press while it is open, and
    // which tab the shop opens on after a level or the tank choice varies.)
    EXPECT_GE(std::atoi(noted["shop-buttons"].c_str()), 5) << pressed;
    // The tank choice screen, reached through My tanks: its three books (the
    // two locked ones before the open one that leads back to the shop) and
    // the cassette.
    EXPECT_GE(std::atoi(noted["choice-items"].c_str()), 4) << pressed;
    // The level the shop's Dive led to was played to its statistics and left.
    EXPECT_GE(std::atoi(noted["levels"].c_str()), 1) << pressed;
}

// A fish card pressed and dragged out of the panel into the tank is no
// purchase: the drag of a decoration must not start from another tab's card,
// neither buying the decoration at the same place in its strip nor failing on
// a place the decorations' strip does not have.
TEST_F(GameEveryControlTest, AFishCardDraggedIntoTheTankBuysNothing)
{
    const std::string facts = looks;
    auto drag = [](int slot) {
        return [slot] {
            const Point from = Slot(slot);
            MoveTo(from.x, from.y);
            win32::testhooks::PushMouseButton(true, true, 1, from.x, SCENE_HEIGHT - 1 - from.y);
            for (int step = 1; step <= 10; ++step)
                MoveTo(from.x + (DROP.x - from.x) * step / 10, from.y + (DROP.y - from.y) * step / 10);
            win32::testhooks::PushMouseButton(true, false, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y);
        };
    };
    Steps steps = NewPlayerSteps("Fisher", facts, [] { ClickAt(FISH_TAB); });
    Append(steps, {
                      {"first fish dragged", nullptr, drag(0), 0.5f, true},
                      {"fifth fish dragged", nullptr, drag(4), 1.0f, true},
                      {"after the drags", nullptr,
                       [facts] {
                           Note(facts, "money", Money());
                           Note(facts, "shells", std::to_string(PermanentStorage::GetLocalIntOrDef("Shell1Amount", 0)));
                           Close();
                       },
                       1.0f, true},
                  });
    ExpectCleanEnd(Play(steps), "drags");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["money"], "1000");
    EXPECT_EQ(noted["shells"], "0");
}

// A shop entered with almost no money: nothing a random hand does there
// buys what the money cannot pay (ExpectCleanEnd watches the money).
TEST_F(GameEveryControlTest, RandomInputInAShopWithAlmostNoMoneyEndsCleanly)
{
    ExpectCleanEnd(PlayFrom(NewPlayerSteps("Poor", looks, [] { PermanentStorage::SetLocalInt("Money", POOR); }), 4),
                   "poor shop, seed 4");
}

// From the main menu, as a returning player starts.
TEST_F(GameEveryControlTest, RandomInputFromTheMenuEndsCleanly)
{
    ExpectCleanEnd(PlayFrom({{"menu", [] { return Receiver("Main menu"); }, nullptr, 1.0f}}, 1), "seed 1");
}

// A level of a player past the first stages, in its second location, where
// the window about hints fits beside a seahorse: the crawl presses what the
// level shows (its welcome, the guide's button) and waits for the window to
// come, presses it, and random input follows in the same run.
TEST_F(GameEveryControlTest, EveryControlAndRandomInputInALevelEndCleanly)
{
    Steps steps = NewPlayerSteps("Rand", looks, [] {
        PermanentStorage::SetLocalString("CurrentLocation", "02");
        PermanentStorage::SetLocalInt("CurrentStage", 4);
        DiveIntoClassicLevel();
    });
    steps.push_back({"level", [] { return Receiver("GameField") && !Receiver("LevelLoading"); }, nullptr, 0.5f});
    crawl::CrawlWay way = ThenRandom(3);
    way.playsLevels = false;
    way.idleLooks = HINT_WINDOW_LOOKS;
    way.endsAfter = "ExpandingControl";
    ExpectCleanEnd(CrawlFrom(steps, CRAWL_SECONDS, way), "level, then seed 3");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["windows"], "1") << TempDir::Read(looks + "/pressed.txt");
}

namespace {

// The screens a sweep starts from, each reached as a player reaches it.
Steps SweepStart(const std::string& screen, const std::string& facts)
{
    if (screen == "menu")
        return {{"menu", [] { return Receiver("Main menu"); }, nullptr, 1.0f}};
    Steps steps = NewPlayerSteps("Sweep", facts, [] {});
    auto cut = [&steps](const char* name) {
        steps.erase(std::find_if(steps.begin(), steps.end(), [name](const Step& step) { return step.name == name; }),
                    steps.end());
    };
    if (screen == "choice") {
        cut("choose");
        steps.push_back({"choose", ChoiceIdle, nullptr, 1.0f});
    } else if (screen == "tutorial") {
        // The shop as a new player first sees it, its tutorial up.
        cut("shop");
        steps.push_back({"shop", [] { return Receiver("New Shop"); }, nullptr, 2.0f});
    } else if (screen == "poor") {
        // The shop with almost no money.
        steps.back().act = [] { PermanentStorage::SetLocalInt("Money", POOR); };
    } else if (screen == "level") {
        steps.back().act = [] { ClickAt(DIVE); };
        steps.push_back({"level", [] { return Receiver("GameField") && !Receiver("LevelLoading"); }, nullptr, 0.5f});
    }
    // "shop": the tutorial left, the shop the player's own.
    return steps;
}

std::vector<std::string> SweepScreens()
{
    const char* listed = std::getenv("CZ_RANDOM_SCREENS");
    std::stringstream in(listed != nullptr ? listed : "menu,choice,tutorial,shop,poor,level");
    std::vector<std::string> screens;
    for (std::string screen; std::getline(in, screen, ',');)
        screens.push_back(screen);
    return screens;
}

// Program seconds a sweep's run may take before it counts as hung: ample for
// a sanitized frame on a loaded machine.
constexpr unsigned SWEEP_START_SECONDS = 120;
constexpr double SWEEP_SECONDS_PER_EVENT = 0.1;

} // namespace

// Random input from every screen a player reaches, over many seeds and long
// runs; each run starts from the same fresh folder. Only when a developer
// names the seeds (CZ_RANDOM_SEEDS), as it takes hours.
TEST_F(GameEveryControlTest, RandomInputFromEveryScreenEndsCleanly)
{
    const char* seeds = std::getenv("CZ_RANDOM_SEEDS");
    if (seeds == nullptr)
        GTEST_SKIP() << "CZ_RANDOM_SEEDS names no seeds";
    unsigned first = unsigned(std::strtoul(seeds, nullptr, 10)), last = first;
    if (const char* dash = std::strchr(seeds, '-'))
        last = unsigned(std::strtoul(dash + 1, nullptr, 10));
    namespace fs = std::filesystem;
    const fs::path base = folder.File("base"), fresh = folder.File("fresh");
    fs::copy(base, fresh, fs::copy_options::recursive);
    const unsigned limit = SWEEP_START_SECONDS + unsigned(SWEEP_SECONDS_PER_EVENT * EventsPerRun());
    for (const std::string& screen : SweepScreens())
        for (unsigned seed = first; seed <= last; ++seed) {
            fs::remove_all(base);
            fs::copy(fresh, base, fs::copy_options::recursive);
            fs::remove_all(looks);
            fs::create_directories(looks);
            const std::string run = screen + " seed " + std::to_string(seed);
            const Outcome outcome = PlayFrom(SweepStart(screen, looks), seed, [limit] { alarm(limit); });
            std::string where = TempDir::Read(looks + "/screens.txt");
            std::replace(where.begin(), where.end(), '\n', ' ');
            std::cout << run << ": exit " << outcome.exitCode << ", events " << Facts()["events"] << ", end "
                      << Facts()["end"] << ", window switches " << Facts()["window-switches"] << ", screens " << where
                      << std::endl;
            // Each run's log kept for reading, when asked for.
            if (const char* logs = std::getenv("CZ_RANDOM_LOGS"))
                TempDir::Write(std::string(logs) + "/" + screen + "-" + std::to_string(seed) + ".htm", Log());
            ExpectCleanEnd(outcome, run);
        }
}

} // namespace CZ_TEST_FILE
