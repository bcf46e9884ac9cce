/*
 * Runs a dive's bubble through next, current and done, in that order. Each change of state stores
 * the bubble's own clock, and Draw works out the pop and the number's cross-fade from the time
 * since then. The burst and its particles run beside the states: Update moves them on, and Draw
 * mixes the burst's rise, alpha and scale into the picture.
 */
#include "game/hiddenobject/targets/DiverBubble.h"

#include "game/core/failure/Assert.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/media/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace {

const float START_CHANGE_TIME = 1.0f / 7;
const float DONE_CHANGE_TIME = 0.5f;
// Far enough in the past that a new bubble shows its settled look at once.
const float LONG_AGO = -10;
const float DIVER_BUBBLE_MIN_SCALE = 0.95f;
const float DIVER_BUBBLE_MAX_SCALE = 0.999f;
const float DIVER_BUBBLE_CLOCK_SPREAD = 10;
const float DIVER_BUBBLE_DIM_ALPHA = 0.5f;
const float DIVER_BUBBLE_SETTLE_SPEED = 2;
const float DIVER_BUBBLE_POP = 0.15f;
const float NUMBER_RISE = 3;

} // namespace

DiverBubble::DiverBubble(int index)
    : _index(index), _pos(BubbleLook::RowPlace(index, BubbleLook::DIVER_ROW_Y)),
      _doneTexture(BubbleLook::Picture("ispy_bubble_done")), _nextTexture(BubbleLook::Picture("ispy_bubble_next")),
      _changer(new SmoothTextureChanger(_nextTexture, START_CHANGE_TIME)),
      _scale(BubbleLook::Uniform(DIVER_BUBBLE_MIN_SCALE, DIVER_BUBBLE_MAX_SCALE)), _state(STATE_NEXT),
      _time(BubbleLook::Uniform(0, DIVER_BUBBLE_CLOCK_SPREAD)), _doneTime(LONG_AGO), _numberFont("ispy_items"),
      _currentFont("task_yellow"), _dimAlpha(DIVER_BUBBLE_DIM_ALPHA)
{
}

void DiverBubble::MakeCurrent()
{
    ASSERT_TEXT(_state == STATE_NEXT, "_state == STATE_NEXT");
    _state = STATE_CURRENT;
    _currentTime = _time;
}

void DiverBubble::MakeDone()
{
    // Repeating the call on a done bubble is harmless and does not restart its fade.
    if (_state == STATE_DONE)
        return;
    ASSERT_TEXT(_state == STATE_CURRENT, "_state == STATE_DONE");
    if (_state != STATE_CURRENT)
        return;
    _doneTime = _time;
    // A fresh changer replaces the first because the fade to the done picture takes 0.5 seconds
    // instead of 1/7.
    _changer = ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(_nextTexture, DONE_CHANGE_TIME));
    _changer->ChangeTexture(_doneTexture);
    _state = STATE_DONE;
}

void DiverBubble::ExpectNext() { ASSERT_TEXT(_state == STATE_NEXT, "_state == STATE_NEXT"); }

void DiverBubble::OnBonusEffect(FPoint p) { BubbleLook::BurstIfNear(_megaBubble, _effects, _pos, p); }

void DiverBubble::Update(float dt)
{
    _time += dt;
    _changer->Update(dt);
    _megaBubble.Update(dt);
    _effects.Update(dt);
}

void DiverBubble::Draw()
{
    RenderDevice& device = GetRenderDevice();
    BubbleLook::Drift drift = BubbleLook::DriftAt(_time);
    float pop;
    // The number fades from the first font into the second.
    const std::string* fromFont;
    const std::string* toFont;
    float fromAlpha, toAlpha;
    if (_state == STATE_CURRENT) {
        // A quarter second after MakeCurrent u is 0.5: pop is 1.075, the plain number has alpha
        // 0.25 and the yellow one 0.5.
        float u = std::min(DIVER_BUBBLE_SETTLE_SPEED * (_time - _currentTime), 1.0f);
        pop = 1 + DIVER_BUBBLE_POP * u;
        fromFont = &_numberFont;
        fromAlpha = (1 - u) * _dimAlpha;
        toFont = &_currentFont;
        toAlpha = u;
    } else {
        // Next and done share this branch. A next bubble has _doneTime -10 and a clock of at least
        // 0, so u is 1 at once: no pop, no yellow, a dim number. A done bubble starts at u = 0
        // with pop 1.15, the size at which the current look settled, so the picture shrinks
        // without a jump.
        float u = std::min(DIVER_BUBBLE_SETTLE_SPEED * (_time - _doneTime), 1.0f);
        pop = 1 + DIVER_BUBBLE_POP * (1 - u);
        fromFont = &_currentFont;
        fromAlpha = 1 - u;
        toFont = &_numberFont;
        toAlpha = _state == STATE_NEXT ? u * _dimAlpha : u;
    }
    device.PushMatrix();
    device.Translate(_pos._x + drift.dx, _pos._y + drift.dy + _megaBubble.GetRise(), 0);
    device.PushAlpha(_megaBubble.GetAlpha());
    device.PushMatrix();
    device.ScaleUniform(_megaBubble.GetScale() * _scale * drift.scale * pop);
    _changer->Draw(-BubbleLook::HalfWidth(_doneTexture), -BubbleLook::HalfHeight(_doneTexture));
    device.PopMatrix();
    BubbleLook::DrawNumber(_index, *fromFont, fromAlpha, 0, NUMBER_RISE);
    BubbleLook::DrawNumber(_index, *toFont, toAlpha, 0, NUMBER_RISE);
    device.PopAlpha();
    device.PopMatrix();
    // Effects were added at the bubble's absolute place, so they are drawn after the bubble's
    // matrix is popped; inside it they would be shifted twice.
    _effects.Draw();
}
