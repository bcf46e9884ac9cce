#include "platform/win32/input/InputInjection.h"

#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/input/VirtualKeys.h"

#include <SDL.h>

#include <cstring>

namespace win32::testhooks {

namespace {

// How far a window of SDL's own making is looked for.
constexpr Uint32 FIRST_WINDOW_IDS = 64;

Uint32 MainWindowId()
{
    // The program's window is the one made last (a test program may keep an
    // older one open for its device tests); without one the event goes
    // unaddressed.
    if (WindowHandle newest = NewestWindow())
        return SDL_GetWindowID(static_cast<SDL_Window*>(newest));
    // A window of SDL's own making only.
    for (Uint32 id = 1; id < FIRST_WINDOW_IDS; ++id)
        if (SDL_GetWindowFromID(id))
            return id;
    return 0;
}

bool Push(SDL_Event& event, int fromNowMs = 0)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    if (fromNowMs == 0)
        return SDL_PushEvent(&event) == 1;
    // Pushing stamps an event with the present; adding it keeps the stamp,
    // ahead of the present or before it.
    event.common.timestamp = GetEventTicks() + Uint32(fromNowMs);
    return SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

SDL_Keycode KeyCodeOf(int virtualKey)
{
    for (SDL_Keycode key = 1; key < 128; ++key)
        if (VirtualKeyFromKeyCode(key) == virtualKey)
            return key;
    for (SDL_Keycode key = SDLK_CAPSLOCK; key <= SDLK_APP2; ++key)
        if (VirtualKeyFromKeyCode(key) == virtualKey)
            return key;
    return SDLK_UNKNOWN;
}

bool PushKeyCode(SDL_Keycode key, bool down, bool alt, int laterMs = 0)
{
    if (key == SDLK_UNKNOWN)
        return false;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = MainWindowId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return Push(event, laterMs);
}

} // namespace

bool PushKey(int virtualKey, bool down, bool alt, int laterMs)
{
    return PushKeyCode(KeyCodeOf(virtualKey), down, alt, laterMs);
}

bool PushNamedKey(const std::string& platformName, bool down)
{
    return PushKeyCode(SDL_GetKeyFromName(platformName.c_str()), down, false);
}

bool PushText(const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = MainWindowId();
    if (utf8.size() >= sizeof event.text.text)
        return false;
    std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
    return Push(event);
}

bool PushMouseMove(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = MainWindowId();
    event.motion.x = x;
    event.motion.y = y;
    return Push(event);
}

bool PushMouseButton(bool left, bool down, int clicks, int x, int y, int laterMs)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = MainWindowId();
    event.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    return Push(event, laterMs);
}

bool PushWheel(int steps)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = MainWindowId();
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return Push(event);
}

bool PushWindowEvent(WindowEvent kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = MainWindowId();
    switch (kind) {
    case WindowEvent::EXPOSED: event.window.event = SDL_WINDOWEVENT_EXPOSED; break;
    case WindowEvent::FOCUS_GAINED: event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case WindowEvent::FOCUS_LOST: event.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case WindowEvent::MAXIMIZED: event.window.event = SDL_WINDOWEVENT_MAXIMIZED; break;
    case WindowEvent::CLOSE: event.window.event = SDL_WINDOWEVENT_CLOSE; break;
    }
    return Push(event);
}

bool PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return Push(event);
}

void SetModifierKeys(bool shift, bool control)
{
    SDL_SetModState(SDL_Keymod((shift ? KMOD_LSHIFT : 0) | (control ? KMOD_LCTRL : 0)));
}

} // namespace win32::testhooks
