#pragma once
#include "game/gui/buttons/HoverPress.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/Variable.h"

#include <string>

// A horizontal slider for a stored rate from 0 to 1, kept globally and for
// the active player: a button slides along a track between two x positions,
// a front picture fills the track up to the button, and all three light up
// while the mouse is over the slider. Dragging the button or clicking the
// track sets the rate, with the optional "sound" on every change. The rate
// always matches a whole-pixel button position. Elements "textures"
// (backNormalId, backActiveId, frontNormalId, frontActiveId, buttonNormalId,
// buttonActiveId), "button" (minX, maxX: the button's left edge at 0 and 1;
// range: where in the button the filling ends; defaultDragX: the point of the
// button put under the mouse by a click on the track) and "variable" (name,
// defaultValue).
class SliderControl : public Control, public MousePosRememberer {
public:
    static constexpr float CHANGE_TIME = 0.142857f;

    SliderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SliderControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

private:
    void ReadButton(ObjectWeakPointer<XmlElement> xe);
    void CheckPictureSizes();

    // The button's left edge for the stored rate, to the nearest pixel.
    int GetButtonX();
    // Stores the rate of that button position.
    void SetButtonX(int buttonX);
    // The button position that puts the given point of the button under the
    // mouse, kept within the ends.
    int ButtonXUnderMouse(int pointInButton);

    bool IsMouseInActive(int buttonX);
    bool IsMouseInNormal(int buttonX);
    bool IsMouseOnButton(int buttonX);
    bool IsMouseIn(const UsingPointer<Texture>& back, const UsingPointer<Texture>& button, int buttonX);
    void SetActive();
    void SetInactive();

    UsingPointer<Texture> _backNormalTexture;
    UsingPointer<Texture> _backActiveTexture;
    UsingPointer<Texture> _frontNormalTexture;
    UsingPointer<Texture> _frontActiveTexture;
    UsingPointer<Texture> _buttonNormalTexture;
    UsingPointer<Texture> _buttonActiveTexture;
    int _buttonMinX = 0;
    int _buttonMaxX = 0;
    int _buttonRange = 0;
    int _buttonDefaultDragX = 0;
    int _dragOffset = 0;
    HoverPress _press;
    bool _isActive = false;
    ObjectSmartPointer<SmoothTextureChanger> _backChanger;
    ObjectSmartPointer<SmoothTextureChanger> _frontChanger;
    ObjectSmartPointer<SmoothTextureChanger> _buttonChanger;
    ObjectSmartPointer<Variable<float>> _variable;
    int _buttonY = 0;
    std::string _sound;
};
