#pragma once
#include "game/controls/pictures/SingleTextureControl.h"
#include "game/gui/buttons/HoverPress.h"

// A picture with children drawn over it. Presses on its opaque pixels are
// taken, so the controls under it do not see them; presses on transparent
// pixels go through. It never changes the cursor.
class StaticTextureControl : public SingleTextureControl {
public:
    StaticTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

private:
    HoverPress _press;
};
