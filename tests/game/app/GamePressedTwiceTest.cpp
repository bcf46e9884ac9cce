#include "ChoiceScreen.h"
#include "ControlCrawler.h"
#include "PlayThroughDriver.h"
#include "RepeatedPresses.h"
#include "ShownState.h"
#include "game/app/startup/SettingsKeys.h"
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
// fail, and what the first one opened must work. Every button that closes
// something is clicked three times as well, at a quick and an unhurried pace:
// the third click, a press of its own, must not reach what stood under the
// closing thing (the options dialog's OK and Cancel stand over Exit, the
// players dialog's Select over Players).
class GamePressedTwiceTest : public PlayThroughTest {};

constexpr int VK_ESCAPE = 27;
constexpr int VK_RETURN = 13;
// The name the players dialog's New makes.
const char* const NEW_NAME = "Twice";
// The My tanks button of the shop's panel, in its bottom left corner.
const Point MY_TANKS(45, 490 + 20);
// Seconds what a third click opened, or pressed under a closing thing, takes
// to show: a dialog opened again has begun to slide in.
constexpr float THIRD_CLICK_SHOWS = 0.5f;
// How much faster than a person's time a level is played on the way to its
// statistics, which are then clicked at a person's pace again.
constexpr float QUICK_LEVEL = 3.0f;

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

std::string ModalState() { return MessageServer::SendMessageReply("Players modal dialog", "get state"); }

bool MenuAlone() { return Receiver("Main menu") && !Receiver("Players dispatcher") && !Receiver("Options dispatcher"); }

// The menu's buttons, once each; a dialog over it, or a second menu, counts too.
int Menus()
{
    return Buttons("Main menu play button pressed") + CountShown<PlayersDispatcherControl>() +
           CountShown<OptionsDispatcherControl>();
}

bool InTutorial() { return PermanentStorage::GetLocalBoolOrDef("inTutorial", false); }

// The state of a modal dialog that may not be there: "invisible" then.
std::string DialogState(const char* dialog)
{
    return Receiver(dialog) ? MessageServer::SendMessageReply(dialog, "get state") : "invisible";
}

// Every screen, dialog and panel a press may open, with how many of it are up.
std::map<std::string, int> WhatIsUp()
{
    auto* tutorial = crawl::FindShown<TutorialControl>();
    return {{"main menu", Receiver("Main menu") ? 1 : 0},
            {"players dialog", CountShown<PlayersDispatcherControl>()},
            {"players name panel", CountShown<EditControl>()},
            {"players question", DialogState("Players modal dialog") == "invisible" ? 0 : 1},
            {"options dialog", CountShown<OptionsDispatcherControl>()},
            {"tank choice", CountShown<ChooseControl>()},
            {"cassette movie", CountShown<MoviePlayerControl>()},
            {"shop", CountShown<ShopControl>()},
            {"sell dialog", DialogState("Shop modal dialog") == "invisible" ? 0 : 1},
            {"tutorial", CountShown<TutorialControl>()},
            {"tutorial question", tutorial != nullptr && tutorial->IsQuestionShown() ? 1 : 0},
            {"level", CountShown<ISpyFieldControl>()},
            {"level statistics", Receiver("StatOkButton") ? 1 : 0}};
}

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
             {"dialog in", [dialog] { return Receiver(dialog.c_str()) && NothingOnTheMove(); }, nullptr, 0.8f}},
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

// The card's minus (the first one's, or another's), hovered first (the strip
// shows it on the hovered card only), opens the fish's sell dialog; a step
// that waits for it.
Steps FishSaleOpened(int slot = 0)
{
    const Point minus(FIRST_FISH_MINUS.x + slot * SLOT_STEP, FIRST_FISH_MINUS.y);
    return {{"card hovered", nullptr, [minus] { MoveTo(minus.x, minus.y); }, 0.5f},
            {"minus", nullptr, [minus] { ClickAt(minus); }, 0.3f},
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

bool ListBack() { return Receiver("Players listbox") && !Receiver("Player name edit"); }

bool WelcomeUp()
{
    return Receiver("GameField") && !Receiver("LevelLoading") &&
           MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing";
}

bool BackInTheShop() { return Receiver("New Shop") && !Receiver("GameField"); }

int Shops() { return CountShown<ShopControl>(); }

bool SellDialogGone() { return shown::ShopDialogState() == "invisible"; }

// The tutorial's step (or its question) is up and stands still.
std::function<bool()> TutorialStep(bool question)
{
    return [question] {
        auto* control = crawl::FindShown<TutorialControl>();
        return control != nullptr && control->IsQuestionShown() == question && control->IsStepShown();
    };
}

// No takes the question back to the step it interrupted (the step stays
// where it was); Skip asks it again.
Opener TutorialNo()
{
    auto stepAtNo = std::make_shared<int>(-1);
    return {"tutorial No",
            {{"step noted", nullptr,
              [stepAtNo] { *stepAtNo = PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, -1); }}},
            shown::TargetOf<TutorialControl>("answer 1"),
            0,
            [stepAtNo] {
                return TutorialStep(false)() &&
                       PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, -1) == *stepAtNo;
            },
            [] { return CountShown<TutorialControl>(); },
            [] { ClickAt(TUTORIAL_SKIP); },
            TutorialStep(true),
            1.5f};
}

// The menu's dialogs closed by a triple click on their closing buttons.
std::vector<Opener> MenuDialogsClosedThrice()
{
    std::vector<Opener> rows;
    for (Opener closer :
         {Closer("options OK", "Main menu options button pressed", "Options dispatcher", "Options ok"),
          Closer("options Cancel", "Main menu options button pressed", "Options dispatcher", "Options cancel"),
          Closer("players Select", "Main menu players button pressed", "Players listbox",
                 "Players dialog select pressed"),
          Closer("players Cancel", "Main menu players button pressed", "Players listbox",
                 "Players dialog cancel pressed")}) {
        closer.settle = THIRD_CLICK_SHOWS;
        Append(rows, Thrice(closer));
    }
    return rows;
}

// The name panel of Rename closed by its OK on the name as it was, or by its
// Cancel: the list comes back, once, and no panel with it.
std::vector<Opener> NamePanelClosedThrice()
{
    std::vector<Opener> rows;
    for (const char* button : {"OK", "Cancel"}) {
        const std::string closing = std::string("Enter your name ") + (button[0] == 'O' ? "ok" : "cancel") + " pressed";
        Append(rows, Thrice({std::string("name panel ") + button,
                             {{"rename", ListBack, [] { ClickButton("Players dialog rename pressed"); }},
                              {"name in", [] { return Receiver("Player name edit"); }, nullptr, 0.8f}},
                             ButtonOf(closing),
                             0,
                             ListBack,
                             [] { return CountShown<PlayersDispatcherControl>() + CountShown<EditControl>(); },
                             nullptr,
                             nullptr,
                             THIRD_CLICK_SHOWS}));
    }
    return rows;
}

// A new player's name panel closed by a triple click on its OK: the player
// is made, and both the panel and the dialog go, the menu's Players button
// under them pressed by neither the second click nor the third. Each pace
// makes a player of its own, from the menu.
std::vector<Opener> NewPlayersMadeThrice()
{
    std::vector<Opener> rows = Thrice({"name panel New OK",
                                       {},
                                       ButtonOf("Enter your name ok pressed"),
                                       0,
                                       nullptr,
                                       Menus,
                                       nullptr,
                                       nullptr,
                                       THIRD_CLICK_SHOWS});
    for (Opener& row : rows) {
        const std::string name = "Thrice " + std::to_string(int(row.pace * 1000 + 0.5f));
        row.reach = {{"players", MenuAlone, [] { ClickButton("Main menu players button pressed"); }},
                     {"players in", ListBack, [] { ClickButton("Players dialog new pressed"); }, 0.8f},
                     {"name in", [] { return Receiver("Player name edit"); },
                      [name] { win32::testhooks::PushText(name); }, 0.8f},
                     {"name typed", nullptr, nullptr, 0.3f}};
        row.opened = [name] { return MenuAlone() && PermanentStorage::GetActivePlayerName() == name; };
    }
    return rows;
}

// The players dialog's questions closed by a triple click: that the player
// in play cannot be deleted (its OK), and "Delete ...?" on a spare player
// (its Cancel keeps the player, its OK deletes that one alone). The store
// the run starts from holds two spare players.
std::vector<Opener> PlayersQuestionsClosedThrice()
{
    auto before = std::make_shared<int>(0);
    auto deleted = [before] { return *before - int(PermanentStorage::GetAllPlayerNames().size()); };
    auto asked = [] { return ModalState() == "showing"; };
    auto answered = [] { return ModalState() == "invisible" && ListBack(); };
    auto questions = [] { return ModalState() == "invisible" ? 0 : 1; };
    const Steps askOfTheActive = {{"delete", ListBack, [] { ClickButton("Players dialog delete pressed"); }, 0.3f},
                                  {"question", asked, nullptr, 0.3f}};
    // The list's second row, the first spare by name.
    const Steps askOfASpare = {{"spare chosen", ListBack,
                                [before] {
                                    *before = int(PermanentStorage::GetAllPlayerNames().size());
                                    ClickAt(Row(1));
                                },
                                0.3f},
                               {"delete", nullptr, [] { ClickButton("Players dialog delete pressed"); }, 0.3f},
                               {"question", asked, nullptr, 0.3f}};
    std::vector<Opener> rows =
        Thrice({"cannot delete OK", askOfTheActive, ButtonOf("Cannot delete active player ok"), 0, answered,
                [questions] { return CountShown<PlayersDispatcherControl>() + questions(); }, nullptr, nullptr,
                THIRD_CLICK_SHOWS});
    Append(rows,
           Thrice({"delete Cancel", askOfASpare, ButtonOf("Delete player cancel"), 0, answered,
                   [questions, deleted] { return CountShown<PlayersDispatcherControl>() + questions() + deleted(); },
                   nullptr, nullptr, THIRD_CLICK_SHOWS}));
    Append(rows,
           Thrice({"delete OK", askOfASpare, ButtonOf("Delete player ok"), 0, answered,
                   [questions, deleted] { return deleted() + questions(); }, nullptr, nullptr, THIRD_CLICK_SHOWS}));
    return rows;
}

// Two more levels, each played to its statistics, whose OK is clicked three
// times: the shop comes back once, with the money the statistics counted
// added once. The player is put back into the tutorial on the way (as a new
// player starts it), so that the shop the level returns to asks again, and
// the tutorial's Yes is clicked three times too.
std::vector<Opener> LevelsClosedThrice()
{
    auto expected = std::make_shared<int>(0);
    Opener statistics = {
        "statistics OK",
        // A collection of ten: the shortest level to play.
        {{"collector", nullptr, [] { PermanentStorage::SetLocalString("CurrentMode", LevelModes::COLLECTOR); }},
         {"dive", nullptr, [] { ClickAt(DIVE); }, 0.3f},
         {"welcome", WelcomeUp,
          [] {
              ClickAt(WELCOME_OK);
              PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, QUICK_LEVEL);
          }},
         {"played", PlayedToStatistics(),
          [expected] {
              PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, 1.0f);
              *expected = PermanentStorage::GetLocalIntOrDef("Money", 0) +
                          PermanentStorage::GetLocalIntOrDef("temp:Level money total", 0);
              PermanentStorage::SetLocalBool(TutorialReceiver::IN_TUTORIAL_KEY, true);
              PermanentStorage::SetLocalInt(TutorialReceiver::STEP_KEY, 0);
          },
          0.5f}},
        Fixed(STATISTICS_OK),
        0,
        BackInTheShop,
        [expected] { return Shops() + (PermanentStorage::GetLocalIntOrDef("Money", 0) == *expected ? 0 : 1); },
        nullptr,
        nullptr,
        1.0f};
    // The shop comes back, with the tutorial the player was put back into.
    statistics.mayOpen = {"shop", "tutorial"};
    Opener yes = {
        "tutorial Yes",
        {{"tutorial", TutorialStep(false), [] { ClickAt(TUTORIAL_NEXT); }, 0.5f},
         {"next step",
          [] { return TutorialStep(false)() && PermanentStorage::GetLocalIntOrDef(TutorialReceiver::STEP_KEY, 0) > 0; },
          [] { ClickAt(TUTORIAL_SKIP); }, 1.0f},
         {"question", TutorialStep(true), nullptr, 0.3f}},
        Fixed(TUTORIAL_YES),
        0,
        [] { return !InTutorial(); },
        Shops,
        nullptr,
        nullptr,
        1.0f};
    std::vector<Opener> statisticsRows = Thrice(statistics), yesRows = Thrice(yes);
    return {statisticsRows[0], yesRows[0], statisticsRows[1], yesRows[1]};
}

// The sell dialogs' buttons clicked three times: Cancel keeps the thing, OK
// sells it once. Each Cancel asks of the first fish (of which there are two)
// or of the shell; the first OK sells the last of the first fish, or of the
// shell, the second one a thing bought for it. The things bought differ from
// the one bought before them: a third of a kind in a row would bring the
// shop's advice about sameness over the strip.
std::vector<Opener> SalesClosedThrice(const std::string& facts, bool fish, bool ok)
{
    const std::string name = std::string(fish ? "fish" : "shell") + " sell " + (ok ? "OK" : "Cancel");
    if (!ok) {
        const std::string kind = fish ? "Fish2" : "Shell1";
        const int kept = fish ? 2 : 1;
        return Thrice({name, fish ? FishSaleOpened() : ItemSaleOpened(), Fixed(SELL_CANCEL), 0, SellDialogGone,
                       [kind, kept] { return shown::Amount(kind) - kept + 1; }, nullptr, nullptr, THIRD_CLICK_SHOWS});
    }
    const Purchase bought[] = {fish ? Purchase{Purchase::FISH, 1, "Fish3", 500, "fish-sold-thrice"}
                                    : Purchase{Purchase::DECORATION, 1, "Stone1", 250, "stone-sold-thrice"},
                               {Purchase::DECORATION, 0, "Shell1", 150, "shell-sold-thrice"}};
    std::vector<Opener> rows = Thrice(
        {name, {}, Fixed(DIALOG_OK), 0, SellDialogGone, nullptr, nullptr, nullptr, fish ? THIRD_CLICK_SHOWS : 1.5f});
    for (std::size_t pace = 0; pace < rows.size(); ++pace) {
        const bool buys = !fish || pace == 1;
        const Purchase& purchase = bought[fish ? 0 : pace];
        const std::string kind = !buys ? "Fish2" : purchase.id;
        if (buys)
            rows[pace].reach = PurchaseSteps(purchase, facts, 0, false);
        Append(rows[pace].reach, fish ? FishSaleOpened(buys ? 1 : 0) : ItemSaleOpened());
        rows[pace].copies = [kind] { return 1 - shown::Amount(kind); };
    }
    return rows;
}

// The purchases on the way write their notes beside the facts.
std::vector<Opener> Openers(const std::string& facts)
{
    auto players = [] { return CountShown<PlayersDispatcherControl>(); };
    auto nameField = [] { return CountShown<EditControl>(); };
    auto choice = [] { return CountShown<ChooseControl>(); };
    auto tutorial = [] { return CountShown<TutorialControl>(); };
    auto field = [] { return CountShown<ISpyFieldControl>(); };
    auto hintsBefore = std::make_shared<int>(0);
    auto missesBefore = std::make_shared<int>(0);
    const Steps toChoice = {{"to the choice", MenuAlone, [] { ClickButton("Main menu play button pressed"); }},
                            {"choice in", ChoiceIdle, nullptr, 0.5f}};
    const Steps toShop = {{"to the shop", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
                          {"shop in", [] { return Receiver("New Shop"); }, nullptr, 1.0f}};
    Steps toChoiceAndShop = toChoice;
    Append(toChoiceAndShop, toShop);
    std::vector<Opener> rows = {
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
    };
    Append(rows, MenuDialogsClosedThrice());
    // The players dialog's own: its name panel, its question, a new player by Return.
    rows.push_back({"players Rename",
                    {{"players", MenuAlone, [] { ClickButton("Main menu players button pressed"); }},
                     {"players in", [] { return Receiver("Players listbox"); }, nullptr, 0.8f}},
                    ButtonOf("Players dialog rename pressed"),
                    0,
                    [] { return Receiver("Player name edit"); },
                    nameField,
                    [] { ClickButton("Enter your name cancel pressed"); },
                    ListBack});
    Append(rows, NamePanelClosedThrice());
    rows.push_back({"players Delete",
                    {},
                    ButtonOf("Players dialog delete pressed"),
                    0,
                    [] { return ModalState() == "showing"; },
                    [] { return Buttons("Cannot delete active player ok"); },
                    [] { ClickButton("Cannot delete active player ok"); },
                    [] { return ModalState() == "invisible"; }});
    Append(rows, PlayersQuestionsClosedThrice());
    Append(rows, {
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
                 });
    Append(rows, NewPlayersMadeThrice());
    Append(rows,
           {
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
               {"choice book", toChoice, Fixed(BOOK_1), 0, [] { return Receiver("New Shop") && InTutorial(); }, Shops,
                nullptr, nullptr, 2.0f},
               // The new player's tutorial over the shop.
               {"tutorial Next", {}, Fixed(TUTORIAL_NEXT), 0, TutorialStep(false), tutorial, nullptr, nullptr, 1.5f},
               {"tutorial Skip", {}, Fixed(TUTORIAL_SKIP), 0, TutorialStep(true), tutorial, nullptr, nullptr, 1.5f},
               TutorialNo(),
           });
    Append(rows, Thrice(TutorialNo()));
    Append(
        rows,
        {
            {"tutorial Yes", {}, Fixed(TUTORIAL_YES), 0, [] { return !InTutorial(); }, Shops, nullptr, nullptr, 1.0f},
            // A level and its way back.
            {"shop Dive",
             {{"classic", nullptr, [] { PermanentStorage::SetLocalString("CurrentMode", LevelModes::SUBMERSION); }}},
             Fixed(DIVE),
             0,
             WelcomeUp,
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
            {"statistics OK", {}, Fixed(STATISTICS_OK), 0, BackInTheShop, Shops, nullptr, nullptr, 2.0f},
        });
    Append(rows, LevelsClosedThrice());
    Append(
        rows,
        {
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
             [] { ClickAt(SELL_CANCEL); }, [] { return SellDialogGone() && shown::Amount("Fish2") == 2; }},
            {"fish sell Cancel", FishSaleOpened(), Fixed(SELL_CANCEL), 0, SellDialogGone,
             [] { return shown::Amount("Fish2") - 1; }},
        });
    Append(rows, SalesClosedThrice(facts, true, false));
    rows.push_back({"fish sell OK", FishSaleOpened(), Fixed(DIALOG_OK), 0, SellDialogGone,
                    [] { return 2 - shown::Amount("Fish2"); }});
    Append(rows, SalesClosedThrice(facts, true, true));
    rows.push_back({"shell sell Cancel",
                    [&facts] {
                        Steps shell = PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "shell"}, facts, 0, false);
                        Append(shell, ItemSaleOpened());
                        return shell;
                    }(),
                    Fixed(SELL_CANCEL), 0, SellDialogGone, [] { return shown::Amount("Shell1"); }});
    Append(rows, SalesClosedThrice(facts, false, false));
    rows.push_back({"shell sell OK", ItemSaleOpened(), Fixed(DIALOG_OK), 0, SellDialogGone,
                    [] { return 1 - shown::Amount("Shell1"); }, nullptr, nullptr, 1.5f});
    Append(rows, SalesClosedThrice(facts, false, true));
    Append(rows, {
                     {"shop My tanks", {}, Fixed(MY_TANKS), 0, ChoiceIdle, choice},
                     {"shop Menu", toShop, ButtonOf("Shop menu button pressed"), 0, MenuAlone, Menus},
                     {"shop Escape", toChoiceAndShop, nullptr, VK_ESCAPE, MenuAlone, Menus},
                 });
    return rows;
}

} // namespace

TEST_F(GamePressedTwiceTest, EveryOpenerPressedTwiceOpensOneWorkingCopy)
{
    // Two spare players for the question "Delete ...?" to delete.
    Rewrite("StorageDefault.xml", "<ActivePlayer", "<Player name=\"Spare A\"/><Player name=\"Spare B\"/><ActivePlayer");
    const std::vector<Opener> openers = Openers(looks);
    Steps steps = {{"menu", [] { return Receiver("Main menu"); }, nullptr, 4.6f, false, false}};
    for (const Opener& row : openers)
        Append(steps, RowSteps(row, looks, WhatIsUp));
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
        // Nothing under a closing thing took a click of a triple click.
        if (row.clicks == 3) {
            EXPECT_EQ(noted[FactOf(row.name, "beneath")], "none") << row.name;
        }
        if (row.closed) {
            EXPECT_EQ(noted[FactOf(row.name, "closed")], "yes") << row.name;
        }
    }
}

} // namespace CZ_TEST_FILE
