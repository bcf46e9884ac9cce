/*
 * Draws the small pictures of a device, each inside a matrix push and pop or straight at its
 * position. Update() moves only the state, a phase or the corner offsets, and Draw() shows it
 * without changing it.
 */
#include "game/tank/DeviceSprite.h"

#include "game/core/Math.h"
#include "game/media/RenderDevice.h"

namespace {

constexpr float CRUMB_MIN_SPEED = Math::PI / 6;
constexpr float CRUMB_MAX_SPEED = Math::PI / 2;
constexpr float FULL_TURN = 360;

} // namespace

void DeviceStillSprite::Draw() { _texture->Draw(_position.x, _position.y); }

DeviceRotate3D::DeviceRotate3D(UsingPointer<Texture> texture, int pivotX, int pivotY, float angleX, float angleY,
                               float speed)
    : _texture(texture), _angleX(angleX), _angleY(angleY), _pivotX(pivotX), _pivotY(pivotY), _speed(speed)
{
}

void DeviceRotate3D::Update(float dt)
{
    // The phase counts turns and grows whatever the direction: speed -0.5 and dt 0.1 add 0.05. The
    // sign is applied in Draw().
    _phase += std::fabs(_speed) * dt;
    // One subtraction is enough as long as a single step stays below a full turn.
    if (_phase > 1)
        _phase -= 1;
}

void DeviceRotate3D::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0);
    device.Rotate(Vector3(0, 1, 0), _angleY);
    device.Rotate(Vector3(1, 0, 0), _angleX);
    // At phase 0.25 a negative speed gives an angle of -90.
    device.Rotate(Vector3(0, 0, 1), Sign(_speed) * _phase * FULL_TURN);
    // Drawing at minus the pivot puts the pivot on the origin that the rotations turn about.
    _texture->Draw(-_pivotX, -_pivotY);
    device.PopMatrix();
}

DeviceCrumbs::DeviceCrumbs(UsingPointer<Texture> texture, float shift)
    : _mesh(std::make_unique<TextureMesh>(texture, 1, 1, 1.0f, 1.0f))
{
    for (int corner = 0; corner < 4; ++corner)
        _sways.emplace_back(shift, 0.0f, CRUMB_MIN_SPEED, CRUMB_MAX_SPEED);
    PlaceCorners();
}

void DeviceCrumbs::PlaceCorners()
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            // The index must match the order of _sways: i = 1, j = 0 picks oscillator 2.
            const SwayOscillator& sway = _sways[std::size_t(i * 2 + j)];
            // Starting from the grid point rather than the last place keeps the offsets from
            // adding up.
            _mesh->GetPoint(i, j) = _mesh->GetGridPoint(i, j) + FPoint(sway._dx, sway._dy);
        }
}

void DeviceCrumbs::Update(float dt)
{
    for (SwayOscillator& sway : _sways)
        sway.Update(dt);
    PlaceCorners();
}

void DeviceCrumbs::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0);
    _mesh->Draw();
    device.PopMatrix();
}
