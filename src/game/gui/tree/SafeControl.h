#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"

#include <string>

// A control that keeps its own press and hover bookkeeping and offers the
// input as small steps to override.
class SafeControl : public Control, public MousePosRememberer {
public:
    using Control::Control;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override {}
    void Update(float) override {}

    // Whether the remembered mouse position lies on the control.
    virtual bool IsMouseIn() = 0;
    virtual bool OnCapturedMouseDown() { return false; }
    virtual void OnRightButtonDown() {}
    // Every release that reaches the control; IsPressed tells whether it held
    // the press.
    virtual void OnCapturedMouseUp() {}
    // +1 a step up, -1 a step down.
    virtual void OnMouseWheel(int) {}
    virtual bool WantsActiveCursor() { return false; }
    virtual void OnMouseLeave() {}
    virtual bool HandleMessage(const std::string&) { return false; }
    // True marks the key handled.
    virtual bool OnKeyDown(int) { return false; }

protected:
    bool IsMouseCapturedByThis() const { return _press.IsHeld(); }
    bool IsPressed() const { return _isPressed; }
    bool IsMouseInNow() const { return _isMouseIn; }

private:
    // The cursor, wheel and right-button steps and the leave test of a move.
    void FinishMove(ObjectWeakPointer<MouseMoveEvent> e, bool showCursor);

    HoverPress _press;
    bool _isPressed = false;
    bool _isMouseIn = false;
    bool _wasMouseIn = false;
};
