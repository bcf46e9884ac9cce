#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"

// A pointer arrow that bobs towards its position and squashes in rhythm.
// Which side of the point it sits on comes from the sign of the one non-zero
// factor of "kx" and "ky".
class ArrowControl : public MouseTransparentControl {
public:
    ArrowControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    float GetPhase() const { return _phase; }

private:
    UsingPointer<Texture> _texture;
    float _amplitude;
    float _period;
    float _kx;
    float _ky;
    float _angle;
    float _phase;
};
