/*
 * Walks a control through its parent at a constant speed: StartMoving picks a named place, Update
 * brings the float position nearer to it, and Arrive ends the move and reports it. The whole-pixel
 * _position is cut from the float one after each step, so fractions of a pixel carry over to the
 * next update.
 */
#include "game/controls/containers/MovingControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

FPoint ToFPoint(Point p) { return FPoint(float(p.x), float(p.y)); }

// Each coordinate cut towards zero.
Point Truncated(FPoint p) { return Point(int(p._x), int(p._y)); }

} // namespace

// The mover starts at rest where its base class put it, with the float position and the
// destination both taken from _position.
MovingControl::MovingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonMovingControl(parent, xe), _speed(xe->GetIntAttribute("speed")), _currentPos(ToFPoint(_position)),
      _destination(_position)
{
    FailureContext context(NamedChildList::Owner(xe));
    ASSERT_TEXT(_speed > 0, "the \"speed\" " + std::to_string(_speed) + " is not above 0");
    NamedChildList::Read(xe, "namedPositions", "position", true,
                         [this](const std::string& name, ObjectWeakPointer<XmlElement> onePositionXml) {
                             ASSERT_TEXT(_positions.find(name) == _positions.end(),
                                         "the place \"" + name + "\" is named twice");
                             _positions[name] = onePositionXml->GetPoint();
                         });
}

void MovingControl::StopMoving()
{
    // Only a move under way may be stopped. The mover stays where the last update left it and
    // reports no arrival.
    ASSERT(IsMoving());
    _isMoving = false;
}

// A move to the place it stands at arrives at the next update.
void MovingControl::StartMoving(const std::string& place)
{
    std::map<std::string, Point>::const_iterator i = _positions.find(place);
    ASSERT_TEXT(i != _positions.end(), "the mover \"" + GetReceiverName() + "\" has no place \"" + place + "\"");
    if (i == _positions.end())
        return;
    // A move already under way is redirected from the exact point it has reached; its earlier
    // destination gets no report.
    _destination = i->second;
    _isMoving = true;
    _position = Truncated(_currentPos);
}

// The move ends before anyone hears of the arrival, so that whoever is told
// may start the next one.
void MovingControl::Arrive()
{
    _isMoving = false;
    _position = Truncated(_currentPos);
    ReportArrival();
}

void MovingControl::Update(float dt)
{
    if (_isMoving) {
        FPoint destination = ToFPoint(_destination);
        // A way of length zero is settled here, before anything is divided by that length.
        if (destination == _currentPos) {
            Arrive();
        } else {
            ASSERT(dt > 0);
            float step = float(_speed) * dt;
            FPoint way = destination - _currentPos;
            float actualDistance = std::sqrt(way._x * way._x + way._y * way._y);
            ASSERT(actualDistance > 0);
            // The last step lands on the destination instead of passing it. At speed 100 and dt
            // 0.05 the step is 5: a remaining way of 3 ends here, while a way of (30, 40), 50
            // long, goes on by (3, 4).
            if (actualDistance <= step) {
                _currentPos = destination;
                Arrive();
            } else if (actualDistance > 0) {
                _currentPos += way * (1 / actualDistance) * step;
            }
        }
    }
    _position = Truncated(_currentPos);
    FixedChildrenListControl::Update(dt);
}
