/*
 * Moves a text along a straight line while two splines, sampled by the share of life gone, set its
 * scale and alpha. The constructor fills the splines, Update advances the clock and the offset,
 * and Draw turns the clock into a share and renders. Nothing is drawn before the delay has passed
 * or after the end.
 */
#include "game/widgets/panel/FloatingTextEffect.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"

#include <algorithm>

namespace {

// Scale keys: small at both ends, full size between.
constexpr float SMALL_SCALE = 0.2f;
const float SCALE_KEYS[] = {SMALL_SCALE, 1, 1, 1, 1, SMALL_SCALE};
// Alpha keys, times the alpha factor: a factor of 4/3 or more is full alpha
// on the three middle keys.
constexpr float ALPHA_KEY = 0.75f;
constexpr int CENTRED = 2;

} // namespace

// The clock starts below zero: a delay of 0.5 starts it at -0.5, so the wait comes on top of the
// duration.
FloatingTextEffect::FloatingTextEffect(float x, float y, const std::string& text, float riseDistance, float duration,
                                       float scale, const std::string& fontName, float alphaFactor, float delay)
    : _position(x, y), _riseDistance(riseDistance), _scale(scale), _fontName(fontName), _text(text),
      _duration(duration), _time(-delay), _color(255, 255, 255)
{
    for (float key : SCALE_KEYS)
        _scaleSpline.addKey(key);
    _scaleSpline.CalculateGradient(false);
    // A factor of 1.5 gives middle keys of 1.125, which AlphaAt cuts to 1.
    float middle = ALPHA_KEY * alphaFactor;
    for (float key : {0.0f, middle, middle, middle, 0.0f})
        _alphaSpline.addKey(key);
    _alphaSpline.CalculateGradient(false);
}

void FloatingTextEffect::SetAddCoeff(float addCoeff)
{
    ASSERT(0 <= addCoeff && addCoeff <= 1);
    _addCoeff = addCoeff;
}

float FloatingTextEffect::ScaleAt(float p) const { return _scaleSpline.getGlobalFrame(p) * _scale; }

float FloatingTextEffect::AlphaAt(float p) const { return std::min(_alphaSpline.getGlobalFrame(p), 1.0f); }

void FloatingTextEffect::Update(float dt)
{
    if (IsFinished())
        return;
    _time += dt;
    // Worked out from the whole time, not added up per frame: 20 over 1 second gives 10 at 0.5.
    _rise = _riseDistance / _duration * _time;
}

void FloatingTextEffect::Draw()
{
    if (IsFinished() || _time < 0)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushColor(_color);
    device.PushMatrix();
    device.Translate(_position._x, _position._y + _rise, 0);
    float p = _time / _duration;
    device.PushAlpha(AlphaAt(p));
    device.SetFont(_fontName);
    float s = ScaleAt(p);
    device.DrawString(FPoint(), _text, s, CENTRED, false);
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(_addCoeff);
    device.DrawString(FPoint(), _text, s, CENTRED, false);
    device.PopAlpha();
    // Blend mode and stacks are restored in reverse order, so later drawing is not affected.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopAlpha();
    device.PopMatrix();
    device.PopColor();
}
