#pragma once
#include "game/core/objects/Interface.h"

#include <stack>

// A left press going down the tree. The first control that finds the mouse
// inside and the press free takes it.
class MouseDownEvent : public Interface {
public:
    explicit MouseDownEvent(bool isMouseCaptured) : _isMouseCaptured(isMouseCaptured) {}
    ~MouseDownEvent() noexcept(false) override;

    bool IsMouseCaptured() const { return _isMouseCaptured; }
    void SetMouseCaptured();
    // Around passing the press to children that must not take it.
    void PushMouseCaptured();
    void PopMouseCaptured();

private:
    bool _isMouseCaptured;
    std::stack<bool> _isCapturedStack;
};
