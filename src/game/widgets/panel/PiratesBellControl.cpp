/*
 * Runs the bell as two independent oscillators, a swing and a rock, each a spline read at a
 * running position. A press on an opaque bell pixel only resets the pace of both and a cooldown;
 * Update then works out the swing's strength, the ring sound and the two angles from them, frame
 * by frame. Draw merely reads the angles, so a press shows nothing until Update has run.
 * OnMouseDown relies on the mouse position that an earlier OnMouseMove stored.
 */
#include "game/widgets/panel/PiratesBellControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Rect.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/ClipSides.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

// At rest.
constexpr float IDLE_SWING_PERIOD = 3.0f;
constexpr float IDLE_SWING_AMPLITUDE = 0.2f;
constexpr float IDLE_ROCK_DIVISOR = 8.0f;
constexpr float SLOWEST_ROCK_DIVISOR = 10.0f;
// A hit.
constexpr float HIT_SWING_PERIOD = 0.8f;
constexpr float HIT_ROCK_DIVISOR = 0.125f;
// The cooldown takes 0.3 s to fall from 5 to RISING_COOLDOWN, while the swing needs 4.8 / 20 =
// 0.24 s to grow from 0.2 to 5, so a hit from rest reaches full strength.
constexpr float HIT_COOLDOWN = 5.0f;
// The swing grows while the cooldown is above this, then shrinks.
constexpr float RISING_COOLDOWN = 4.7f;
constexpr float AMPLITUDE_RISE_SPEED = 20.0f;
constexpr float AMPLITUDE_FALL_SPEED = 1.0f;
constexpr float MAX_SWING_AMPLITUDE = 5.0f;
// Only a swing near full strength rings.
constexpr float RINGING_AMPLITUDE = 4.8f;
// Seconds of swing period recovered per second.
constexpr float PERIOD_RECOVERY = 1.0f / 15;
constexpr float ROCK_SLOWDOWN = 0.1f;
// Times the amplitude this gives degrees: about 4 x 0.2 = 0.8 to each side at rest and 4 x 5 = 20
// at full strength.
constexpr float SWING_KEY = 4.0f;
constexpr float PHASE_SEARCH_STEP = 0.001f;
// The wall strip the shadows fall on, and the pivots, in the bell's coordinates.
const Rect SHADOW_STRIP(27, 0, 40, 200);
constexpr float ROCK_PIVOT_X = 32, ROCK_PIVOT_Y = 120;
constexpr float SWING_PIVOT_X = 32, SWING_PIVOT_Y = 100;
const Vector3 Z_AXIS(0, 0, 1);

UsingPointer<Texture> Picture(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return GetResourceManager().GetTexture(xe->GetFirstChildElement(name)->GetStringAttribute("textureId"));
}

// The last call acts on the drawn points first: the pivot goes to the origin, the turn leaves it
// there, and the first call brings it back.
void RotateAbout(RenderDevice& device, float x, float y, float degrees)
{
    device.Translate(x, y, 0);
    device.Rotate(Z_AXIS, degrees);
    device.Translate(-x, -y, 0);
}

} // namespace

PiratesBellControl::PiratesBellControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _bell(Picture(xe, "bell")), _bell1(Picture(xe, "bell1")),
      _bellShadow(Picture(xe, "bellShadow")), _bell1Shadow(Picture(xe, "bell1Shadow")), _ring(Picture(xe, "ring")),
      _swingPeriod(IDLE_SWING_PERIOD), _swingAmplitude(IDLE_SWING_AMPLITUDE), _rockDivisor(IDLE_ROCK_DIVISOR)
{
    _swingSpline.addKey(-SWING_KEY);
    _swingSpline.addKey(SWING_KEY);
    _swingSpline.CalculateGradient(true);
    _rockSpline.addKey(-1);
    _rockSpline.addKey(0);
    _rockSpline.addKey(1);
    _rockSpline.CalculateGradient(false);
    // Start in the middle of the swing.
    for (int k = 0; _swingSpline.getGlobalFrame(static_cast<float>(k) * PHASE_SEARCH_STEP) < 0; ++k)
        _phase = static_cast<float>(k + 1) * PHASE_SEARCH_STEP;
    _swingAngle = _swingSpline.getGlobalFrame(_phase) * _swingAmplitude;
    _rockAngle = _rockSpline.getGlobalFrame(_rockValue);
}

// Tests the picture as it lies unturned, whatever the current angles. The rectangle comes first,
// so the pixel lookup gets only points inside the picture.
bool PiratesBellControl::IsHit(ObjectWeakPointer<Texture> picture, Point p)
{
    return picture->GetRect().Contains(p.x, p.y) && picture->IsOpaquePixel(p.x, p.y);
}

// The press is taken even when another control captured it, and never captured here.
void PiratesBellControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent>)
{
    Point p = GetLastMousePos() - GetScreenPos();
    if (!IsHit(_bell.GetPointer(), p) && !IsHit(_bell1.GetPointer(), p))
        return;
    // Phase, angles and amplitude are left alone, so the bell speeds up from where it hangs
    // instead of jumping.
    _swingPeriod = HIT_SWING_PERIOD;
    _rockDivisor = HIT_ROCK_DIVISOR;
    _cooldown = HIT_COOLDOWN;
}

void PiratesBellControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) { RememberMousePos(e->GetMousePos()); }

void PiratesBellControl::Update(float dt)
{
    // Recovery from 0.8 to 3 takes 2.2 x 15 = 33 seconds, long after the swing has shrunk back.
    _swingPeriod = std::min(_swingPeriod + dt * PERIOD_RECOVERY, IDLE_SWING_PERIOD);
    float next = _phase + dt / _swingPeriod;
    // Takes the coming frame to be as long as this one.
    float lookahead = next + dt / _swingPeriod;
    _phase = next;
    // The divisor is the seconds one leg between 0 and 1 takes: 0.125 right after a hit, 10 at the
    // slowest.
    _rockValue += static_cast<float>(_rockDirection) / _rockDivisor * dt;
    if (_cooldown > RISING_COOLDOWN)
        _swingAmplitude = std::min(_swingAmplitude + AMPLITUDE_RISE_SPEED * dt, MAX_SWING_AMPLITUDE);
    else
        _swingAmplitude = std::max(_swingAmplitude - AMPLITUDE_FALL_SPEED * dt, IDLE_SWING_AMPLITUDE);
    _cooldown = std::max(_cooldown - dt, 0.0f);
    // The swing is at an extreme at phase 0.5 and 1: ring at one reached within the coming frame.
    bool rings = _swingAmplitude > RINGING_AMPLITUDE && (next >= 1 || (next <= 0.5f && 0.5f < lookahead));
    // Must follow the ring test, which needs the value before it wraps. The part beyond 1 is
    // dropped.
    if (_phase >= 1)
        _phase = 0;
    if ((_rockValue >= 1 && _rockDirection > 0) || (_rockValue <= 0 && _rockDirection < 0)) {
        _rockDirection = -_rockDirection;
        _rockValue = _rockDirection > 0 ? 0.0f : 1.0f;
        // When the 5 seconds of cooldown end, these small steps have brought the divisor only to
        // about 1; the first turn after that sets it to 10 at once.
        if (_rockDivisor < SLOWEST_ROCK_DIVISOR)
            _rockDivisor += ROCK_SLOWDOWN;
        if (_cooldown <= 0)
            _rockDivisor = SLOWEST_ROCK_DIVISOR;
    }
    _rockAngle = _rockSpline.getGlobalFrame(_rockValue);
    _swingAngle = _swingSpline.getGlobalFrame(_phase) * _swingAmplitude;
    // Played once the state is complete: a sound that fails leaves no half-done step.
    if (rings)
        Sound::GetSoundSystem().PlaySample("ship_bell", Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

void PiratesBellControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    device.PushMatrix();
    device.Translate(static_cast<float>(screen.x), static_cast<float>(screen.y), 0);
    // Pushed before any turn, so the strip stands still while the shadows move across it.
    device.PushClipRect(SHADOW_STRIP, ClipSides::ALL);
    device.PushMatrix();
    RotateAbout(device, ROCK_PIVOT_X, ROCK_PIVOT_Y, _rockAngle);
    device.SetBlendMode(RenderDevice::BLEND_MULTIPLY);
    _bellShadow->Draw(0, 0);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    // Nested in the rocking matrix: the swing adds to the rock, while the ring, drawn after both
    // are popped, stays still.
    device.PushMatrix();
    RotateAbout(device, SWING_PIVOT_X, SWING_PIVOT_Y, _swingAngle);
    device.SetBlendMode(RenderDevice::BLEND_MULTIPLY);
    _bell1Shadow->Draw(0, 0);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    // Popped between shadow and picture, so that only the shadows are cut to the strip.
    device.PopClipRect();
    _bell1->Draw(0, 0);
    device.PopMatrix();
    _bell->Draw(0, 0);
    device.PopMatrix();
    _ring->Draw(0, 0);
    device.PopMatrix();
}
