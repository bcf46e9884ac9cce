/*
 * Draws and animates a large button that sinks when pressed and springs back when released. The
 * state hooks Press, Release and SetActiveState change the pictures, and the first two also
 * restart a shared timer and rebuild the depth curve. Update advances the timer and turns the
 * curve into a pixel offset, and Draw applies that offset and a slight squash under a fixed frame.
 * Two flags, one for going down and one for going up, say whether the animation runs, and both may
 * be set at once.
 */
#include "game/gui/buttons/ButtonDownControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

ButtonDownControl::ButtonDownControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : PressableControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    ResourceManager& resources = GetResourceManager();
    _normalTexture = resources.GetTexture(textures->GetStringAttribute("normalId"));
    _activeTexture = resources.GetTexture(textures->GetStringAttribute("activeId"));
    _pressedTexture = resources.GetTexture(textures->GetStringAttribute("pressedId"));
    _normalLightTexture = resources.GetTexture(textures->GetStringAttribute("normalLigthId"));
    _activeLightTexture = resources.GetTexture(textures->GetStringAttribute("activeLigthId"));
    _pressedLightTexture = resources.GetTexture(textures->GetStringAttribute("pressedLigthId"));
    _frameTexture = resources.GetTexture(textures->GetStringAttribute("frameId"));
    if (textures->HasAttribute("disabledId"))
        _disabledTexture = resources.GetTexture(textures->GetStringAttribute("disabledId"));
    _textureChanger = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalTexture, CHANGE_TIME));
    _lightTextureChanger =
        ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_normalLightTexture, CHANGE_TIME));
    // Flashing is set on the picture changer, so the changer and both textures must exist by now.
    ReadFlashing(xe, ObjectWeakPointer<SmoothTextureChanger>(_textureChanger), _normalTexture, _activeTexture);
    ReadSounds(xe);
    // Without this element the depth stays 0: the button keeps its place and height, though the
    // press and release timers still run.
    ObjectWeakPointer<XmlElement> downShift = xe->GetFirstChildElement("downShift");
    if (downShift != NULL)
        _downShift = downShift->GetFloatAttribute("value");
}

ButtonDownControl::~ButtonDownControl() noexcept(false) {}

void ButtonDownControl::ChangeTextures(const UsingPointer<Texture>& texture, const UsingPointer<Texture>& light)
{
    _textureChanger->ChangeTexture(texture);
    _lightTextureChanger->ChangeTexture(light);
}

void ButtonDownControl::SetShiftCurve(bool isDown)
{
    _shiftSpline = KeySpline();
    for (int i = 0; i <= SHIFT_KEY_STEPS; ++i) {
        float t = float(i) / float(SHIFT_KEY_STEPS);
        float depth = isDown ? t : 1.0f - t;
        _shiftSpline.AddKey(_downShift * depth * depth, t);
    }
    _shiftSpline.CalculateGradient(false);
}

// The factor 7 is the inverse of SHIFT_TIME and stretches the timer over the curve: 0.142857 s
// gives 0.999999, the end of it. Change one and the other has to follow.
float ButtonDownControl::ShiftValue() const { return _shiftSpline.GetValue(7.0f * _shiftTimeCurrent); }

// Without a depth the button does not move, so it keeps its height too.
float ButtonDownControl::GetSquash() const
{
    if (!IsAnimating() && GetState() != PRESSED)
        return 1.0f;
    // Also keeps the division below from a zero depth. At full depth the factor is 1 - 0.05 =
    // 0.95, at half depth 0.975.
    if (_downShift == 0.0f)
        return 1.0f;
    return 1.0f - ShiftValue() / _downShift * SQUASH;
}

void ButtonDownControl::SetActiveState()
{
    SetState(ACTIVE);
    ChangeTextures(_activeTexture, _activeLightTexture);
    PlayActiveSound();
}

// A press that follows a release still under way goes down from where the
// button is.
void ButtonDownControl::Press()
{
    SetState(PRESSED);
    ChangeTextures(_pressedTexture, _pressedLightTexture);
    PlayPressedSound();
    if (!_isShiftingUp)
        _shift = Point(0, 0);
    _isShiftingDown = true;
    _shiftTimeCurrent = 0.0f;
    SetShiftCurve(true);
}

void ButtonDownControl::Release()
{
    // Read before SetState overwrites it: only a button that was pressed springs back, one that
    // was merely hovered just changes its pictures.
    bool wasPressed = GetState() == PRESSED;
    SetState(NORMAL);
    ChangeTextures(_normalTexture, _normalLightTexture);
    if (!wasPressed)
        return;
    // A finished press starts its way back from the full depth; a negative y is down, as in
    // Update.
    if (!_isShiftingDown)
        _shift = Point(0, -int(_downShift));
    _isShiftingUp = true;
    _shiftTimeCurrent = 0.0f;
    SetShiftCurve(false);
}

bool ButtonDownControl::IsMouseInNormalTexture() { return IsMouseIn(_normalTexture); }

bool ButtonDownControl::IsMouseInActiveTexture() { return IsMouseIn(_activeTexture); }

void ButtonDownControl::Update(float dt)
{
    _textureChanger->Update(dt);
    _lightTextureChanger->Update(dt);
    if (!IsAnimating())
        return;
    // The clamp keeps the curve from being read past its end. Press and Release set the timer to
    // 0, so the first step after them needs a dt above 0 to pass the assertion.
    _shiftTimeCurrent = std::min(_shiftTimeCurrent + dt, SHIFT_TIME);
    ASSERT(_shiftTimeCurrent > 0);
    // The offset is cut to whole pixels, a depth of 6.4 giving -6, while the squash uses the uncut
    // value.
    _shift.y = -int(ShiftValue());
    if (_shiftTimeCurrent >= SHIFT_TIME) {
        // A release that began during the press ends one step later.
        if (_isShiftingDown)
            _isShiftingDown = false;
        else
            _isShiftingUp = false;
    }
}

void ButtonDownControl::Draw()
{
    Point screen = GetScreenPos();
    // A held button takes the other path even when its animation is over, since it has to stay
    // down. At rest the light lies over the frame; on the moving path it goes with the button,
    // under the frame.
    if (!IsAnimating() && GetState() != PRESSED) {
        _textureChanger->Draw(screen.x, screen.y);
        _frameTexture->Draw(screen.x, screen.y);
        _lightTextureChanger->Draw(screen.x, screen.y);
        return;
    }
    // The button moves and squashes under the frame, which stays put.
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(screen.x + _shift.x), float(screen.y + _shift.y), 0);
    // Scaling after the translation squashes the button about its own origin, which is why the
    // pictures are drawn at 0, 0.
    device.Scale(1, GetSquash(), 1);
    _textureChanger->Draw(0, 0);
    _lightTextureChanger->Draw(0, 0);
    device.PopMatrix();
    _frameTexture->Draw(screen.x, screen.y);
}
