#pragma once
#include "game/controls/masks/ZGlassControl.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/media/textures/Texture.h"

// A glass with holes: where its mask picture ("texture" "textureId", never
// drawn) is transparent, presses and hovering reach the controls under it.
// Keys and characters are swallowed everywhere.
class MaskZGlassControl : public ZGlassControl, public MousePosRememberer {
public:
    MaskZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MaskZGlassControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

protected:
    void CatchMouse(ObjectWeakPointer<MouseMoveEvent> e) override;

private:
    bool IsInHole();

    UsingPointer<Texture> _mask;
};
