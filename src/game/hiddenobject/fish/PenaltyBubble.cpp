/*
 * Simulates and draws one rising bubble. The constructor draws its random size, height, rise time,
 * phase and drift once; Update then derives position, alpha and scale afresh from the age, and
 * Draw and IsHit read those results. Burst only stamps the start of the bursting, which Update
 * plays out until it marks the bubble dead. From then on Update and Draw return at once.
 */
#include "game/hiddenobject/fish/PenaltyBubble.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/GameplayConst.h"

#include <cmath>

namespace {

// A bubble outlives its fish by a kill delay; until then it waits this long.
constexpr float INITIAL_KILL_DELAY = 1000.0f;
constexpr float RANGE_MARGIN = 0.001f;
constexpr float PHASE_DIVISOR = 32800.0f;
constexpr float DRIFT_RANGE = 120.0f;
constexpr float DRIFT_HALF = 60.0f;
// The sway is three sines of these frequencies, averaged.
constexpr float SWAY_1 = 2.1f;
constexpr float SWAY_2 = 2.5f;
constexpr float SWAY_3 = 2.9f;
constexpr float SWAY_COUNT = 3.0f;
constexpr float BURST_GROWTH = 0.3f;
constexpr float APPEAR_SCALE = 0.9f;
constexpr float APPEAR_START_SCALE = 0.1f;
constexpr float DRIFT_EASE = 0.2f;
constexpr float HIT_MARGIN = 1.0f;
constexpr float CLICKED_GLOW = 1.0f;
constexpr float CLICKED_GLOW_PLAIN = 0.5f;

// Uniform in [low, high - margin], from one draw of the generator.
float Uniform(const char* low, const char* high)
{
    // With bounds 1 and 2 the result runs from 1 to 1.999, as the margin comes off the upper bound
    // before the scaling.
    float a = GameplayConst::GetFloat(low);
    float b = GameplayConst::GetFloat(high) - RANGE_MARGIN;
    return a + (b - a) * static_cast<float>(Random::Rand()) / Random::RANDOM_MAX;
}

} // namespace

// Members initialise in the order the class declares them, so the generator is drawn for scale,
// height, time, phase and drift in turn; moving a field changes which draw it gets.
PenaltyBubble::PenaltyBubble(FPoint start)
    : _texture(GetResourceManager().GetTexture(GameplayConst::GetString("PenaltyBubbleTexture"))),
      _scale(Uniform("PenaltyBubblesScaleMin", "PenaltyBubblesScaleMax")),
      _surfaceHeight(Uniform("PenaltyBubblesSurfaceHeightMin", "PenaltyBubblesSurfaceHeightMax")),
      _surfaceTime(Uniform("PenaltyBubblesSurfaceTimeMin", "PenaltyBubblesSurfaceTimeMax")),
      _burstTime(GameplayConst::GetFloat("PenaltyBubblesBurstTime")),
      _appearTime(GameplayConst::GetFloat("PenaltyBubblesAppearTime")), _start(start), _position(start),
      _phase(static_cast<float>(Random::Rand()) / PHASE_DIVISOR),
      _isRenderAdd(GameplayConst::GetBool("PenaltyBubbleRenderAdd")), _killDelay(INITIAL_KILL_DELAY),
      _drift(static_cast<float>(Random::Rand()) * DRIFT_RANGE / Random::RANDOM_MAX - DRIFT_HALF),
      _dx(GameplayConst::GetFloat("PenaltyBubblesDx"))
{
}

PenaltyBubble::~PenaltyBubble() noexcept(false) {}

void PenaltyBubble::Burst(bool byClick)
{
    _isClicked = byClick;
    ASSERT(!_isBursting);
    // The burst is timed from this age. The bubble goes on rising and swaying meanwhile, because
    // its position still follows the age.
    _burstStart = _age;
    _isBursting = true;
}

void PenaltyBubble::Update(float dt)
{
    if (_isDead)
        return;
    _age += dt;
    // The countdown stops once it is no longer positive, so it asks for a burst only on the frame
    // that crosses zero.
    if (_killDelay > 0) {
        _killDelay -= dt;
        if (_killDelay < 0 && !_isBursting)
            Burst(false);
    }
    // The flag is tested again because the kill delay may have started a burst just above, and
    // Burst asserts that none is running.
    if (_age > _surfaceTime && !_isBursting)
        Burst(false);
    if (_isBursting && _age - _burstStart > _burstTime) {
        _isDead = true;
        _isBursting = false;
    }
    // With a surface time of 4 and a height of 200, an age of 1 gives 0.25 and adds 50 to y.
    float progress = _age / _surfaceTime;
    float w = 2 * _phase + _age;
    // The three sines sum to between -3 and 3, so after the division the sway stays within _dx on
    // either side.
    float dx = (std::sin(SWAY_1 * w) + std::sin(SWAY_2 * w) + std::sin(SWAY_3 * w)) * _dx / SWAY_COUNT;
    if (_isBursting) {
        // Halfway through the burst g is 0.5, which gives an alpha of 0.5 and a scale factor of
        // 1.15.
        float g = (_age - _burstStart) / _burstTime;
        _alpha = 1 - g;
        _scaleFactor = 1 + BURST_GROWTH * g;
        dx += _drift;
    } else if (_age < _appearTime) {
        // The scale factor grows evenly from 0.1 to 1, for instance 0.55 at half the appear time,
        // so it meets the steady value of the last branch without a jump.
        float a = _age / _appearTime;
        _alpha = ease(a, 0, 1);
        _scaleFactor = APPEAR_SCALE * a + APPEAR_START_SCALE;
        dx += _drift * ease(a, DRIFT_EASE, DRIFT_EASE);
    } else {
        _alpha = 1;
        _scaleFactor = 1;
        dx += _drift;
    }
    _position = _start + FPoint(0.0f, _surfaceHeight) * progress + FPoint(dx, 0.0f);
}

void PenaltyBubble::Draw()
{
    if (_isDead || _texture == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // Translating before scaling keeps the bubble's centre at _position while its size changes;
    // the picture is then drawn from minus half its size.
    device.Translate(_position._x, _position._y, 0);
    device.PushAlpha(_alpha);
    device.ScaleUniform(_scaleFactor * _scale);
    if (_isRenderAdd)
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    Rect size = _texture->GetRect();
    float left = -static_cast<float>(size.width) / 2;
    float bottom = -static_cast<float>(size.height) / 2;
    _texture->DrawAtF(left, bottom);
    if (_isClicked) {
        // A clicked bubble is drawn a second time additively, which brightens it while it bursts.
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
        device.PushAlpha(_isRenderAdd ? CLICKED_GLOW : CLICKED_GLOW_PLAIN);
        _texture->DrawAtF(left, bottom);
        device.PopAlpha();
    }
    // The mode is set back to normal whichever branch changed it, so that later drawing does not
    // inherit the additive one.
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopAlpha();
    device.PopMatrix();
}

bool PenaltyBubble::IsHit(FPoint point) const
{
    if (_texture == NULL)
        return false;
    // The click is divided by the scale and so compared in unscaled picture pixels. A picture 64
    // wide at a total scale of 0.5 is hit within 33 such pixels, or 16.5 on the field.
    float half = static_cast<float>(_texture->GetRect().width) / 2;
    return ((point - _position) / (_scaleFactor * _scale)).Length() < half + HIT_MARGIN;
}
