/*
 * Turns mouse events into a stored rate from 0 to 1 and draws the slider from that rate. The
 * button's position is not kept: each handler and Draw derive it with GetButtonX, may move it, and
 * store it again with SetButtonX. Hit tests work on the last remembered mouse point, so a move has
 * to arrive before the press that relies on it. The active state set by moves decides whether a
 * press takes hold, and the offset taken at the press steers the drag in later moves.
 */
#include "game/controls/scroll/SliderControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/ClipSides.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentGlobalLocalVariable.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"

#include <algorithm>
#include <cmath>

// Sums and differences of the data's coordinates are taken in 64 bits, so
// that no extreme value in a file can overflow them.

SliderControl::SliderControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Control(parent, xe)
{
    _sound = xe->GetStringAttributeOrDef("sound", "");
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    ResourceManager& resources = GetResourceManager();
    _backNormalTexture = resources.GetTexture(textures->GetStringAttribute("backNormalId"));
    _backActiveTexture = resources.GetTexture(textures->GetStringAttribute("backActiveId"));
    _frontNormalTexture = resources.GetTexture(textures->GetStringAttribute("frontNormalId"));
    _frontActiveTexture = resources.GetTexture(textures->GetStringAttribute("frontActiveId"));
    _buttonNormalTexture = resources.GetTexture(textures->GetStringAttribute("buttonNormalId"));
    _buttonActiveTexture = resources.GetTexture(textures->GetStringAttribute("buttonActiveId"));
    // The three changers start from the normal pictures, which matches a slider that is not yet
    // active.
    _backChanger = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_backNormalTexture, CHANGE_TIME));
    _frontChanger =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_frontNormalTexture, CHANGE_TIME));
    _buttonChanger =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_buttonNormalTexture, CHANGE_TIME));
    // Has to follow the loading of the textures, because the range checks measure the active
    // button picture.
    ReadButton(xe->GetFirstChildElement("button"));
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    std::string name = variable->GetStringAttribute("name");
    float defaultValue = variable->GetFloatAttribute("defaultValue");
    ASSERT(0.0f <= defaultValue && defaultValue <= 1.0f);
    _variable = ObjectSmartPointer<Variable<float>>(new PermanentGlobalLocalVariable<float>(name, defaultValue));
    CheckPictureSizes();
    // Centres the button on the track's height. The result is negative for a button taller than
    // the track: heights 10 and 24 give -7, so the button starts 7 pixels above it.
    _buttonY = (_frontNormalTexture->GetRect().height - _buttonNormalTexture->GetRect().height) / 2;
}

SliderControl::~SliderControl() noexcept(false) {}

void SliderControl::ReadButton(ObjectWeakPointer<XmlElement> xe)
{
    _buttonMinX = xe->GetIntAttribute("minX");
    _buttonMaxX = xe->GetIntAttribute("maxX");
    _buttonRange = xe->GetIntAttribute("range");
    _buttonDefaultDragX = xe->GetIntAttribute("defaultDragX");
    int buttonWidth = _buttonActiveTexture->GetRect().width;
    // The ends must differ, since SetButtonX divides by their distance.
    ASSERT(_buttonMinX < _buttonMaxX);
    // The filling is narrowest with the button at minX, so this one check keeps its width positive
    // at every position. With minX -5 and range 8 the narrowest filling is 3 pixels.
    ASSERT_TEXT(static_cast<long long>(_buttonMinX) + _buttonRange > 0, "_buttonMinX + _buttonRange > 0");
    ASSERT_TEXT(0 <= _buttonRange && _buttonRange < buttonWidth,
                "0 <= _buttonRange && _buttonRange < _buttonActiveTexture->GetRectangle().width");
    ASSERT_TEXT(0 <= _buttonDefaultDragX && _buttonDefaultDragX < buttonWidth,
                "0 <= _buttonDefaultDragX && _buttonDefaultDragX < _buttonActiveTexture->GetRectangle().width");
}

// Active and normal pictures are swapped at the same place, with one clip size taken from the
// front picture and one _buttonY for both button pictures, so their sizes have to agree. Only the
// heights of the button pictures are compared; their widths may differ.
void SliderControl::CheckPictureSizes()
{
    Rect rect = _frontNormalTexture->GetRect();
    ASSERT_TEXT(rect.IsEqualToHW(_frontActiveTexture->GetRect()),
                "rect.IsEqualToHW(_frontActiveTexture->GetRectangle())");
    ASSERT_TEXT(rect.IsEqualToHW(_backActiveTexture->GetRect()),
                "rect.IsEqualToHW(_backActiveTexture->GetRectangle())");
    ASSERT_TEXT(rect.IsEqualToHW(_backNormalTexture->GetRect()),
                "rect.IsEqualToHW(_backNormalTexture->GetRectangle())");
    ASSERT_TEXT(_buttonNormalTexture->GetRect().height == _buttonActiveTexture->GetRect().height,
                "_buttonNormalTexture->GetRectangle().height == _buttonActiveTexture->GetRectangle().height");
}

// Scales the rate to the track and rounds: with ends 10 and 110 a rate of 0.256 gives 25.6,
// rounded to 26, so x is 36.
int SliderControl::GetButtonX()
{
    float rate = _variable->GetValue();
    ASSERT(0.0f <= rate && rate <= 1.0f);
    // Written as a negation so that NaN, which fails every comparison, is also caught before the
    // rounding.
    if (!(0.0f <= rate && rate <= 1.0f))
        return _buttonMinX;
    float range = float(static_cast<long long>(_buttonMaxX) - _buttonMinX);
    long long buttonX = std::llround(range * rate) + _buttonMinX;
    ASSERT(_buttonMinX <= buttonX && buttonX <= _buttonMaxX);
    // Float rounding over a very long track could land past an end; the clamp also keeps the
    // result within int.
    return int(std::min<long long>(std::max<long long>(buttonX, _buttonMinX), _buttonMaxX));
}

// The inverse of GetButtonX: with ends 10 and 110, x 36 stores 26 / 100 = 0.26, which reads back
// as 36. The caller must pass a position within the ends.
void SliderControl::SetButtonX(int buttonX)
{
    ASSERT(_buttonMinX <= buttonX && buttonX <= _buttonMaxX);
    ASSERT(_buttonMinX < _buttonMaxX);
    float rate =
        float(static_cast<long long>(buttonX) - _buttonMinX) / float(static_cast<long long>(_buttonMaxX) - _buttonMinX);
    ASSERT(0.0f <= rate && rate <= 1.0f);
    // Compared before the new rate is stored, otherwise no change would ever be heard. Writing
    // back an unmoved button gives the same quotient and stays silent.
    if (!_sound.empty() && rate != _variable->GetValue())
        Sound::GetSoundSystem().PlaySample(_sound, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    _variable->SetValue(rate);
}

// With the mouse at 200, the slider at 50 and point 8 of the button, x would be 142; an end at 110
// holds it there. This clamp is what lets callers pass the result straight to SetButtonX.
int SliderControl::ButtonXUnderMouse(int pointInButton)
{
    long long buttonX =
        static_cast<long long>(GetLastMousePos().x) - pointInButton - static_cast<long long>(GetScreenPos().x);
    return int(std::min<long long>(std::max<long long>(buttonX, _buttonMinX), _buttonMaxX));
}

// Only opaque pixels count, so transparent corners do not react. The button is tested separately,
// in its own coordinates, because it may stick out of the track.
bool SliderControl::IsMouseIn(const UsingPointer<Texture>& back, const UsingPointer<Texture>& button, int buttonX)
{
    Point local = GetLastMousePos() - GetScreenPos();
    return back->IsOpaquePixel(local.x, local.y) || button->IsOpaquePixel(local.x - buttonX, local.y - _buttonY);
}

bool SliderControl::IsMouseInActive(int buttonX)
{
    return IsMouseIn(_backActiveTexture, _buttonActiveTexture, buttonX);
}

bool SliderControl::IsMouseInNormal(int buttonX)
{
    return IsMouseIn(_backNormalTexture, _buttonNormalTexture, buttonX);
}

// Tells a press on the button from one on the bare track, where IsMouseInActive accepts both.
bool SliderControl::IsMouseOnButton(int buttonX)
{
    Point local = GetLastMousePos() - GetScreenPos();
    return _buttonActiveTexture->IsOpaquePixel(local.x - buttonX, local.y - _buttonY);
}

void SliderControl::SetActive()
{
    // Called only on the change of state, so that a fade is not started anew by every move over
    // the slider.
    ASSERT(!_isActive);
    _isActive = true;
    _backChanger->ChangeTexture(_backActiveTexture);
    _frontChanger->ChangeTexture(_frontActiveTexture);
    _buttonChanger->ChangeTexture(_buttonActiveTexture);
}

void SliderControl::SetInactive()
{
    ASSERT(_isActive);
    _isActive = false;
    _backChanger->ChangeTexture(_backNormalTexture);
    _frontChanger->ChangeTexture(_frontNormalTexture);
    _buttonChanger->ChangeTexture(_buttonNormalTexture);
}

// A press on the track jumps the button under the mouse; a press on the
// button drags it from the point pressed.
void SliderControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    int buttonX = GetButtonX();
    ASSERT_TEXT(!_press.IsHeld(), "!_isMouseCapturedByThis");
    // A press already captured elsewhere changes nothing here.
    if (!e->IsMouseCaptured()) {
        if (_isActive) {
            ASSERT(IsMouseInActive(buttonX));
            _press.PressOnArea(e, true);
            if (!IsMouseOnButton(buttonX))
                buttonX = ButtonXUnderMouse(_buttonDefaultDragX);
            // Taken after any jump, so the drag continues without a step. A press at local x 40 on
            // a button at 36 gives 4. The offset can lie outside the button: a track click at 130
            // with the button held at its end 110 gives 20.
            _dragOffset = GetLastMousePos().x - buttonX - GetScreenPos().x;
        } else {
            // The move before every press has made a slider under the mouse active.
            ASSERT(!IsMouseInNormal(buttonX));
        }
    }
    SetButtonX(buttonX);
}

// The release leaves the value where the drag put it.
void SliderControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) { _press.Release(e); }

void SliderControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Comes first, because the position and hit tests below read the remembered point.
    RememberMousePos(e->GetMousePos());
    int buttonX = GetButtonX();
    bool isFree = !e->IsMouseHandled();
    // While held, the button follows the mouse without a hit test, so the drag goes on even when
    // the pointer leaves the slider.
    if (e->IsMouseCaptured() && _press.IsHeld()) {
        e->ConfirmCapture();
        buttonX = ButtonXUnderMouse(_dragOffset);
        ASSERT(_isActive);
        e->SetPressedCursor();
    } else if (e->IsMouseCaptured()) {
        // Another control holds the mouse: the slider claims the move if the pointer is on it, but
        // does not light up.
        ASSERT(!_isActive);
        if (isFree && IsMouseInNormal(buttonX))
            e->SetMouseHandled();
    } else {
        ASSERT_TEXT(!_press.IsHeld(), "!_isMouseCapturedByThis");
        if (_isActive) {
            if (isFree && IsMouseInActive(buttonX)) {
                e->SetMouseHandled();
                e->SetActiveCursor();
            } else {
                // Reached when the mouse leaves or another control has already handled the move.
                // It also ends the highlight after a drag that was let go away from the slider.
                SetInactive();
            }
        } else if (isFree && IsMouseInNormal(buttonX)) {
            e->SetMouseHandled();
            e->SetActiveCursor();
            // Needed before a press can work, since OnMouseDown takes hold only of an active
            // slider.
            SetActive();
        }
    }
    SetButtonX(buttonX);
}

void SliderControl::Draw()
{
    int buttonX = GetButtonX();
    Point screen = GetScreenPos();
    _backChanger->Draw(screen.x, screen.y);
    // The filling ends at the button's range point; beyond the picture there
    // is nothing to clip.
    long long fillWidth = static_cast<long long>(_buttonRange) + buttonX;
    ASSERT_TEXT(fillWidth > 0, "frontRect.width > 0");
    Rect front = _frontNormalTexture->GetRect();
    if (fillWidth > 0 && front.width > 0 && front.height > 0) {
        // The picture is clipped, not stretched, so it is uncovered as the button moves. Range 8
        // and button x 36 show 44 pixels, or 40 if the picture is only 40 wide.
        Rect frontRect(screen.x, screen.y, int(std::min<long long>(fillWidth, front.width)), front.height);
        RenderDevice& device = GetRenderDevice();
        device.PushClipRect(frontRect, ClipSides::ALL);
        _frontChanger->Draw(screen.x, screen.y);
        device.PopClipRect();
    }
    _buttonChanger->Draw(screen.x + buttonX, screen.y + _buttonY);
    // Snaps a rate that falls between two pixels even without mouse input, as 0.256 becomes 0.26
    // on a track of 100.
    SetButtonX(buttonX);
}

void SliderControl::Update(float dt)
{
    _backChanger->Update(dt);
    _frontChanger->Update(dt);
    _buttonChanger->Update(dt);
}
