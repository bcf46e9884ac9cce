#include "platform/win32/window/MessageQueue.h"

#include "platform/win32/window/CloseOrigin.h"
#include "platform/win32/files/CodePages.h"
#include "platform/win32/process/PerformanceCounter.h"
#include "platform/win32/window/HostWindow.h"
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/window/X11WindowSize.h"
#include "platform/win32/input/VirtualKeys.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>

namespace win32 {

namespace {

constexpr int CODE_PAGE_WESTERN = 1252;
// Typed text holds no control characters; those come from keys.
constexpr std::uint32_t FIRST_PRINTABLE = 0x20;
constexpr std::uint32_t LAST_CODE_POINT = 0x10FFFF;
// How long a wait for input may leave a request to stop unseen.
constexpr int STOP_CHECK_INTERVAL_MS = 100;

struct QueueState {
    std::deque<MSG> messages;
    std::map<WindowHandle, WindowProcedure> procedures;
    // The time of the platform event being translated; messages made
    // otherwise (posted, a stop request) carry the moment they are queued.
    std::uint32_t eventTime = 0;
    bool translating = false;
    // The platform event translated last: its stamp and the time it was given.
    bool hasLastEvent = false;
    std::uint32_t lastStamp = 0;
    std::uint32_t lastEventTime = 0;
    // Buttons pressed and not yet released, as MK_ bits.
    unsigned buttonsDown = 0;
    int codePage = CODE_PAGE_WESTERN;
};

QueueState& State()
{
    static QueueState state;
    return state;
}

WindowHandle WindowOf(Uint32 windowId)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window)
        return window;
    // Events pushed without a window (or for one gone) go to the program's window.
    QueueState& state = State();
    return state.procedures.empty() ? nullptr : state.procedures.begin()->first;
}

// What a press and its release come from, for their order: a mouse button
// (by its MK_ bit) or a key (by its virtual-key code, above the buttons); 0
// for any other message.
constexpr unsigned KEY_SOURCES = 0x100;

unsigned SourceOf(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return MK_RBUTTON;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: return KEY_SOURCES + unsigned(wParam);
    default: return 0;
    }
}

// In the order of the messages' times, and in the order queued among equal
// times: an event stamped ahead waits behind whatever comes before it. A
// button's or a key's message never comes before one of the same button or
// key queued earlier, whatever its stamp: stamps read apart from each other
// (a run of presses pushed with their own moments) may put a release a
// millisecond before its press, and a release handed on first would end no
// press, while the press after it would stay held for good and take the next
// click as its release.
void Queue(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QueueState& state = State();
    std::uint32_t time = state.translating ? state.eventTime : GetTickCount();
    // The queue runs in time order: the last waiting message of the source is its latest.
    if (unsigned source = SourceOf(message, wParam))
        for (auto waiting = state.messages.rbegin(); waiting != state.messages.rend(); ++waiting)
            if (SourceOf(waiting->message, waiting->wParam) == source) {
                if (TimeAfter(waiting->time, time) > 0)
                    time = waiting->time;
                break;
            }
    auto place = state.messages.end();
    while (place != state.messages.begin() && TimeAfter(std::prev(place)->time, time) > 0)
        --place;
    state.messages.insert(place, MSG{window, message, wParam, lParam, time});
}

unsigned KeyState()
{
    SDL_Keymod mod = SDL_GetModState();
    unsigned state = State().buttonsDown;
    if (mod & KMOD_SHIFT)
        state |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        state |= MK_CONTROL;
    return state;
}

// Windows sends a mouse-up for every mouse-down; a window that loses the
// focus with a button held gets its up first.
void ReleaseButtons(WindowHandle window)
{
    QueueState& state = State();
    if (state.buttonsDown & MK_LBUTTON) {
        state.buttonsDown &= ~unsigned(MK_LBUTTON);
        Queue(window, WM_LBUTTONUP, KeyState(), 0);
    }
    if (state.buttonsDown & MK_RBUTTON) {
        state.buttonsDown &= ~unsigned(MK_RBUTTON);
        Queue(window, WM_RBUTTONUP, KeyState(), 0);
    }
}

// A window that is neither full screen nor maximised shows the scene at its
// 800x600: a border dragged puts it back to that size. (Maximised, it goes
// on to full screen.) A window the window manager shows full screen of its
// own accord (a desktop's full-screen key) keeps the size it was given, and
// the scene is shown stretched over it. The size is asked of the X server
// alone: the video system then knows the window at the size the server
// reports, and never at one the window manager refused (it would drop the
// pointer's events past that size).
void KeepWindowedSize(WindowHandle window)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    constexpr Uint32 NOT_WINDOWED = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    if (!sdlWindow || IsHostWindow(window) || (SDL_GetWindowFlags(sdlWindow) & NOT_WINDOWED) != 0 ||
        IsX11WindowFullScreenByManager(window))
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    if (width == SystemWindow::WINDOWED_WIDTH && height == SystemWindow::WINDOWED_HEIGHT)
        return;
    if (!AskX11WindowSize(window, SystemWindow::WINDOWED_WIDTH, SystemWindow::WINDOWED_HEIGHT))
        SDL_SetWindowSize(sdlWindow, SystemWindow::WINDOWED_WIDTH, SystemWindow::WINDOWED_HEIGHT);
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    WindowHandle window = WindowOf(event.windowID);
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: Queue(window, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        bool minimized = sdlWindow && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED);
        Queue(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, minimized ? 1 : 0), 0);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        ReleaseButtons(window);
        Queue(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // The window keeps its size; the program reads maximising as a wish.
        if (sdlWindow)
            SDL_RestoreWindow(sdlWindow);
        Queue(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(800, 600));
        break;
    case SDL_WINDOWEVENT_RESIZED: KeepWindowedSize(window); break;
    case SDL_WINDOWEVENT_CLOSE: Queue(window, WM_CLOSE, CLOSE_BOX, 0); break;
    default: break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    WindowHandle window = WindowOf(event.windowID);
    int key = VirtualKeyFromKeyCode(event.keysym.sym);
    if (key == 0)
        return;
    bool down = event.type == SDL_KEYDOWN;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0 || key == VK_MENU;
    UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // Repeat count 1; bit 30 the previous key state, bit 29 Alt held, bit 31 release.
    std::uint32_t lParam = 1u | (event.repeat ? 1u << 30 : 0u) | (alt ? 1u << 29 : 0u) | (down ? 0u : 3u << 30);
    Queue(window, message, WPARAM(key), LPARAM(lParam));
    // Keys that type a control character, as the system's translation gives them.
    if (down && !alt && !(event.keysym.mod & KMOD_CTRL) &&
        (key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE))
        Queue(window, WM_CHAR, WPARAM(key), LPARAM(lParam));
}

// Characters typed, as bytes of the input code page; one the page lacks as
// its code point.
void TranslateText(const SDL_TextInputEvent& event)
{
    WindowHandle window = WindowOf(event.windowID);
    const unsigned char* text = reinterpret_cast<const unsigned char*>(event.text);
    for (std::size_t i = 0; text[i] != 0;) {
        std::uint32_t codePoint = text[i];
        int length = 1;
        if (codePoint >= 0xF0) {
            codePoint &= 0x07;
            length = 4;
        } else if (codePoint >= 0xE0) {
            codePoint &= 0x0F;
            length = 3;
        } else if (codePoint >= 0xC0) {
            codePoint &= 0x1F;
            length = 2;
        }
        int read = 1;
        for (; read < length && (text[i + read] & 0xC0) == 0x80; ++read)
            codePoint = (codePoint << 6) | (text[i + read] & 0x3F);
        i += read;
        if (read != length)
            continue;
        unsigned char character = CharacterInCodePage(codePoint, State().codePage);
        if (character != 0)
            Queue(window, WM_CHAR, WPARAM(character), 1);
        else if (codePoint >= FIRST_PRINTABLE && codePoint <= LAST_CODE_POINT)
            Queue(window, WM_UNICHAR, WPARAM(codePoint), 1);
    }
}

void TranslateButton(const SDL_MouseButtonEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    bool left = event.button == SDL_BUTTON_LEFT;
    if (!left && event.button != SDL_BUTTON_RIGHT)
        return;
    WindowHandle window = WindowOf(event.windowID);
    unsigned bit = left ? MK_LBUTTON : MK_RBUTTON;
    QueueState& state = State();
    LPARAM position = MAKELPARAM(event.x, event.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A down whose up never came gets it now.
        if (state.buttonsDown & bit) {
            state.buttonsDown &= ~bit;
            Queue(window, left ? WM_LBUTTONUP : WM_RBUTTONUP, KeyState(), position);
        }
        state.buttonsDown |= bit;
        // The system's order: down, up, double click, up; a third click is a down again.
        bool doubleClick = event.clicks >= 2 && event.clicks % 2 == 0;
        UINT message =
            doubleClick ? (left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK) : (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
        Queue(window, message, KeyState(), position);
    } else {
        // An up without its down (pressed before the window had the mouse) is dropped.
        if (!(state.buttonsDown & bit))
            return;
        state.buttonsDown &= ~bit;
        Queue(window, left ? WM_LBUTTONUP : WM_RBUTTONUP, KeyState(), position);
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& event)
{
    if (event.which == SDL_TOUCH_MOUSEID || event.y == 0)
        return;
    WindowHandle window = WindowOf(event.windowID);
    int steps = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    Queue(window, WM_MOUSEWHEEL, MAKEWPARAM(KeyState(), unsigned(steps * WHEEL_DELTA)), MAKELPARAM(x, y));
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Asked to end from outside (a signal, the session): the window closes.
        Queue(WindowOf(0), WM_CLOSE, CLOSE_BY_QUIT_EVENT, 0);
        break;
    case SDL_WINDOWEVENT: TranslateWindowEvent(event.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_TEXTINPUT: TranslateText(event.text); break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Queue(WindowOf(event.motion.windowID), WM_MOUSEMOVE, KeyState(),
                  MAKELPARAM(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    default: break;
    }
}

// The platform stamps its events on a clock of its own: the stamp is carried
// over as its distance from the present (ahead, for an event stamped ahead).
// The two clocks are read one after the other and their milliseconds turn at
// different moments, so that distance wavers by one: an event stamped no
// earlier than the one before it never gets an earlier time, or a click's
// down and up, stamped alike, could change places in the queue and leave the
// button held for the program.
std::uint32_t EventTime(std::uint32_t stamp)
{
    QueueState& state = State();
    std::uint32_t time = GetTickCount() + (stamp - GetEventTicks());
    if (state.hasLastEvent && TimeAfter(stamp, state.lastStamp) >= 0 && TimeAfter(state.lastEventTime, time) > 0)
        time = state.lastEventTime;
    state.hasLastEvent = true;
    state.lastStamp = stamp;
    state.lastEventTime = time;
    return time;
}

void Translate(const SDL_Event& event)
{
    QueueState& state = State();
    state.eventTime = EventTime(event.common.timestamp);
    state.translating = true;
    TranslateEvent(event);
    state.translating = false;
}

bool TakeQueued(MSG& message)
{
    QueueState& state = State();
    if (state.messages.empty() || TimeAfter(state.messages.front().time, GetTickCount()) > 0)
        return false;
    message = state.messages.front();
    state.messages.pop_front();
    return true;
}

bool EventsRunning() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

std::function<std::uint32_t()>& EventClockSource()
{
    static std::function<std::uint32_t()> source;
    return source;
}

// SDL stamps what it queues with its own clock; under a test's clock the
// stamp is made again on that clock before the event is queued.
int StampOnEventClock(void*, SDL_Event* event)
{
    event->common.timestamp = GetEventTicks();
    return 1;
}

} // namespace

// On the high-resolution counter, the clock of the frame timer, so that a
// message's time and the frames' time are one clock.
std::uint32_t GetTickCount()
{
    std::int64_t counter = 0, frequency = 0;
    if (!QueryPerformanceCounter(counter) || !QueryPerformanceFrequency(frequency) || frequency <= 0)
        return SDL_GetTicks();
    constexpr std::int64_t MS_PER_SECOND = 1000;
    return std::uint32_t((counter / frequency) * MS_PER_SECOND + (counter % frequency) * MS_PER_SECOND / frequency);
}

std::uint32_t GetEventTicks() { return EventClockSource() ? EventClockSource()() : SDL_GetTicks(); }

void RegisterWindowProcedure(WindowHandle window, WindowProcedure procedure) { State().procedures[window] = procedure; }

void UnregisterWindowProcedure(WindowHandle window) { State().procedures.erase(window); }

bool PeekMessage(MSG& message)
{
    // A signal or a lost host window closes the window, once there is one to close.
    if (!State().procedures.empty() && TakeStopRequest())
        Queue(WindowOf(0), WM_CLOSE, CLOSE_BY_STOP_REQUEST, 0);
    if (TakeQueued(message))
        return true;
    if (!EventsRunning())
        return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
        if (TakeQueued(message))
            return true;
    }
    return false;
}

bool GetMessage(MSG& message)
{
    for (;;) {
        if (PeekMessage(message))
            return message.message != WM_QUIT;
        if (!EventsRunning()) {
            // Nothing can ever arrive: waiting would never end.
            message = MSG{nullptr, WM_QUIT, 0, 0};
            return false;
        }
        // A signal does not wake the wait: it ends in time to see the request,
        // and in time for a message stamped ahead.
        int wait = STOP_CHECK_INTERVAL_MS;
        if (!State().messages.empty())
            wait = std::clamp(TimeAfter(State().messages.front().time, GetTickCount()), 1, wait);
        SDL_WaitEventTimeout(nullptr, wait);
    }
}

void TranslateMessage(const MSG&) {}

LRESULT DispatchMessage(const MSG& message)
{
    auto found = State().procedures.find(message.hwnd);
    if (found == State().procedures.end())
        return DefWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
    return found->second(message.hwnd, message.message, message.wParam, message.lParam);
}

LRESULT DefWindowProc(WindowHandle window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_SYSKEYDOWN && int(wParam) == VK_F4)
        PostMessage(window, WM_CLOSE, CLOSE_BY_ALT_F4, 0);
    return 0;
}

void PostMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Queue(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { Queue(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

void ClearMessageQueue()
{
    State().messages.clear();
    State().buttonsDown = 0;
    State().hasLastEvent = false;
    // Events still waiting in the platform's own queue were meant for a
    // window that is gone: a window made now must not take a key pressed
    // before it existed.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0)
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SetInputCodePage(int codePage) { State().codePage = codePage; }

unsigned char CharacterInCodePage(std::uint32_t codePoint, int codePage)
{
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    std::u16string wide;
    if (codePoint < 0x10000) {
        wide.push_back(char16_t(codePoint));
    } else if (codePoint <= 0x10FFFF) {
        std::uint32_t above = codePoint - 0x10000;
        wide.push_back(char16_t(0xD800 + (above >> 10)));
        wide.push_back(char16_t(0xDC00 + (above & 0x3FF)));
    } else {
        return 0;
    }
    // Only a character of one byte can travel as one WM_CHAR.
    std::string bytes;
    if (!WideCharToMultiByte(codePage, wide, bytes) || bytes.size() != 1)
        return 0;
    return static_cast<unsigned char>(bytes[0]);
}

namespace testhooks {
void OverrideEventClock(std::function<std::uint32_t()> source)
{
    SDL_DelEventWatch(StampOnEventClock, nullptr);
    EventClockSource() = std::move(source);
    if (EventClockSource())
        SDL_AddEventWatch(StampOnEventClock, nullptr);
}
} // namespace testhooks

} // namespace win32
