/*
 * Reads a trip between two ends from XML and walks a progress value along it. Construction settles
 * what a step needs: the total time, the two end points, the end the trip starts at and the easing
 * curve. After that Head picks a direction, and each Step adds dt's portion of the total time
 * until the end headed for is reached. The curve is applied only when a share or position is asked
 * for, so progress itself runs evenly.
 */
#include "game/gui/motion/InOutTrip.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <map>
#include <string>

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string PointText(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

} // namespace

InOutTrip::InOutTrip(ObjectWeakPointer<XmlElement> xe, Point start) : _totalTime(xe->GetFloatAttribute("time"))
{
    FailureContext context(NamedChildList::Owner(xe));
    ASSERT_TEXT(_totalTime > 0, "the \"time\" " + xe->GetStringAttribute("time") + " is not above 0");
    ReadNamedPositions(xe, start);
    ReadPath(xe);
}

void InOutTrip::ReadNamedPositions(ObjectWeakPointer<XmlElement> xe, Point start)
{
    std::map<std::string, Point> positions;
    NamedChildList::Read(xe, "namedPositions", "position", false,
                         [&](const std::string& name, ObjectWeakPointer<XmlElement> onePositionXml) {
                             ASSERT_TEXT(positions.find(name) == positions.end(),
                                         "the place " + Quoted(name) + " is named twice");
                             positions[name] = onePositionXml->GetPoint();
                         });
    ASSERT_TEXT(positions.size() == 2, std::to_string(positions.size()) + " places, not the two \"in\" and \"out\"");
    // Past a report that did not stop the program.
    if (positions.empty())
        return;
    // The map sorts its names, so a correct pair has "in" first and "out" last, whatever their
    // order in the XML.
    ASSERT_TEXT(positions.begin()->first == "in",
                "the place " + Quoted(positions.begin()->first) + ", where only \"in\" and \"out\" belong");
    ASSERT_TEXT(positions.rbegin()->first == "out",
                "the place " + Quoted(positions.rbegin()->first) + ", where only \"in\" and \"out\" belong");
    Point inPos = positions.begin()->second;
    Point outPos = positions.rbegin()->second;
    ASSERT_TEXT(inPos != outPos, "\"in\" and \"out\" are both at " + PointText(inPos));

    // The start must equal an end exactly: progress begins at 0 or 1, and none is worked out for a
    // point between.
    if (start == inPos)
        _progress = 0;
    else if (start == outPos)
        _progress = 1;
    else
        ASSERT_TEXT(false, "the start " + PointText(start) + " is neither \"in\" " + PointText(inPos) +
                               " nor \"out\" " + PointText(outPos));
    _inPos = FPoint(inPos.x, inPos.y);
    _outPos = FPoint(outPos.x, outPos.y);
}

// The ends are fixed; the template adds the keys between them.
void InOutTrip::ReadPath(ObjectWeakPointer<XmlElement> xe)
{
    _path.AddKey(0, 0);
    _path.AddKey(1, 1);
    std::string templateName = xe->GetFirstChildElement("path")->GetStringAttribute("templateName");
    ObjectWeakPointer<XmlElement> path = TemplateLib::GetTemplate(templateName);
    for (ObjectWeakPointer<XmlElement> keyXml = path->GetFirstChildElement(); keyXml != NULL;
         keyXml = keyXml->GetNextElement()) {
        ASSERT_TEXT(keyXml->NameRef() == "key", "\"" + keyXml->NameRef() + "\" in the path " + Quoted(templateName) +
                                                    ", where only \"key\" belongs");
        float time = keyXml->GetFloatAttribute("time");
        // The fixed keys hold times 0 and 1, so an inner key must lie strictly between them. Its
        // value is not limited, which lets the curve overshoot.
        ASSERT_TEXT(0.0f < time && time < 1.0f, "a key of the path " + Quoted(templateName) + " at the time " +
                                                    keyXml->GetStringAttribute("time") + ", outside 0 to 1");
        _path.AddKey(keyXml->GetFloatAttribute("value"), time);
    }
    _path.CalculateGradient(false);
}

bool InOutTrip::IsMoving() const
{
    if (_direction == DIRECTION_IN || _direction == DIRECTION_OUT)
        return true;
    ASSERT(_direction == DIRECTION_NONE);
    return false;
}

void InOutTrip::Stop()
{
    // Progress stays where it is, so a later Head carries on from there. Stopping a trip at rest
    // is refused.
    ASSERT(IsMoving());
    _direction = DIRECTION_NONE;
}

void InOutTrip::Head(int direction)
{
    ASSERT(direction == DIRECTION_IN || direction == DIRECTION_OUT);
    _direction = direction;
}

void InOutTrip::JumpTo(float progress)
{
    // Only the ends can be jumped to; a running move keeps its direction.
    ASSERT(progress == 0 || progress == 1);
    _progress = progress;
}

bool InOutTrip::Step(float dt)
{
    if (_direction == DIRECTION_NONE)
        return false;
    ASSERT(dt > 0);
    ASSERT(_totalTime > 0);
    // The direction gives the sign: with a time of 0.5 and a dt of 0.1, a step out adds 0.2 and a
    // step in takes 0.2 away.
    _progress += float(_direction) / _totalTime * dt;
    // Clamping makes the equality tests below dependable: a step of 0.2 from 0.9 would give 1.1
    // and is set to exactly 1.
    if (_progress < 0)
        _progress = 0;
    if (_progress > 1)
        _progress = 1;
    if ((_direction == DIRECTION_IN && _progress == 0) || (_direction == DIRECTION_OUT && _progress == 1)) {
        _direction = DIRECTION_NONE;
        return true;
    }
    return false;
}
