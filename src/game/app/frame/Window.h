#pragma once
#include "game/core/objects/Interface.h"
#include "platform/win32/window/SystemWindow.h"

#include <string>

// The program's one top-level window with an 800x600 client area, windowed or
// full screen, and the render device made for it. Its messages go to the
// window procedure. A device that cannot be made leaves no window behind; a
// window that cannot be made ends the program, unless it was asked to stop
// first: then it is left unmade.
class Window : public Interface {
public:
    static constexpr const char* WINDOW_CLASS_NAME = "CorvaleZintraWindow";
    static constexpr int CLIENT_WIDTH = 800;
    static constexpr int CLIENT_HEIGHT = 600;

    Window(bool fullScreen, const std::string& title);
    ~Window() noexcept(false) override;

    void SwitchToFullscreen();
    void SwitchToWindowed();
    bool IsCreated() const { return _system.IsCreated(); }
    bool IsFullScreen() const { return _isFullScreen; }
    bool IsMouseInClientArea() const;
    win32::WindowHandle GetHandle() const { return _system.GetHandle(); }

private:
    void Destroy();
    // A desktop smaller than the client area shows the window full screen only.
    bool DesktopHoldsTheWindow() const;

    win32::SystemWindow _system;
    bool _isFullScreen = false;
    int _desktopWidth = 0;
    int _desktopHeight = 0;
};
