#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/controls/pictures/SingleTextureControl.h"

// A picture that rises up and to the left by "shift" "value" pixels while the
// mouse is over it, or while a press on it or on a child lasts, with a drop
// shadow of "shadow" "alpha" under it; rising plays a sound.
class RaisingTextureControl : public SingleTextureControl {
public:
    static constexpr const char* RAISE_SAMPLE = "button_up_moving";

    RaisingTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

    bool IsRaised() const { return _shift != 0; }

private:
    // Whether the picture should stand raised after the move.
    bool IsRaisedBy(ObjectWeakPointer<MouseMoveEvent> e, bool wasConfirmed, bool wasHandled);

    HoverPress _press;
    int _shift = 0;
    int _maxShift;
    float _shadowAlpha;
};
