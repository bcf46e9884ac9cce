#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/media/textures/Texture.h"

// A control that shows one picture of the resource manager ("texture"
// "textureId") and whose body for the mouse is the picture's opaque pixels.
// It draws nothing by itself: subclasses choose when and how the picture is
// drawn, and those that want the hit test remember the mouse position.
class SingleTextureControl : public FixedChildrenListControl, public MousePosRememberer {
public:
    SingleTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SingleTextureControl() noexcept(false) override;

    Rect GetTextureRect();
    // The lower-left corner at the control's screen position; children apart.
    void DrawTexture();
    // Whether the remembered mouse position is on an opaque pixel; (0, 0)
    // before any position was remembered.
    bool IsMouseInTexture();

protected:
    ObjectWeakPointer<Texture> GetTexture() const { return _texture.GetPointer(); }

private:
    UsingPointer<Texture> _texture;
};
