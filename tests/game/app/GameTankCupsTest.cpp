#include "PlayThroughDriver.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/progression/choose/ChooseControlCup.h"

#include <cstdlib>

namespace CZ_TEST_FILE {

namespace {

class GameTankCupsTest : public PlayThroughTest {};

// A player who holds the first tank's silver cup, with the second tank open
// and the shop's one-off remarks seen, and money enough for the rest of the
// game: the store as the first tank's part of the game leaves it.
const char* const PAST_THE_FIRST_TANK = R"(
        <Variable name="Money" type="int" value="40000"/>
        <Variable name="Current Tank" type="string" value="1"/>
        <Variable name="1 Cup" type="string" value="Silver"/>
        <Variable name="1 cup showen effect" type="string" value="Silver"/>
        <Variable name="1 FishIndicator" type="float" value="1"/>
        <Variable name="1 BeautyIndicator" type="float" value="1"/>
        <Variable name="1 ComfortIndicator" type="float" value="1"/>
        <Variable name="2 tank unlocked" type="bool" value="true"/>
        <Variable name="inTutorial" type="bool" value="false"/>
        <Variable name="Megapokazateli_msg" type="bool" value="true"/>
        <Variable name="FirstFishWish" type="bool" value="false"/>)";
constexpr int START_MONEY = 40000;

// The program's world runs at this many times a person's pace: the road is
// long, and every wait of it is counted in the world's seconds, so it is
// walked as it is at the normal pace, in fewer frames.
constexpr float ROAD_TIME_SCALE = 5.0f;

void AtRoadPace() { PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, ROAD_TIME_SCALE); }

// The third tank's fish and decorations ask less of its gold cup in this run
// than the shop file does, so that the road to gold is a few purchases long;
// its devices, which a tank buys once each, are bought as the file prices
// them. The data's own test shows every bar's gold in reach of what the
// shops sell.
const std::pair<const char*, const char*> TANK_3_GOLD[] = {
    {"<utility first=\"6000\" second=\"15000\"/>", "<utility first=\"6000\" second=\"2500\"/>"},
    {"<utility first=\"5000\" second=\"12000\"/>", "<utility first=\"5000\" second=\"1500\"/>"},
};

// The strip's right arrow: it scrolls the strip by one card a click.
const Point RIGHT_ARROW(671 + 14, 490 + 31 + 20);
const Point BOOK_3(560 + 50, 190 + 65);

// Where the decorations land, one beside the other.
const int DROPS[] = {-150, -50, 50, 150};
constexpr int DROP_COUNT = sizeof(DROPS) / sizeof(DROPS[0]);

// One visit's shopping: the purchases in turn, the strip scrolled first
// where a card lies beyond the five in sight.
struct Visit {
    std::string tank;
    std::vector<Purchase> purchases;
};

// Clicks on the strip's right arrow, on the tab of the purchase: the strip
// keeps each tab's place, so that later purchases of the tab count from it.
Steps Scroll(const Point& tab, int cards, const std::string& label)
{
    Steps steps = {{label + " scroll tab", nullptr, [tab] { ClickAt(tab); }, 0.5f, true, false}};
    for (int card = 0; card < cards; ++card)
        steps.push_back(
            {label + " scroll " + std::to_string(card), nullptr, [] { ClickAt(RIGHT_ARROW); }, 0.5f, true, false});
    return steps;
}

std::string Stored(const std::string& name) { return PermanentStorage::GetLocalStringOrDef(name, "None"); }
std::string Unlocked(const char* tank)
{
    return PermanentStorage::GetLocalBoolOrDef(std::string(tank) + " tank unlocked", false) ? "yes" : "no";
}

// The tank choice screen stands still: no book on the move and no cup
// being presented.
bool ChoiceSettled()
{
    if (!ChoiceIdle())
        return false;
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    return screen != NULL && screen->GetActiveItem() == NULL;
}

// What the store holds of the player's progress, noted under the prefix.
void NoteProgress(const std::string& facts, const std::string& prefix)
{
    Note(facts, prefix + "-money", Money());
    for (const char* tank : {"1", "2", "3"})
        Note(facts, prefix + "-cup" + tank, Stored(std::string(tank) + " Cup"));
    Note(facts, prefix + "-unlocked", Unlocked("2") + Unlocked("3"));
}

// The cup of the tank is awarded in its shop, which then leads to the tank
// choice screen, where the cup is presented; the store is noted there, once
// the screen stands still.
Steps CupSteps(const std::string& tank, const std::string& cup, const std::string& facts)
{
    const std::string label = "tank" + tank + "-" + cup;
    return {
        {label + " awarded", [tank, cup] { return Stored(tank + " Cup") == cup; }, nullptr, 0.5f, true, false},
        {label + " shown", ChoiceSettled, [facts, label] { NoteProgress(facts, label); }, 1.0f},
    };
}

Steps ShopSteps(const Visit& visit, const std::string& facts)
{
    Steps steps;
    int decorations = 0;
    for (const Purchase& purchase : visit.purchases) {
        if (purchase.kind == Purchase::DECORATION && purchase.id.empty()) {
            // A scroll of the decorations' strip by as many cards as the slot says.
            Append(steps, Scroll(BEAUTY_TAB, purchase.slot, purchase.label));
            continue;
        }
        if (purchase.kind == Purchase::COMFORT && purchase.id.empty()) {
            Append(steps, Scroll(COMFORT_TAB, purchase.slot, purchase.label));
            continue;
        }
        int drop = purchase.kind == Purchase::DECORATION ? DROPS[decorations++ % DROP_COUNT] : 0;
        Append(steps, PurchaseSteps(purchase, facts, drop, false));
    }
    return steps;
}

// A scroll of a tab's strip in a visit's list: no item, the cards to scroll by.
Purchase ScrollBy(Purchase::Kind kind, int cards, const std::string& label) { return {kind, cards, "", 0, label}; }

// Tank 2: fish to $4,100 of the $4,000 its silver asks, decorations to
// $3,350 of $3,000, devices to $2,300 of $2,000.
const Visit TANK_2_SILVER = {"2",
                             {
                                 {Purchase::FISH, 4, "Fish7", 1500, "t2-fish-a"},
                                 {Purchase::DECORATION, 4, "Shell3", 1200, "t2-shell-a"},
                                 {Purchase::COMFORT, 0, "2 Sunlight", 500, "t2-lamp"},
                                 {Purchase::FISH, 4, "Fish7", 1500, "t2-fish-b"},
                                 {Purchase::DECORATION, 4, "Shell3", 1200, "t2-shell-b"},
                                 {Purchase::COMFORT, 1, "2 AquaFilter", 800, "t2-filter"},
                                 {Purchase::FISH, 3, "Fish6", 1100, "t2-fish-c"},
                                 {Purchase::DECORATION, 3, "Stone2", 950, "t2-stone"},
                                 {Purchase::COMFORT, 2, "2 Medic", 1000, "t2-medic"},
                             }};

// Tank 3: fish to $7,000 of $6,000, decorations to $6,300 of $5,000 (the
// strip scrolled to its dearest stones), devices to $3,500 of $3,000.
const Visit TANK_3_SILVER = {"3",
                             {
                                 {Purchase::FISH, 2, "Fish8", 2100, "t3-fish-a"},
                                 ScrollBy(Purchase::DECORATION, 3, "t3-stones"),
                                 {Purchase::DECORATION, 4, "Stone4", 2400, "t3-stone-a"},
                                 {Purchase::COMFORT, 0, "3 Sunlight", 900, "t3-lamp"},
                                 {Purchase::FISH, 2, "Fish8", 2100, "t3-fish-b"},
                                 {Purchase::DECORATION, 4, "Stone4", 2400, "t3-stone-b"},
                                 {Purchase::COMFORT, 1, "3 AquaFilter", 1200, "t3-filter"},
                                 {Purchase::FISH, 1, "Fish7", 1600, "t3-fish-c"},
                                 {Purchase::FISH, 0, "Fish6", 1200, "t3-fish-d"},
                                 {Purchase::DECORATION, 2, "Stone3", 1500, "t3-stone-c"},
                                 {Purchase::COMFORT, 2, "3 Medic", 1400, "t3-medic"},
                             }};

// Tank 3 again, to gold: the other four devices (the strip scrolled to the
// last two), a fish and a decoration more. A shop opened anew shows each
// strip from its start.
const Visit TANK_3_GOLD_VISIT = {"3",
                                 {
                                     {Purchase::FISH, 1, "Fish7", 1600, "t3-fish-e"},
                                     ScrollBy(Purchase::DECORATION, 3, "t3-shells"),
                                     {Purchase::DECORATION, 3, "Shell4", 1800, "t3-shell"},
                                     {Purchase::COMFORT, 3, "3 Feed", 1100, "t3-feeder"},
                                     {Purchase::COMFORT, 4, "3 Thermoregulator", 1300, "t3-heater"},
                                     ScrollBy(Purchase::COMFORT, 2, "t3-pumps"),
                                     {Purchase::COMFORT, 3, "3 Compressor1", 1500, "t3-pump-a"},
                                     {Purchase::COMFORT, 4, "3 Compressor2", 1700, "t3-pump-b"},
                                 }};

int Spent(const Visit& visit)
{
    int spent = 0;
    for (const Purchase& purchase : visit.purchases)
        spent += purchase.cost;
    return spent;
}

} // namespace

// A player past the first tank's silver cup plays the rest of the game
// through the window's input: buys in the second tank's shop until its
// silver cup is won, which opens the third tank's book; wins the third
// tank's silver cup the same way, and goes on in that tank to its gold cup.
// After each cup and after a restart the store holds the money left, the
// cups and the open tanks.
TEST_F(GameTankCupsTest, TheSecondAndThirdTanksCupsAndAGoldCupAreWonByPlay)
{
    Rewrite("StorageDefault.xml", "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>",
            std::string("<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>") + PAST_THE_FIRST_TANK);
    for (const auto& threshold : TANK_3_GOLD)
        Rewrite("shop/Shop3.xml", threshold.first, threshold.second);
    const std::string facts = looks;
    auto shopOf = [](const std::string& tank) {
        return [tank] { return Receiver("New Shop") && Stored("Current Tank") == tank; };
    };
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); },
         [] {
             AtRoadPace();
             ClickAt(PLAY);
         },
         4.6f},
        {"choose", ChoiceSettled, [] { ClickAt(BOOK_2); }, 1.0f},
        {"tank 2", shopOf("2"), nullptr, 2.0f},
    };
    Append(steps, ShopSteps(TANK_2_SILVER, facts));
    Append(steps, CupSteps("2", "Silver", facts));
    steps.back().act = [act = steps.back().act] {
        act();
        ClickAt(BOOK_3);
    };
    steps.push_back({"tank 3", shopOf("3"), nullptr, 2.0f});
    Append(steps, ShopSteps(TANK_3_SILVER, facts));
    Append(steps, CupSteps("3", "Silver", facts));
    steps.back().act = [act = steps.back().act] {
        act();
        ClickAt(BOOK_3);
    };
    steps.push_back({"tank 3 again", shopOf("3"), nullptr, 2.0f});
    Append(steps, ShopSteps(TANK_3_GOLD_VISIT, facts));
    Append(steps, CupSteps("3", "Gold", facts));
    steps.back().act = [act = steps.back().act] {
        act();
        Close();
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();

    // Every purchase took its price and was counted.
    int money = START_MONEY;
    for (const Visit* visit : {&TANK_2_SILVER, &TANK_3_SILVER, &TANK_3_GOLD_VISIT})
        for (const Purchase& purchase : visit->purchases) {
            if (purchase.id.empty())
                continue;
            money -= purchase.cost;
            EXPECT_EQ(noted[purchase.label + "-money"], std::to_string(money)) << purchase.label;
            EXPECT_NE(noted[purchase.label + "-amount"], "0") << purchase.label;
        }
    // After each cup: the money left, the cups won so far, the tanks open.
    struct Progress {
        const char* label;
        int money;
        const char* cups[3];
        const char* unlocked;
    };
    const int afterTank2 = START_MONEY - Spent(TANK_2_SILVER);
    const int afterTank3 = afterTank2 - Spent(TANK_3_SILVER);
    const int afterGold = afterTank3 - Spent(TANK_3_GOLD_VISIT);
    const Progress progress[] = {
        {"tank2-Silver", afterTank2, {"Silver", "Silver", "None"}, "yesyes"},
        {"tank3-Silver", afterTank3, {"Silver", "Silver", "Silver"}, "yesyes"},
        {"tank3-Gold", afterGold, {"Silver", "Silver", "Gold"}, "yesyes"},
    };
    for (const Progress& p : progress) {
        const std::string label = p.label;
        EXPECT_EQ(noted[label + "-money"], std::to_string(p.money)) << label;
        for (int tank = 0; tank < 3; ++tank)
            EXPECT_EQ(noted[label + "-cup" + std::to_string(tank + 1)], p.cups[tank]) << label << ", tank " << tank + 1;
        EXPECT_EQ(noted[label + "-unlocked"], p.unlocked) << label;
    }
    // A restart after a road that broke down proves nothing.
    if (HasFailure())
        return;

    // After a restart: the same money, cups and open books; the third tank's
    // shop shows every device it bought.
    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             NoteProgress(facts, "restart");
             AtRoadPace();
             ClickAt(PLAY);
         },
         4.6f},
        {"restarted choice", ChoiceSettled, [] { ClickAt(BOOK_3); }, 1.0f},
        {"restarted tank 3", shopOf("3"),
         [facts] {
             int devices = 0;
             for (const char* device :
                  {"Sunlight", "AquaFilter", "Medic", "Feed", "Thermoregulator", "Compressor1", "Compressor2"})
                 devices += PermanentStorage::GetLocalIntOrDef(std::string("3 ") + device, 0);
             Note(facts, "restart-devices", std::to_string(devices));
             Note(facts, "restart-comfort",
                  std::to_string(PermanentStorage::GetLocalFloatOrDef("3 ComfortIndicator", -1)));
             Close();
         },
         2.0f},
    };
    ExpectCleanRun(Play(again));
    CheckLooks(again);
    noted = Facts();
    EXPECT_EQ(noted["restart-money"], std::to_string(afterGold));
    EXPECT_EQ(noted["restart-cup1"], "Silver");
    EXPECT_EQ(noted["restart-cup2"], "Silver");
    EXPECT_EQ(noted["restart-cup3"], "Gold");
    EXPECT_EQ(noted["restart-unlocked"], "yesyes");
    EXPECT_EQ(noted["restart-devices"], "7");
    EXPECT_GE(std::atof(noted["restart-comfort"].c_str()), 2.0);
}

namespace {

// The cup the choice screen presents, or nothing.
ObjectWeakPointer<ChooseControlCup> PresentedCup()
{
    if (!MessageServer::IsReceiver("ChooseScreen"))
        return ObjectWeakPointer<ChooseControlCup>();
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    if (screen == NULL || screen->GetActiveItem() == NULL)
        return ObjectWeakPointer<ChooseControlCup>();
    return ObjectWeakPointer<ChooseControlItem>(screen->GetActiveItem()).DynamicCast<ChooseControlCup>();
}

// The screen's lower left corner, a square of this size, and how far beside
// it its neighbours are looked at.
constexpr int CORNER = 40;

// The corner's pixels that differ from the pixel a corner's width to their
// right: a picture drawn into the corner alone shows as its whole area.
int CornerUnlikeItsRow(const std::vector<std::uint32_t>& scene)
{
    int unlike = 0;
    for (int y = 0; y < CORNER; ++y)
        for (int x = 0; x < CORNER; ++x)
            if (!Near(ScenePixel(scene, x, y), ScenePixel(scene, x + CORNER, y), 24))
                ++unlike;
    return unlike;
}

} // namespace

// The first tank's silver cup, just won, is presented as the tank choice
// screen comes up, over the tank view, which covers the screen: the screen's
// corner reads as the rest of its row. (A view laid out for a book's page
// would stand there alone, a small square in the corner.)
TEST_F(GameTankCupsTest, ACupIsPresentedOverTheWholeTankView)
{
    Rewrite("StorageDefault.xml", "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>",
            std::string("<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>") + PAST_THE_FIRST_TANK);
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 4.6f},
        {"presenting",
         [] {
             ObjectWeakPointer<ChooseControlCup> cup = PresentedCup();
             return cup != NULL && !cup->IsPlaced();
         },
         nullptr, 0.0f},
        {"presented", ChoiceSettled, [] { Close(); }, 1.5f},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::vector<std::uint32_t> presenting = Look("presenting");
    ASSERT_FALSE(presenting.empty());
    EXPECT_EQ(CornerUnlikeItsRow(presenting), 0) << "a picture in the corner alone";
}

} // namespace CZ_TEST_FILE
