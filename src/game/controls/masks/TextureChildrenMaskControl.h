#pragma once
#include "game/controls/masks/CommonChildrenMaskControl.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"

// The mask is the transparent pixels of the picture its "mask" element names
// ("textureId"), placed at the control's screen position.
class TextureChildrenMaskControl : public CommonChildrenMaskControl {
public:
    TextureChildrenMaskControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~TextureChildrenMaskControl() noexcept(false) override;

    bool IsMouseInMask() override;

private:
    UsingPointer<Texture> _mask;
};
