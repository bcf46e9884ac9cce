#pragma once
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/Texture.h"

// An animated creature that plays its frames once per flare of its timer and
// rests on the last frame in between, over an optional still background.
class CrabControl : public MouseTransparentControl {
public:
    CrabControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override { _flare.Update(dt); }

    int GetFrameIndex() const;

private:
    UsingPointer<Animation> _animation;
    UsingPointer<Texture> _background;
    FlarePosition _flare;
    // Centre of the frames, relative to the control.
    Point _animationPos;
};
