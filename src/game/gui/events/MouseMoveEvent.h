#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"

#include <stack>

class Cursor;

// The mouse position going down the tree, with the flags through which the
// controls agree on who holds the press, who hovers and which cursor shows.
// Each flag may be set once per event. Keys, characters, the wheel and the
// right button travel as subclasses, so they carry the same flags.
class MouseMoveEvent : public Interface {
public:
    // Resets the cursor to the normal picture: a control under the mouse may
    // then choose another one.
    MouseMoveEvent(int x, int y, bool isMouseCaptured);
    ~MouseMoveEvent() noexcept(false) override;

    // The cursor whose picture the events choose; none outside the program.
    static void SetCursor(ObjectWeakPointer<Cursor> cursor);

    bool IsMouseCaptured() const { return _isMouseCaptured; }
    bool IsCaptureConfirmed() const { return _isCaptureConfirmed; }
    void ConfirmCapture();

    bool IsMouseHandled() const { return _isMouseHandled; }
    void SetMouseHandled();
    void PushMouseHandled();
    void PopMouseHandled();

    Point GetMousePos() const { return _mousePos; }
    FPoint GetFloatMousePos() const { return _floatMousePos; }
    // Around passing the event to children in other coordinates.
    void PushMousePos(const FPoint& position);
    void PopMousePos();

    bool IsCursorSet() const { return _isCursorSet; }
    void SetActiveCursor();
    void SetPressedCursor();

private:
    void SetCursorPicture(int picture);

    bool _isMouseCaptured;
    bool _isCaptureConfirmed = false;
    bool _isMouseHandled = false;
    std::stack<bool> _isHandledStack;
    Point _mousePos;
    FPoint _floatMousePos;
    std::stack<FPoint> _mousePosStack;
    bool _isCursorSet = false;
};
