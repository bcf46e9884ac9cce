#pragma once
#include "game/core/objects/Interface.h"

#include <memory>
#include <stack>

// A left press going down the tree. The first control that finds the mouse
// inside and the press free takes it.
class MouseDownEvent : public Interface {
public:
    explicit MouseDownEvent(bool isMouseCaptured) : _isMouseCaptured(isMouseCaptured) {}
    ~MouseDownEvent() noexcept(false) override;

    bool IsMouseCaptured() const { return _isMouseCaptured; }
    void SetMouseCaptured();
    // As above, by a control that names itself by a token living as long as
    // it does: the window then knows, when the second click of a double
    // click comes, whether what took the first click is still there.
    void SetMouseCaptured(const std::shared_ptr<const void>& taker);
    // A control that rebuilds the children its presses reach (a list's rows)
    // stands as the taker of a press one of them took: a new row in the old
    // one's place takes a double click's second press.
    void ClaimTaker(const std::shared_ptr<const void>& taker);
    bool IsTakerKnown() const { return _isTakerKnown; }
    bool IsTakerGone() const { return _isTakerKnown && _taker.expired(); }
    // Around passing the press to children that must not take it.
    void PushMouseCaptured();
    void PopMouseCaptured();

private:
    bool _isMouseCaptured;
    std::stack<bool> _isCapturedStack;
    std::weak_ptr<const void> _taker;
    bool _isTakerKnown = false;
};
