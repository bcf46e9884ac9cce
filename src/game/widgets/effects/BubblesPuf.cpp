#include "game/widgets/effects/BubblesPuf.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"

#include <cmath>

namespace {

// Upward push of the water on a bubble, units per second squared.
constexpr float BUOYANCY = 100;
// Sideways push of the wobble while a bubble rises, at full swing.
constexpr float WOBBLE = 20;
// The bubbles start this far (in seconds of flight) along their way.
constexpr float START_LEAD = 0.02f;
// A bubble's speed is this share of the puff's, plus up to SPEED_SPREAD.
constexpr float SPEED_BASE = 0.8f;
constexpr float SPEED_SPREAD = 0.399f;
constexpr float LIFE_BASE = 2;
constexpr float LIFE_SPREAD = 1.999f;
constexpr float DELAY_SPREAD = 0.249f;
// A bubble's side in pixels at the back of the tank, and the depth slot
// at which it has doubled.
constexpr float BUBBLE_SIDE = 12;
constexpr float DEPTH_OF_DOUBLE_SIZE = 280;

} // namespace

BubblesPuf::Bubble::Bubble(FPoint start, FPoint direction)
    : _position(start), _velocity(direction * (SPEED_BASE + SPEED_SPREAD * Random::Share()))
{
    _life = LIFE_BASE + LIFE_SPREAD * Random::Share();
    _delay = DELAY_SPREAD * Random::Share();
}

void BubblesPuf::Bubble::Update(float dt)
{
    _delay -= dt;
    if (_delay >= 0)
        return;
    _life -= dt;
    if (std::fabs(_velocity._y) > std::fabs(_velocity._x)) {
        // Rising: wobbles once a second of life.
        _velocity._x += std::sin(2 * Math::PI * _life) * dt * WOBBLE;
        _velocity._y += BUOYANCY * dt;
    } else {
        _velocity += (-_drag * _velocity + FPoint(0.0f, BUOYANCY)) * dt;
    }
    _position += _velocity * dt;
}

BubblesPuf::BubblesPuf(FPoint from, int fromDepth, FPoint to, int count, float speed)
    : _texture(GetResourceManager().GetTexture("bubble"))
{
    FPoint d = to - from;
    FPoint direction = d * speed / d.Length();
    FPoint start = from + direction * START_LEAD;
    for (int i = 0; i < count; ++i)
        _bubbles.emplace_back(start, direction);
    _halfSize = (static_cast<float>(fromDepth) * (1 / DEPTH_OF_DOUBLE_SIZE) + 1) * 0.5f * BUBBLE_SIDE * 0.5f;
}

void BubblesPuf::Update(float dt)
{
    for (auto i = _bubbles.begin(); i != _bubbles.end();) {
        i->Update(dt);
        if (i->_life < 0)
            i = _bubbles.erase(i);
        else
            ++i;
    }
}

void BubblesPuf::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    for (const Bubble& bubble : _bubbles) {
        if (bubble._delay >= 0)
            continue;
        const FPoint& p = bubble._position;
        _texture->DrawRectF(p._x - _halfSize, p._x + _halfSize, p._y - _halfSize, p._y + _halfSize,
                            TextureWindow::Whole());
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}
