#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButton.h"
#include "game/gui/buttons/ButtonMessages.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

// A push button of an owner's own with a normal and a hovered picture only:
// held, its picture slides by a fixed offset ("slideX", "slideY") instead.
// Otherwise read like Button, without "pressed" and "disabled".
class SlideButton : public BaseButton {
public:
    static constexpr float SLIDE_TIME = 0.2f;

    explicit SlideButton(ObjectWeakPointer<XmlElement> xe);
    ~SlideButton() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    bool IsMouseIn(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    // The offset the picture is drawn at now.
    FPoint GetSlideOffset() const;

private:
    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    FPoint _slide;
    Point _position;
    bool _isMouseOver = false;
    bool _isPressed = false;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    ButtonMessages _messages;
    float _slideTime = SLIDE_TIME;
    // SLIDE_TIME at rest, 0 fully slid.
    float _slideRemaining = SLIDE_TIME;
};
