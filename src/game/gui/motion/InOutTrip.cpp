#include "game/gui/motion/InOutTrip.h"

#include "game/core/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/NamedChildList.h"
#include "game/storage/xml/XmlElement.h"

#include <map>
#include <string>

InOutTrip::InOutTrip(ObjectWeakPointer<XmlElement> xe, Point start) : _totalTime(xe->GetFloatAttribute("time"))
{
    ASSERT(_totalTime > 0);
    ReadNamedPositions(xe, start);
    ReadPath(xe);
}

void InOutTrip::ReadNamedPositions(ObjectWeakPointer<XmlElement> xe, Point start)
{
    std::map<std::string, Point> positions;
    NamedChildList::Read(xe, "namedPositions", "position", false,
                         [&](const std::string& name, ObjectWeakPointer<XmlElement> onePositionXml) {
                             ASSERT(positions.find(name) == positions.end());
                             positions[name] = onePositionXml->GetPoint();
                         });
    ASSERT(positions.size() == 2);
    // Past a report that did not stop the program.
    if (positions.empty())
        return;
    ASSERT(positions.begin()->first == "in");
    ASSERT(positions.rbegin()->first == "out");
    Point inPos = positions.begin()->second;
    Point outPos = positions.rbegin()->second;
    ASSERT(inPos != outPos);

    if (start == inPos)
        _progress = 0;
    else if (start == outPos)
        _progress = 1;
    else
        ASSERT(false);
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
        ASSERT(keyXml->GetName() == "key");
        float time = keyXml->GetFloatAttribute("time");
        ASSERT(0.0f < time && time < 1.0f);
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
    ASSERT(progress == 0 || progress == 1);
    _progress = progress;
}

bool InOutTrip::Step(float dt)
{
    if (_direction == DIRECTION_NONE)
        return false;
    ASSERT(dt > 0);
    ASSERT(_totalTime > 0);
    _progress += float(_direction) / _totalTime * dt;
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
