#pragma once
// Inside the program: finds the controls that take a click by walking the
// current GUI tree (not from points written in a test) and presses each of
// them once, on whatever screen the presses lead to. In the shop it also
// opens every tab, clicks every card of the strip, drags each into the tank
// and onto the basket, and closes with Escape a sell dialog each opened (the
// Menu buttons, which lead back to the main menu, go last). Every button pressed is
// appended to "pressed.txt" in the folder, so a run after one that ended
// (the menu's Exit) goes on with the buttons not pressed yet.
#include "PlayThroughDriver.h"
#include "game/controls/forms/MessageButtonControl.h"
#include "game/gui/buttons/ButtonSet.h"
#include "game/gui/buttons/PressableControl.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/progression/choose/ChooseControl.h"
#include "game/progression/choose/ChooseControlBook.h"
#include "game/progression/shop/ButtonList.h"
#include "game/progression/shop/ShopControl.h"
#include "game/progression/tutorial/TutorialControl.h"
#include "game/widgets/basket/BasketControl.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <typeinfo>

namespace crawl {

// Every control of the tree under control, parents before children, as the
// controls themselves walk what they draw.
inline void ForEachControl(Control* control, const std::function<void(Control*)>& visit)
{
    if (control == nullptr)
        return;
    visit(control);
    control->ForEachShownChild([&](ObjectWeakPointer<Control> child) { ForEachControl(child.GetUnchecked(), visit); });
}

inline void ForEachShown(const std::function<void(Control*)>& visit)
{
    ObjectSmartPointer<ControlContainer> current = ControlContainer::GetCurrent();
    if (current != NULL)
        ForEachControl(current->GetRoot().GetUnchecked(), visit);
}

template <class T>
T* FindShown()
{
    T* found = nullptr;
    ForEachShown([&](Control* control) {
        if (found == nullptr)
            found = dynamic_cast<T*>(control);
    });
    return found;
}

// Finer than the gap between two cards of the shop's strip.
constexpr int PROBE_STEP = 2;

// The middle of each separate area of the scene where the hit test names the
// same thing (-1: nothing), probed on a grid; each point lies inside its area.
inline std::vector<Point> HitAreas(const std::function<int(Point)>& which)
{
    const int columns = SCENE_WIDTH / PROBE_STEP, rows = SCENE_HEIGHT / PROBE_STEP;
    std::vector<int> area(std::size_t(columns) * rows, -1);
    std::vector<int> isHit(area.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            isHit[std::size_t(r) * columns + c] = which(Point(c * PROBE_STEP, r * PROBE_STEP));
    std::vector<Point> middles;
    for (std::size_t start = 0; start < area.size(); ++start) {
        if (isHit[start] < 0 || area[start] >= 0)
            continue;
        std::vector<std::size_t> cells = {start}, todo = {start};
        area[start] = int(middles.size());
        while (!todo.empty()) {
            std::size_t cell = todo.back();
            todo.pop_back();
            int r = int(cell) / columns, c = int(cell) % columns;
            const int near[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
            for (const auto& n : near) {
                if (n[0] < 0 || n[0] >= rows || n[1] < 0 || n[1] >= columns)
                    continue;
                std::size_t next = std::size_t(n[0]) * columns + n[1];
                if (isHit[next] == isHit[start] && area[next] < 0) {
                    area[next] = area[start];
                    cells.push_back(next);
                    todo.push_back(next);
                }
            }
        }
        double sumX = 0, sumY = 0;
        for (std::size_t cell : cells) {
            sumX += double(cell % columns);
            sumY += double(cell / columns);
        }
        double meanX = sumX / double(cells.size()), meanY = sumY / double(cells.size());
        std::size_t best = cells.front();
        double bestDistance = 1e18;
        for (std::size_t cell : cells) {
            double dx = double(cell % columns) - meanX, dy = double(cell / columns) - meanY;
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = cell;
            }
        }
        middles.push_back(Point(int(best % columns) * PROBE_STEP, int(best / columns) * PROBE_STEP));
    }
    return middles;
}

// Where a player would press a button: the opaque point of its picture
// nearest the picture's middle, on the scene.
inline std::vector<Point> AreasWhere(const std::function<bool(Point)>& hit)
{
    return HitAreas(std::function<int(Point)>([&](Point p) { return hit(p) ? 0 : -1; }));
}

inline bool PressPoint(PressableControl& button, Point& at)
{
    if (button.GetState() == PressableControl::DISABLED)
        return false;
    UsingPointer<Texture> picture = button.GetNormalPicture();
    if (picture == NULL)
        return false;
    Rect rect = picture->GetRect();
    Point origin = button.GetScreenPos();
    long best = -1;
    for (int y = 0; y < rect.height; y += 2)
        for (int x = 0; x < rect.width; x += 2) {
            Point scene(origin.x + x, origin.y + y);
            if (scene.x < 0 || scene.y < 0 || scene.x >= SCENE_WIDTH || scene.y >= SCENE_HEIGHT ||
                !picture->IsOpaquePixel(x, y))
                continue;
            long dx = x - rect.width / 2, dy = y - rect.height / 2;
            if (best < 0 || dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                at = scene;
            }
        }
    return best >= 0;
}

inline void Drag(Point from, Point to)
{
    constexpr int MOVES = 8;
    MoveTo(from.x, from.y);
    win32::testhooks::PushMouseButton(true, true, 1, from.x, SCENE_HEIGHT - 1 - from.y);
    for (int k = 1; k <= MOVES; ++k)
        MoveTo(from.x + (to.x - from.x) * k / MOVES, from.y + (to.y - from.y) * k / MOVES);
    win32::testhooks::PushMouseButton(true, false, 1, to.x, SCENE_HEIGHT - 1 - to.y);
}

inline void Escape()
{
    constexpr int VK_ESCAPE = 27;
    win32::testhooks::PushKey(VK_ESCAPE, true);
    win32::testhooks::PushKey(VK_ESCAPE, false);
}

// Escape for a dialog the shop opened (a sell dialog): with none open, Escape
// would leave the shop for the main menu before its crawl is done.
inline void EscapeADialog()
{
    if (MessageServer::SendMessageReply("Shop modal dialog", "get state") == "showing")
        Escape();
}

// Program seconds a screen is given after an action before the next, and
// after the last one before the tree is looked at again.
constexpr float SETTLE = 0.6f;
constexpr float LOOK_AGAIN = 0.8f;
// Looks that find nothing new to press before the run ends.
constexpr int IDLE_LOOKS = 2;
// Frames drawn after an action before the tree is looked at: on a loaded
// machine one frame may outlast the settling time, and the game must have
// taken the input and drawn what it leads to before the look means anything.
constexpr int SETTLE_FRAMES_AFTER_ACTION = 3;
// A look whose screen differs from the one before (a screen coming in, a panel
// on its way) is no sign that nothing is left; only after this many such looks
// in a row does one count as idle, so that a screen that never stands still
// still ends the run.
constexpr int UNSETTLED_LOOKS = 10;
// Tries to press a target that is gone again when its click is due.
constexpr int PRESS_TRIES = 3;
// The press count of a target given up as gone.
constexpr int GONE = -1;

// How a crawl goes on where it finds nothing new, and how it ends.
struct CrawlWay {
    // A level is played on to its statistics by finding its wanted things.
    bool playsLevels = true;
    // Looks that find nothing new before the crawl ends.
    int idleLooks = IDLE_LOOKS;
    // A crawl that waits for something to come (many idle looks) ends once
    // nothing is new and a press of this kind of control was made.
    std::string endsAfter;
    // What comes after the crawl: the window's close, unless told otherwise.
    std::function<void()> then = [] { Close(); };
};

class Crawler : public IController {
public:
    Crawler(std::string folder, float seconds, CrawlWay way = CrawlWay())
        : IController("control crawler"), _folder(std::move(folder)), _seconds(seconds), _way(std::move(way))
    {
        std::ifstream in(_folder + "/pressed.txt");
        for (std::string line; std::getline(in, line);)
            _presses[line] = 2;
    }

    void Update(float dt) override
    {
        if (Core::appInstance->IsShowingSplash() || _finished)
            return;
        _time += dt;
        _wait += dt;
        ++_frames;
        if (_time > _seconds) {
            Finish();
            return;
        }
        if (!_actions.empty()) {
            if (_wait < _actions.front().first)
                return;
            std::function<void()> act = std::move(_actions.front().second);
            _actions.pop_front();
            _wait = 0;
            _frames = 0;
            act();
            return;
        }
        if (_wait < _lookAfter || _frames < SETTLE_FRAMES_AFTER_ACTION)
            return;
        _wait = 0;
        _frames = 0;
        _lookAfter = LOOK_AGAIN;
        Look();
    }
    bool IsFinished() override { return false; }

private:
    void Then(std::function<void()> act, float delay = SETTLE) { _actions.emplace_back(delay, std::move(act)); }

    void Finish()
    {
        _finished = true;
        Note(_folder, "crawl-seconds", std::to_string(int(_time)));
        // What was found on the scene and never pressed (a crawl cut short
        // by its time), one ';' after each.
        std::string unpressed, gone;
        for (const std::string& key : _seen) {
            const bool pressed = _presses.count(key) != 0 && _presses[key] > 0;
            if (!pressed && _gone.count(key) != 0)
                gone += key + ";";
            else if (!pressed)
                unpressed += key + ";";
        }
        Note(_folder, "unpressed", unpressed);
        Note(_folder, "gone", gone);
        _way.then();
    }

    // One thing to press: its key (where it is and what), and the point.
    struct Target {
        std::string key;
        Point at;
        // For a place a control draws: where it lies, probed only when it is
        // to be pressed (probing the whole scene is slow).
        std::function<bool(Point)> isOn;
        // Pressed a second time once nothing is new: the tutorial's Skip
        // asks again after a No.
        bool asksAgain;
        // Pressed after everything else of its screen: it leaves the screen
        // (the open book of the tank choice), and the crawl may not come back.
        bool leaves = false;
        // Pressed after even those: it leads back to the main menu (the tank
        // choice's and the shop's Menu button).
        bool goesBack = false;
    };

    static std::string KeyOf(Control& control, const std::string& name)
    {
        Point origin = control.GetScreenPos();
        return std::to_string(origin.x) + "," + std::to_string(origin.y) + " " + typeid(control).name() + " " + name;
    }

    // Every shown button and every place a control draws itself that takes
    // a press, the topmost (drawn last) first. While the shop's tutorial
    // runs it holds every press elsewhere: only its own count then.
    std::vector<Target> Targets()
    {
        std::vector<Target> targets;
        auto* tutorial = FindShown<TutorialControl>();
        const bool tutorialHolds = tutorial != nullptr && tutorial->IsRunning();
        ForEachShown([&](Control* control) {
            if (tutorialHolds && control != tutorial)
                return;
            if (auto* button = dynamic_cast<PressableControl*>(control)) {
                Point at;
                if (!PressPoint(*button, at))
                    return;
                Rect rect = button->GetNormalPicture()->GetRect();
                Point origin = control->GetScreenPos();
                auto* messageButton = dynamic_cast<MessageButtonControl*>(control);
                const bool back = messageButton != nullptr && IsWayBack(messageButton->GetMessage());
                targets.push_back({std::to_string(origin.x) + "," + std::to_string(origin.y) + " " +
                                       std::to_string(rect.width) + "x" + std::to_string(rect.height),
                                   at, nullptr, false, back, back});
            }
            if (auto* source = dynamic_cast<ClickTargetSource*>(control))
                source->ForEachClickTarget([&](const std::string& name, const std::function<bool(Point)>& isOn) {
                    targets.push_back(
                        {KeyOf(*control, name), Point(), isOn, control == tutorial, LeavesTheScreen(*control, name)});
                });
        });
        std::reverse(targets.begin(), targets.end());
        std::stable_partition(targets.begin(), targets.end(), [](const Target& target) { return !target.leaves; });
        std::stable_partition(targets.begin(), targets.end(), [](const Target& target) { return !target.goesBack; });
        return targets;
    }

    static bool IsWayBack(const std::string& message)
    {
        return message == "back to menu" || message == "Shop menu button pressed";
    }

    // An open book of the tank choice screen flies off to its tank's shop;
    // the locked ones and the cassette keep the screen.
    static bool LeavesTheScreen(Control& control, const std::string& name)
    {
        auto* choice = dynamic_cast<ChooseControl*>(&control);
        const std::string item = "item ";
        if (choice == nullptr || name.compare(0, item.size(), item) != 0)
            return false;
        const std::size_t index = std::stoul(name.substr(item.size()));
        if (index >= choice->GetItems().size())
            return false;
        auto* book = dynamic_cast<ChooseControlBook*>(choice->GetItems()[index].operator->());
        return book != nullptr && book->IsUnlocked();
    }

    // The screen as the crawl sees it: the tree shown and where its targets
    // stand. Two looks alike mean the screen stands still.
    static std::string Signature(const std::vector<Target>& targets)
    {
        std::string signature =
            std::to_string(reinterpret_cast<std::uintptr_t>(ControlContainer::GetCurrent().operator->()));
        for (const Target& target : targets)
            signature += ";" + target.key;
        return signature;
    }

    // Whether the target lies somewhere on the scene; then at is where.
    bool Locate(Target& target)
    {
        if (target.isOn) {
            std::vector<Point> areas = AreasWhere(target.isOn);
            if (areas.empty())
                return false;
            target.at = areas.front();
        }
        _seen.insert(target.key);
        return true;
    }

    // The point is looked for again when the click is due, on the screen as
    // it stands then: a press counts only once it was given to a target that
    // was still there.
    void Press(const Target& target)
    {
        _idle = 0;
        const std::string key = target.key;
        Point at = target.at;
        Then([at] { MoveTo(at.x, at.y); }, 0);
        Then([this, key] { PressAgain(key); }, SETTLE);
    }

    void PressAgain(const std::string& key)
    {
        for (Target& target : Targets())
            if (target.key == key && Locate(target)) {
                ClickAt(target.at);
                Pressed(key);
                return;
            }
        // Gone when its click was due (a button enabled for a moment while
        // a screen comes in): tried again on a later look, but not forever,
        // and named apart from what the walk never pressed.
        _gone.insert(key);
        if (++_tries[key] >= PRESS_TRIES)
            _presses[key] = GONE;
    }

    void Pressed(const std::string& key)
    {
        if (++_presses[key] != 1)
            return;
        std::ofstream(_folder + "/pressed.txt", std::ios::app) << key << "\n";
        if (key.find("ShopControl") != std::string::npos)
            Note(_folder, "shop-buttons", std::to_string(++_shopButtons));
        if (key.find("TutorialControl") != std::string::npos)
            Note(_folder, "tutorial-buttons", std::to_string(++_tutorialButtons));
        if (key.find("ChooseControl") != std::string::npos)
            Note(_folder, "choice-items", std::to_string(++_choiceItems));
        if (key.find("ExpandingControl") != std::string::npos)
            Note(_folder, "windows", std::to_string(++_windows));
        if (!_way.endsAfter.empty() && key.find(_way.endsAfter) != std::string::npos)
            _pressedKinds.insert(_way.endsAfter);
    }

    void Look()
    {
        // A player waits while a level loads over the screen it leaves.
        if (Receiver("LevelLoading"))
            return;
        // And while the tank choice screen moves what was pressed (a book
        // on its way, the cassette flying in).
        if (auto* choice = FindShown<ChooseControl>())
            if (choice->GetActiveItem() != NULL || !ChoiceIdle())
                return;
        const bool statistics = Receiver("StatOkButton");
        if (statistics && !_onStatistics)
            Note(_folder, "levels", std::to_string(++_levels));
        _onStatistics = statistics;
        auto* shop = FindShown<ShopControl>();
        auto* tutorial = FindShown<TutorialControl>();
        if (shop != nullptr && !_shopDone && (tutorial == nullptr || !tutorial->IsRunning())) {
            _shopDone = true;
            ShopActions(*shop);
            return;
        }
        std::vector<Target> targets = Targets();
        for (Target& target : targets)
            if (_presses.count(target.key) == 0 && Locate(target)) {
                Press(target);
                return;
            }
        for (Target& target : targets)
            if (target.asksAgain && _presses.count(target.key) != 0 && _presses[target.key] == 1 && Locate(target)) {
                Press(target);
                return;
            }
        // A level goes on to its statistics when its wanted things are found.
        Point wanted;
        if (_way.playsLevels && FieldState() == ISpyFieldControl::PLAYING && NextWanted(wanted)) {
            _idle = 0;
            Then([wanted] { ClickAt(wanted); }, 0);
            _lookAfter = SECONDS_BETWEEN_CLICKS;
            return;
        }
        if (!_way.endsAfter.empty() && _pressedKinds.count(_way.endsAfter)) {
            Finish();
            return;
        }
        // A level won goes on to its statistics by itself.
        if (_way.playsLevels && FieldState() >= ISpyFieldControl::COMPLETE)
            return;
        // Nothing new here: Escape once, then the run is over once the
        // looks the way allows have found nothing new either, each on the
        // screen as the look before saw it.
        const std::string signature = Signature(targets);
        const bool settled = signature == _signature || ++_unsettled >= UNSETTLED_LOOKS;
        _signature = signature;
        if (!settled)
            return;
        _unsettled = 0;
        if (++_idle >= _way.idleLooks)
            Finish();
        else if (_idle == 1)
            Then(Escape, 0);
    }

    // The open tab's cards, then each other tab in turn (the open one takes no press).
    void ShopActions(ShopControl& shop)
    {
        if (shop.GetButtonSet() != NULL)
            _tabsSeen.insert(shop.GetButtonSet()->GetValue());
        Note(_folder, "shop-tabs", std::to_string(_tabsSeen.size()));
        Then([this] { CardActions(); }, 0);
        Then([this] { NextTab(); });
    }

    void NextTab()
    {
        auto* shop = FindShown<ShopControl>();
        if (shop == nullptr || shop->GetButtonSet() == NULL)
            return;
        ButtonSet* tabs = shop->GetButtonSet().GetUnchecked();
        Point origin = shop->GetScreenPos();
        std::map<int, Point> byTab;
        for (Point p : HitAreas(std::function<int(Point)>([&](Point at) {
                 Point local(at.x - origin.x, at.y - origin.y);
                 return tabs->IsMouseIn(local.x, local.y) ? tabs->TabAt(local.y) : -1;
             })))
            byTab.emplace(tabs->TabAt(p.y - origin.y), p);
        for (const auto& tab : byTab) {
            if (_tabsSeen.count(tab.first))
                continue;
            _tabsSeen.insert(tab.first);
            Note(_folder, "shop-tabs", std::to_string(_tabsSeen.size()));
            // A press of the shop's like any other: its own walk need not press it again.
            Pressed(KeyOf(*shop, "tab " + std::to_string(tab.first)));
            Point at = tab.second;
            std::deque<std::pair<float, std::function<void()>>> more = {
                {0.0f, [at] { ClickAt(at); }}, {SETTLE, [this] { CardActions(); }}, {SETTLE, [this] { NextTab(); }}};
            _actions.insert(_actions.begin(), more.begin(), more.end());
            return;
        }
    }

    // The cards of the tab now open, each clicked, dragged into the tank and
    // onto the basket, with Escape after each; they go before what is queued.
    void CardActions()
    {
        auto* shop = FindShown<ShopControl>();
        if (shop == nullptr || shop->GetContent() == NULL)
            return;
        ButtonList* cards = shop->GetContent().GetUnchecked();
        Point origin = shop->GetScreenPos();
        std::vector<Point> cardPoints =
            AreasWhere([&](Point p) { return cards->IsMouseIn(p.x - origin.x, p.y - origin.y); });
        // The tank lies under the shop's panel.
        Point tank(SCENE_WIDTH / 2, origin.y / 2);
        std::vector<Point> basketPoints;
        if (auto* basket = FindShown<BasketControl>()) {
            Point at = basket->GetScreenPos();
            basketPoints = AreasWhere([&](Point p) { return basket->IsHit(Point(p.x - at.x, p.y - at.y)); });
        }
        _cards += int(cardPoints.size());
        Note(_folder, "cards", std::to_string(_cards));
        std::deque<std::pair<float, std::function<void()>>> more;
        for (Point card : cardPoints) {
            more.emplace_back(0.0f, [card] { ClickAt(card); });
            more.emplace_back(SETTLE, EscapeADialog);
            more.emplace_back(SETTLE, [card, tank] { Drag(card, tank); });
            more.emplace_back(SETTLE, EscapeADialog);
            // One place of the basket is enough to sell through it.
            if (!basketPoints.empty()) {
                Point basket = basketPoints.front();
                more.emplace_back(SETTLE, [card, basket] { Drag(card, basket); });
                more.emplace_back(SETTLE, EscapeADialog);
            }
        }
        _actions.insert(_actions.begin(), more.begin(), more.end());
    }

    std::string _folder;
    float _seconds;
    CrawlWay _way;
    float _time = 0;
    float _wait = 0;
    float _lookAfter = LOOK_AGAIN;
    bool _finished = false;
    bool _shopDone = false;
    int _idle = 0;
    int _cards = 0;
    int _shopButtons = 0;
    int _tutorialButtons = 0;
    int _choiceItems = 0;
    int _windows = 0;
    int _levels = 0;
    bool _onStatistics = false;
    std::set<std::string> _pressedKinds;
    std::set<std::string> _seen;
    std::map<std::string, int> _presses;
    std::map<std::string, int> _tries;
    std::set<std::string> _gone;
    std::string _signature;
    int _unsettled = 0;
    int _frames = 0;
    std::set<int> _tabsSeen;
    std::deque<std::pair<float, std::function<void()>>> _actions;
};

} // namespace crawl
