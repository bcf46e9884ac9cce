#pragma once
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/HoverPress.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/events/MousePosRememberer.h"
#include "game/gui/tree/Control.h"
#include "game/media/textures/Texture.h"

#include <string>

// The hover and press protocol of the screen buttons: Normal, Active under
// the free mouse, Pressed while holding a press taken in Active, and Disabled,
// which only swallows presses on its picture. The press is captured through
// the event objects and the hit tests use the picture of the state. Subclasses
// say what entering each state shows, plays and sends.
class PressableControl : public Control, public MousePosRememberer {
public:
    enum State { NORMAL = 0, ACTIVE = 1, PRESSED = 2, DISABLED = 3 };

    static constexpr const char* DEFAULT_ACTIVE_SOUND = "button_active";
    static constexpr const char* DEFAULT_PRESSED_SOUND = "button_pressed";

    PressableControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Control(parent, xe) {}

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;

    State GetState() const { return _state; }
    // The picture a press must land on while the button is Normal: where a
    // player finds the button.
    virtual UsingPointer<Texture> GetNormalPicture() const { return UsingPointer<Texture>(); }

protected:
    // Back to Normal: on release, on leaving, and when another control took the mouse.
    virtual void EnterNormal() = 0;
    virtual void EnterActive() = 0;
    virtual void EnterPressed() = 0;

    virtual bool IsMouseInNormalTexture() = 0;
    virtual bool IsMouseInActiveTexture() = 0;
    // The picture a held press must stay on.
    virtual bool IsMouseInHeldTexture() = 0;
    virtual bool IsMouseInDisabledTexture() { return false; }

    void SetState(State state) { _state = state; }
    // The optional "sounds" element (activeId and pressedId, both required
    // there); the default samples without it.
    void ReadSounds(ObjectWeakPointer<XmlElement> xe);
    void PlayActiveSound() const;
    void PlayPressedSound() const;
    // With the optional "flashing" element (period, maxAlpha) the normal
    // picture flashes the active one.
    static void ReadFlashing(ObjectWeakPointer<XmlElement> xe, ObjectWeakPointer<SmoothTextureChanger> changer,
                             const UsingPointer<Texture>& normal, const UsingPointer<Texture>& active);
    // The remembered mouse position, (0, 0) before any, on an opaque pixel of
    // the picture drawn at the screen position.
    bool IsMouseIn(const UsingPointer<Texture>& texture);

private:
    // The picture the mouse must be on in the present state.
    bool IsMouseInStateTexture();

    State _state = NORMAL;
    HoverPress _hoverPress;
    std::string _activeSound = DEFAULT_ACTIVE_SOUND;
    std::string _pressedSound = DEFAULT_PRESSED_SOUND;
};
