/*
 * A move pass records whether a child took the mouse, a press over such a child captures the mouse
 * and arms the control, and the release sends the message if both still hold.
 */
#include "game/gui/tree/CatchClickControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

CatchClickControl::CatchClickControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> onClick = xe->GetFirstChildElement("onClick");
    _receiver = onClick->GetStringAttribute("receiver");
    _message = onClick->GetStringAttribute("message");
}

void CatchClickControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    bool wasHandled = e->IsMouseHandled();
    FixedChildrenListControl::OnMouseMove(e);
    // Over a child exactly when one of them took the mouse in this pass.
    _isMouseOver = !wasHandled && e->IsMouseHandled();
    if (!_isMouseOver)
        return;
    if (_isPressed)
        e->SetPressedCursor();
    else
        e->SetActiveCursor();
}

void CatchClickControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The children see the press first, so one that captures the mouse for itself keeps this
    // control from arming.
    FixedChildrenListControl::OnMouseDown(e);
    if (e->IsMouseCaptured() || !_isMouseOver)
        return;
    e->SetMouseCaptured();
    _isPressed = true;
}

void CatchClickControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    bool isClick = _isMouseOver && _isPressed;
    // Cleared on each release, whether or not it makes a click, so a press let go beside the
    // children cannot complete with a later release.
    _isPressed = false;
    if (isClick)
        MessageServer::SendMessage(_receiver, _message);
}
