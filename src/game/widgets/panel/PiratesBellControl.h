#pragma once
#include "game/core/curves/SplinePath.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"

// A ship's bell on a wall: it sways barely at rest; a click on it makes it
// swing hard and ring, after which the swing dies down over a few seconds and
// the rocking slows back to its idle pace. Its shadows are multiplied onto a
// strip of the wall.
class PiratesBellControl : public Control, public MousePosRememberer {
public:
    PiratesBellControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    float GetPhase() const { return _phase; }
    float GetSwingPeriod() const { return _swingPeriod; }
    float GetSwingAmplitude() const { return _swingAmplitude; }
    float GetSwingAngle() const { return _swingAngle; }
    float GetRockValue() const { return _rockValue; }
    float GetRockDivisor() const { return _rockDivisor; }
    float GetRockAngle() const { return _rockAngle; }
    float GetCooldown() const { return _cooldown; }

private:
    bool IsHit(ObjectWeakPointer<Texture> picture, Point p);

    UsingPointer<Texture> _bell;
    UsingPointer<Texture> _bell1;
    UsingPointer<Texture> _bellShadow;
    UsingPointer<Texture> _bell1Shadow;
    UsingPointer<Texture> _ring;

    SplinePath<float> _swingSpline;
    float _phase = 0;
    float _swingPeriod;
    float _swingAmplitude;
    float _swingAngle = 0;
    SplinePath<float> _rockSpline;
    float _rockValue = 0;
    int _rockDirection = 1;
    float _rockDivisor;
    float _rockAngle = 0;
    float _cooldown = 0;
};
