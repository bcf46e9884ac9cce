#pragma once
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/textures/OldTexture.h"

// A frozen background: a copy of the screen as it was when the control was
// made, drawn upright into the control's "width" by "height" rectangle. Only
// the scene part of the screen is shown, never the side bars of a wide one.
class ScreenCopyControl : public MouseTransparentControl {
public:
    ScreenCopyControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ScreenCopyControl() noexcept(false) override;

    void Draw() override;
    void Update(float) override {}

private:
    OldTexture _copy;
    int _width;
    int _height;
};
