#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButton.h"
#include "game/gui/buttons/ButtonMessages.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

// A push button of an owner's own: normal, hovered, held and (optionally)
// disabled pictures, a message when pressed and one when clicked, and a
// sound for each. Attributes "x", "y", "normal", "active", "pressed",
// "disabled", "receiver", "onDownMsg", "onPressedMsg"; children
// "contextHelp" and "sounds".
class Button : public BaseButton {
public:
    static constexpr float CHANGE_TIME = 1.0f / 7.0f;
    static constexpr float FLASH_PERIOD = 1.0f;
    static constexpr float FLASH_MAX_ALPHA = 0.7f;

    explicit Button(ObjectWeakPointer<XmlElement> xe);
    ~Button() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // On the normal picture's opaque pixels, whatever picture shows; never while disabled.
    bool IsMouseIn(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    // "down?", "enable?", "enable=" + "true" or anything else, "start flashing".
    bool HandleMessage(const std::string& text) override;

    // A click's effects without the mouse (the Return key of a dialogue).
    void OnPressed();

    bool IsEnabled() const { return _isEnabled; }
    ObjectWeakPointer<SmoothTextureChanger> GetTextureChanger() const { return _textureChanger; }

private:
    void ChangeTexture(const UsingPointer<Texture>& texture) { _textureChanger->ChangeTexture(texture); }

    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _pressedTexture;
    UsingPointer<Texture> _disabledTexture;
    Point _position;
    bool _isEnabled = true;
    bool _isMouseOver = false;
    bool _isPressed = false;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    ButtonMessages _messages;
};
