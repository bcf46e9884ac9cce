#pragma once
#include "game/controls/pictures/StaticTextureControl.h"

// A ray of light whose alpha wanders between random levels at random speeds.
class BlinkingRay : public StaticTextureControl {
public:
    BlinkingRay(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    float GetAlpha() const { return _alpha; }
    float GetTargetAlpha() const { return _targetAlpha; }
    float GetAlphaSpeed() const { return _alphaSpeed; }

private:
    float _alpha = 0;
    float _targetAlpha = 1;
    // Alpha units per second, signed.
    float _alphaSpeed;
};
