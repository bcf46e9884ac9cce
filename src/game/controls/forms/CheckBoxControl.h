#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/Variable.h"

#include <string>

// A two-state switch bound to a stored bool: a click inside the box flips the
// variable with the sound "checkbox_change". The picture follows the value
// and whether the mouse is over the box, so a script that sets the variable
// is shown at the next move. Elements "textures" (uncheckedNormalId,
// uncheckedActiveId, checkedNormalId, checkedActiveId, optional start
// "unchecked" or "checked") and "variable" (name, mode "local", "global" or
// "global-local", defaultValue).
class CheckBoxControl : public Control, public MousePosRememberer {
public:
    static constexpr float CHANGE_TIME = 0.142857f;

    CheckBoxControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~CheckBoxControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

private:
    void ReadVariable(ObjectWeakPointer<XmlElement> xe);
    // The box around the opaque pixels of all four pictures, which must be of
    // one size.
    void FindHitRect();
    bool IsMouseInBox();

    UsingPointer<Texture> _uncheckedNormalTexture;
    UsingPointer<Texture> _uncheckedActiveTexture;
    UsingPointer<Texture> _checkedNormalTexture;
    UsingPointer<Texture> _checkedActiveTexture;
    HoverPress _hoverPress;
    bool _isHovered = false;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    Rect _hitRect;
    ObjectSmartPointer<Variable<bool>> _variable;
};
