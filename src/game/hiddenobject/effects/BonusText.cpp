/*
 * Turns a progress value into one drawn frame of a moving text. Each setter rebuilds one spline
 * from its keys, and Draw samples all three at the same t, so place, size and opacity stay in
 * step.
 */
#include "game/hiddenobject/effects/BonusText.h"

#include "game/media/render/RenderDevice.h"

#include <algorithm>

namespace {

const int BONUS_TEXT_CENTRED = 2;
const float NEAR_LEFT = 200;
const float NEAR_RIGHT = 600;
const float SIDE_SHIFT = 50;
const float LOW_RISE = 100;
const float DROP = 50;

template <class T>
void SetKeys(SplinePath<T>& path, std::initializer_list<T> keys)
{
    path.Clear();
    for (const T& key : keys)
        path.addKey(key);
    // The gradients depend on the whole key list, so this follows the last key.
    path.CalculateGradient(false);
}

} // namespace

BonusText::BonusText(const std::string& font, const std::string& text) : _font(font), _text(text) {}

void BonusText::SetPath(std::initializer_list<FPoint> keys) { SetKeys(_path, keys); }
void BonusText::SetScale(std::initializer_list<float> keys) { SetKeys(_scale, keys); }
void BonusText::SetAlpha(std::initializer_list<float> keys) { SetKeys(_alpha, keys); }

void BonusText::Draw(float t) const
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    FPoint at = _path.getGlobalFrame(t);
    device.Translate(at._x, at._y, 0);
    device.ScaleUniform(_scale.getGlobalFrame(t));
    // A spline can swing past its keys, so the alpha is held within 0 to 1.
    device.PushAlpha(std::clamp(_alpha.getGlobalFrame(t), 0.0f, 1.0f));
    device.SetFont(_font);
    device.DrawString(FPoint(), _text, 1.0f, BONUS_TEXT_CENTRED, true);
    device.PopAlpha();
    device.PopMatrix();
}

FPoint BonusText::StartPoint(FPoint find, float lowY)
{
    float x = find._x;
    // A find at x 150 starts at 200 and one at 650 starts at 600.
    if (x < NEAR_LEFT)
        x += SIDE_SHIFT;
    else if (x > NEAR_RIGHT)
        x -= SIDE_SHIFT;
    // With lowY 160, y 100 gives 200 and y 300 gives 250.
    float y = find._y < lowY ? find._y + LOW_RISE : find._y - DROP;
    return FPoint(x, y);
}
