/*
 * Runs a push button as three flags, enabled, mouse over and pressed, with a texture changer that
 * shows the picture fitting them. Mouse events change the flags and the picture, and
 * ButtonMessages sends the messages and plays the sounds. A click is a release that finds both the
 * mouse over and the press still set; text messages can query the button, enable or disable it, or
 * make it flash.
 */
#include "game/gui/buttons/Button.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/text/String.h"
#include "game/storage/xml/nodes/XmlElement.h"

Button::Button(ObjectWeakPointer<XmlElement> xe)
{
    _position = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    _normalTexture = resources.GetTexture(xe->GetStringAttribute("normal"));
    _activeTexture = resources.GetTexture(xe->GetStringAttribute("active"));
    _pressedTexture = resources.GetTexture(xe->GetStringAttribute("pressed"));
    if (xe->HasAttribute("disabled"))
        _disabledTexture = resources.GetTexture(xe->GetStringAttribute("disabled"));
    // The changer starts from the normal picture, so that one has to be loaded first.
    _textureChanger = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalTexture, CHANGE_TIME));
    ReadContextHelp(xe);
    _messages.Read(xe);
}

Button::~Button() noexcept(false) {}

void Button::Draw() { _textureChanger->Draw(_position.x, _position.y); }

void Button::Update(float dt) { _textureChanger->Update(dt); }

bool Button::IsMouseIn(int x, int y)
{
    if (!_isEnabled)
        return false;
    return _normalTexture->IsOpaquePixel(x - _position.x, y - _position.y);
}

void Button::OnMouseEnter()
{
    _isMouseOver = true;
    if (_isEnabled) {
        ChangeTexture(_activeTexture);
        _messages.OnOver();
    }
}

void Button::OnMouseLeave()
{
    // Only the mouse flag is dropped: the press stays, so a button dragged off and back can still
    // be clicked.
    _isMouseOver = false;
    if (_isEnabled)
        ChangeTexture(_normalTexture);
}

void Button::OnMouseDown()
{
    if (_isEnabled) {
        ChangeTexture(_pressedTexture);
        // Has to run before the two flags are set below, because it needs their old values: a
        // first press passes false for _isPressed and sends its message, a press resumed after a
        // drag passes true and does not.
        _messages.OnDown(_isPressed, _isMouseOver);
    }
    _isMouseOver = true;
    _isPressed = true;
}

void Button::OnMouseUp()
{
    if (_isMouseOver && _isPressed) {
        if (_isEnabled) {
            ChangeTexture(_activeTexture);
            OnPressed();
        }
    } else if (_isEnabled) {
        ChangeTexture(_normalTexture);
    }
    _isPressed = false;
}

void Button::OnPressed() { _messages.OnClick(); }

bool Button::HandleMessage(const std::string& text)
{
    if (text == "down?")
        return _isMouseOver && _isPressed && _isEnabled;
    if (text == "enable?")
        return _isEnabled;
    std::string value = text;
    if (String::IsHeadCut(value, "enable=")) {
        // The comparison sees what is left after the prefix: "enable=true" leaves "true" and
        // enables, any other rest disables.
        _isEnabled = value == "true";
        ChangeTexture(_isEnabled ? _normalTexture : _disabledTexture);
        return true;
    }
    if (text == "start flashing") {
        _textureChanger->StartFlashing(_normalTexture, _activeTexture, FLASH_PERIOD, FLASH_MAX_ALPHA);
        return true;
    }
    return false;
}
