#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/PressableControl.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

#include <string>

// The screen button of the data: normal, active, pressed and optionally
// disabled pictures that cross-fade, an optional frame over them, hover and
// press sounds, and optional messages to one receiver whenever its state
// changes. Elements "textures" (normalId, activeId, pressedId, optional
// frameId with frameX and frameY, optional disabledId), optional "flashing"
// (period, maxAlpha), "sounds" (activeId, pressedId) and "events" (receiver,
// onActive, onPressed, onNormal, onDisabled).
class ButtonControl : public PressableControl {
public:
    static constexpr float CHANGE_TIME = 1.0f / 7.0f;

    ButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ButtonControl() noexcept(false) override;

    // A press in Active must be on the active picture, whose opaque area the
    // data makes cover the normal one's.
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    UsingPointer<Texture> GetNormalPicture() const override { return _normalTexture; }
    void Draw() override;
    void Update(float dt) override;

    // Entering a state does not ask whether the button is in it already.
    void SetNormalState();
    void SetActiveState();
    void SetPressedState();
    // Only for a button with a disabled picture.
    void SetDisabledState();
    // The plate the button shows at rest, at its screen position: a label
    // laid over the button belongs inside it.
    Rect GetPlate();

protected:
    bool IsMouseInNormalTexture() override;
    bool IsMouseInActiveTexture() override;
    bool IsMouseInPressedTexture();
    bool IsMouseInDisabledTexture() override;

    void EnterNormal() override { SetNormalState(); }
    void EnterActive() override { SetActiveState(); }
    void EnterPressed() override { SetPressedState(); }
    bool IsMouseInHeldTexture() override { return IsMouseInPressedTexture(); }

private:
    void EnterState(State state, const UsingPointer<Texture>& texture, const std::string& event);

    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _pressedTexture;
    UsingPointer<Texture> _disabledTexture;
    UsingPointer<Texture> _frameTexture;
    Point _frameOffset;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    std::string _eventReceiver;
    std::string _onActive;
    std::string _onPressed;
    std::string _onNormal;
    std::string _onDisabled;
};
