#include "game/app/frame/WindowCloseListener.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed: a listener held by a global may go at exit after every
// static of this file.
std::vector<WindowCloseListener*>& Listeners()
{
    static auto* listeners = new std::vector<WindowCloseListener*>();
    return *listeners;
}

} // namespace

WindowCloseListener::WindowCloseListener() { Listeners().push_back(this); }

WindowCloseListener::~WindowCloseListener() noexcept(false)
{
    std::vector<WindowCloseListener*>& listeners = Listeners();
    listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void WindowCloseListener::NotifyBeforeCloseSave()
{
    // A listener may take screens down, and other listeners with them: each
    // is asked after only while it is still there.
    const std::vector<WindowCloseListener*> order = Listeners();
    for (WindowCloseListener* listener : order) {
        const std::vector<WindowCloseListener*>& live = Listeners();
        if (std::find(live.begin(), live.end(), listener) != live.end())
            listener->BeforeCloseSave();
    }
}
