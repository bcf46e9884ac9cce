#pragma once
#include "game/app/frame/IWindowInput.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"

// The window side of the GUI: maps window positions into the 800x600 GUI
// space, turns keys, typed text and wheel notches into messages and passes everything to
// the current root container, if there is one.
class WindowInput : public IWindowInput {
public:
    void OnKey(int key) override;
    void OnUnicodeCharacter(unsigned codePoint) override;
    void OnMouseMove(int x, int y) override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnLeftButtonDoubleClick() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnRightButtonDoubleClick() override;
    void OnMouseWheel(int delta) override;

    Point GetMousePos() const { return _mousePos; }

    // A point of the back buffer (pixels, y down) in GUI units (y up). On a
    // wide screen the scene fills the centred strip area of the back buffer.
    // A window point is taken into the back buffer first: the window may show
    // it at another size.
    static Point MapWindowPoint(int wx, int wy, bool isWideViewport, const Rect& area);

private:
    Point _mousePos;
    bool _isLeftDown = false;
    bool _isRightDown = false;
    int _wheelDelta = 0;
};

// The program's one adapter.
WindowInput& GetWindowInput();
