/*
 * Runs a countdown that user activity refills and Update drains. Above zero the user counts as
 * active, otherwise as idle, and a message goes out only on the change from one to the other.
 */
#include "game/gui/tree/MouseMovingListenControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

// The class must keep _time declared before _timeLeft, which is initialised from it.
MouseMovingListenControl::MouseMovingListenControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe), _time(xe->GetFloatAttribute("time")), _timeLeft(_time)
{
    ObjectWeakPointer<XmlElement> messages = xe->GetFirstChildElement("messages");
    _receiver = messages->GetStringAttribute("receiver");
    _onAction = messages->GetStringAttribute("onAction");
    _onIdle = messages->GetStringAttribute("onIdle");
}

void MouseMovingListenControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // The root repeats the last position every frame, and keys travel as
    // moves too: only a new position is the user's doing.
    Point at = e->GetMousePos();
    if (at == _lastMousePos)
        return;
    OnActivity();
    _lastMousePos = at;
}

void MouseMovingListenControl::OnActivity()
{
    if (_timeLeft <= 0)
        MessageServer::SendMessage(_receiver, _onAction);
    _timeLeft = _time;
}

void MouseMovingListenControl::Update(float dt)
{
    // Already idle: returning here keeps onIdle from being sent again on each update.
    if (_timeLeft <= 0)
        return;
    // With a time of 2 and steps of 0.5, the fourth update reaches 0 and sends onIdle.
    _timeLeft -= dt;
    if (_timeLeft <= 0)
        MessageServer::SendMessage(_receiver, _onIdle);
}
