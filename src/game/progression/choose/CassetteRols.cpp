/*
 * Keeps the turning angle and speed of two cassette reels and loads their three textures by id;
 * each Spin moves the angle first and adjusts the speed after, so a new speed takes effect in the
 * next step.
 */
#include "game/progression/choose/CassetteRols.h"

#include "game/app/resources/ResourceManager.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

constexpr float MAX_SPEED = 195.0f;
constexpr float FULL_TURN = 360.0f;
// Shares of the top speed gained and lost per second: the reels start in 0.8 s
// and stop in 0.4 s.
constexpr float SPEED_UP = 1.25f;
constexpr float SLOW_DOWN = 2.5f;

UsingPointer<Texture> Picture(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return GetResourceManager().GetTexture(xe->GetFirstChildElement(name)->GetStringAttribute("textureId"));
}

} // namespace

CassetteRols::CassetteRols(ObjectWeakPointer<XmlElement> xe)
    : _maxSpeed(MAX_SPEED), _upTexture(Picture(xe, "upTexture")), _leftRol(Picture(xe, "leftRol")),
      _rightRol(Picture(xe, "rightRol"))
{
}

void CassetteRols::Spin(float dt)
{
    _angle += _speed * dt;
    // One subtraction is enough while a step turns less than 360 degrees: at 195 degrees per
    // second, any step under 1.8 s.
    if (_angle >= FULL_TURN)
        _angle -= FULL_TURN;
    if (_isStopping)
        _speed = std::max(_speed - SLOW_DOWN * _maxSpeed * dt, 0.0f);
    else
        _speed = std::min(_speed + SPEED_UP * _maxSpeed * dt, _maxSpeed);
}

void CassetteRols::SetState(float angle, float speed, bool isStopping)
{
    _angle = angle;
    _speed = speed;
    _isStopping = isStopping;
}
