/*
 * Supplies the arithmetic and drawing that the bubble classes have in common. A bubble takes its
 * place and random offsets from here when it is built, asks for its drift on each draw, and passes
 * bonus hits on to the shared burst check.
 */
#include "game/hiddenobject/targets/BubbleLook.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/targets/MegaBubble.h"
#include "game/media/particles/ParticleEffectCollection.h"
#include "game/media/render/RenderDevice.h"

#include <cmath>

namespace {

const float ROW_LEFT = 242;
const float ROW_RIGHT = 570;
const int CENTRED = 2;

} // namespace

namespace BubbleLook {

FPoint RowPlace(int index, float y)
{
    // Index 1 gives t = 0 and x 242, index 10 gives t = 1 and x 570, so neighbours stand 328 / 9,
    // about 36.4, apart.
    float t = float(index - 1) / float(COUNT - 1);
    return FPoint(ROW_LEFT + (ROW_RIGHT - ROW_LEFT) * t, y);
}

float Uniform(float from, float to)
{
    float share = float(Random::Rand()) / float(Random::RANDOM_MAX + 1);
    return from + (to - from) * share;
}

Drift DriftAt(float t)
{
    Drift drift;
    // Three sines add up to at most 3 either way, so the scale stays within 0.01 of 1 and each
    // shift within half a unit.
    drift.scale = 1 + (std::sin(3 * t) + std::sin(3.5f * t) + std::sin(3.8f * t)) / 300;
    drift.dx = (std::sin(2.9f * t) + std::sin(3.3f * t) + std::sin(3.7f * t)) / 6;
    drift.dy = (std::sin(3.1f * t) + std::sin(3.4f * t) + std::sin(3.9f * t)) / 6;
    return drift;
}

int HalfWidth(UsingPointer<Texture>& texture) { return texture != NULL ? texture->GetRect().width / 2 : 0; }
int HalfHeight(UsingPointer<Texture>& texture) { return texture != NULL ? texture->GetRect().height / 2 : 0; }

UsingPointer<Texture> Picture(const std::string& name) { return GetResourceManager().GetTexture(name); }

void DrawNumber(int number, const std::string& font, float alpha, float x, float y)
{
    RenderDevice& device = GetRenderDevice();
    device.SetFont(font);
    device.PushAlpha(alpha);
    device.DrawString(FPoint(x, y), std::to_string(number), 1, CENTRED, true);
    device.PopAlpha();
}

FPoint JitteredCounterPlace(int index)
{
    constexpr float JITTER = 3;
    FPoint place = RowPlace(index, COUNTER_ROW_Y);
    // Separate statements fix the order of the two random draws; as call arguments their order
    // would be unspecified.
    float dx = Uniform(-JITTER, JITTER);
    float dy = Uniform(-JITTER, JITTER);
    return FPoint(place._x + dx, place._y + dy);
}

void BurstIfNear(Stat::MegaBubble& burst, ParticleEffectCollection& effects, FPoint place, FPoint hit)
{
    static const char* const BURST_EFFECT = "ISpyDollar";
    if (burst.IsActive())
        return;
    float dx = hit._x - place._x, dy = hit._y - place._y;
    // The limit itself does not burst: an offset of (30, 40) gives exactly 50 and returns.
    if (std::sqrt(dx * dx + dy * dy) >= BURST_DISTANCE)
        return;
    burst.Start();
    effects.Add(BURST_EFFECT, place._x, place._y);
}

} // namespace BubbleLook
