#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <memory>
#include <string>

class FlarePosition;
class XmlElement;

// Follows the tank's light for a device that changes with it: the int
// variable named by the device's "lightVariable" child, in the current tank.
// Switching the light on (its step from 0 to 1) calls OnLightOn once.
class BackLightWatcher {
public:
    // Reads the "lightVariable" child of the device's element.
    // The lit pictures wait this long after the light comes on, then fade in.
    static constexpr float LIGHT_DELAY = 0.55f;
    static constexpr float LIGHT_FADE_TIME = 0.3f;

    explicit BackLightWatcher(ObjectWeakPointer<XmlElement> xe);
    virtual ~BackLightWatcher() noexcept(false) = default;

    virtual void OnLightOn() = 0;
    // The light check; the device calls it from its own Update.
    void WatchLight();

    int GetLightValue() const;
    bool IsLightValueOn() const { return GetLightValue() > 0; }

protected:
    // The wait and fade of the lit pictures after the light came on.
    static std::unique_ptr<FlarePosition> MakeLightTransition();

private:
    std::string _lightName;
    int _lastLightValue = 0;
};
