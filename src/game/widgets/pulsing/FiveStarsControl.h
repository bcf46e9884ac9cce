#pragma once
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"

// A rating: a row of five stars centred on the position, the first ones lit.
class FiveStarsControl : public MouseTransparentControl {
public:
    FiveStarsControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float) override {}

private:
    int _enabledStarsAmount;
    UsingPointer<Texture> _enabledTexture;
    UsingPointer<Texture> _disabledTexture;
    // Distance from one star to the next.
    int _step;
    Point _offset;
};
