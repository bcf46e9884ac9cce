// The picture side of the fish path: which animation frame shows the fish at
// this moment, and how it is placed, turned and mirrored.
#include "game/core/geometry/Angles.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/tank/fish/FishAnimation.h"
#include "game/tank/fish/FishTimes.h"
#include "game/tank/fish/FishWay.h"

#include <algorithm>
#include <cmath>

namespace {

using fishtimes::HALF_TURN;

// The fish wobbles a little on its path, on two slow counters.
constexpr float WOBBLE_X = 3.0f;
constexpr float WOBBLE_Y = 5.0f;
// Below this a segment has no horizontal extent to swim along.
constexpr float STILL_SEGMENT = 1.0f;

// While pausing at a study point the fish fins on the spot: five extra cycles
// up to the nod, then two in the pause's last fifth.
constexpr float PAUSE_FIN_START = 0.8f;
constexpr float PAUSE_FIN_CYCLES = 5.0f;
constexpr float PAUSE_NOD_CYCLES = 10.0f;

constexpr int PLAIN_SWIM = 0;

const char* const FISH_WAY_FRAME_SIDE_SWIM = "side_swim";
const char* const SIDE_SWIM_1 = "side_swim_1";
const char* const SIDE_SWIM_2 = "side_swim_2";
const char* const SIDE_SWIM_3 = "side_swim_3";

} // namespace

float FishWay::GetAnimationPhase(int& cycleIndex, int& cycleCount) const
{
    cycleIndex = 0;
    cycleCount = 0;
    if (std::fabs(_pointA.x - _pointB.x) < STILL_SEGMENT || _length <= 0 || _distPerAnimation <= 0)
        return 0;
    const float d = _distPerAnimation;
    float o = d * _segmentStartPhase;
    float a = GetPathLength(0, _travelled / _length, 0);
    int i = static_cast<int>((a + o) / d);
    int n = static_cast<int>((o + _length) / d);
    if (i < n - 1) {
        cycleIndex = i;
        cycleCount = n;
        return std::min(((a + o) - i * d) / d, 1.0f);
    }
    // The last cycle stretches to end exactly at the segment's end.
    cycleIndex = n - 1;
    cycleCount = n;
    float last = o + _length - (n - 1) * d;
    return last > 0 ? std::min(((a + o) - (n - 1) * d) / last, 1.0f) : 1.0f;
}

void FishWay::ChooseFrame(int sideSwimCount)
{
    _heading = GetPathAngle(-1);
    if (IsTurning()) {
        _segmentStartPhase = 0;
        _animationPhase = 1 - GetTurnLeft();
        _turned = true;
        return;
    }
    int i = 0;
    int n = 0;
    _animationPhase = GetAnimationPhase(i, n);
    if (_pause.IsRunning()) {
        float q = _pause.GetPhase();
        _animationPhase += q < PAUSE_FIN_START
                               ? PAUSE_FIN_CYCLES * q
                               : (q - PAUSE_FIN_START) * PAUSE_NOD_CYCLES + PAUSE_FIN_START * PAUSE_FIN_CYCLES;
    }
    if (_stop)
        return;
    int& s = _swimVariant;
    bool firstTwo = i == 0 || i == 1;
    if (sideSwimCount == 2) {
        // The variant plays over the first two cycles after a turn.
        if (n > 2 && firstTwo && s == PLAIN_SWIM && _turned) {
            _animation = SIDE_SWIM_1;
            _turned = false;
            s = 1;
        } else if (!firstTwo && s != PLAIN_SWIM) {
            _animation = FISH_WAY_FRAME_SIDE_SWIM;
            s = PLAIN_SWIM;
        }
        if (firstTwo && s == 1)
            _animationPhase = (i + _animationPhase) / 2;
    } else if (sideSwimCount == 4) {
        // A start cycle, a cruise from the second cycle, a finishing cycle
        // before the last, plain swim in the last.
        int m = _segmentCycles;
        if (s == 3 && i == m - 1 && m > 2) {
            _animation = FISH_WAY_FRAME_SIDE_SWIM;
            s = PLAIN_SWIM;
        } else if ((s == 1 || s == 2) && i == m - 2 && m > 2) {
            _animation = SIDE_SWIM_3;
            s = 3;
        } else if (s == 1 && i == 1 && m > 3) {
            _animation = SIDE_SWIM_2;
            s = 2;
        } else if (s == PLAIN_SWIM && i == 0 && m > 2) {
            _animation = SIDE_SWIM_1;
            s = 1;
        }
    }
}

ObjectWeakPointer<Texture> FishWay::DrawFrame(FishAnimation& animation)
{
    ChooseFrame(animation.GetSideSwimCount());
    animation.SetAnimation(_animation);
    ObjectWeakPointer<Texture> frame = animation.GetFrame(_animationPhase);
    if (frame == NULL)
        return frame;
    RenderDevice& device = GetRenderDevice();
    bool turning = IsTurning();
    device.PushMatrix();
    FPoint wobble = GetWobble();
    device.Translate(wobble._x, wobble._y, 0);
    float angle = turning ? _heading + (_turnStartHeading - _heading) * GetTurnLeft() : _heading;
    device.Rotate(Vector3(0, 0, 1), angle);
    // The pictures face left: a fish swimming right is mirrored, and a turn
    // plays the other way round.
    if ((IsSwimmingRight() && !turning) || (_pointA.x > _pointB.x && turning))
        device.Rotate(Vector3(0, 1, 0), HALF_TURN);
    if (turning)
        device.Translate(-_turnOffset, 0, 0);
    device.Scale(_size, _size, 1);
    Rect rect = frame->GetRect();
    frame->DrawAtF(-rect.width / 2.0f, -rect.height / 2.0f);
    device.PopMatrix();
    return frame;
}

FPoint FishWay::TransformPoint(int px, int py) const
{
    float x = static_cast<float>(px);
    float y = static_cast<float>(py);
    bool turning = IsTurning();
    if (turning) {
        x = -x - _turnOffset;
        y = -y;
    }
    if (_pointA.x < _pointB.x)
        x = -x;
    float angle = _heading;
    if (turning)
        angle = _heading + (_turnStartHeading - _heading) * GetTurnLeft() + HALF_TURN;
    FPoint p = FPoint(x, y).Rotate(angle * Math::DEGREES_TO_RADIANS);
    return p + GetWobble();
}

FPoint FishWay::GetWobble() const
{
    return FPoint(WOBBLE_X * std::sin(2 * Math::PI * _wobble5.GetPhase()),
                  WOBBLE_Y * std::sin(2 * Math::PI * _wobble7.GetPhase()));
}
