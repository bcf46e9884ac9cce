#pragma once
// One control of the running game pressed again and again at a person's pace,
// as a row of a table played through the window's input: a double click (or a
// key held until it repeats), or a triple click, whose third click the window
// hands on as a press of its own. The row finds its control on the screen as
// it stands, presses it, waits for what the presses opened and counts it.
#include "ControlCrawler.h"
#include "PlayThroughDriver.h"
#include "game/core/failure/HtmlLog.h"
#include "game/gui/motion/CommonMovingControl.h"
#include "platform/win32/window/MessageQueue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>

namespace {

// Seconds between the clicks of a double click (and between a key's
// press and its first repeat): a quick person's.
constexpr float SECOND_PRESS = 0.08f;
// The paces of a triple click: a quick person's and an unhurried one's.
constexpr float QUICK_CLICKS = 0.08f;
constexpr float UNHURRIED_CLICKS = 0.15f;

template <class T>
int CountShown()
{
    int count = 0;
    crawl::ForEachShown([&](Control* control) { count += dynamic_cast<T*>(control) != nullptr ? 1 : 0; });
    return count;
}

// No panel is on its way in or out. A panel on the move takes no press, and
// how far it has come some seconds after its dialog appeared depends on how
// the frames fell: a long frame may count seconds the panel spent waiting to
// set off. A person waits until it stands.
bool NothingOnTheMove()
{
    bool moving = false;
    crawl::ForEachShown([&](Control* control) {
        auto* mover = dynamic_cast<CommonMovingControl*>(control);
        moving = moving || (mover != nullptr && mover->IsMoving());
    });
    return !moving;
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

void ClickButton(const std::string& message)
{
    Point at;
    if (Buttons(message, &at) > 0)
        ClickAt(at);
}

// One control pressed twice (or thrice): the point (or key) is looked up on
// the screen as it stands, the press opens something that then comes
// (opened), of which copies() counts one; its close then works. What the
// table's row leaves (after its close, or what it opened) is where the next
// row starts.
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
    // The clicks, two or three, and the seconds from one to the next.
    int clicks = 2;
    float pace = SECOND_PRESS;
    // Seconds the control stands ready before the first click.
    float aim = 0.6f;
    // What a triple click's row may bring up that was not up before it (the
    // screen a closing button leads to); nothing else may open meanwhile.
    std::set<std::string> mayOpen = {};
};

// What is up on the screens now, each thing by its name with how many of it.
using UpNow = std::function<std::map<std::string, int>()>;

// What stood under a closing thing, watched from a triple click's first
// press until what it left has settled: a button beneath that was pressed
// says so in the log (the scripts log each screen button's press), and a
// screen, dialog or panel beneath that was pressed opens; one that closed
// and comes back was opened again.
class Beneath {
public:
    Beneath(UpNow upNow, std::set<std::string> mayOpen) : _upNow(std::move(upNow)), _mayOpen(std::move(mayOpen)) {}

    void Start()
    {
        _lowest = _upNow();
        std::error_code error;
        _logFrom = std::filesystem::file_size(HtmlLog::FilePath(), error);
        _watching = true;
    }

    void Look()
    {
        if (!_watching)
            return;
        std::map<std::string, int> now = _upNow();
        for (auto& [thing, lowest] : _lowest)
            if (now.count(thing) == 0)
                lowest = 0;
        for (const auto& [thing, count] : now) {
            auto lowest = _lowest.find(thing);
            const int before = lowest == _lowest.end() ? 0 : lowest->second;
            if (count > before && _mayOpen.count(thing) == 0)
                _found.insert(thing + " opened");
            _lowest[thing] = std::min(before, count);
        }
    }

    bool IsWatching() const { return _watching; }

    // What was pressed beneath, or "none"; the watch ends.
    std::string Verdict()
    {
        Look();
        _watching = false;
        static const std::regex pressed(R"(\w+Func: [^<\n]*button pressed)");
        std::ifstream log(HtmlLog::FilePath(), std::ios::binary);
        log.seekg(std::streamoff(_logFrom));
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator m(text.begin(), text.end(), pressed), end; m != end; ++m)
            _found.insert("\"" + m->str() + "\" logged");
        std::string verdict;
        for (const std::string& found : _found)
            verdict += (verdict.empty() ? "" : ", ") + found;
        return verdict.empty() ? "none" : verdict;
    }

private:
    UpNow _upNow;
    std::set<std::string> _mayOpen;
    // Of each thing, the fewest seen up since the first press.
    std::map<std::string, int> _lowest;
    std::uintmax_t _logFrom = 0;
    bool _watching = false;
    std::set<std::string> _found;
};

// Inside the program: the watch looks every frame until its verdict.
class BeneathWatch : public IController {
public:
    explicit BeneathWatch(std::shared_ptr<Beneath> beneath) : IController("beneath watch"), _beneath(std::move(beneath))
    {
    }

    void Update(float) override { _beneath->Look(); }
    bool IsFinished() override { return !_beneath->IsWatching(); }

private:
    std::shared_ptr<Beneath> _beneath;
};

// The row clicked three times, once at each pace, each time after its own
// way there: what a closing button leaves must take the third click as it
// takes the second. The way there has let the control settle already.
std::vector<Opener> Thrice(const Opener& row)
{
    std::vector<Opener> rows;
    for (float pace : {QUICK_CLICKS, UNHURRIED_CLICKS}) {
        Opener one = row;
        one.name = row.name + " thrice " + std::to_string(int(pace * 1000 + 0.5f)) + "ms";
        one.clicks = 3;
        one.pace = pace;
        one.aim = 0.3f;
        rows.push_back(std::move(one));
    }
    return rows;
}

inline void Append(std::vector<Opener>& rows, const std::vector<Opener>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
}

// A fact's name: one word.
std::string FactOf(std::string row, const std::string& what)
{
    std::replace(row.begin(), row.end(), ' ', '-');
    return row + "-" + what;
}

// The moment of a run's click (2, 3), in milliseconds after its first: each
// click carries its own time, as a person's do, however slowly the machine
// draws meanwhile; the program takes each at its moment.
int LaterMs(int click, float pace) { return int(pace * 1000.0f * float(click - 1) + 0.5f); }

// The moments of a run's presses count from its first press, on the clock the
// events are stamped with: however long the machine takes between pushing
// them, they keep the person's pace. A press and its release are stamped from
// one reading: read apart, the clock may have turned a millisecond between
// the two, and the release would be stamped before the press.
class RunMoments {
public:
    void Start() { _start = win32::GetEventTicks(); }
    // How far from now a press that many milliseconds into the run lies
    // (before now, once the machine has taken longer than that).
    int FromNowMs(int intoRunMs) const { return intoRunMs - win32::TimeAfter(win32::GetEventTicks(), _start); }

private:
    std::uint32_t _start = 0;
};

// The steps of one row; its facts: "<name>-copies" once what it opened settled,
// "<name>-closed" once its close worked, and for a triple click
// "<name>-beneath": what under the closing thing the clicks pressed, or "none".
Steps RowSteps(const Opener& row, const std::string& facts, const UpNow& upNow = nullptr)
{
    Steps steps = row.reach;
    for (Step& step : steps) {
        step.name = row.name + " / " + step.name;
        step.look = false;
    }
    auto at = std::make_shared<Point>();
    auto moments = std::make_shared<RunMoments>();
    std::function<void()> first;
    std::function<void(int)> later;
    if (row.key != 0) {
        const int key = row.key;
        first = [key, moments] {
            moments->Start();
            win32::testhooks::PushKey(key, true, false, moments->FromNowMs(0));
        };
        // The system's repeat of a key held, then its release.
        later = [key, moments, pace = row.pace](int click) {
            const int fromNow = moments->FromNowMs(LaterMs(click, pace));
            win32::testhooks::PushKey(key, true, false, fromNow);
            win32::testhooks::PushKey(key, false, false, fromNow);
        };
    } else {
        auto where = row.at;
        const std::string name = row.name, noteTo = facts;
        first = [where, at, moments, name, noteTo] {
            if (!where(*at))
                Note(noteTo, FactOf(name, "missing"), "yes");
            const int y = SCENE_HEIGHT - 1 - at->y;
            // The pointer comes first; the run starts after it, so that no
            // press is stamped before the move that brought the pointer there.
            win32::testhooks::PushMouseMove(at->x, y);
            moments->Start();
            const int fromNow = moments->FromNowMs(0);
            win32::testhooks::PushMouseButton(true, true, 1, at->x, y, fromNow);
            win32::testhooks::PushMouseButton(true, false, 1, at->x, y, fromNow);
        };
        // The desktop counts the clicks of a run: the second is a double
        // click, the third a press again.
        later = [at, moments, pace = row.pace](int click) {
            const int y = SCENE_HEIGHT - 1 - at->y;
            const int fromNow = moments->FromNowMs(LaterMs(click, pace));
            win32::testhooks::PushMouseButton(true, true, click, at->x, y, fromNow);
            win32::testhooks::PushMouseButton(true, false, click, at->x, y, fromNow);
        };
    }
    // A control is pressed once it is there to press.
    std::function<bool()> ready;
    if (row.at)
        ready = [where = row.at] {
            Point point;
            return where(point);
        };
    const int clicks = row.key != 0 ? 2 : row.clicks;
    std::shared_ptr<Beneath> beneath;
    if (clicks == 3 && upNow)
        beneath = std::make_shared<Beneath>(upNow, row.mayOpen);
    steps.push_back({row.name, ready,
                     [first, later, clicks, beneath] {
                         if (beneath) {
                             beneath->Start();
                             Core::GetControllerManager().addController(new BeneathWatch(beneath));
                         }
                         first();
                         for (int click = 2; click <= clicks; ++click)
                             later(click);
                     },
                     row.aim, true, false});
    const std::string name = row.name;
    auto copies = row.copies;
    auto close = row.close;
    // What was opened is closed once it stands still.
    auto opened = [opened = row.opened] { return (!opened || opened()) && NothingOnTheMove(); };
    steps.push_back({row.name + " opened", opened,
                     [facts, name, copies, close, beneath] {
                         Note(facts, FactOf(name, "copies"), std::to_string(copies()));
                         if (beneath)
                             Note(facts, FactOf(name, "beneath"), beneath->Verdict());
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
