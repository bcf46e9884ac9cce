/*
 * Draws a gauge bubble as two pictures that meet at a split moved by the fill. SetFill raises the
 * fill and notes the moment it becomes full, from which Draw times a single pop. Bonus hits start
 * a burst that moves, fades and scales the same picture.
 */
#include "game/hiddenobject/targets/GoldBubble.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/hiddenobject/targets/BubbleLook.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureWindow.h"

#include <algorithm>
#include <cmath>

namespace {

const float GOLD_BUBBLE_MIN_SCALE = 0.9f;
const float GOLD_BUBBLE_MAX_SCALE = 0.999f;
const float GOLD_BUBBLE_CLOCK_SPREAD = 10;
const float GOLD_BUBBLE_SETTLE_SPEED = 2;
const float GOLD_BUBBLE_POP = 0.2f;

} // namespace

GoldBubble::GoldBubble(int index)
    : _pos(BubbleLook::JitteredCounterPlace(index)), _doneTexture(BubbleLook::Picture("ispy_bubble_done")),
      _nextTexture(BubbleLook::Picture("ispy_bubble_next")),
      _scale(BubbleLook::Uniform(GOLD_BUBBLE_MIN_SCALE, GOLD_BUBBLE_MAX_SCALE)),
      _time(BubbleLook::Uniform(0, GOLD_BUBBLE_CLOCK_SPREAD))
{
}

void GoldBubble::SetFill(float newFullCoeff)
{
    ASSERT_TEXT(newFullCoeff >= _fullCoeff, "newFullCoeff >= _fullCoeff");
    if (newFullCoeff < _fullCoeff)
        return;
    _fullCoeff = newFullCoeff;
    // Full means exactly 1.0f, so a caller whose sum ends at 0.9999 gets no pop. The _isFull check
    // keeps later calls with 1 from restarting it.
    if (_fullCoeff == 1.0f && !_isFull) {
        _isFull = true;
        _fullTime = _time;
    }
}

void GoldBubble::OnBonusEffect(FPoint p) { BubbleLook::BurstIfNear(_megaBubble, _effects, _pos, p); }

void GoldBubble::Update(float dt)
{
    _time += dt;
    _megaBubble.Update(dt);
    _effects.Update(dt);
}

void GoldBubble::Draw()
{
    RenderDevice& device = GetRenderDevice();
    BubbleLook::Drift drift = BubbleLook::DriftAt(_time);
    float pop = 1;
    if (_fullCoeff == 1.0f) {
        // The sine lifts pop from 1 to 1.2 after a quarter second and back to 1 after half a
        // second, where u stays.
        float u = std::min(GOLD_BUBBLE_SETTLE_SPEED * (_time - _fullTime), 1.0f);
        pop = 1 + GOLD_BUBBLE_POP * std::sin(Math::PI * u);
    }
    device.PushMatrix();
    device.Translate(_pos._x + drift.dx, _pos._y + drift.dy + _megaBubble.GetRise(), 0);
    device.PushAlpha(_megaBubble.GetAlpha());
    device.ScaleUniform(_megaBubble.GetScale() * _scale * drift.scale * pop);
    // Without either picture nothing is painted here, yet the pushes above are still matched by
    // the pops below.
    if (_doneTexture != NULL && _nextTexture != NULL) {
        Rect rect = _doneTexture->GetRect();
        float w = float(rect.width), h = float(rect.height);
        float left = float(-BubbleLook::HalfWidth(_doneTexture)), bottom = float(-BubbleLook::HalfHeight(_doneTexture));
        // With width 40 and fill 0.25, left is -20 and split is -10: the done picture covers -20
        // to -10 with its first quarter, the next picture -10 to 20 with the rest. Cutting the
        // texture at the same share keeps both unstretched.
        float split = left + _fullCoeff * w;
        _nextTexture->DrawRectF(split, left + w, bottom, bottom + h, TextureWindow{_fullCoeff, 1, 0, 1});
        _doneTexture->DrawRectF(left, split, bottom, bottom + h, TextureWindow{0, _fullCoeff, 0, 1});
    }
    device.PopAlpha();
    device.PopMatrix();
    _effects.Draw();
}
