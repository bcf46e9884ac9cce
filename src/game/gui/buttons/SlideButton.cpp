/*
 * Runs a button whose held look is a short slide of its picture. The mouse handlers only set the
 * _isPressed and _isMouseOver flags, request picture fades and pass notices to _messages; Update
 * turns the flags into slide progress, and Draw shifts the picture by it. Update must therefore
 * run every frame for the slide and the fades to advance.
 */
#include "game/gui/buttons/SlideButton.h"

#include "game/app/resources/ResourceManager.h"
#include "game/gui/buttons/Button.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

SlideButton::SlideButton(ObjectWeakPointer<XmlElement> xe)
{
    _position = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    ResourceManager& resources = GetResourceManager();
    _normalTexture = resources.GetTexture(xe->GetStringAttribute("normal"));
    _activeTexture = resources.GetTexture(xe->GetStringAttribute("active"));
    int slideY = xe->GetIntAttribute("slideY");
    int slideX = xe->GetIntAttribute("slideX");
    _slide = FPoint(float(slideX), float(slideY));
    _textureChanger =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalTexture, Button::CHANGE_TIME));
    ReadContextHelp(xe);
    _messages.Read(xe);
}

SlideButton::~SlideButton() noexcept(false) {}

// With 0.05 of 0.2 seconds remaining the factor is 1 - 0.25 = 0.75, so a slide of 4 pixels stands
// at 3.
FPoint SlideButton::GetSlideOffset() const { return _slide * (1.0f - _slideRemaining / _slideTime); }

void SlideButton::Draw()
{
    RenderDevice& device = GetRenderDevice();
    FPoint offset = GetSlideOffset();
    device.PushMatrix();
    // The shift goes through the matrix because the offset is fractional, while the picture is
    // drawn at whole coordinates.
    device.Translate(offset._x, offset._y, 0);
    _textureChanger->Draw(_position.x, _position.y);
    device.PopMatrix();
}

void SlideButton::Update(float dt)
{
    _textureChanger->Update(dt);
    // Leaving the button while holding slides it back from where it stands, and coming back
    // resumes from there. The clamps keep the remaining time between 0 and _slideTime, so the
    // offset never overshoots.
    if (_isPressed && _isMouseOver)
        _slideRemaining = std::max(0.0f, _slideRemaining - dt);
    else
        _slideRemaining = std::min(_slideTime, _slideRemaining + dt);
}

// The test uses the resting place, not the slid one, so the picture cannot slide out from under a
// still pointer.
bool SlideButton::IsMouseIn(int x, int y) { return _normalTexture->IsOpaquePixel(x - _position.x, y - _position.y); }

void SlideButton::OnMouseEnter()
{
    _isMouseOver = true;
    _textureChanger->ChangeTexture(_activeTexture);
    _messages.OnOver();
}

void SlideButton::OnMouseLeave()
{
    _isMouseOver = false;
    _textureChanger->ChangeTexture(_normalTexture);
}

// The held look is the slide, so the picture goes back to normal.
void SlideButton::OnMouseDown()
{
    _textureChanger->ChangeTexture(_normalTexture);
    // OnDown is given the flags as they were before this press, so they are updated only after it.
    _messages.OnDown(_isPressed, _isMouseOver);
    _isMouseOver = true;
    _isPressed = true;
}

void SlideButton::OnMouseUp()
{
    // Only a release over the button counts as a click; one made after leaving just ends the
    // press.
    if (_isMouseOver && _isPressed) {
        _textureChanger->ChangeTexture(_activeTexture);
        _messages.OnClick();
    } else {
        _textureChanger->ChangeTexture(_normalTexture);
    }
    _isPressed = false;
}
