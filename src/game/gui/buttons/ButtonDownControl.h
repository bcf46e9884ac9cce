#pragma once
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/PressableControl.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/media/textures/Texture.h"

// The large menu button: a picture and a light picture for each state under
// a frame that stays put, hover and press sounds, and a press that pushes the
// button down by "downShift" pixels, squashing it a little, until it springs
// back on release. Elements "textures" (normalId, activeId, pressedId, the
// three light pictures normalLigthId, activeLigthId, pressedLigthId, frameId,
// optional disabledId), optional "flashing" (period, maxAlpha), "sounds"
// (activeId, pressedId) and "downShift" (value).
class ButtonDownControl : public PressableControl {
public:
    static constexpr float CHANGE_TIME = 1.0f / 7.0f;
    // Seconds of the press and of the release animation.
    static constexpr float SHIFT_TIME = 0.142857f;
    // The share of its height the button loses at the full depth.
    static constexpr float SQUASH = 0.05f;
    static constexpr int SHIFT_KEY_STEPS = 10;

    ButtonDownControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ButtonDownControl() noexcept(false) override;

    UsingPointer<Texture> GetNormalPicture() const override { return _normalTexture; }
    void Draw() override;
    void Update(float dt) override;

    // The button's offset now; x is always 0.
    Point GetShift() const { return _shift; }
    // The height factor the button is drawn with now.
    float GetSquash() const;
    bool IsAnimating() const { return _isShiftingDown || _isShiftingUp; }

protected:
    void Press();
    void Release();
    void SetActiveState();
    bool IsMouseInNormalTexture() override;
    bool IsMouseInActiveTexture() override;

    void EnterNormal() override { Release(); }
    void EnterActive() override { SetActiveState(); }
    void EnterPressed() override { Press(); }
    // A held press is tested against the active picture.
    bool IsMouseInHeldTexture() override { return IsMouseInActiveTexture(); }

private:
    void ChangeTextures(const UsingPointer<Texture>& texture, const UsingPointer<Texture>& light);
    // The curve from 0 to the full depth (down) or back (up), over 0..1.
    void SetShiftCurve(bool isDown);
    float ShiftValue() const;

    UsingPointer<Texture> _normalTexture;
    UsingPointer<Texture> _activeTexture;
    UsingPointer<Texture> _pressedTexture;
    UsingPointer<Texture> _normalLightTexture;
    UsingPointer<Texture> _activeLightTexture;
    UsingPointer<Texture> _pressedLightTexture;
    UsingPointer<Texture> _frameTexture;
    UsingPointer<Texture> _disabledTexture;
    ObjectSmartPointer<SmoothTextureChanger> _textureChanger;
    ObjectSmartPointer<SmoothTextureChanger> _lightTextureChanger;
    float _downShift = 0.0f;
    KeySpline _shiftSpline;
    float _shiftTimeCurrent = 0.0f;
    Point _shift;
    bool _isShiftingDown = false;
    bool _isShiftingUp = false;
};
