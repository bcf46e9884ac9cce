#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/controls/pictures/SingleTextureControl.h"

// A picture frame over its children: they show through the transparent
// window of the picture, which is drawn over them, and the mouse reaches them
// only through that window. Presses on the opaque border are the frame's.
class TextureFrameControl : public SingleTextureControl {
public:
    TextureFrameControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

private:
    bool IsMouseInWindow();

    HoverPress _press;
};
