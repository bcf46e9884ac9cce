/*
 * Forwards mouse events to ZGlassControl only while _on is true; the flag starts with the "on"
 * attribute and is then flipped by the two ZGlassReceiver messages.
 */
#include "game/widgets/switched/ControlledZGlassControl.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/widgets/ZGlassReceiver.h"

ControlledZGlassControl::ControlledZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ZGlassControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _on(xe->GetBoolAttribute("on"))
{
}

void ControlledZGlassControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (_on)
        ZGlassControl::OnMouseDown(e);
}

void ControlledZGlassControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_on)
        ZGlassControl::OnMouseUp(e);
}

void ControlledZGlassControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (_on)
        ZGlassControl::OnMouseMove(e);
}

void ControlledZGlassControl::ReceiveMessage(const std::string& message)
{
    if (message == ZGlassReceiver::TURN_ON) {
        // The messages must alternate, as switching on what is already on fails this check, and so
        // does switching off twice. An element with "on" true therefore expects TURN_OFF first.
        ASSERT(!_on);
        _on = true;
    } else if (message == ZGlassReceiver::TURN_OFF) {
        ASSERT(_on);
        _on = false;
    } else {
        ASSERT_TEXT(false, "the <ControlledZGlassControl> element \"" + GetReceiverName() + "\" knows no message \"" +
                               message + "\"");
    }
}
