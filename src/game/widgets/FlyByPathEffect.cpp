/*
 * Turns one XML element into a ready group of flying pictures. The constructor first takes the
 * picture and the path pieces, then puts all the objects at the same start point, where only their
 * negative local times set them apart.
 */
#include "game/widgets/FlyByPathEffect.h"

#include "game/app/ResourceManager.h"
#include "game/core/Assert.h"
#include "game/storage/XmlElement.h"

namespace {

// Degrees within which a heading takes its target at once, and the share of
// the difference it turns by otherwise.
constexpr float HEADING_SNAP_LIMIT = 5.0f;
constexpr float HEADING_TURN_FACTOR = 0.02f;
constexpr int FIRST_FLOWN_KEY = 1;

} // namespace

FlyByPathEffect::Path::Path(ObjectWeakPointer<XmlElement> xe)
    : _count(xe->GetIntAttribute("count")), _deltaTime(xe->GetFloatAttribute("deltaTime"))
{
    // A "textureId" wins over an "animationId", so just one of the two pointers is filled.
    if (xe->HasAttribute("textureId"))
        _texture = GetResourceManager().GetTexture(xe->GetStringAttribute("textureId"));
    else
        _animation = GetResourceManager().GetUsingAnimation(xe->GetStringAttribute("animationId"));
    float pause = xe->GetFloatAttributeOrDef("pause", 0);
    float startX = xe->GetFloatAttributeOrDef("xS", 0);
    float startY = xe->GetFloatAttributeOrDef("yS", 0);
    float startAngle = xe->GetFloatAttributeOrDef("angleS", 0);
    ObjectWeakPointer<XmlElement> pathKey = xe->GetFirstChildElement("pathKey");
    ASSERT(pathKey != NULL);
    for (ObjectWeakPointer<XmlElement> key = pathKey; key != NULL; key = key->GetNextElement())
        _keys.push_back(PathKey{key->GetIntAttribute("n"), key->GetFloatAttribute("startTime"),
                                key->GetFloatAttribute("finishTime"), key->GetBoolAttributeOrDef("notRecalc", false)});
    for (int i = 0; i < _count; ++i) {
        FlyingObject object;
        object.x = startX;
        object.y = startY;
        object.keyIndex = FIRST_FLOWN_KEY;
        // The wait is stored as negative time: with a pause of 1 and a deltaTime of 0.5 the first
        // three objects get -1, -1.5 and -2, so they start in index order.
        object.localTime = -(static_cast<float>(i) * _deltaTime) - pause;
        object.heading = SmoothedAngle{startAngle, HEADING_SNAP_LIMIT, HEADING_TURN_FACTOR};
        _objects.push_back(object);
    }
}
