#include "game/controls/containers/InOutMovingControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"

InOutMovingControl::InOutMovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonMovingControl(parent, xe), _trip(xe, _position)
{
}

bool InOutMovingControl::IsMoving() { return _trip.IsMoving(); }

void InOutMovingControl::StopMoving() { _trip.Stop(); }

// A move towards the place it stands at arrives at the next update.
void InOutMovingControl::StartMoving(const std::string& place)
{
    if (place == "in")
        _trip.Head(InOutTrip::DIRECTION_IN);
    else if (place == "out")
        _trip.Head(InOutTrip::DIRECTION_OUT);
    else
        ASSERT_TEXT(false, "the panel \"" + GetReceiverName() + "\" has no place \"" + place +
                               "\"; it moves to \"in\" or \"out\"");
}

void InOutMovingControl::Update(float dt)
{
    if (_trip.IsMoving()) {
        // Whoever else moves the panel would be overruled at every step.
        ASSERT_TEXT(_trip.GetPosition().GetRounded() == _position, "currentPos.Round() == GetInParentPos()");
        bool arrived = _trip.Step(dt);
        _position = _trip.GetPosition().GetRounded();
        if (arrived)
            ReportArrival();
    }
    FixedChildrenListControl::Update(dt);
}

// A panel on its way must not act on keys meant for the screen it leaves or
// has not reached yet.
void InOutMovingControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (_trip.IsMoving() && e.IsKindOf<KeyDownEvent>()) {
        ObjectWeakPointer<KeyDownEvent> key = e.DynamicCast<KeyDownEvent>();
        if (!key->IsKeyHandled())
            key->SetKeyHandled();
    }
    FixedChildrenListControl::OnMouseMove(e);
}

// Nor a press: its buttons pass under a pointer that aimed at something else
// (the second click of the double click that called the panel lands on
// whichever of its buttons is passing by). The press goes on to what lies
// behind, a dialog's glass.
void InOutMovingControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (_trip.IsMoving())
        return;
    FixedChildrenListControl::OnMouseDown(e);
}
