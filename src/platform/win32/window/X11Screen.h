#pragma once

namespace win32 {

// The X screen the program draws on, settled before the video system opens
// its display. On a display of several screens the video system would put a
// window of its own on the first screen whatever the display's name says, and
// take a host's window on another screen for one of the first, whose visuals
// it does not have: no OpenGL context could be made there. While one of these
// lives, the display the environment names points at the screen of the host's
// window (or stays at its own screen), and the video system is kept to that
// one screen. Its own connection stays open until it goes, so that the X
// server never finds itself without a client (and resets) before the video
// system's connection comes.
class X11Screen {
public:
    // hostWindow: the X window the program is to draw into, 0 for a window of its own.
    explicit X11Screen(unsigned long hostWindow);
    ~X11Screen();
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

private:
    void* _display = nullptr;
};

} // namespace win32
