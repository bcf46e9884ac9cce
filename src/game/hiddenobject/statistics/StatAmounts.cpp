/*
 * Animates two kinds of money row: an amount that wobbles in as its increaser starts, and a total
 * that spins, shrinks and fades into place before setting off a pulse and a burst. Each waits on
 * its appear delay, which Update advances and Draw checks, so no text shows before its time. The
 * later delays start in the very update that ends the first one, and that update's whole step
 * counts for them too.
 */
#include "game/app/messages/MessageServer.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/hiddenobject/statistics/StatMoney.h"
#include "game/hiddenobject/statistics/StatSounds.h"
#include "game/hiddenobject/statistics/StatTotalMoney.h"
#include "game/hiddenobject/StatisticsReceivers.h"
#include "game/media/render/RenderDevice.h"

#include <cmath>

namespace {

const int ALIGN_CENTRE = 2;
const Vector3 Z_AXIS(0, 0, 1);
const float WOBBLE_TIME = 0.7f;
// Four swings whose amplitude drops a degree at a time from ten.
const float WOBBLE_TURNS = 8 * Math::PI;
const float WOBBLE_DEGREES = 10;
// The same distance at which the flights end left of their amount, so the burst starts where the
// train arrives.
const float BURST_LEFT = 20;
const float SPIN_TIME = 0.6f;

} // namespace

namespace Stat {

Money::Money(float x, float y, float startTime, int amount)
    : _x(x), _y(y), _amount(amount), _font("welcome"), _increaser(0, amount), _appear(startTime), _wobble(WOBBLE_TIME)
{
}

void Money::Update(float dt)
{
    if (_appear.Update(dt)) {
        _increaser.Start();
        // A zero amount or a fast-forward step brings neither burst nor sample, but the increaser
        // is started all the same.
        if (_amount > 0 && dt < LONG_STEP) {
            _effects.Add("StatAppearMoney", _x - BURST_LEFT, _y);
            PlaySample("stat_bonus_train_arrive");
        }
    }
    if (_appear.IsFinished()) {
        _wobble.Update(dt);
        _effects.Update(dt);
    }
    _increaser.Update(dt);
}

void Money::Draw()
{
    if (!_appear.IsFinished())
        return;
    _effects.Draw();
    RenderDevice& device = GetRenderDevice();
    float p = _wobble.Progress();
    // The amplitude falls in whole degrees: at p = 0.35 it is 10 - 3 = 7, and at p = 1 it is 0,
    // which leaves the text upright.
    float angle = std::sin(ease(p, 1, 0) * WOBBLE_TURNS) * (WOBBLE_DEGREES - std::trunc(WOBBLE_DEGREES * p));
    std::string text = GetShownText();
    int w = device.GetTextWidth(_font, text);
    device.SetFont(_font);
    device.PushMatrix();
    device.Translate(_x - float(w / 2), _y, 0);
    device.Rotate(Z_AXIS, angle);
    device.DrawString(FPoint(0, 0), text, 1, ALIGN_CENTRE, true);
    device.PopMatrix();
}

TotalMoney::TotalMoney(float x, float y, float startTime, int amount)
    : _x(x), _y(y), _amount(amount), _font("welcome"), _appear(startTime), _spin(SPIN_TIME)
{
    // Shifted once, before the keys are made, so that the spin and the later burst share the same
    // point.
    _x -= float(GetRenderDevice().GetTextWidth(_font, Text()) / 2);
    // Both keys are equal: the total turns and shrinks on the spot.
    _position.addKey(FPoint(_x, _y));
    _position.addKey(FPoint(_x, _y));
    for (float v : {0.0f, 0.3f, 1.0f})
        _alpha.addKey(v);
    for (float v : {20.0f, 8.0f, 1.0f})
        _scale.addKey(v);
    // Two whole turns that end upright.
    for (float v : {720.0f, 0.0f})
        _angle.addKey(v);
    _position.CalculateGradient(false);
    _alpha.CalculateGradient(false);
    _scale.CalculateGradient(false);
    _angle.CalculateGradient(false);
}

void TotalMoney::Update(float dt)
{
    if (_appear.Update(dt))
        PlaySample("stat_total");
    if (!_appear.IsFinished())
        return;
    // True in a single update, so the pulse and the burst come once, when the text has settled.
    if (_spin.Update(dt)) {
        MessageServer::SendMessage(StatisticsReceivers::PULSATOR_NAME, "pulse");
        _effect = ObjectSmartPointer<ParticleEffectWrapper>(new ParticleEffectWrapper("StatAppearTotal", _x, _y));
    }
    if (_effect != NULL && !_effect->effect.finished)
        _effect->effect.Update(dt);
}

void TotalMoney::Draw()
{
    if (_effect != NULL && !_effect->effect.finished)
        _effect->effect.Draw();
    if (!_appear.IsFinished())
        return;
    RenderDevice& device = GetRenderDevice();
    float q = _spin.Progress();
    FPoint at = _position.getGlobalFrame(q);
    device.PushMatrix();
    // Moved first, then scaled and turned, so both act about the text's own point and not the
    // rows' origin.
    device.Translate(at._x, at._y, 0);
    device.ScaleUniform(_scale.getGlobalFrame(q));
    device.Rotate(Z_AXIS, _angle.getGlobalFrame(q));
    device.PushAlpha(_alpha.getGlobalFrame(q));
    device.SetFont(_font);
    device.DrawString(FPoint(0, 0), Text(), 1, ALIGN_CENTRE, true);
    device.PopAlpha();
    device.PopMatrix();
}

} // namespace Stat
