#pragma once
// Inside the program: a player who clicks, double-clicks, drags, moves,
// scrolls, types and holds keys anywhere, from a fixed seed, at a person's
// pace: one input event a frame at most, each some tens to hundreds of
// milliseconds after the one before, so that a second click comes while what
// the first one opened is still on its way in. A share of the clicks aims at
// the middle of a control on the screen (as the crawler finds them), where a
// person mostly clicks. The window is closed once the events are spent.
#include "ControlCrawler.h"
#include "PlayThroughDriver.h"

#include <cstdlib>
#include <deque>
#include <limits>
#include <random>

namespace randomplay {

// Events of each run: enough to wander through a few screens and back, few
// enough that a sanitized run stays short (at a person's pace a hundred
// events take some ten seconds).
constexpr int EVENTS = 240;

// A developer's longer sweeps, never CI's: CZ_RANDOM_EVENTS sets the events
// of every random run, CZ_RANDOM_SEEDS ("first-last" or one seed) the seeds
// of the sweep over the start screens, CZ_RANDOM_SCREENS (comma-separated)
// which of them it starts from, CZ_RANDOM_LOGS a folder to keep each run's log in.
inline int EventsPerRun()
{
    const char* events = std::getenv("CZ_RANDOM_EVENTS");
    return events != nullptr && std::atoi(events) > 0 ? std::atoi(events) : EVENTS;
}

// The screen the random player is on, as the sweep reports where it went.
inline std::string ScreenName()
{
    if (Receiver("GameField"))
        return "level";
    if (Receiver("ChooseScreen"))
        return "choice";
    if (Receiver("New Shop"))
        return "shop";
    if (Receiver("Players listbox"))
        return "players";
    if (Receiver("Main menu"))
        return "menu";
    return "other";
}

// Keys a player may press at any time; the letters go into whatever edit field has the focus.
const int KEYS[] = {27 /* Escape */, 13 /* Enter */,    32 /* Space */,  37,  38,  39, 40 /* arrows */,
                    9 /* Tab */,     8 /* Backspace */, 46 /* Delete */, 'A', 'Z', '1'};

// Seconds between two events of one gesture (a button's press and release,
// the two clicks of a double click, a key's press and its repeat), and
// between two gestures: a person's, not a machine's.
constexpr int WITHIN_LEAST_MS = 20, WITHIN_MOST_MS = 150;
constexpr int BETWEEN_LEAST_MS = 20, BETWEEN_MOST_MS = 300;
// The percentage of clicks and double clicks aimed at a control's middle.
constexpr int AIMED_PERCENT = 50;

// Where a person would press each control on the screen, looked up only for
// the one chosen: the points of the pressable buttons and of the places
// controls draw that take a press (probing those takes a while).
inline bool SomeControlPoint(const std::function<int(int)>& below, Point& at)
{
    std::vector<std::function<bool(Point&)>> targets;
    crawl::ForEachShown([&](Control* control) {
        if (auto* button = dynamic_cast<PressableControl*>(control))
            targets.push_back([button](Point& p) { return crawl::PressPoint(*button, p); });
        if (auto* source = dynamic_cast<ClickTargetSource*>(control))
            source->ForEachClickTarget([&](const std::string&, const std::function<bool(Point)>& isOn) {
                targets.push_back([isOn](Point& p) {
                    std::vector<Point> areas = crawl::AreasWhere(isOn);
                    if (areas.empty())
                        return false;
                    p = areas.front();
                    return true;
                });
            });
    });
    if (targets.empty())
        return false;
    return targets[std::size_t(below(int(targets.size())))](at);
}

class RandomPlayer : public IController {
public:
    RandomPlayer(unsigned seed, std::string facts)
        : IController("random player"), _random(seed), _facts(std::move(facts)), _events(EventsPerRun())
    {
    }

    void Update(float dt) override
    {
        if (_closed)
            return;
        _clock += dt;
        // The window shows what the store says, whatever switched it.
        bool shown = Core::appInstance->GetWindow()->IsFullScreen();
        if (shown != PermanentStorage::GetLocalBoolOrDef("isFullScreen", false))
            Note(_facts, "full-screen-differs", std::to_string(_sent) + (shown ? " full" : " window"));
        // Where the player wandered: each screen with the events sent before it came.
        const std::string screen = ScreenName();
        if (screen != _screen) {
            std::ofstream(_facts + "/screens.txt", std::ios::app) << _sent << " " << screen << "\n";
            _screen = screen;
        }
        // The money is watched all the way: no road may take it below nothing.
        _leastMoney = std::min(_leastMoney, PermanentStorage::GetLocalIntOrDef("Money", 0));
        if (_due.empty() && _sent < _events)
            Gesture();
        // One event a frame, once its time has come.
        if (!_due.empty() && _due.front().first <= _clock) {
            _due.front().second();
            _due.pop_front();
            ++_sent;
        }
        if (_sent >= _events && _due.empty()) {
            _closed = true;
            Note(_facts, "events", std::to_string(_sent));
            Note(_facts, "least-money", std::to_string(_leastMoney));
            // Where the run ended: a level's state tells whether it was
            // still being played, and the program's seconds how long it took.
            Note(_facts, "end",
                 screen + " " + std::to_string(FieldState()) + " " + std::to_string(int(ProgramSeconds())) + "s");
            Close();
        }
    }
    bool IsFinished() override { return false; }

private:
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(_random); }
    int X() { return Below(SCENE_WIDTH); }
    int Y() { return Below(SCENE_HEIGHT); }
    float Seconds(int leastMs, int mostMs) { return float(leastMs + Below(mostMs - leastMs + 1)) / 1000.0f; }

    // The next event of the gesture; the first of a gesture waits longer.
    void Then(std::function<void()> event)
    {
        const bool first = _due.empty();
        _planned = std::max(_planned, _clock) +
                   (first ? Seconds(BETWEEN_LEAST_MS, BETWEEN_MOST_MS) : Seconds(WITHIN_LEAST_MS, WITHIN_MOST_MS));
        _due.emplace_back(_planned, std::move(event));
    }

    // A click's point: a control's middle for a share of them, else anywhere.
    Point ClickPoint()
    {
        Point at(X(), Y());
        if (Below(100) < AIMED_PERCENT) {
            Point aimed;
            if (SomeControlPoint([this](int bound) { return Below(bound); }, aimed))
                at = aimed;
        }
        return at;
    }

    void Button(bool left, bool down, int clicks, Point at)
    {
        Then([=] { win32::testhooks::PushMouseButton(left, down, clicks, at.x, SCENE_HEIGHT - 1 - at.y); });
    }

    void Gesture()
    {
        using namespace win32::testhooks;
        int kind = Below(100);
        if (kind < 30) {
            Point at = ClickPoint();
            Then([at] { MoveTo(at.x, at.y); });
            Button(true, true, 1, at);
            Button(true, false, 1, at);
        } else if (kind < 44) {
            // A double click (a person's way with many a button): the system counts the second press as its second
            // click.
            Point at = ClickPoint();
            Then([at] { MoveTo(at.x, at.y); });
            Button(true, true, 1, at);
            Button(true, false, 1, at);
            Button(true, true, 2, at);
            Button(true, false, 2, at);
        } else if (kind < 60) {
            // A drag in small steps, as a hand moves.
            constexpr int MOVES = 6;
            Point from(X(), Y()), to(X(), Y());
            Then([from] { MoveTo(from.x, from.y); });
            Button(true, true, 1, from);
            for (int k = 1; k <= MOVES; ++k)
                Then([=] { MoveTo(from.x + (to.x - from.x) * k / MOVES, from.y + (to.y - from.y) * k / MOVES); });
            Button(true, false, 1, to);
        } else if (kind < 70) {
            Point at(X(), Y());
            Then([at] { MoveTo(at.x, at.y); });
        } else if (kind < 86) {
            // A key pressed, or held until the system repeats it.
            int key = KEYS[Below(int(std::size(KEYS)))];
            const int repeats = Below(4) == 0 ? 1 + Below(3) : 0;
            for (int k = 0; k <= repeats; ++k)
                Then([key] { PushKey(key, true); });
            Then([key] { PushKey(key, false); });
        } else if (kind < 90) {
            Then([] { PushText("a"); });
        } else if (kind < 96) {
            Point at(X(), Y());
            Button(false, true, 1, at);
            Button(false, false, 1, at);
        } else if (kind < 99) {
            const int step = Below(2) == 0 ? 1 : -1;
            Then([step] { PushWheel(step); });
        } else {
            // The window switched between full screen and a window, by
            // Alt+Enter or by the maximise box.
            constexpr int VK_RETURN = 13;
            if (Below(2) == 0) {
                Then([] { PushKey(VK_RETURN, true, true); });
                Then([] { PushKey(VK_RETURN, false, true); });
            } else {
                Then([] { PushWindowEvent(WindowEvent::MAXIMIZED); });
            }
            Note(_facts, "window-switches", std::to_string(++_windowSwitches));
        }
    }

    std::mt19937 _random;
    std::string _facts;
    int _events;
    int _sent = 0;
    bool _closed = false;
    float _clock = 0;
    float _planned = 0;
    std::deque<std::pair<float, std::function<void()>>> _due;
    int _windowSwitches = 0;
    std::string _screen;
    int _leastMoney = std::numeric_limits<int>::max();
};

} // namespace randomplay
