#pragma once
// Include after gtest and the program's headers: Xlib's macros (None, Bool,
// Status) would break their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <string>
#include <vector>

// What a program shows on an X server without a window manager, read from
// outside as a person would see it: its top-level windows by title, and the
// picture of one. Each call opens its own connection and closes it again.
namespace XTopWindows {

// The picture of a window, 0xRRGGBB per pixel, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

namespace detail {

// The program under test makes and drops windows while we look: one may go
// between the listing and the reading of its name, and Xlib's own handler
// would end this process for it. Such a window is simply not counted.
inline int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window's title as its bytes: a program in a UTF-8 locale names its
// windows in UTF-8 (or compound text, which is the same for plain ASCII),
// which XFetchName leaves out.
inline std::string NameOf(Display* display, Window window)
{
    XTextProperty property{};
    if (!XGetWMName(display, window, &property) || !property.value)
        return "";
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

// Calls found(display, window) for each mapped top-level window with the title.
template <typename Found>
int ForEachNamed(const std::string& displayName, const std::string& title, Found found)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return -1;
    XErrorHandler previousHandler = XSetErrorHandler(IgnoreError);
    int count = 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            bool named = NameOf(display, children[i]) == title;
            XWindowAttributes attributes;
            if (!named || !XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            ++count;
            found(display, children[i], attributes);
        }
    }
    if (children)
        XFree(children);
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previousHandler);
    return count;
}

} // namespace detail

// How many mapped top-level windows have the title; -1 when the display
// cannot be opened.
inline int CountNamed(const std::string& display, const std::string& title)
{
    return detail::ForEachNamed(display, title, [](Display*, Window, const XWindowAttributes&) {});
}

// The picture of the first mapped top-level window with the title; empty
// when there is none.
inline Picture ReadNamed(const std::string& display, const std::string& title)
{
    Picture picture;
    detail::ForEachNamed(display, title, [&](Display* x, Window window, const XWindowAttributes& attributes) {
        if (picture.width != 0)
            return;
        XImage* image =
            XGetImage(x, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return;
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.pixels.reserve(std::size_t(picture.width) * std::size_t(picture.height));
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFFu));
        XDestroyImage(image);
    });
    return picture;
}

// Moves and sizes every mapped top-level window with the title, as a window
// manager would; how many there were.
inline int ResizeNamed(const std::string& display, const std::string& title, int width, int height)
{
    return detail::ForEachNamed(display, title, [&](Display* x, Window window, const XWindowAttributes&) {
        XMoveResizeWindow(x, window, 0, 0, unsigned(width), unsigned(height));
        XSync(x, False);
    });
}

// Asks every mapped top-level window with the title to close, as a window
// manager's close button does; how many there were.
inline int CloseNamed(const std::string& display, const std::string& title)
{
    return detail::ForEachNamed(display, title, [&](Display* x, Window window, const XWindowAttributes&) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(x, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, window, False, NoEventMask, &event);
        XSync(x, False);
    });
}

// Destroys every mapped top-level window with the title from this connection,
// as a window manager or a "close this window" tool may do to a program that
// did not ask for it; how many there were.
inline int DestroyNamed(const std::string& display, const std::string& title)
{
    return detail::ForEachNamed(display, title, [](Display* x, Window window, const XWindowAttributes&) {
        XDestroyWindow(x, window);
        XSync(x, False);
    });
}

} // namespace XTopWindows
