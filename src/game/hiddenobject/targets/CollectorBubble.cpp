/*
 * Animates a collector item from its private clock, which Update advances and Draw reads. MakeDone
 * notes the clock and starts the picture change; Draw then derives the pop and the number's alpha
 * from the time passed since.
 */
#include "game/hiddenobject/targets/CollectorBubble.h"

#include "game/core/geometry/Math.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/media/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace {

const float CHANGE_TIME = 0.5f;
const float MIN_SCALE = 0.9f;
const float MAX_SCALE = 0.999f;
const float COLLECTOR_BUBBLE_CLOCK_SPREAD = 10;
const float DIM_ALPHA = 0.5f;
const float SETTLE_SPEED = 2;
const float POP = 0.2f;

} // namespace

// Members are initialised in the order the header declares them, so _nextTexture must stay above
// _changer there.
CollectorBubble::CollectorBubble(int index)
    : _index(index), _pos(BubbleLook::JitteredCounterPlace(index)),
      _doneTexture(BubbleLook::Picture("ispy_bubble_done")), _nextTexture(BubbleLook::Picture("ispy_bubble_next")),
      _changer(new SmoothTextureChanger(_nextTexture, CHANGE_TIME)), _scale(BubbleLook::Uniform(MIN_SCALE, MAX_SCALE)),
      _time(BubbleLook::Uniform(0, COLLECTOR_BUBBLE_CLOCK_SPREAD)), _dimAlpha(DIM_ALPHA), _numberFont("ispy_items")
{
}

void CollectorBubble::MakeDone()
{
    _doneTime = _time;
    _changer->ChangeTexture(_doneTexture);
    _isDone = true;
}

void CollectorBubble::Update(float dt)
{
    _time += dt;
    _changer->Update(dt);
}

void CollectorBubble::Draw()
{
    RenderDevice& device = GetRenderDevice();
    BubbleLook::Drift drift = BubbleLook::DriftAt(_time);
    float pop = 1, alpha = _dimAlpha;
    if (_isDone) {
        // A quarter second after MakeDone u is 0.5, so pop peaks at 1.2 and alpha is 0.75; from
        // half a second on, pop is back at 1 and alpha stays 1.
        float u = std::min(SETTLE_SPEED * (_time - _doneTime), 1.0f);
        pop = 1 + POP * std::sin(Math::PI * u);
        alpha = _dimAlpha + (1 - _dimAlpha) * u;
    }
    device.PushMatrix();
    device.Translate(_pos._x + drift.dx, _pos._y + drift.dy, 0);
    device.PushMatrix();
    device.ScaleUniform(drift.scale * _scale * pop);
    _changer->Draw(-BubbleLook::HalfWidth(_doneTexture), -BubbleLook::HalfHeight(_doneTexture));
    device.PopMatrix();
    device.PushMatrix();
    // The number follows the pop but not the drift's scale, so its size holds still between pops.
    device.ScaleUniform(pop);
    BubbleLook::DrawNumber(_index, _numberFont, alpha, 0, 0);
    device.PopMatrix();
    device.PopMatrix();
}
