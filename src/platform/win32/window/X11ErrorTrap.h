#pragma once

namespace win32 {

// While one lives, an error the X server answers a request with is let
// pass, where Xlib's default handler would print it and end the process at
// once. The video system makes a trial OpenGL context of its own as it makes
// a window; when the graphics driver could not load (no memory left to map
// it), the server refuses that context, and the program would end with the X
// library's lines alone instead of saying why.
class X11ErrorTrap {
public:
    X11ErrorTrap();
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

private:
    using Handler = int (*)(void*, void*);
    Handler _previous;
};

} // namespace win32
