/*
 * Turns a polled storage variable into a single event: the value is read once at construction, so
 * a light already on raises nothing, and later WatchLight calls compare against it.
 */
#include "game/tank/comforts/BackLightWatcher.h"

#include "game/core/failure/Assert.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/comforts/BaseComfort.h"

BackLightWatcher::BackLightWatcher(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> light = xe->GetFirstChildElement("lightVariable");
    ASSERT_TEXT(light != NULL, "comfort device without \"lightVariable\"");
    std::string variableName = light->GetStringAttribute("name");
    ASSERT(variableName.find(BaseComfort::TANK_ID) != std::string::npos);
    _lightName = BaseComfort::ForCurrentTank(variableName);
    _lastLightValue = GetLightValue();
}

int BackLightWatcher::GetLightValue() const { return PermanentStorage::GetLocalIntOrDef(_lightName, 0); }

void BackLightWatcher::WatchLight()
{
    int value = GetLightValue();
    // A jump from 0 to 2 raises nothing, although IsLightValueOn then answers true. The callback
    // runs before the remembered value moves on.
    if (_lastLightValue == 0 && value == 1)
        OnLightOn();
    _lastLightValue = value;
}

std::unique_ptr<FlarePosition> BackLightWatcher::MakeLightTransition()
{
    return std::make_unique<FlarePosition>(LIGHT_FADE_TIME, true, 0.0f, 0.0f, LIGHT_DELAY);
}
