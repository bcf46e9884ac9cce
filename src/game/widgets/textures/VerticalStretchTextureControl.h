#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureWindow.h"

// A picture made taller by repeating one of its pixel rows ("stretch" "y")
// over "value" pixels, so that a bar's middle grows while its ends keep their
// shape. The picture stays where its control stood when it was built.
class VerticalStretchTextureControl : public MouseTransparentControl {
public:
    static constexpr int PART_COUNT = 3;

    // The screen rectangle and the texture window of one drawn part.
    struct Part {
        float xFrom, xTo, yFrom, yTo;
        TextureWindow window;
    };

    VerticalStretchTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~VerticalStretchTextureControl() noexcept(false) override;

    void Draw() override;
    void Update(float) override {}

private:
    UsingPointer<Texture> _texture;
    int _y;
    int _stretch;
    Part _parts[PART_COUNT];
};
