#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"

// A picture whose opacity breathes between two levels, starting at the lower.
class BlinkingTextureControl : public MouseTransparentControl {
public:
    BlinkingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    float GetAlpha() const;

private:
    UsingPointer<Texture> _texture;
    float _period;
    float _minAlpha;
    float _maxAlpha;
    float _phase = 0;
};
