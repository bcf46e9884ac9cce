#pragma once
#include "game/controls/pictures/SingleTextureControl.h"

// A picture the user drags: a press on an opaque pixel picks it up with the
// offset of the press, moves make it follow the pointer, and a release after
// any movement puts it down. A press and release without movement leaves it
// on the pointer until a release after a later movement. It sends nothing;
// whoever needs the new place reads its position.
class MovableTextureControl : public SingleTextureControl {
public:
    MovableTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

    bool IsInDragging() const { return _isInDragging; }

private:
    // Moves the control so that its screen position becomes target, whatever
    // its parents do meanwhile.
    void MoveScreenPosTo(Point target);

    bool _isInDragging = false;
    Point _grabOffset;
    Point _dragStartMousePos;
    bool _isMoved = false;
};
