/*
 * Flies a train effect to each bonus amount and meanwhile animates the level screen's panel it
 * comes from, drawn again over the dialog. Three bonuses share the base class's train and add
 * phases of their own; the mega bonus follows a spline and steps itself. A phase is a pair of
 * delays, one that waits until some lead before the amount enters and one whose progress drives
 * the swell. Train positions are relative to the rows' origin and panels to the screen, so the
 * origin is subtracted or added between them. Masking or hiding is undone when its phase ends, so
 * updates must go on until then.
 */
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/text/Float.h"
#include "game/core/geometry/Math.h"
#include "game/hiddenobject/statistics/StatFlight.h"
#include "game/hiddenobject/statistics/StatHintBonus.h"
#include "game/hiddenobject/statistics/StatItemMoney.h"
#include "game/hiddenobject/statistics/StatMegaBonus.h"
#include "game/hiddenobject/statistics/StatSounds.h"
#include "game/hiddenobject/statistics/StatTimeBonus.h"
#include "game/hiddenobject/ISpyTargetsReceiver.h"
#include "game/hiddenobject/StatisticsReceivers.h"
#include "game/media/render/RenderDevice.h"
#include "game/widgets/MaskDialogReceiver.h"

#include <cmath>
#include <cstdint>

namespace {

const float ARRIVAL_LEFT = 20;
// The train leaves this long before its amount enters.
const float TRAIN_LEAD = 0.7f;
// Equal to the lead, so the train arrives as the amount enters: for an amount at 3.0 it leaves at
// 2.3.
const float FLIGHT_TIME = 0.7f;
const char* const TRAIN_EFFECT = "EffectWay";
const char* const SHORT_TRAIN = "stat_bonus_train_short";
const char* const LONG_TRAIN = "stat_bonus_train_long";
const char* const DIALOG = StatisticsReceivers::DIALOG_NAME;
// The hints panel's mask lies here over the dialog.
constexpr int MASK_X = 693;
constexpr int MASK_Y = 6;

const FPoint HINTS_TITLE(724, 78);
const FPoint MONEY_PANEL(724, 578);
const FPoint CLOCK(73, 82);

// The hint panel's window in the darkening and the glow of the hints title.
const float MASK_LEAD = 1.2f;
// With its lead, the mask lasts from 1.2 s before the amount enters to 0.8 s after.
const float MASK_TIME = 2.0f;
const float GLOW_LEAD = 0.9f;
// The glow runs from 0.9 s before the amount enters to 1.6 s after, outlasting the mask.
const float GLOW_TIME = 2.5f;
const FPoint HINTS_GLOW_CENTRE(749, 51);
const float HINTS_GLOW_SWELL = 0.1f;

const float PULSE_LEAD = 1.2f;
const float PULSE_TIME = 2.0f;
const FPoint MONEY_PULSE_CENTRE(660, 578);
const FPoint MONEY_GLOW_CENTRE(723, 578);
const float MONEY_GLOW_SWELL = 0.05f;
const FPoint CLOCK_CENTRE(70, 60);
const Color CLOCK_DARK(75, 75, 75, 255);
const Color TARGETS_DARK(150, 150, 150, 255);
const Color WHITE(255, 255, 255, 255);

const float MEGA_LEAD = 2.0f;
// Equal to its lead, so this train too arrives as the amount enters.
const float MEGA_TIME = 2.0f;
// Screen points; the constructor shifts them to the rows' origin and adds the arrival as the last
// key.
const FPoint MEGA_PATH[] = {FPoint(580, 40), FPoint(240, 40), FPoint(128, 240)};
// A fast-forward plays the mega train in steps this long.
const float MEGA_STEP = 0.05f;
// The mega glow: up over the first 30 %, held, down over the last 30 %.
const float MEGA_RAMP = 0.3f;
// One over the ramp, so that 0.3 of the phase reaches 1.
const float MEGA_RAMP_SPEED = 3.3333333f;

Color LerpColor(Color from, Color to, float r)
{
    // Expects r from 0 to 1, since a result outside 0 to 255 would not fit the channel. From 75 to
    // 255 at 0.5 it gives 165.
    auto mix = [r](int a, int b) { return static_cast<std::uint8_t>(std::lround(float(a) + float(b - a) * r)); };
    return Color(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue), mix(from.alpha, to.alpha));
}

// A quick swell by 8 % that holds and eases back.
void SetSwellKeys(KeySpline& spline)
{
    // Pairs of time and value, while AddKey takes the value first. The repeated 1.08 makes the
    // hold: over a phase of 2 s it is reached at 0.4 s and left at 0.54 s.
    const float keys[][2] = {{0.0f, 1.0f}, {0.2f, 1.08f}, {0.23f, 1.08f}, {0.27f, 1.08f}, {1.0f, 1.0f}};
    for (const auto& key : keys)
        spline.AddKey(key[1], key[0]);
    spline.CalculateGradient(false);
}

void Send(const char* receiver, const std::string& message) { MessageServer::SendMessage(receiver, message); }

} // namespace

namespace Stat {

float Swell(float progress) { return std::sin(Math::PI * progress); }

// A start time below the lead gives a negative delay, which simply runs out in the first update.
Flight::Flight(float x, float y, float t, int innerX, int innerY, float fromX, float fromY)
    : _start(fromX - float(innerX), fromY - float(innerY)), _arrival(x - ARRIVAL_LEFT, y), _innerX(float(innerX)),
      _innerY(float(innerY)), _trainStart(t - TRAIN_LEAD), _flight(FLIGHT_TIME)
{
}

FPoint Flight::GetTrainPos() const { return _train != NULL ? FPoint(_train->effect.x, _train->effect.y) : _start; }

void Flight::UpdateTrain(float dt)
{
    // A fast-forward step creates no train, and without one the flight below never advances.
    if (_trainStart.Update(dt) && dt < LONG_STEP) {
        PlaySample(SHORT_TRAIN);
        _train =
            ObjectSmartPointer<ParticleEffectWrapper>(new ParticleEffectWrapper(TRAIN_EFFECT, _start._x, _start._y));
    }
    if (!_trainStart.IsFinished() || _train == NULL)
        return;
    if (_flight.Update(dt)) {
        // The particles already out live on.
        _train->effect.Stop();
        return;
    }
    if (_train->effect.finished)
        return;
    // Goes on after arrival until the last particles are gone; the progress is then 1, which keeps
    // the emitter at the arrival point.
    _train->effect.Update(dt);
    float p = _flight.Progress();
    _train->effect.x = _start._x + (_arrival._x - _start._x) * p;
    // Squaring the progress for y alone bends the path: halfway through the flight the train has
    // covered half the way in x but a quarter in y.
    _train->effect.y = _start._y + (_arrival._y - _start._y) * p * p;
}

void Flight::DrawTrain()
{
    if (_trainStart.IsFinished() && _train != NULL && !_train->effect.finished)
        _train->effect.Draw();
}

void Flight::DrawHolder(const std::string& holder, float cx, float cy, float scale)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // Takes back the rows' origin, so the control draws at its screen coordinates. The scaling
    // then leaves (cx, cy) fixed: at scale 1.08 a point 10 away from it lands 10.8 away.
    device.Translate(-_innerX, -_innerY, 0);
    device.Translate(cx, cy, 0);
    device.ScaleUniform(scale);
    device.Translate(-cx, -cy, 0);
    MessageServer::SendMessage(holder, "draw");
    device.PopMatrix();
}

HintBonus::HintBonus(float x, float y, float t, int innerX, int innerY)
    : Flight(x, y, t, innerX, innerY, HINTS_TITLE._x, HINTS_TITLE._y), _maskStart(t - MASK_LEAD), _mask(MASK_TIME),
      _glowStart(t - GLOW_LEAD), _glow(GLOW_TIME)
{
}

void HintBonus::Update(float dt)
{
    UpdateTrain(dt);
    // Mask, inverse and position are sent once, ahead of the first alpha. A step long enough to
    // end both delays sends them and then the unset in the same call.
    if (_maskStart.Update(dt)) {
        Send(DIALOG, MaskDialogReceiver::SetMask("gamefield_panel_hintmask"));
        Send(DIALOG, MaskDialogReceiver::SetInvertMask("gamefield_panel_hintmask_invert"));
        Send(DIALOG, MaskDialogReceiver::SetMaskPos(MASK_X, MASK_Y));
    }
    if (_maskStart.IsFinished() && !_mask.IsFinished()) {
        if (_mask.Update(dt))
            Send(DIALOG, MaskDialogReceiver::UNSET_MASK);
        else
            Send(DIALOG, MaskDialogReceiver::SetMaskAlpha(Swell(_mask.Progress())));
    }
    _glowStart.Update(dt);
    if (_glowStart.IsFinished())
        _glow.Update(dt);
}

void HintBonus::Draw()
{
    DrawTrain();
    if (!_glowStart.IsFinished() || _glow.IsFinished())
        return;
    RenderDevice& device = GetRenderDevice();
    // One swell drives both alpha and size, so the glow starts and ends invisible and is 10 %
    // larger at its middle.
    float s = Swell(_glow.Progress());
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(s);
    DrawHolder(StatisticsReceivers::HINTS_TITLE_HOLDER_NAME, HINTS_GLOW_CENTRE._x, HINTS_GLOW_CENTRE._y,
               1 + HINTS_GLOW_SWELL * s);
    device.PopAlpha();
    // The blend mode is set rather than pushed, so it has to be put back for whatever is drawn
    // next.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

ItemMoney::ItemMoney(float x, float y, float t, int innerX, int innerY)
    : Flight(x, y, t, innerX, innerY, MONEY_PANEL._x, MONEY_PANEL._y), _pulseStart(t - PULSE_LEAD), _pulse(PULSE_TIME),
      _glowStart(t - GLOW_LEAD), _glow(GLOW_TIME)
{
    SetSwellKeys(_swell);
}

void ItemMoney::Update(float dt)
{
    UpdateTrain(dt);
    _pulseStart.Update(dt);
    if (_pulseStart.IsFinished())
        _pulse.Update(dt);
    _glowStart.Update(dt);
    if (_glowStart.IsFinished())
        _glow.Update(dt);
}

void ItemMoney::Draw()
{
    RenderDevice& device = GetRenderDevice();
    // The pulsing panel goes under the train and the glow over it. The pulse fades in and out by
    // the sine while its size follows the spline keys.
    if (_pulseStart.IsFinished() && !_pulse.IsFinished()) {
        float q = _pulse.Progress();
        device.PushAlpha(Swell(q));
        DrawHolder(StatisticsReceivers::MONEY_PANEL_HOLDER_NAME, MONEY_PULSE_CENTRE._x, MONEY_PULSE_CENTRE._y,
                   _swell.GetValue(q));
        device.PopAlpha();
    }
    DrawTrain();
    if (_glowStart.IsFinished() && !_glow.IsFinished()) {
        float s = Swell(_glow.Progress());
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
        device.PushAlpha(s);
        DrawHolder(StatisticsReceivers::MONEY_HOLDER_NAME, MONEY_GLOW_CENTRE._x, MONEY_GLOW_CENTRE._y,
                   1 + MONEY_GLOW_SWELL * s);
        device.PopAlpha();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }
}

TimeBonus::TimeBonus(float x, float y, float t, int innerX, int innerY)
    : Flight(x, y, t, innerX, innerY, CLOCK._x, CLOCK._y), _clockStart(t - PULSE_LEAD), _clock(PULSE_TIME)
{
    SetSwellKeys(_swell);
}

void TimeBonus::Update(float dt)
{
    UpdateTrain(dt);
    // The hide comes as the phase starts and the show as it ends, once each; Draw shows the clock
    // only between the two.
    if (_clockStart.Update(dt))
        Send(StatisticsReceivers::CLOCK_HOLDER_NAME, "hide");
    if (_clockStart.IsFinished() && _clock.Update(dt))
        Send(StatisticsReceivers::CLOCK_HOLDER_NAME, "show");
}

void TimeBonus::Draw()
{
    DrawTrain();
    if (!_clockStart.IsFinished() || _clock.IsFinished())
        return;
    RenderDevice& device = GetRenderDevice();
    float q = _clock.Progress();
    // The clock goes from dark to full colour at the middle of the phase and back to dark.
    device.PushColor(LerpColor(CLOCK_DARK, WHITE, Swell(q)));
    DrawHolder(StatisticsReceivers::CLOCK_HOLDER_NAME, CLOCK_CENTRE._x, CLOCK_CENTRE._y, _swell.GetValue(q));
    device.PopColor();
}

MegaBonus::MegaBonus(float x, float y, float t, int innerX, int innerY)
    : _innerX(float(innerX)), _innerY(float(innerY)), _trainStart(t - MEGA_LEAD), _flight(MEGA_TIME)
{
    for (const FPoint& p : MEGA_PATH)
        _path.addKey(FPoint(p._x - _innerX, p._y - _innerY));
    // Already relative to the rows' origin, unlike the points before it.
    _path.addKey(FPoint(x - ARRIVAL_LEFT, y));
    _path.CalculateGradient(false);
}

void MegaBonus::Update(float dt)
{
    // A fast-forward still plays the whole flight, its sound and messages in order.
    if (dt > LONG_STEP) {
        float rest = dt;
        // Leaves a remainder of at most one step: 0.12 is played as 0.05, 0.05 and 0.02.
        while (rest > MEGA_STEP) {
            Step(MEGA_STEP);
            rest -= MEGA_STEP;
        }
        Step(rest);
        // The time is used up, so the call below must not count it again.
        dt = 0;
    }
    Step(dt);
}

void MegaBonus::Step(float dt)
{
    if (_trainStart.Update(dt)) {
        Send(StatisticsReceivers::TARGETS_HOLDER_NAME, "hide");
        if (dt < LONG_STEP) {
            PlaySample(LONG_TRAIN);
            FPoint from = _path.getGlobalFrame(0);
            _train =
                ObjectSmartPointer<ParticleEffectWrapper>(new ParticleEffectWrapper(TRAIN_EFFECT, from._x, from._y));
        }
    }
    if (!_trainStart.IsFinished())
        return;
    // True once, at the end of the flight: the targets are shown again, the train stops emitting
    // and the receiver learns that the effect is over.
    if (_flight.Update(dt)) {
        Send(StatisticsReceivers::TARGETS_HOLDER_NAME, "show");
        if (_train != NULL)
            _train->effect.Stop();
        Send(ISpyTargetsReceiver::NAME, ISpyTargetsReceiver::BONUS_EFFECT_KILLED);
        return;
    }
    // Taken from the path and not from the train, so the position is sent even when there is no
    // train.
    FPoint p = _path.getGlobalFrame(_flight.Progress());
    if (_train != NULL && !_train->effect.finished) {
        _train->effect.Update(dt);
        _train->effect.x = p._x;
        _train->effect.y = p._y;
    }
    // Back to screen coordinates, which the receiver gets in place of the rows' own.
    Send(ISpyTargetsReceiver::NAME, ISpyTargetsReceiver::SetBonusEffectPos(p._x + _innerX, p._y + _innerY));
}

void MegaBonus::Draw()
{
    // Tested apart from the flight, so that particles left after the arrival are still drawn.
    if (_trainStart.IsFinished() && _train != NULL && !_train->effect.finished)
        _train->effect.Draw();
    if (!_trainStart.IsFinished() || _flight.IsFinished())
        return;
    float q = _flight.Progress();
    ASSERT_TEXT(q <= 1, "p <= 1");
    // At q = 0.15 the ramp gives 0.5, from 0.3 to 0.7 it stays at 1, and at 0.85 it is back to
    // 0.5.
    float m = q < MEGA_RAMP ? q * MEGA_RAMP_SPEED : q < 1 - MEGA_RAMP ? 1 : 1 - (q - (1 - MEGA_RAMP)) * MEGA_RAMP_SPEED;
    RenderDevice& device = GetRenderDevice();
    device.PushColor(LerpColor(TARGETS_DARK, WHITE, m));
    device.PushMatrix();
    // No scaling here, so undoing the rows' origin is all the targets need to draw in their place
    // on screen.
    device.Translate(-_innerX, -_innerY, 0);
    MessageServer::SendMessage(StatisticsReceivers::TARGETS_HOLDER_NAME, "draw");
    device.PopMatrix();
    device.PopColor();
}

} // namespace Stat
