/*
 * Drags a picture with the mouse through a small state machine held in _isInDragging and _isMoved.
 * A press on the picture takes the capture and records where it was grabbed, moves shift the
 * control to keep that grab point under the pointer, and a release ends the drag once there has
 * been movement. The children get each event before the picture reacts to it.
 */
#include "game/controls/pictures/MovableTextureControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"

MovableTextureControl::MovableTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe)
{
}

void MovableTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    // A picked-up picture holds the capture, so its next press arrives taken.
    if (e->IsMouseCaptured())
        return;
    // The mouse is free here, and a drag keeps the capture until its end, so none can be going on.
    ASSERT(!_isInDragging);
    if (!IsMouseInTexture())
        return;
    e->SetMouseCaptured();
    _isInDragging = true;
    Point mouse = GetLastMousePos();
    // With the pointer at x 130 and the picture at 100 the offset is 30; a move to 150 then puts
    // the picture at 120.
    _grabOffset = mouse - GetScreenPos();
    _dragStartMousePos = mouse;
    _isMoved = false;
}

// Adds the missing screen distance to the local position, so the parents' offsets need not be
// known: at screen x 100 with a local x of 20, a target of 120 gives 40.
void MovableTextureControl::MoveScreenPosTo(Point target) { _position = _position + (target - GetScreenPos()); }

void MovableTextureControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    Point mouse = GetLastMousePos();
    if (e->IsMouseCaptured() && _isInDragging) {
        e->ConfirmCapture();
        e->SetPressedCursor();
        MoveScreenPosTo(mouse - _grabOffset);
        // Coming back to the press position still counts as a movement.
        if (mouse != _dragStartMousePos)
            _isMoved = true;
    } else if (e->IsMouseCaptured()) {
        // Someone else holds the capture: the picture still takes the hover but leaves the cursor
        // alone.
        if (!e->IsMouseHandled() && IsMouseInTexture())
            e->SetMouseHandled();
    } else {
        ASSERT(!_isInDragging);
        if (!e->IsMouseHandled() && IsMouseInTexture()) {
            e->SetMouseHandled();
            e->SetActiveCursor();
        }
    }
}

void MovableTextureControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    if (e->IsMouseCaptured()) {
        if (!_isInDragging)
            return;
        // After a pick-up click the next press returns early and leaves _isMoved as it is, so its
        // release puts the picture down if the pointer has moved since the pick-up.
        if (_isMoved) {
            e->ReleaseCapture();
            _isInDragging = false;
        } else {
            // A click without movement picks the picture up: it keeps the
            // capture and goes on following the pointer.
            ASSERT(_dragStartMousePos == GetLastMousePos());
        }
    } else {
        ASSERT(!_isInDragging);
    }
}

void MovableTextureControl::Draw()
{
    DrawTexture();
    FixedChildrenListControl::Draw();
}
