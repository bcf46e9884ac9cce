// The drawing of an item: as placed, pulsing and flying after its find, a hint
// item's spin, and the gold band of the shine that sweeps over wanted items.
#include "game/hiddenobject/items/ISpyItem.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Vector3.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/media/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The band runs parallel to the line y = x + SHINE_LINE_OFFSET.
const float SHINE_LINE_OFFSET = 1000.0f;
// LerpColor mixes the alpha as well, so the band fades out to alpha 0 at its edges.
const Color SHINE_OUTSIDE(255, 255, 255, 0);
const Color SHINE_GOLD(255, 192, 0, 255);
// The pulse eases in over its first 30 %; the flight in and out over 30 % each.
const float PULSE_EASE_IN = 0.3f;
const float FLIGHT_EASE = 0.3f;

Color LerpColor(Color from, Color to, float r)
{
    // The int arguments let b - a go negative. With r in 0..1 the result fits the byte: at r = 0.5
    // the green between 255 and 192 is 223.5, rounded to 224.
    auto mix = [r](int a, int b) { return static_cast<std::uint8_t>(std::lround(a + (b - a) * r)); };
    return Color(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha));
}

} // namespace

// The half sizes, the angle and the zooms must be set before this runs: the corner distances are
// measured with them and do not follow later changes.
void ISpyItem::PrepareShine()
{
    if (_texture == NULL)
        return;
    Rect rect = _texture->GetRect();
    int w = rect.width;
    int h = rect.height;
    const Point corners[CORNERS] = {Point(0, 0), Point(w - 1, 0), Point(0, h - 1), Point(w - 1, h - 1)};
    for (int i = 0; i < CORNERS; ++i)
        _cornerDistances[i] = ShineDistance(corners[i].x, corners[i].y);
    _shineDistMin = *std::min_element(_cornerDistances, _cornerDistances + CORNERS);
    _shineDistMax = *std::max_element(_cornerDistances, _cornerDistances + CORNERS);
    // A picture whose corners all lie on one parallel of the band (a single
    // texel, or a line along it) has no width for the band to cross.
    if (!(_shineDistMax > _shineDistMin)) {
        ReportData("is too small for the shine to cross it: its corners lie at one distance from the band "
                   "(check: _shineDistMax > _shineDistMin)");
        _shineDistMax = _shineDistMin + 1;
    }
    _shineRotation = KeySpline();
    // AddKey takes the value first and its place on the curve second. Both keys hold 0, so the
    // shine does not turn the picture.
    _shineRotation.AddKey(0, 0);
    _shineRotation.AddKey(0, 1);
    _shineRotation.CalculateGradient(false);
    _shineScale = KeySpline();
    const float scaleKeys[][2] = {{0, 1.0f},    {0.1f, 1.0f}, {0.3f, 1.1f}, {0.5f, 1.0f},
                                  {0.7f, 1.1f}, {0.9f, 1.0f}, {1.0f, 1.0f}};
    // Each row holds the phase and then the scale, hence the swapped arguments.
    for (const auto& key : scaleKeys)
        _shineScale.AddKey(key[1], key[0]);
    _shineScale.CalculateGradient(false);
}

float ISpyItem::ShineDistance(int px, int py) const
{
    FPoint p(px - _halfWidth, py - _halfHeight);
    Point turned = p.Rotate(_angle * Math::DEGREES_TO_RADIANS).Scale(_xZoom, _yZoom).GetRounded();
    float x = static_cast<float>(turned.x);
    float y = static_cast<float>(turned.y);
    float footX = (x + y - SHINE_LINE_OFFSET) / 2;
    float footY = (x + y + SHINE_LINE_OFFSET) / 2;
    return std::hypot(x - footX, y - footY);
}

float ISpyItem::ShineIntensity(float distance) const
{
    float d = (distance - _shineDistMin) / (_shineDistMax - _shineDistMin);
    ASSERT(0 <= d && d <= 1);
    // The light is a tent of half width 1 whose peak moves from -1 at phase 0 to 2 at phase 1. At
    // both ends every corner gets 0, so the glow comes and goes without a jump; at phase 0.5 the
    // nearest and the farthest corner both get 0.5.
    float s = d - (3 * _shinePhase - 1);
    if (-1 < s && s < 0)
        return 1 + s;
    if (0 <= s && s < 1)
        return 1 - s;
    return 0;
}

float ISpyItem::GetCornerShine(int corner) const
{
    ASSERT(0 <= corner && corner < CORNERS);
    return ShineIntensity(_cornerDistances[corner]);
}

void ISpyItem::DrawAt(const FPoint& position, float scale, float extraAngle)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(position._x, position._y, 0);
    // The picture is turned first and scaled after that, as in ShineDistance. Changing the order
    // in one place only would shift the band against the picture.
    device.Scale(scale * _xZoom, scale * _yZoom, 1);
    device.Rotate(Vector3(0, 0, 1), extraAngle + _angle);
    device.PushColor(_color);
    if (_type == TYPE_PICTURE)
        DrawPicture();
    else if (_type == TYPE_EFFECT)
        _ownEffects.Draw();
    else
        ASSERT_TEXT(false, "false");
    device.PopColor();
    device.PopMatrix();
}

void ISpyItem::DrawPicture()
{
    if (_texture == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    if (!_isShining) {
        _texture->Draw(-_halfWidth, -_halfHeight);
        return;
    }
    // Turn and scale come before the shift by half the size, so that they act about the picture's
    // centre.
    device.Rotate(Vector3(0, 0, 1), _shineRotation.GetValue(_shinePhase));
    device.ScaleUniform(_shineScale.GetValue(_shinePhase));
    device.Translate(static_cast<float>(-_halfWidth), static_cast<float>(-_halfHeight), 0);
    _texture->Draw(0, 0);
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    Rect rect = _texture->GetRect();
    float w = static_cast<float>(rect.width);
    float h = static_cast<float>(rect.height);
    Color c[CORNERS];
    for (int i = 0; i < CORNERS; ++i)
        c[i] = LerpColor(SHINE_OUTSIDE, SHINE_GOLD, GetCornerShine(i));
    _texture->DrawQuadColored(FPoint(0.0f, 0.0f), c[0], FPoint(w, 0.0f), c[1], FPoint(0.0f, h), c[2], FPoint(w, h),
                              c[3], TextureWindow::Whole());
    // DrawAt restores only the matrix and the colour, so the blend mode has to be put back here.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

void ISpyItem::Draw()
{
    if (!_doShow || _isFound)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(1.0f);
    _effects.Draw();
    DrawAt(_pos, 1.0f, 0.0f);
    device.PopAlpha();
}

void ISpyItem::DrawFlight()
{
    if (!_doShow || !_isFound || _isHint)
        return;
    float t = _time - _foundTime;
    float p = _pulseTime;
    float f = _flightTime;
    // The wobble runs over pulse and flight as one span. With p = 0.5 and f = 1.5, t = 1.25 gives
    // u = 0.625 while the flight itself is half way.
    float u = std::min(std::max(t / (p + f), 0.0f), 1.0f);
    float extraAngle = _wobble.getGlobalFrame(u);
    if (t < p) {
        float e = ease(t / p, PULSE_EASE_IN, 0);
        DrawAt(_pos, _pulse.getGlobalFrame(e), extraAngle);
    } else if (t < p + f) {
        ASSERT(_targetZoom > 0);
        float e = ease((t - p) / f, FLIGHT_EASE, FLIGHT_EASE);
        FPoint point = _flightPath.getGlobalFrame(e);
        if (_trainEffect != NULL) {
            _trainEffect->effect.x = point._x;
            _trainEffect->effect.y = point._y;
        }
        // The scale goes from 1 to _targetZoom along the same eased share as the path.
        DrawAt(point, (_targetZoom - 1) * e + 1, extraAngle);
    } else {
        if (!_trainReleased) {
            if (_trainEffect != NULL)
                _trainEffect->effect.Stop();
            _trainEffect = ObjectSmartPointer<ParticleEffectWrapper>();
            _trainReleased = true;
        }
        // The flight ends in the drawing, not in Update: without calls to this method the item is
        // not hidden and its surfacing is not reported.
        Hide();
        GameFieldReceiver::Send(GameFieldReceiver::ITEM_SURFACED);
    }
}

void ISpyItem::DrawHintSpin()
{
    if (!_doShow || !_isFound || !_isHint)
        return;
    float t = _time - _foundTime;
    // Past the delay nothing is drawn here, which also keeps nt below 1 for both curves.
    if (t >= _hintDelay)
        return;
    float nt = t / _hintDelay;
    DrawAt(_pos, _hintScale.GetValue(nt), _hintAngle.GetValue(nt));
}
