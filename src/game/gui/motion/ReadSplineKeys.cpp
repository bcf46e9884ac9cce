#include "game/gui/motion/ReadSplineKeys.h"

#include "game/core/curves/KeySpline.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// Every path ends at full progress on its owner's own position.
const float END_TIME = 1.0f;
const float END_VALUE = 1.0f;

} // namespace

void ReadSplineKeys(KeySpline& spline, ObjectWeakPointer<XmlElement> xe)
{
    spline.keys.clear();
    // Without any key the closing key stands alone and the tangents fail.
    for (ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement("key"); key != NULL; key = key->GetNextElement())
        spline.AddKey(key->GetFloatAttribute("value"), key->GetFloatAttribute("time"));
    spline.AddKey(END_VALUE, END_TIME);
    spline.CalculateGradient(false);
}
