#include "ChoiceScreen.h"
#include "ControlCrawler.h"
#include "PlayThroughDriver.h"
#include "ShownState.h"
#include "game/controls/forms/EditControl.h"
#include "game/movies/player/MoviePlayerControl.h"
#include "game/progression/dialogs/OptionsDispatcherControl.h"
#include "game/progression/dialogs/PlayersDispatcherControl.h"
#include "game/progression/shop/ShopItem.h"
#include "game/widgets/TutorialReceiver.h"

namespace CZ_TEST_FILE {

namespace {

// Every control of the game that opens a screen, a dialog or a panel, pressed
// twice at a person's pace (a double click, a key held until it repeats), in
// one run of the program: the second press must not open a second copy, nor
// fail, and what the first one opened must work.
class GamePressedTwiceTest : public PlayThroughTest {};

// Program seconds between the two clicks of a double click (and between a
// key's press and its first repeat): a quick person's.
constexpr float SECOND_PRESS = 0.08f;
constexpr int VK_ESCAPE = 27;
constexpr int VK_RETURN = 13;
// The name the players dialog's New makes.
const char* const NEW_NAME = "Twice";
// The My tanks button of the shop's panel, in its bottom left corner.
const Point MY_TANKS(45, 490 + 20);

template <class T>
int CountShown()
{
    int count = 0;
    crawl::ForEachShown([&](Control* control) { count += dynamic_cast<T*>(control) != nullptr ? 1 : 0; });
    return count;
}

// The shown buttons that send the message, and where a player presses the
// first of them.
int Buttons(const std::string& message, Point* at = nullptr)
{
    int count = 0;
    crawl::ForEachShown([&](Control* control) {
        auto* button = dynamic_cast<MessageButtonControl*>(control);
        Point point;
        if (button == nullptr || button->GetMessage() != message || !crawl::PressPoint(*button, point))
            return;
        if (count++ == 0 && at != nullptr)
            *at = point;
    });
    return count;
}

std::function<bool(Point&)> ButtonOf(const std::string& message)
{
    return [message](Point& at) { return Buttons(message, &at) > 0; };
}

std::function<bool(Point&)> Fixed(Point point)
{
    return [point](Point& at) {
        at = point;
        return true;
    };
}

std::function<bool(Point&)> CassettePoint()
{
    return [](Point& at) {
        ChooseControlCasset* cassette = choicescreen::Cassette();
        if (cassette == nullptr)
            return false;
        std::vector<Point> areas = crawl::AreasWhere([cassette](Point p) { return cassette->IsPointInside(p.x, p.y); });
        if (areas.empty())
            return false;
        at = areas.front();
        return true;
    };
}

void ClickButton(const std::string& message)
{
    Point at;
    if (Buttons(message, &at) > 0)
        ClickAt(at);
}

std::string ModalState() { return MessageServer::SendMessageReply("Players modal dialog", "get state"); }

bool MenuAlone() { return Receiver("Main menu") && !Receiver("Players dispatcher") && !Receiver("Options dispatcher"); }

// The menu's buttons, once each; a dialog over it, or a second menu, counts too.
int Menus()
{
    return Buttons("Main menu play button pressed") + CountShown<PlayersDispatcherControl>() +
           CountShown<OptionsDispatcherControl>();
}

bool InTutorial() { return PermanentStorage::GetLocalBoolOrDef("inTutorial", false); }

// One control pressed twice: the point (or key) is looked up on the screen as
// it stands, the press opens something that then comes (opened), of which
// copies() counts one; its close then works. What the table's row leaves
// (after its close, or what it opened) is where the next row starts.
struct Opener {
    std::string name;
    // Brings the game from where the row before left it to the control.
    Steps reach;
    std::function<bool(Point&)> at;
    // A key held down instead: pressed, then repeated.
    int key = 0;
    std::function<bool()> opened;
    std::function<int()> copies;
    // Nothing: the next row goes on from what was opened.
    std::function<void()> close = nullptr;
    std::function<bool()> closed = nullptr;
    // Seconds what was opened is left to settle (a panel sliding in).
    float settle = 0.8f;
};

// The level's wanted things found one by one until its statistics show.
std::function<bool()> PlayedToStatistics()
{
    return [lastClick = std::make_shared<float>(-SECONDS_BETWEEN_CLICKS)] {
        if (Receiver("StatOkButton"))
            return true;
        Point centre;
        const float now = ProgramSeconds();
        if (now - *lastClick >= SECONDS_BETWEEN_CLICKS && FieldState() == ISpyFieldControl::PLAYING &&
            NextWanted(centre)) {
            ClickAt(centre);
            *lastClick = now;
        }
        return false;
    };
}

// A dialog's closing button pressed twice: the dialog opened from the menu by
// its button, and closed by a double click on the closing one, leaves the
// menu alone, once, and the program running.
Opener Closer(const std::string& name, const std::string& opener, const std::string& dialog, const std::string& closing)
{
    return {name,
            {{"open", MenuAlone, [opener] { ClickButton(opener); }},
             {"dialog in", [dialog] { return Receiver(dialog.c_str()); }, nullptr, 0.8f}},
            ButtonOf(closing),
            0,
            MenuAlone,
            Menus};
}

// A tab of the shop's panel: it opens its cards in the one shop.
Opener TabRow(const std::string& name, Point tab, int index)
{
    return {name,
            {},
            Fixed(tab),
            0,
            [index] { return shown::ShopTab() == index; },
            [] { return CountShown<ShopControl>(); }};
}

// The card's minus, hovered first (the strip shows it on the hovered card
// only), opens the fish's sell dialog; a step that waits for it.
Steps FishSaleOpened()
{
    return {{"card hovered", nullptr, [] { MoveTo(FIRST_FISH_MINUS.x, FIRST_FISH_MINUS.y); }, 0.5f},
            {"minus", nullptr, [] { ClickAt(FIRST_FISH_MINUS); }, 0.3f},
            {"sell dialog", [] { return shown::ShopDialogState() == "showing"; }, nullptr, 0.5f}};
}

// The shell in the tank carried onto the basket, which asks whether to sell it.
Steps ItemSaleOpened()
{
    return {{"shell taken", [] { return shown::ShopDialogState() == "invisible"; },
             [] {
                 MoveTo(DROP.x, DROP.y);
                 win32::testhooks::PushMouseButton(true, true, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y);
                 MoveTo(DROP.x - 10, DROP.y - 5);
             },
             1.0f},
            {"shell carried", nullptr,
             [] {
                 for (int step = 1; step <= 10; ++step)
                     MoveTo(DROP.x - 10 + (BASKET.x - DROP.x + 10) * step / 10,
                            DROP.y - 5 + (BASKET.y - DROP.y + 5) * step / 10);
             },
             0.8f},
            {"shell dropped", nullptr,
             [] { win32::testhooks::PushMouseButton(true, false, 1, BASKET.x, SCENE_HEIGHT - 1 - BASKET.y); }, 0.5f},
            {"sell dialog", [] { return shown::ShopDialogState() == "showing"; }, nullptr, 0.5f}};
}

// The purchases on the way write their notes beside the facts.
std::vector<Opener> Openers(const std::string& facts)
{
    auto players = [] { return CountShown<PlayersDispatcherControl>(); };
    auto nameField = [] { return CountShown<EditControl>(); };
    auto listBack = [] { return Receiver("Players listbox") && !Receiver("Player name edit"); };
    auto choice = [] { return CountShown<ChooseControl>(); };
    auto shop = [] { return CountShown<ShopControl>(); };
    auto tutorial = [] { return CountShown<TutorialControl>(); };
    auto field = [] { return CountShown<ISpyFieldControl>(); };
    auto tutorialStep = [](bool question) {
        return [question] {
            auto* control = crawl::FindShown<TutorialControl>();
            return control != nullptr && control->IsQuestionShown() == question && control->IsStepShown();
        };
    };
    auto tutorialStepAtNo = std::make_shared<int>(-1);
    auto hintsBefore = std::make_shared<int>(0);
    auto missesBefore = std::make_shared<int>(0);
    const Steps toChoice = {{"to the choice", MenuAlone, [] { ClickButton("Main menu play button pressed"); }},
                            {"choice in", ChoiceIdle, nullptr, 0.5f}};
    const Steps toShop = {{"to the shop", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
                          {"shop in", [] { return Receiver("New Shop"); }, nullptr, 1.0f}};
    Steps toChoiceAndShop = toChoice;
    Append(toChoiceAndShop, toShop);
    return {
        {"menu Players",
         {},
         ButtonOf("Main menu players button pressed"),
         0,
         [] { return Receiver("Players listbox"); },
         players,
         [] { ClickButton("Players dialog cancel pressed"); },
         MenuAlone},
        {"menu Options",
         {},
         ButtonOf("Main menu options button pressed"),
         0,
         [] { return Receiver("Options dispatcher"); },
         [] { return CountShown<OptionsDispatcherControl>(); },
         [] { ClickButton("Options cancel"); },
         MenuAlone},
        // The dialogs' closing buttons: the second click of the double click
        // must not reach the menu's button behind (options OK stands over Exit).
        Closer("options OK", "Main menu options button pressed", "Options dispatcher", "Options ok"),
        Closer("options Cancel", "Main menu options button pressed", "Options dispatcher", "Options cancel"),
        Closer("players Select", "Main menu players button pressed", "Players listbox",
               "Players dialog select pressed"),
        Closer("players Cancel", "Main menu players button pressed", "Players listbox",
               "Players dialog cancel pressed"),
        // The players dialog's own: its name panel, its question, a new player by Return.
        {"players Rename",
         {{"players", MenuAlone, [] { ClickButton("Main menu players button pressed"); }},
          {"players in", [] { return Receiver("Players listbox"); }, nullptr, 0.8f}},
         ButtonOf("Players dialog rename pressed"),
         0,
         [] { return Receiver("Player name edit"); },
         nameField,
         [] { ClickButton("Enter your name cancel pressed"); },
         listBack},
        {"players Delete",
         {},
         ButtonOf("Players dialog delete pressed"),
         0,
         [] { return ModalState() == "showing"; },
         [] { return Buttons("Cannot delete active player ok"); },
         [] { ClickButton("Cannot delete active player ok"); },
         [] { return ModalState() == "invisible"; }},
        {"players New",
         {},
         ButtonOf("Players dialog new pressed"),
         0,
         [] { return Receiver("Player name edit"); },
         nameField,
         [] { win32::testhooks::PushText(NEW_NAME); },
         [] { return true; }},
        // Return held on the name: one player made, the dialog gone, the menu there.
        {"name Return",
         {},
         nullptr,
         VK_RETURN,
         [] { return MenuAlone() && PermanentStorage::GetActivePlayerName() == NEW_NAME; },
         Menus},
        {"menu Play", {}, ButtonOf("Main menu play button pressed"), 0, ChoiceIdle, choice},
        {"choice cassette",
         {},
         CassettePoint(),
         0,
         [] { return Receiver("Cassette movie"); },
         [] { return CountShown<MoviePlayerControl>(); },
         [] { crawl::Escape(); },
         [] { return !Receiver("Cassette movie") && ChoiceIdle(); },
         1.5f},
        {"choice Menu", {}, ButtonOf("back to menu"), 0, MenuAlone, Menus},
        {"choice Escape", toChoice, nullptr, VK_ESCAPE, MenuAlone, Menus},
        {"choice book", toChoice, Fixed(BOOK_1), 0, [] { return Receiver("New Shop") && InTutorial(); }, shop, nullptr,
         nullptr, 2.0f},
        // The new player's tutorial over the shop.
        {"tutorial Next", {}, Fixed(TUTORIAL_NEXT), 0, tutorialStep(false), tutorial, nullptr, nullptr, 1.5f},
        {"tutorial Skip", {}, Fixed(TUTORIAL_SKIP), 0, tutorialStep(true), tutorial, nullptr, nullptr, 1.5f},
        // No takes the question back to the step it interrupted (the
        // step stays where it was); Skip asks it again for the Yes.
        {"tutorial No",
         {{"step noted", nullptr,
           [tutorialStepAtNo] {
               *tutorialStepAtNo = PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, -1);
           }}},
         shown::TargetOf<TutorialControl>("answer 1"),
         0,
         [tutorialStep, tutorialStepAtNo] {
             return tutorialStep(false)() &&
                    PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, -1) == *tutorialStepAtNo;
         },
         tutorial,
         [] { ClickAt(TUTORIAL_SKIP); },
         tutorialStep(true),
         1.5f},
        {"tutorial Yes", {}, Fixed(TUTORIAL_YES), 0, [] { return !InTutorial(); }, shop, nullptr, nullptr, 1.0f},
        // A level and its way back.
        {"shop Dive",
         {{"classic", nullptr, [] { PermanentStorage::SetLocalString("CurrentMode", LevelModes::SUBMERSION); }}},
         Fixed(DIVE),
         0,
         [] {
             return Receiver("GameField") && !Receiver("LevelLoading") &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing";
         },
         field},
        {"level welcome OK",
         {},
         Fixed(WELCOME_OK),
         0,
         [] {
             return FieldState() == ISpyFieldControl::PLAYING &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "invisible";
         },
         field,
         nullptr,
         nullptr,
         1.0f},
        // The guide's first tip comes as the clock starts; its Next sends it
        // away, and a second press must not reach the picture behind as a miss.
        {"level guide Next",
         {{"guide", shown::GuideUp, [missesBefore] { *missesBefore = shown::Misses(); }, 0.5f}},
         shown::TargetOf<PersDialogControl>("button 0"),
         0,
         [] { return !shown::GuideUp() && FieldState() == ISpyFieldControl::PLAYING; },
         [missesBefore] { return 1 + shown::Misses() - *missesBefore; }},
        // The level's help: the hint button sends one seahorse for one hint.
        {"level hint",
         {{"hints counted", nullptr, [hintsBefore] { *hintsBefore = shown::StoredHints(); }}},
         ButtonOf("Game field hint pressed"),
         0,
         [] { return shown::SeahorsesOut() > 0; },
         [hintsBefore] { return *hintsBefore - shown::StoredHints(); },
         [] {},
         PlayedToStatistics()},
        {"statistics OK",
         {},
         Fixed(STATISTICS_OK),
         0,
         [] { return Receiver("New Shop") && !Receiver("GameField"); },
         shop,
         nullptr,
         nullptr,
         2.0f},
        TabRow("shop Comfort tab", COMFORT_TAB, SHOP_COMFORT),
        TabRow("shop Beauty tab", BEAUTY_TAB, SHOP_BEAUTY),
        TabRow("shop Fish tab", FISH_TAB, SHOP_FISH),
        // Two fish of a kind, so that a sale made twice would show.
        {"shop fish minus",
         [&facts] {
             Steps two = PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "first-fish"}, facts, 0, false);
             Append(two, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "second-fish"}, facts, 0, false));
             two.push_back({"card hovered", nullptr, [] { MoveTo(FIRST_FISH_MINUS.x, FIRST_FISH_MINUS.y); }, 0.5f});
             return two;
         }(),
         Fixed(FIRST_FISH_MINUS), 0, [] { return shown::ShopDialogState() == "showing"; }, shown::SellDialogs,
         [] { ClickAt(SELL_CANCEL); },
         [] { return shown::ShopDialogState() == "invisible" && shown::Amount("Fish2") == 2; }},
        {"fish sell Cancel", FishSaleOpened(), Fixed(SELL_CANCEL), 0,
         [] { return shown::ShopDialogState() == "invisible"; }, [] { return shown::Amount("Fish2") - 1; }},
        {"fish sell OK", FishSaleOpened(), Fixed(DIALOG_OK), 0, [] { return shown::ShopDialogState() == "invisible"; },
         [] { return 2 - shown::Amount("Fish2"); }},
        {"shell sell Cancel",
         [&facts] {
             Steps shell = PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "shell"}, facts, 0, false);
             Append(shell, ItemSaleOpened());
             return shell;
         }(),
         Fixed(SELL_CANCEL), 0, [] { return shown::ShopDialogState() == "invisible"; },
         [] { return shown::Amount("Shell1"); }},
        {"shell sell OK", ItemSaleOpened(), Fixed(DIALOG_OK), 0, [] { return shown::ShopDialogState() == "invisible"; },
         [] { return 1 - shown::Amount("Shell1"); }, nullptr, nullptr, 1.5f},
        {"shop My tanks", {}, Fixed(MY_TANKS), 0, ChoiceIdle, choice},
        {"shop Menu", toShop, ButtonOf("Shop menu button pressed"), 0, MenuAlone, Menus},
        {"shop Escape", toChoiceAndShop, nullptr, VK_ESCAPE, MenuAlone, Menus},
    };
}

// A fact's name: one word.
std::string FactOf(std::string row, const std::string& what)
{
    std::replace(row.begin(), row.end(), ' ', '-');
    return row + "-" + what;
}

void PressKeyDown(int key) { win32::testhooks::PushKey(key, true); }

// Inside the program: the second press of a pair, a person's moment after
// the first and in a later frame, however slow the frames are.
class SecondPress : public IController {
public:
    explicit SecondPress(std::function<void()> press) : IController("second press"), _press(std::move(press)) {}

    void Update(float dt) override
    {
        _time += dt;
        if (!_done && _time >= SECOND_PRESS) {
            _press();
            _done = true;
        }
    }
    bool IsFinished() override { return _done; }

private:
    std::function<void()> _press;
    float _time = 0;
    bool _done = false;
};

// The steps of one row; its facts: "<name>-copies" once what it opened settled,
// "<name>-closed" once its close worked.
Steps RowSteps(const Opener& row, const std::string& facts)
{
    Steps steps = row.reach;
    for (Step& step : steps) {
        step.name = row.name + " / " + step.name;
        step.look = false;
    }
    auto at = std::make_shared<Point>();
    std::function<void()> first, second;
    if (row.key != 0) {
        const int key = row.key;
        first = [key] { PressKeyDown(key); };
        // The system's repeat of a key held, then its release.
        second = [key] {
            PressKeyDown(key);
            win32::testhooks::PushKey(key, false);
        };
    } else {
        auto where = row.at;
        const std::string name = row.name, noteTo = facts;
        first = [where, at, name, noteTo] {
            if (!where(*at))
                Note(noteTo, FactOf(name, "missing"), "yes");
            ClickAt(*at);
        };
        second = [at] {
            const int y = SCENE_HEIGHT - 1 - at->y;
            win32::testhooks::PushMouseButton(true, true, 2, at->x, y);
            win32::testhooks::PushMouseButton(true, false, 2, at->x, y);
        };
    }
    // A control is pressed once it is there to press.
    std::function<bool()> ready;
    if (row.at)
        ready = [where = row.at] {
            Point point;
            return where(point);
        };
    steps.push_back({row.name, ready,
                     [first, second] {
                         first();
                         Core::GetControllerManager().addController(new SecondPress(second));
                     },
                     0.6f, true, false});
    const std::string name = row.name;
    auto copies = row.copies;
    auto close = row.close;
    steps.push_back({row.name + " opened", row.opened,
                     [facts, name, copies, close] {
                         Note(facts, FactOf(name, "copies"), std::to_string(copies()));
                         if (close)
                             close();
                     },
                     row.settle, false, false});
    if (row.closed)
        steps.push_back({row.name + " closed", row.closed,
                         [facts, name] { Note(facts, FactOf(name, "closed"), "yes"); }, 0.6f, false, false});
    return steps;
}

} // namespace

TEST_F(GamePressedTwiceTest, EveryOpenerPressedTwiceOpensOneWorkingCopy)
{
    const std::vector<Opener> openers = Openers(looks);
    Steps steps = {{"menu", [] { return Receiver("Main menu"); }, nullptr, 4.6f, false, false}};
    for (const Opener& row : openers)
        Append(steps, RowSteps(row, looks));
    // The last row's end, reached only if no second press ended the program.
    const std::string facts = looks;
    steps.push_back({"end", nullptr,
                     [facts] {
                         Note(facts, "end-reached", "yes");
                         Close();
                     },
                     0.5f, false, false});
    const Outcome outcome = Play(steps);
    const std::string order = TempDir::Read(looks + "/order.txt");
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitCode, 0) << order;
    EXPECT_EQ(CountOf(Log(), FAILURE), 0) << Log();
    EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "") << "the steps and when they were done:\n" << order << Log();
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["end-reached"], "yes") << "the program ended before the table did:\n" << order;
    for (const Opener& row : openers) {
        EXPECT_EQ(noted[FactOf(row.name, "missing")], "") << row.name << ": nothing to press";
        EXPECT_EQ(noted[FactOf(row.name, "copies")], "1") << row.name;
        if (row.closed) {
            EXPECT_EQ(noted[FactOf(row.name, "closed")], "yes") << row.name;
        }
    }
}

} // namespace CZ_TEST_FILE
