#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <memory>

class MouseDownEvent;
class MouseMoveEvent;
class MouseUpEvent;

// The hover and press agreement every clickable control keeps with the others
// through the event flags: the control under the free mouse hovers, marks the
// mouse handled and shows the active cursor; the press it takes is its own
// until the matching release, confirmed at every move; while another control
// holds the press it only covers what is behind it, and lets go of its hover.
// The control keeps its own look and tells it at each event; the answer says
// what changed, for the control to show, play or send.
class HoverPress {
public:
    // How the control stands towards the free mouse.
    enum class Look {
        // Covers what is behind it but never hovers (disabled, already chosen).
        PASSIVE,
        IDLE,
        HOVERED,
    };
    enum class Change {
        NONE,
        ENTERED,
        // The mouse went away, or another control took the press.
        LEFT,
        PRESSED,
        // A press that shows itself went off the control, or came back.
        DRAGGED_OUT,
        DRAGGED_IN,
        RELEASED_INSIDE,
        RELEASED_OUTSIDE,
    };

    bool IsHeld() const { return _held; }
    // Held, showing its press, with the mouse on the control.
    bool IsHeldInside() const { return _held && _showsPress && _heldInside; }

    // isInside: the mouse is on the control's own area (its children had their
    // chance before).
    Change Move(ObjectWeakPointer<MouseMoveEvent> e, Look look, bool isInside);
    // The control takes a free press when it wants it: a press that shows
    // itself is followed on and off the control by the cursor and the drag
    // changes; one that does not is only held until its release.
    Change Press(ObjectWeakPointer<MouseDownEvent> e, bool takesIt, bool showsPress);
    // A control that only covers its area (it never hovers, and its press shows
    // nothing) takes a free press on it; one that another control took is no
    // business of its own.
    Change PressOnArea(ObjectWeakPointer<MouseDownEvent> e, bool isInside);
    // The press this control holds comes back; isInside says where it ended,
    // for the controls that care.
    Change Release(ObjectWeakPointer<MouseUpEvent> e, bool isInside = false);

private:
    Change MoveWhileHolding(ObjectWeakPointer<MouseMoveEvent> e, bool isOver);

    bool _held = false;
    bool _showsPress = false;
    bool _heldInside = false;
    // Lives as long as the control: names it as the taker of its presses.
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};
