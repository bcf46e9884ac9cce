/*
 * Draws textures without bending them: one straight at its position, the other under a transform
 * rebuilt on each draw from the phase that Update advances.
 */
#include "game/tank/scenery/Rotate3D.h"
#include "game/tank/scenery/Sprite.h"

#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"

#include <cmath>

namespace {

constexpr float FULL_TURN_DEGREES = 360.0f;

} // namespace

Sprite::Sprite(UsingPointer<Texture> texture) : _texture(texture) {}

void Sprite::Draw()
{
    Point at = GetPosition();
    _texture->Draw(at.x, at.y);
}

Rotate3D::Rotate3D(UsingPointer<Texture> texture, int pivotX, int pivotY, float angleX, float angleY, float speed)
    : _texture(texture), _angleX(angleX), _angleY(angleY), _pivotX(pivotX), _pivotY(pivotY), _speed(speed)
{
}

void Rotate3D::Update(float dt)
{
    // The phase grows whichever way the picture turns; Draw applies the direction. A step from
    // 0.98 by 0.05 wraps to 0.03.
    _phase += std::fabs(_speed) * dt;
    if (_phase > 1)
        _phase -= 1;
}

void Rotate3D::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetPosition();
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0);
    device.Rotate(Vector3(0, 1, 0), _angleY);
    device.Rotate(Vector3(1, 0, 0), _angleX);
    // Set last, the spin acts on the picture before the tilts do, so the axis itself stays still.
    device.Rotate(Vector3(0, 0, 1), Sign(_speed) * _phase * FULL_TURN_DEGREES);
    // The pivot sits on the axis of the spin.
    _texture->Draw(-_pivotX, -_pivotY);
    device.PopMatrix();
}
