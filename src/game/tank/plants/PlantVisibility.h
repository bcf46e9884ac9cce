#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;

// The cycle of a plant layer that comes and goes: hidden, fading in, shown,
// fading out, each cycle's hidden and shown times spread at random around
// their bases. The timer counts down through the cycle.
class PlantVisibility : public Interface {
public:
    // Attributes visible, hide, change (the fade time) and variety (the spread).
    explicit PlantVisibility(ObjectWeakPointer<XmlElement> xe);
    PlantVisibility(float visible, float hide, float change, float variety);
    ~PlantVisibility() noexcept(false) override {}

    void Update(float dt);
    // 0 hidden .. 1 shown.
    float GetAlpha() const;

private:
    void StartCycle();

    float _timer = 0;
    float _hideNow = 0;
    float _visibleNow = 0;
    float _visible;
    float _hide;
    float _change;
    float _variety;
};
