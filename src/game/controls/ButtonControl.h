#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/core/Point.h"
#include "game/core/UsingPointer.h"
#include "game/gui/Control.h"
#include "game/gui/MousePosRememberer.h"
#include "game/gui/SmoothTextureChanger.h"
#include "game/media/Texture.h"

#include <string>

// The screen button of the data: normal, active, pressed and optionally
// disabled pictures that cross-fade, an optional frame over them, hover and
// press sounds, and optional messages to one receiver whenever its state
// changes. Elements "textures" (normalId, activeId, pressedId, optional
// frameId with frameX and frameY, optional disabledId), optional "flashing"
// (period, maxAlpha), "sounds" (activeId, pressedId) and "events" (receiver,
// onActive, onPressed, onNormal, onDisabled).
class ButtonControl : public Control, public MousePosRememberer {
public:
    enum State { NORMAL = 0, ACTIVE = 1, PRESSED = 2, DISABLED = 3 };

    static constexpr float CHANGE_TIME = 1.0f / 7.0f;
    static constexpr const char* DEFAULT_ACTIVE_SOUND = "button_active";
    static constexpr const char* DEFAULT_PRESSED_SOUND = "button_pressed";

    ButtonControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ButtonControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;

    State GetState() const { return _state; }

    // Entering a state does not ask whether the button is in it already.
    void SetNormalState();
    void SetActiveState();
    void SetPressedState();
    // Only for a button with a disabled picture.
    void SetDisabledState();

protected:
    bool IsMouseInNormalTexture();
    bool IsMouseInActiveTexture();
    bool IsMouseInPressedTexture();
    bool IsMouseInDisabledTexture();

private:
    void EnterState(State state, const UsingPointer<Texture>& texture, const std::string& sound,
                    const std::string& event);
    bool IsMouseIn(const UsingPointer<Texture>& texture);

    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _pressedTexture;
    UsingPointer<Texture> _disabledTexture;
    UsingPointer<Texture> _frameTexture;
    Point _frameOffset;
    State _state = NORMAL;
    bool _isMouseCapturedByThis = false;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    std::string _activeSound = DEFAULT_ACTIVE_SOUND;
    std::string _pressedSound = DEFAULT_PRESSED_SOUND;
    std::string _eventReceiver;
    std::string _onActive;
    std::string _onPressed;
    std::string _onNormal;
    std::string _onDisabled;
};
