#include "game/hiddenobject/items/ISpyItemCommon.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>

namespace {

// Shares of the way at the flight path's keys: squares first (a gentle
// start), then even steps, the last beyond the target.
const float FLIGHT_SHARES[] = {0.0f, 0.01f, 0.04f, 0.09f, 0.16f, 0.25f, 0.36f, 0.49f, 0.63f, 0.77f, 0.91f, 1.05f};

// A settings child that is missing is named with its parent and file rather
// than left to a null link.
ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> parent, const std::string& name)
{
    ObjectWeakPointer<XmlElement> child = parent->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("element <" + parent->GetName() + "> has no child <" + name + ">" + parent->Place());
    return child;
}

float Value(ObjectWeakPointer<XmlElement> parent, const std::string& name)
{
    ObjectWeakPointer<XmlElement> child = Child(parent, name);
    return child != NULL ? child->GetFloatAttribute("value") : 0.0f;
}

} // namespace

ISpyItemCommon::ISpyItemCommon(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT_TEXT(xe != NULL, "xe!=NULL");
    if (xe == NULL)
        return;
    ObjectWeakPointer<XmlElement> pulse = Child(xe, "pulse");
    if (pulse != NULL) {
        _pulseTime = Value(pulse, "time");
        for (ObjectWeakPointer<XmlElement> key = pulse->GetFirstChildElement("addKey"); key != NULL;
             key = key->GetNextElement("addKey"))
            _pulse.addKey(key->GetFloatAttribute("value"));
        _pulse.CalculateGradient(false);
    }
    ObjectWeakPointer<XmlElement> fly = Child(xe, "fly");
    if (fly != NULL) {
        _flyBaseTime = Value(fly, "baseTime");
        _flySpeed = Value(fly, "speed");
    }
}

float ISpyItemCommon::GetFlightTime(const FPoint& from, const FPoint& to) const
{
    return (to - from).Length() / _flySpeed + _flyBaseTime;
}

SplinePath<FPoint> ISpyItemCommon::BuildFlightPath(const FPoint& from, const FPoint& to) const
{
    SplinePath<FPoint> path;
    FPoint way = to - from;
    for (float share : FLIGHT_SHARES)
        path.addKey(from + way * share);
    path.CalculateGradient(false);
    return path;
}
