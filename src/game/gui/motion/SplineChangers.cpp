/*
 * Loads animation curves from XML keys and samples them at a progress from 0 to 1. The
 * constructors fill a path and calculate its gradient once; the getters then only read it, falling
 * back to a neutral value when the path has no keys.
 */
#include "game/gui/motion/SplineChangers.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

void ReadValues(ObjectWeakPointer<XmlElement> xe, SplinePath<float>& path)
{
    // A missing element is allowed and leaves the path empty, while an element that is present
    // must bring at least two keys.
    if (xe == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement(); key != NULL; key = key->GetNextElement())
        path.addKey(key->GetFloatAttribute("value"));
    ASSERT_TEXT(path.keys.size() >= 2, "_value.keys.size() >= 2");
    path.CalculateGradient(false);
}

float ValueAt(const SplinePath<float>& path, float p, float empty)
{
    ASSERT(0 <= p && p <= 1);
    return path.keys.empty() ? empty : path.getGlobalFrame(p);
}

} // namespace

ScaleChanger::ScaleChanger(ObjectWeakPointer<XmlElement> xe) { ReadValues(xe, _value); }

float ScaleChanger::GetScale(float p) const { return ValueAt(_value, p, 1.0f); }

AngleChanger::AngleChanger(ObjectWeakPointer<XmlElement> xe) { ReadValues(xe, _value); }

float AngleChanger::GetAngle(float p) const { return ValueAt(_value, p, 0.0f); }

PathMover::PathMover(ObjectWeakPointer<XmlElement> xe)
{
    if (xe == NULL)
        return;
    FPoint p;
    for (ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement(); key != NULL; key = key->GetNextElement()) {
        p = FPoint(key->GetIntAttribute("x"), key->GetIntAttribute("y"));
        _path.addKey(p);
    }
    // After the loop p still holds the last key, so this checks where the path ends.
    ASSERT(_path.keys.size() >= 2 && p == FPoint(0, 0));
    _path.CalculateGradient(false);
}

FPoint PathMover::GetPosition(float p) const
{
    ASSERT(0 <= p && p <= 1);
    return _path.keys.empty() ? FPoint(0, 0) : _path.getGlobalFrame(p);
}
