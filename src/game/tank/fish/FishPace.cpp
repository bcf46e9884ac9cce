/*
 * Reads the speed figures of one kind of fish; of these only "accTime" has a default, 1, when
 * absent.
 */
#include "game/tank/fish/FishPace.h"

#include "game/storage/xml/nodes/XmlElement.h"

FishPace::FishPace(ObjectWeakPointer<XmlElement> info)
{
    _acceleration = info->GetFloatAttribute("acceleration");
    _accTime = info->GetFloatAttributeOrDef("accTime", 1.0f);
    _maxPause = info->GetFloatAttribute("maxPause");
    _minPause = info->GetFloatAttribute("minPause");
    _minSpeed = info->GetFloatAttribute("minSpeed");
}
