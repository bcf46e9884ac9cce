#pragma once
// The driver of the play-through tests: it runs inside the program and plays
// it through the window's input only, one step a screen, and the fixture
// that starts the program on the game's test data and reads what the steps
// saw. The roads the tests share (a new player's way into the shop, a level
// played from the shop's Dive and back, a purchase in the shop) are built
// here from the screens' button points.
#include "ProgramFixture.h"
#include "ScreenPixels.h"
#include "game/app/frame/Application.h"
#include "game/app/messages/MessageServer.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/hiddenobject/effects/SpeedBonusEffect.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/items/ISpyItem.h"
#include "game/hiddenobject/items/ISpyItems.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/hiddenobject/field/ProgramFieldLevel.h"
#include "game/hiddenobject/field/ProgramFieldParts.h"
#include "game/media/render/DrawnShapes.h"
#include "game/progression/choose/ChooseControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/widgets/panel/FloatingTextEffect.h"
#include "platform/win32/input/InputInjection.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

namespace {

const std::string GAME_TREE = CZ_GAME_DATA_DIR;
const std::string GAME_PICTURES = CZ_BUILT_GAME_DATA_DIR;
// How long the driver waits for a screen before it gives up, in program seconds:
// a sanitized level's load on a machine busy with other builds takes tens of
// them, and only a screen that never comes may end the run.
constexpr float PATIENCE = 120.0f;
constexpr int SETTLE_FRAMES = 4;
// Where the screens' pictures are kept to be looked at: beside the test's output.
const char* const SHOTS = "GamePlayThroughTest";

// One step of the play: once its screen is ready (and has settled for a
// while), the driver looks at it (written to a file of the step's name) and
// then acts through the window's input.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    float settle = 0.6f;
    // A step within one screen: its look need not differ from the one before.
    bool sameScreen = false;
    // A step on the way to the next look: the screen is not read back (that
    // takes a while) nor kept.
    bool look = true;
};

using Steps = std::vector<Step>;

inline void Append(Steps& steps, const Steps& more) { steps.insert(steps.end(), more.begin(), more.end()); }

// The program's level parts; the driver keeps a look at the level they built
// to know which items are wanted.
class WatchedParts : public ProgramFieldParts {
public:
    std::unique_ptr<FieldLevel> BuildLevel(ObjectWeakPointer<XmlElement> level,
                                           ObjectWeakPointer<XmlElement> itemCommon) override
    {
        std::unique_ptr<FieldLevel> built = ProgramFieldParts::BuildLevel(level, itemCommon);
        last = static_cast<ProgramFieldLevel*>(built.get());
        return built;
    }
    ProgramFieldLevel* last = nullptr;
};

WatchedParts& Parts()
{
    static WatchedParts parts;
    return parts;
}

// The next wanted item's centre on the field, as the visibility cache gives
// it, or false.
inline bool NextWanted(Point& centre)
{
    if (Parts().last == nullptr)
        return false;
    for (const auto& item : Parts().last->GetItems().GetItems())
        if (item->IsWanted() && !item->IsHint() && !item->IsFound()) {
            centre = item->GetCenter().GetRounded();
            return true;
        }
    return false;
}

inline int FieldState()
{
    if (!MessageServer::IsReceiver("GameField"))
        return -1;
    ObjectWeakPointer<ISpyFieldControl> field = MessageServer::GetReceiver("GameField").DynamicCast<ISpyFieldControl>();
    return field == NULL ? -1 : field->GetState();
}

// The program's seconds since it started, as the driver counts them; each
// step's name is written beside them, to see where a run spends its time.
float& ProgramSeconds()
{
    static float seconds = 0;
    return seconds;
}

// The money a level shows over its field, added up: each find's rising "+$n"
// and each speed bonus's, counted once however many frames it stays up. An
// effect is known by its link record, which outlives it while a weak link
// here holds it, so that a new effect where an old one lay is not taken for it.
class ShownMoney {
public:
    void Look()
    {
        if (!MessageServer::IsReceiver("GameField"))
            return;
        ObjectWeakPointer<ISpyFieldControl> field =
            MessageServer::GetReceiver("GameField").DynamicCast<ISpyFieldControl>();
        if (field == NULL)
            return;
        for (const ObjectSmartPointer<EffectBase>& effect : field->GetFloatingTexts()) {
            auto* text = dynamic_cast<FloatingTextEffect*>(effect.GetUnchecked());
            if (text != nullptr && text->GetText().rfind("+$", 0) == 0 && IsNew(_texts, effect))
                _total += std::atoi(text->GetText().c_str() + 2);
        }
        for (const ObjectSmartPointer<ISpyProcess>& process : field->GetBonusProcesses().GetProcesses()) {
            auto* bonus = dynamic_cast<SpeedBonusEffect*>(process.GetUnchecked());
            if (bonus != nullptr && IsNew(_bonuses, process))
                _total += bonus->GetBonus();
        }
    }
    int Total() const { return _total; }
    // The level is over: its effects are let go.
    void Forget()
    {
        _texts.clear();
        _bonuses.clear();
    }

private:
    template <class T>
    static bool IsNew(std::vector<ObjectWeakPointer<T>>& seen, const ObjectSmartPointer<T>& effect)
    {
        if (std::any_of(seen.begin(), seen.end(), [&effect](const ObjectWeakPointer<T>& known) {
                return known.GetLinkInfo() == effect.GetLinkInfo();
            }))
            return false;
        seen.push_back(ObjectWeakPointer<T>(effect));
        return true;
    }

    std::vector<ObjectWeakPointer<EffectBase>> _texts;
    std::vector<ObjectWeakPointer<ISpyProcess>> _bonuses;
    int _total = 0;
};

// Inside the program: runs the steps in turn, each when its screen is ready.
// Facts the test checks afterwards are written by the steps themselves.
class PlayDriver : public IController {
public:
    PlayDriver(std::string folder, Steps steps)
        : IController("play driver"), _folder(std::move(folder)), _steps(std::move(steps))
    {
    }

    void Update(float dt) override
    {
        ProgramSeconds() += dt;
        if (Core::appInstance->IsShowingSplash() || _next >= _steps.size())
            return;
        if (!_partsInstalled) {
            SetFieldParts(&Parts());
            _partsInstalled = true;
        }
        const Step& step = _steps[_next];
        _waited += dt;
        if (_waited > PATIENCE) {
            std::ofstream(_folder + "/stuck.txt") << step.name;
            _next = _steps.size();
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
            return;
        }
        if (!step.ready || step.ready()) {
            // Counted as the control tree takes the time: a frame longer
            // than its longest step moves the screen on by that step only.
            _readyFor += std::min(dt, ControlContainer::MAX_STEP_SECONDS);
            // Only the frames drawn count: the world's time also passes
            // without one, up to each press the window hands on.
            if (NewFrameDrawn(_framesSeen))
                ++_readyFrames;
        }
        // A slow frame may outlast the settling time: the look waits for
        // frames drawn after the screen became ready.
        if (_readyFor < step.settle || _readyFrames < SETTLE_FRAMES)
            return;
        if (step.look) {
            std::ofstream out(_folder + "/" + step.name + ".txt");
            WriteScenePixels(out, ReadScenePixels());
        }
        std::ofstream(_folder + "/order.txt", std::ios::app) << ProgramSeconds() << " " << step.name << "\n";
        ++_next;
        _waited = 0;
        _readyFor = 0;
        _readyFrames = 0;
        if (step.act)
            step.act();
    }
    bool IsFinished() override { return false; }

private:
    std::string _folder;
    Steps _steps;
    std::size_t _next = 0;
    std::uint64_t _framesSeen = 0;
    float _waited = 0;
    float _readyFor = 0;
    int _readyFrames = 0;
    bool _partsInstalled = false;
};

// The window shows the scene at its size, y downwards; the scene counts y upwards.
inline void MoveTo(int sceneX, int sceneY) { win32::testhooks::PushMouseMove(sceneX, SCENE_HEIGHT - 1 - sceneY); }

inline void ClickAt(int sceneX, int sceneY)
{
    int y = SCENE_HEIGHT - 1 - sceneY;
    win32::testhooks::PushMouseMove(sceneX, y);
    win32::testhooks::PushMouseButton(true, true, 1, sceneX, y);
    win32::testhooks::PushMouseButton(true, false, 1, sceneX, y);
}

inline void ClickAt(Point at) { ClickAt(at.x, at.y); }

inline void Close() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }

inline bool Receiver(const char* name) { return MessageServer::IsReceiver(name); }

// The tank choice screen is up and none of its books is on the move (a book
// on its way takes no press).
inline bool ChoiceIdle()
{
    if (!MessageServer::IsReceiver("ChooseScreen"))
        return false;
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    if (screen == NULL)
        return false;
    for (const auto& book : screen->GetBooks())
        if (book->IsBusy())
            return false;
    return true;
}

// The things living in the tank on screen: fish and decorations.
inline std::size_t TankClients()
{
    // Off the shop's screens there is no tank: nothing lives in it.
    if (!MessageServer::IsReceiver("Aquarium bottom"))
        return 0;
    auto* tank = dynamic_cast<ZOrderControl*>(MessageServer::GetReceiver("Aquarium bottom").GetUnchecked());
    return tank == nullptr ? 0 : tank->GetClients().size();
}

// The cells of a semicolon-separated line (a level record's row).
inline std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ';');)
        cells.push_back(cell);
    return cells;
}

inline std::string Money() { return std::to_string(PermanentStorage::GetLocalIntOrDef("Money", -1)); }

// A fact of the running program for the test: one "name value" line.
inline void Note(const std::string& folder, const std::string& name, const std::string& value)
{
    std::ofstream(folder + "/facts.txt", std::ios::app) << name << " " << value << "\n";
}

// Scene points (y up) of the screens' buttons.
const Point PLAY(400, 303);
const Point PLAYERS(400, 183);
const Point EXIT(400, 123);
// The players list panel stands at (200, 135): New, Select and Cancel along
// its bottom, Rename and Delete above them; the name panel's OK and Cancel.
const Point DIALOG_NEW(200 + 20 + 55, 135 + 30 + 18);
const Point DIALOG_SELECT(200 + 145 + 55, 135 + 30 + 18);
const Point DIALOG_CANCEL(200 + 270 + 55, 135 + 30 + 18);
const Point DIALOG_RENAME(200 + 82 + 55, 135 + 70 + 18);
const Point DIALOG_DELETE(200 + 208 + 55, 135 + 70 + 18);
const Point NAME_OK(200 + 60 + 55, 135 + 30 + 18);
const Point NAME_CANCEL(200 + 230 + 55, 135 + 30 + 18);
// The small dialogs over the list: one OK in the middle, or OK and Cancel.
const Point MODAL_OK(345 + 55, 250 + 18);
const Point DELETE_OK(285 + 55, 250 + 18);
const Point DELETE_CANCEL(405 + 55, 250 + 18);
// The list's rows are 300 by 30 buttons from x 250, the first one's bottom at
// y 385, each next one 34 lower; five rows show.
constexpr int ROW_X = 250 + 150;
constexpr int FIRST_ROW_Y = 385 + 15;
constexpr int ROW_DISTANCE = 34;

inline Point Row(int index) { return Point(ROW_X, FIRST_ROW_Y - index * ROW_DISTANCE); }

inline std::string ModalState() { return MessageServer::SendMessageReply("Players modal dialog", "get state"); }
const Point BOOK_1(140 + 50, 190 + 65);
const Point BOOK_2(350 + 50, 190 + 65);
// The tutorial's panel stands at (250, 200), Skip in the tank's top right corner.
const Point TUTORIAL_NEXT(250 + 200 + 40, 200 + 10 + 15);
const Point TUTORIAL_YES(250 + 60 + 40, 200 + 10 + 15);
const Point TUTORIAL_SKIP(700 + 45, 445 + 15);
// The shop panel stands at (0, 490): its tabs from the bottom up, the strip's
// slots (the first one's centre, then a slot's width and gap further each),
// the dive button; a point of the tank to drop a decoration on.
const Point FISH_TAB(92 + 59, 490 + 70 + 17);
const Point BEAUTY_TAB(92 + 59, 490 + 35 + 17);
const Point COMFORT_TAB(92 + 59, 490 + 0 + 17);
const Point FIRST_SLOT(254 + 4 + 39, 490 + 22 + 35);
constexpr int SLOT_STEP = 78 + 3;
const Point DIVE(719 + 35, 490 + 14 + 35);
const Point DROP(420, 220);
// The first fish card's minus button: the strip's first slot, the button 4
// and 48 pixels into it (as the strip forwards the pointer), 18 wide.
const Point FIRST_FISH_MINUS(254 + 3 + 1 + 4 + 9, 490 + 22 + 48 + 9);
// The sell basket's middle once it has slid in; a sell dialog's OK and Cancel.
const Point BASKET(10 + 60, 120 + 35);
const Point DIALOG_OK(230 + 55, 141 + 18);
const Point SELL_CANCEL(460 + 55, 141 + 18);
// The level's welcome panel's button and the statistics' OK.
const Point WELCOME_OK(400, 174);
const Point STATISTICS_OK(540, 148);
// Seconds the shop's panel is away after a device is bought, and a little more.
constexpr float DEVICE_SETTLE = 4.5f;
// Program seconds between two clicks on a level's items: a find flies off first.
constexpr float SECONDS_BETWEEN_CLICKS = 0.4f;

inline Point Slot(int index) { return Point(FIRST_SLOT.x + index * SLOT_STEP, FIRST_SLOT.y); }

// The tutorial's question whether to leave it, once Skip has asked it:
// answered by its Yes.
inline Steps LeaveByYes()
{
    return {{"question", nullptr, [] { ClickAt(TUTORIAL_YES); }, 1.5f}};
}

// A new player's way from the main menu to the shop: the players dialog
// makes the player from the typed name, the first book opens the first
// tank's shop, and its tutorial is skipped (Skip, then the steps that answer
// its question). The notes: "player" and "money" once made, "shop-money" once
// the tutorial is left; then the caller goes on.
inline Steps NewPlayerSteps(const std::string& name, const std::string& facts, std::function<void()> then,
                            const Steps& leaving = LeaveByYes())
{
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [name] { win32::testhooks::PushText(name); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK); }},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Note(facts, "money", Money());
             ClickAt(PLAY);
         }},
        {"choose", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
        {"shop", [] { return Receiver("New Shop"); }, [] { ClickAt(TUTORIAL_NEXT); }, 2.0f},
        {"tutorial", nullptr, [] { ClickAt(TUTORIAL_SKIP); }, 1.5f},
    };
    Append(steps, leaving);
    steps.push_back({"tutorial left", [] { return !PermanentStorage::GetLocalBoolOrDef("inTutorial", true); },
                     [facts, then] {
                         Note(facts, "shop-money", Money());
                         then();
                     },
                     1.0f});
    return steps;
}

// The shop's Dive, into a level of the classic search rather than one drawn
// at random, so that what a level pays is known.
inline void DiveIntoClassicLevel()
{
    PermanentStorage::SetLocalString("CurrentMode", LevelModes::SUBMERSION);
    ClickAt(DIVE);
}

// A level's road once the shop's Dive is pressed, up to the level on: the
// loading screen over the shop, the level with its welcome, the clock running.
// Steps and notes are named after the prefix: "level-mode".
inline Steps LevelStartSteps(const std::string& prefix, const std::string& facts)
{
    return {
        {prefix + "loading", [] { return Receiver("LevelLoading"); }, nullptr, 0.3f},
        {prefix + "welcome",
         [] {
             return Receiver("GameField") && !Receiver("LevelLoading") &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing";
         },
         [facts, prefix] {
             Note(facts, prefix + "level-mode", PermanentStorage::GetLocalStringOrDef("CurrentMode", ""));
             ClickAt(WELCOME_OK);
         }},
        {prefix + "level",
         [] {
             return FieldState() == ISpyFieldControl::PLAYING &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "invisible";
         },
         nullptr, 2.5f},
    };
}

// A step's readiness that finds the level's wanted items one by one while it
// is played, at most `most` of them (the rest left to the level's clock), and
// once it has ended waits for what the statistics should show.
inline std::function<bool()> FindingUntil(std::function<bool()> shown, int most)
{
    return
        [shown, most, found = std::make_shared<int>(0), lastClick = std::make_shared<float>(-SECONDS_BETWEEN_CLICKS)] {
            int state = FieldState();
            if (state >= ISpyFieldControl::COMPLETE || state < 0)
                return shown();
            Point centre;
            float now = ProgramSeconds();
            if (*found < most && now - *lastClick >= SECONDS_BETWEEN_CLICKS && state == ISpyFieldControl::PLAYING &&
                NextWanted(centre)) {
                ClickAt(centre);
                *lastClick = now;
                ++*found;
            }
            return false;
        };
}

inline std::function<bool()> FindingAllUntil(std::function<bool()> shown)
{
    return FindingUntil(std::move(shown), std::numeric_limits<int>::max());
}

// A level's whole road once the shop's Dive is pressed: its start, every
// wanted item clicked, the statistics, the shop again. Steps and notes are
// named after the prefix: "level-mode", "level-total" (what the statistics
// counted), "level-finds" and "level-third" (its rows of the finds' money and
// of the mode's bonus), "shown-money" (what the field showed as money while
// the items were found), "statistics-words" (every text the statistics drew at
// the end), "back-money" and "back-tank" once in the shop again; then the
// caller goes on.
inline Steps LevelSteps(const std::string& prefix, const std::string& facts, std::function<void()> then)
{
    auto shown = std::make_shared<ShownMoney>();
    auto keptHere = std::make_shared<bool>(false);
    Steps steps = LevelStartSteps(prefix, facts);
    Append(steps, {
                      // Ready once the statistics' OK is there; the statistics' words
                      // are read from what their frames draw.
                      {prefix + "statistics",
                       [shown, finding = FindingAllUntil([keptHere] {
                                   if (!DrawnShapes::IsKept()) {
                                       DrawnShapes::Keep(true);
                                       *keptHere = true;
                                   }
                                   return Receiver("StatOkButton");
                               })] {
                           shown->Look();
                           return finding();
                       },
                       [facts, prefix, shown, keptHere] {
                           std::string words;
                           for (const DrawnShape& shape : DrawnShapes::Get())
                               if (shape.isText)
                                   words += (words.empty() ? "" : " ") + shape.text;
                           Note(facts, prefix + "statistics-words", words);
                           if (*keptHere)
                               DrawnShapes::Keep(false);
                           Note(facts, prefix + "level-total",
                                std::to_string(PermanentStorage::GetLocalIntOrDef("temp:Level money total", -1)));
                           Note(facts, prefix + "level-finds",
                                std::to_string(PermanentStorage::GetLocalIntOrDef("temp:Level money", -1)));
                           Note(facts, prefix + "level-third",
                                std::to_string(PermanentStorage::GetLocalIntOrDef("temp:3rd bonus", -1)));
                           Note(facts, prefix + "shown-money", std::to_string(shown->Total()));
                           shown->Forget();
                           ClickAt(STATISTICS_OK);
                       },
                       1.0f},
                      {prefix + "back in the shop", [] { return Receiver("New Shop") && !Receiver("GameField"); },
                       [facts, prefix, then] {
                           Note(facts, prefix + "back-money", Money());
                           Note(facts, prefix + "back-tank", std::to_string(TankClients()));
                           then();
                       },
                       2.0f},
                  });
    return steps;
}

// One thing bought in the first tank's shop through its strip: a fish or a
// device by a click on its slot, a decoration by dragging it into the tank.
struct Purchase {
    enum Kind { FISH, DECORATION, COMFORT };
    Kind kind;
    int slot;
    // The item as the shop file names it.
    std::string id;
    int cost;
    // The notes' and looks' name of the purchase: one word.
    std::string label;
};

// The steps of one purchase, from the shop as it stands. Its notes, named
// after the label: "<label>-money" and "<label>-amount" once the store
// counts one more of the item. A decoration is dropped `drop` pixels to the
// side of the usual point, so that it does not land on the one before. A long
// road looks only at the shop with the thing bought, not at every step on the way.
inline Steps PurchaseSteps(const Purchase& purchase, const std::string& facts, int drop = 0, bool lookOnTheWay = true)
{
    // The store counts a device under its own name, other things under "<id>Amount".
    const std::string amount = purchase.kind == Purchase::COMFORT ? purchase.id : purchase.id + "Amount";
    auto before = std::make_shared<int>(0);
    const std::string& label = purchase.label;
    auto counted = [amount, before] { return PermanentStorage::GetLocalIntOrDef(amount, 0) > *before; };
    auto note = [facts, amount, label] {
        Note(facts, label + "-money", Money());
        Note(facts, label + "-amount", std::to_string(PermanentStorage::GetLocalIntOrDef(amount, 0)));
    };
    const Point tab = purchase.kind == Purchase::FISH      ? FISH_TAB
                      : purchase.kind == Purchase::COMFORT ? COMFORT_TAB
                                                           : BEAUTY_TAB;
    const Point slot = Slot(purchase.slot);
    Steps steps = {{label + " shop", nullptr,
                    [amount, before, tab] {
                        *before = PermanentStorage::GetLocalIntOrDef(amount, 0);
                        ClickAt(tab);
                    },
                    0.5f, true}};
    if (purchase.kind != Purchase::DECORATION) {
        steps.push_back({label + " tab", nullptr, [slot] { ClickAt(slot); }, 0.5f, true});
    } else {
        const Point to(DROP.x + drop, DROP.y);
        Append(steps, {
                          {label + " tab", nullptr,
                           [slot] {
                               MoveTo(slot.x, slot.y);
                               win32::testhooks::PushMouseButton(true, true, 1, slot.x, SCENE_HEIGHT - 1 - slot.y);
                           },
                           0.5f, true},
                          {label + " dragging", nullptr,
                           [slot, to] {
                               for (int step = 1; step <= 10; ++step)
                                   MoveTo(slot.x + (to.x - slot.x) * step / 10, slot.y + (to.y - slot.y) * step / 10);
                           },
                           0.3f, true},
                          {label + " dropping", nullptr,
                           [to] { win32::testhooks::PushMouseButton(true, false, 1, to.x, SCENE_HEIGHT - 1 - to.y); },
                           0.5f, true},
                      });
    }
    // A device sends the shop's panel away while it is installed; the panel
    // is back in its place some seconds later.
    for (Step& step : steps)
        step.look = lookOnTheWay;
    steps.push_back(
        {label + " bought", counted, note, purchase.kind == Purchase::COMFORT ? DEVICE_SETTLE : 0.6f, true});
    return steps;
}

// The program started in game mode on the game's test data, driven by a
// PlayDriver; what its steps saw is read back from the looks folder.
class PlayThroughTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The screensaver's tree brings the tanks, fish, fonts, pointers and
        // sounds; the game's tree goes over it.
        ProgramTest::SetUp();
        namespace fs = std::filesystem;
        const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(GAME_TREE, folder.File("base"), merge);
        fs::copy(GAME_PICTURES, folder.File("base"), merge);
        looks = folder.File("looks");
        fs::create_directories(looks);
    }

    // beforeStart runs in the program before its start, after the driver is in.
    Outcome Play(const Steps& steps, std::function<void()> beforeStart = nullptr)
    {
        std::string where = looks;
        return RunInChild([where, steps, beforeStart] {
            StartUp::testhooks::StartInGameMode();
            Core::GetControllerManager().addController(new PlayDriver(where, steps));
            if (beforeStart)
                beforeStart();
        });
    }

    // Replaces one text of a file of the start folder's game tree, which must hold it.
    void Rewrite(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = TempDir::Read(folder.File("base/" + file));
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        TempDir::Write(folder.File("base/" + file), text.replace(at, from.size(), to));
    }

    std::vector<std::uint32_t> Look(const std::string& name)
    {
        std::ifstream in(looks + "/" + name + ".txt");
        if (!in)
            return {};
        return ReadScenePixels(in);
    }

    // The look kept as a picture beside the test's output, top row first.
    static void Keep(const std::vector<std::uint32_t>& scene, const std::string& name)
    {
        // A step the run never reached has no look to keep.
        if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT) {
            ADD_FAILURE() << "no look of " << name;
            return;
        }
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string shots = std::string(SHOTS) + "/" + test;
        std::filesystem::create_directories(shots);
        KeepScenePicture(scene, shots + "/" + name + ".png");
    }

    std::map<std::string, std::string> Facts()
    {
        std::map<std::string, std::string> facts;
        std::ifstream in(looks + "/facts.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::size_t space = line.find(' ');
            facts[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
        }
        return facts;
    }

    static int Lit(const std::vector<std::uint32_t>& scene)
    {
        int count = 0;
        for (std::uint32_t p : scene)
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60)
                ++count;
        return count;
    }

    static int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
    {
        int count = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!Near(a[i], b[i], 24))
                ++count;
        return count;
    }

    // Each step's look is kept as a picture, drawn, and unlike the screen before.
    void CheckLooks(const Steps& steps)
    {
        std::vector<std::uint32_t> previous;
        for (const Step& step : steps) {
            if (!step.look)
                continue;
            std::vector<std::uint32_t> scene = Look(step.name);
            ASSERT_FALSE(scene.empty()) << step.name;
            Keep(scene, step.name);
            EXPECT_GT(Lit(scene), SCENE_WIDTH * SCENE_HEIGHT / 4) << step.name << " is dark";
            if (!previous.empty() && !step.sameScreen) {
                EXPECT_GT(Changed(previous, scene), 200) << step.name << " looks as the screen before";
            }
            previous = scene;
        }
    }

    // The run ended by itself, its log holds no failure, and no screen was waited for in vain.
    void ExpectCleanRun(const Outcome& outcome)
    {
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.exitCode, 0);
        std::string log = Log();
        EXPECT_EQ(CountOf(log, FAILURE), 0) << log;
        EXPECT_EQ(TempDir::Read(looks + "/stuck.txt"), "")
            << "a screen never came; the steps and when they were done:\n"
            << TempDir::Read(looks + "/order.txt");
    }

    std::string looks;
};

} // namespace
