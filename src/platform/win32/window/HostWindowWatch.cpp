#include "platform/win32/window/HostWindowWatch.h"

#include "platform/win32/window/HostWindow.h"
#include "platform/win32/window/StopRequest.h"

#include <xcb/xcb.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace win32 {

namespace {

constexpr std::uint8_t EVENT_TYPE_MASK = 0x7F; // the high bit marks an event sent by a client
constexpr char SEEN[] = "1";

std::atomic<bool> watchTaken{false};
// The window the watch found there, once it did.
std::atomic<unsigned long> seenId{0};

void WaitForTheEnd(xcb_connection_t* connection, xcb_window_t window, void (*lost)(bool))
{
    for (;;) {
        // Null once the connection has broken: the server has gone, or
        // closed it.
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event) {
            lost(true);
            return;
        }
        bool gone = (event->response_type & EVENT_TYPE_MASK) == XCB_DESTROY_NOTIFY &&
                    reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window;
        std::free(event);
        if (gone) {
            lost(false);
            return;
        }
    }
}

bool LauncherSaw(unsigned long id)
{
    const char* seen = std::getenv(HOST_WINDOW_SEEN_VARIABLE);
    unsigned long named = 0;
    return seen && std::strcmp(seen, SEEN) == 0 && GetHostWindowId(named) && named == id;
}

void RequestStopForLoss(bool displayLost)
{
    RequestStop(displayLost ? StopCause::LOST_DISPLAY : StopCause::LOST_HOST_WINDOW);
}

} // namespace

HostWindowWatchStart WatchHostWindow(unsigned long id, void (*lost)(bool displayLost))
{
    if (id == 0 || watchTaken.exchange(true))
        return HostWindowWatchStart::NOT_WATCHED;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return HostWindowWatchStart::NOT_WATCHED;
    }
    // Many clients may take a window's structure events: the host's own
    // selection stays as it is.
    const xcb_window_t window = static_cast<xcb_window_t>(id);
    const std::uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, events));
    if (error) {
        std::free(error);
        xcb_disconnect(connection);
        return HostWindowWatchStart::MISSING;
    }
    // The stop signals are the other threads' business: this one only waits.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    bool started = true;
    try {
        std::thread(WaitForTheEnd, connection, window, lost).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!started) {
        xcb_disconnect(connection);
        return HostWindowWatchStart::NOT_WATCHED;
    }
    seenId = id;
    return HostWindowWatchStart::WATCHING;
}

void WatchForHostWindowLoss()
{
    unsigned long id = 0;
    if (!GetHostWindowId(id))
        return;
    // Gone before the program could look: a stop when the launcher saw it;
    // otherwise the window's creation says that the id names no window.
    if (WatchHostWindow(id, RequestStopForLoss) == HostWindowWatchStart::MISSING && LauncherSaw(id))
        RequestStop(StopCause::LOST_HOST_WINDOW);
}

bool WasHostWindowSeen(unsigned long id) { return id != 0 && (seenId == id || LauncherSaw(id)); }

} // namespace win32
