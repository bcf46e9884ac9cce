#include "game/tank/scenery/Contrajur.h"
#include "game/tank/scenery/Kroshki.h"
#include "game/tank/scenery/Parus.h"
#include "game/tank/scenery/Shadow.h"
#include "game/tank/scenery/Tentenaki.h"
#include "game/tank/scenery/Tentenaki2.h"
#include "game/tank/scenery/Waterplant.h"

#include "game/core/geometry/Angles.h"
#include "game/core/geometry/CyclicFloat.h"
#include "game/media/textures/Texture.h"

#include <cmath>

namespace {

// Sway speeds, radians per second.
constexpr float SLOW_SWAY = Math::PI / 6;
constexpr float SWAY_SPEED = Math::PI / 2;
// In motion a swaying node rises and falls by this share of its swing.
constexpr float VERTICAL_SWAY_SHARE = 0.3f;
constexpr float FULL_SWAY_SHARE = 1.0f;

// A shadow's upper edge drifts half as far up and down as across.
constexpr float SHADOW_VERTICAL_SHARE = 0.5f;

// A sail swings its lower edge less across than up and down.
constexpr float SAIL_ACROSS_SHARE = 0.75f;
constexpr int SAIL_GRID = 2;

// A backlit column's opacity is (offset + base) of full, with offsets up to
// the swing: 40 % to 100 %.
constexpr float FRINGE_SWING = 0.3f;
constexpr float FRINGE_BASE = 0.7f;
constexpr float FULL_ALPHA = 255.0f;

// A painted plant gets a node row for every this many pixels of height.
constexpr int PLANT_ROW_HEIGHT = 40;
constexpr int PLANT_COLUMNS = 2;

constexpr int TENTACLE_GRID = 4;
constexpr int TENTACLE_CENTER = 2;

float Distance(FPoint a, FPoint b) { return (a - b).Length(); }

// part / whole, where a picture with no extent makes every share 0 rather
// than not-a-number.
float Share(float part, float whole) { return whole > 0 ? part / whole : 0.0f; }

// Nodes that each swing by their own amplitude, at the usual speeds.
NodeSways::Maker Amplitudes(const std::function<float(int, int)>& amplitude)
{
    return [amplitude](int i, int j) {
        float a = amplitude(i, j);
        return SwayOscillator(a, a, 0, SWAY_SPEED);
    };
}

} // namespace

Shadow::Shadow(UsingPointer<Texture> texture, const CyclicFloat* cycleX, const CyclicFloat* cycleY, float shift)
    : _mesh(texture, 1, 1), _shift(shift), _cycleX(cycleX), _cycleY(cycleY)
{
    Place();
}

void Shadow::Place()
{
    float px = _cycleX->GetPhase();
    float py = _cycleY->GetPhase();
    FPoint offset(_shift * std::sin(Math::TWO_PI * px), SHADOW_VERTICAL_SHARE * _shift * std::sin(Math::TWO_PI * py));
    _mesh.Displace(0, 1, offset);
    _mesh.Displace(1, 1, offset);
}

// The background advances the cycles; the shadow only follows them.
void Shadow::Update(float) { Place(); }

void Shadow::Draw() { _mesh.Draw(GetPosition()); }

Parus::Parus(UsingPointer<Texture> texture, float shift)
    : _mesh(texture, SAIL_GRID, SAIL_GRID), _sway(shift, shift, 0, SWAY_SPEED)
{
    Place();
}

void Parus::Place() { _mesh.Displace(1, 0, FPoint(SAIL_ACROSS_SHARE * _sway._dx, _sway._dy)); }

void Parus::Update(float dt)
{
    _sway.Update(dt);
    Place();
}

void Parus::Draw() { _mesh.Draw(GetPosition()); }

Contrajur::Contrajur(UsingPointer<Texture> texture, int cols) : _mesh(texture, cols, 1)
{
    for (int c = 0; c <= _mesh.GetColumns(); ++c)
        _sways.emplace_back(FRINGE_SWING, 0.0f, SLOW_SWAY, SWAY_SPEED);
    Place();
}

void Contrajur::Place()
{
    for (int c = 0; c <= _mesh.GetColumns(); ++c) {
        auto alpha = static_cast<unsigned char>(Math::round((_sways[c]._dx + FRINGE_BASE) * FULL_ALPHA));
        _mesh.GetAlpha(c, 0) = alpha;
        _mesh.GetAlpha(c, 1) = alpha;
    }
}

void Contrajur::Update(float dt)
{
    for (SwayOscillator& sway : _sways)
        sway.Update(dt);
    Place();
}

void Contrajur::Draw() { _mesh.Draw(GetPosition()); }

Kroshki::Kroshki(UsingPointer<Texture> texture, float shift)
    : _mesh(texture, 1, 1),
      _sways(
          _mesh, [shift](int, int) { return SwayOscillator(shift, 0, SLOW_SWAY, SWAY_SPEED); }, FULL_SWAY_SHARE)
{
}

void Kroshki::Update(float dt) { _sways.Update(dt, _mesh); }

void Kroshki::Draw() { _mesh.Draw(GetPosition()); }

Waterplant::Waterplant(UsingPointer<Texture> texture, float shift)
    : _mesh(texture, PLANT_COLUMNS, texture->GetRect().height / PLANT_ROW_HEIGHT + 1),
      _sways(_mesh, Amplitudes([this, shift](int i, int j) {
                 float height = _mesh.GetRest(_mesh.GetColumns(), _mesh.GetRows())._y;
                 return shift * std::sqrt(Share(_mesh.GetRest(i, j)._y, height));
             }),
             VERTICAL_SWAY_SHARE)
{
}

void Waterplant::Update(float dt) { _sways.Update(dt, _mesh); }

void Waterplant::Draw() { _mesh.Draw(GetPosition()); }

Tentenaki::Tentenaki(UsingPointer<Texture> texture, float shift)
    : _mesh(texture, TENTACLE_GRID, TENTACLE_GRID),
      _sways(_mesh, Amplitudes([this, shift](int i, int j) {
                 float halfWidth = _mesh.GetRest(_mesh.GetColumns(), 0)._x / 2;
                 float d = Distance(_mesh.GetRest(i, j), _mesh.GetRest(TENTACLE_CENTER, TENTACLE_CENTER));
                 return shift * Share(d, halfWidth);
             }),
             VERTICAL_SWAY_SHARE)
{
}

void Tentenaki::Update(float dt) { _sways.Update(dt, _mesh); }

void Tentenaki::Draw() { _mesh.Draw(GetPosition()); }

Tentenaki2::Tentenaki2(UsingPointer<Texture> texture, float shift, int columns, int rows, int centerColumn,
                       int centerRow)
    : _mesh(texture, columns, rows),
      _sways(_mesh, Amplitudes([this, shift, centerColumn, centerRow](int i, int j) {
                 float halfWidth = _mesh.GetRest(_mesh.GetColumns(), 0)._x / 2;
                 float d = Distance(_mesh.GetRest(i, j), _mesh.GetRest(centerColumn, centerRow));
                 return shift * std::sqrt(Share(d, halfWidth));
             }),
             VERTICAL_SWAY_SHARE)
{
}

void Tentenaki2::Update(float dt) { _sways.Update(dt, _mesh); }

void Tentenaki2::Draw() { _mesh.Draw(GetPosition()); }
