#pragma once
// Include after gtest and the program's headers: Xlib's macros (None, Bool,
// Status) would break their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <vector>

// A window on an X server as a desktop's screensaver makes one for a saver to
// draw in, filled with a colour no scene uses, so that what the saver has not
// drawn shows.
class XHostWindow {
public:
    static constexpr unsigned long BACKGROUND = 0xFE01FE;

    XHostWindow(const std::string& display, int width, int height)
        : _display(XOpenDisplay(display.c_str())), _width(width), _height(height)
    {
        if (!_display)
            return;
        _window = XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, unsigned(width), unsigned(height), 0,
                                      0, BACKGROUND);
        XMapWindow(_display, _window);
        XSync(_display, False);
    }
    ~XHostWindow()
    {
        if (_display)
            XCloseDisplay(_display);
    }
    XHostWindow(const XHostWindow&) = delete;
    XHostWindow& operator=(const XHostWindow&) = delete;

    bool IsOpen() const { return _window != 0; }
    // The id as xscreensaver puts it into XSCREENSAVER_WINDOW.
    std::string Id() const
    {
        char text[32];
        std::snprintf(text, sizeof text, "0x%lX", _window);
        return text;
    }

    void Resize(int width, int height)
    {
        _width = width;
        _height = height;
        XResizeWindow(_display, _window, unsigned(width), unsigned(height));
        XSync(_display, False);
    }

    // Back to the background, as before anything drew in it.
    void Clear()
    {
        XClearWindow(_display, _window);
        XSync(_display, False);
    }

    void Destroy()
    {
        XDestroyWindow(_display, _window);
        XSync(_display, False);
        _window = 0;
    }

    // Whether another client (a saver watching for the window's end) has
    // asked for the events of the mask: the server tells every client what
    // all of them asked for.
    bool WatchedByAnother(long mask) const
    {
        XWindowAttributes attributes;
        if (!_window || !XGetWindowAttributes(_display, _window, &attributes))
            return false;
        return (attributes.all_event_masks & ~attributes.your_event_mask & mask) != 0;
    }

    // The pointer swept across the window, as a user's hand would.
    void SweepPointer(int steps)
    {
        for (int i = 0; i <= steps; ++i)
            XWarpPointer(_display, 0, _window, 0, 0, 0, 0, _width * i / steps, _height * i / steps);
        XSync(_display, False);
    }

    // How many of the window's pixels on a grid still show the background.
    int UndrawnSamples(int spacing) const { return CountSamples(0, _width, spacing, BACKGROUND, true); }
    // How many pixels on a grid over the columns [left, right) are not black.
    int NonBlackSamples(int left, int right, int spacing) const
    {
        return CountSamples(left, right, spacing, BLACK, false);
    }

private:
    static constexpr unsigned long BLACK = 0x000000;
    static constexpr unsigned long RGB_BITS = 0xFFFFFF;

    int CountSamples(int left, int right, int spacing, unsigned long colour, bool equal) const
    {
        XImage* image = XGetImage(_display, _window, 0, 0, unsigned(_width), unsigned(_height), AllPlanes, ZPixmap);
        if (!image)
            return -1;
        int count = 0;
        for (int y : Samples(0, _height, spacing))
            for (int x : Samples(left, right, spacing))
                if (((XGetPixel(image, x, y) & RGB_BITS) == colour) == equal)
                    ++count;
        XDestroyImage(image);
        return count;
    }

    // Every spacing-th place and the last: a scene drawn a little small leaves its edges.
    static std::vector<int> Samples(int first, int end, int spacing)
    {
        std::vector<int> at;
        for (int i = first; i < end; i += spacing)
            at.push_back(i);
        at.push_back(end - 1);
        return at;
    }

    Display* _display;
    Window _window = 0;
    int _width;
    int _height;
};
