#include "game/tank/fish/FishWay.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Random.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/DepthProjection.h"
#include "game/tank/scene/FishTank.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float INITIAL_SPEED = 100.0f;
constexpr float INITIAL_MAX_SPEED = 200.0f;
// The speed is never raised above this share of the maximum speed.
constexpr float TOP_SPEED_SHARE = 1.5f;
// Slowing down is twice as quick as speeding up in a group.
constexpr float GROUP_BRAKE = 4.0f;
constexpr float SPEED_CHANGE = 2.0f;
constexpr float GROUP_PACE_TOLERANCE = 0.00001f;
constexpr float PACING_WEIGHT = 0.05f;

// Fish deep in the tank seem to move slower, so their timers run slower too.
constexpr float FISH_WAY_SLOW_DEPTH = 0.5f;

// The slow approach: the pause starts at this share of the way, the fish gives
// up a study point it passed after the second share, and while pausing it creeps on.
constexpr float PAUSE_AT = 0.8f;
constexpr float GIVE_UP_AT = 0.9f;
constexpr float STUDY_TOLERANCE = 0.1f;
constexpr float CREEP_SHARE = 0.488f;
constexpr float STOP_EASE_OUT = 0.1f;

// While advancing, a fish keeps this far above the floor.
constexpr float LOWEST_Y = 30.0f;
constexpr float LAST_PARAMETER = 0.999f;

// An order behind the fish: it finishes the running cycle plus this many before it turns.
constexpr float CYCLES_BEFORE_TURN = 3.0f;
// A meeting point of two steep lines keeps this far from both ends.
constexpr float MEETING_CLEARANCE = 100.0f;
constexpr float STEEP_TOLERANCE = 0.001f;
// Below this slope no meeting point of two lines exists in the tank.
constexpr float FLATTEST_SLOPE = 1e-4f;

constexpr float LENGTH_TOLERANCE = 0.01f;
// Halvings of a stretch of curve before its chords are taken as its length.
constexpr int MAX_LENGTH_DEPTH = 16;
constexpr float LONGEST_SEGMENT = 5000.0f;
constexpr float VERTICAL_PATH = 0.0001f;

constexpr float WOBBLE_SLOW_LIFE = 7.5f;
constexpr float WOBBLE_FAST_LIFE = 5.0f;
constexpr float SCATTER_AMPLITUDE = 50.0f;
constexpr float PACING_AMPLITUDE = 1.0f;
constexpr float SWAY_MIN_SPEED = Math::PI / 6;
constexpr float SWAY_MAX_SPEED = Math::PI / 2;

constexpr int SWIM_VARIANT_NONE = -1;
constexpr int FEWEST_VARIANT_CYCLES = 3;
constexpr float STILL_PHASE = 0.01f;

const char* const SIDE_SWIM = "side_swim";
const char* const FRONT_TURN = "front_turn";
const char* const BACK_TURN = "back_turn";

float Cube(float v) { return v * v * v; }

} // namespace

FishWay::FishWay(const FishTank& tank, const Info& info)
    : FishTrajectory(tank), _speed(INITIAL_SPEED), _maxSpeed(INITIAL_MAX_SPEED), _turnTime(info.turnTime),
      _distPerAnimation(info.distPerAnimation), _wobble7(WOBBLE_SLOW_LIFE), _wobble5(WOBBLE_FAST_LIFE),
      _scatter(SCATTER_AMPLITUDE, SCATTER_AMPLITUDE, SWAY_MIN_SPEED, SWAY_MAX_SPEED),
      _pacing(PACING_AMPLITUDE, PACING_AMPLITUDE, SWAY_MIN_SPEED, SWAY_MAX_SPEED), _animation(SIDE_SWIM)
{
    SetMaxAngle(info.maxAngle);
    _pointA = GetPosition();
    _pointB = GetPosition();
}

FishWay::Info FishWay::ReadInfo(ObjectWeakPointer<XmlElement> fishTemplate)
{
    ObjectWeakPointer<XmlElement> fishInfo = fishTemplate->GetFirstChildElement("fishInfo");
    Info info;
    info.maxAngle = fishInfo->GetFloatAttribute("maxAngle");
    info.turnTime = fishInfo->GetFloatAttribute("turnTime");
    info.distPerAnimation = fishInfo->GetFloatAttributeOrDef("distPerAnimation", DEFAULT_DIST_PER_ANIMATION);
    return info;
}

void FishWay::SetSpeedLimits(float minSpeed, float maxSpeed, float acceleration)
{
    _minSpeed = minSpeed;
    _maxSpeed = maxSpeed;
    _acceleration = acceleration;
}

void FishWay::SetGroupPace(const std::string& variable, int groupNumber)
{
    _groupVariable = variable;
    _groupNumber = groupNumber;
}

void FishWay::SetSegmentTiming(float arrivalTimeLeft, float segmentArrivalTime)
{
    _arrivalTimeLeft = arrivalTimeLeft;
    _segmentArrivalTime = segmentArrivalTime;
}

void FishWay::AppendDestinations(const std::vector<GroupPathPoint>& points)
{
    for (const GroupPathPoint& point : points)
        _queue.push_back(Destination{point.point, point.arrivalTime, point.arrivalAngle, false});
}

float FishWay::Progress() const { return _length > 0 ? _travelled / _length : 1.0f; }

float FishWay::CurveX(float p) const { return _pointA.x + p * DeltaX(); }

float FishWay::CurveY(float p) const
{
    // Before the first segment there is no curve: the fish stays where it is.
    if (_curve.keys.size() < 2)
        return _pointB.y;
    return _curve.getGlobalFrame(p);
}

float FishWay::MiddleX() const { return (GetTank().GetMaxX() + GetTank().GetMinX()) / 2; }

float FishWay::GetPathLength(float p0, float p1, float estimate) const { return GetPathLength(p0, p1, estimate, 0); }

float FishWay::GetPathLength(float p0, float p1, float estimate, int depth) const
{
    auto chord = [this](float a, float b) {
        float dx = CurveX(b) - CurveX(a);
        float dy = CurveY(b) - CurveY(a);
        return std::sqrt(dx * dx + dy * dy);
    };
    float m = (p0 + p1) / 2;
    float c1 = chord(p0, m);
    float c2 = chord(m, p1);
    // The depth limit ends the halving where rounding keeps the chords from
    // agreeing (very long or very steep curves).
    if (std::fabs(estimate - (c1 + c2)) > LENGTH_TOLERANCE && depth < MAX_LENGTH_DEPTH)
        return GetPathLength(m, p1, c2, depth + 1) + GetPathLength(p0, m, c1, depth + 1);
    return c1 + c2;
}

float FishWay::GetCurveAngle(float p) const
{
    float run = std::fabs(DeltaX());
    if (run < VERTICAL_PATH || _curve.keys.size() < 2)
        return 0;
    if (p < 0 || p > 1)
        p = Progress();
    p = std::min(p, LENGTH_END);
    return std::atan(_curve.getGlobalGradient(p) / run) * Math::RADIANS_TO_DEGREES;
}

float FishWay::GetPathAngle(float p) const
{
    float angle = GetCurveAngle(p);
    return _pointA.x < _pointB.x ? angle : -angle;
}

float FishWay::GetRemainingDistanceX(bool currentOnly) const
{
    float distance = std::fabs(_pointB.x - GetPosition().x);
    if (currentOnly)
        return distance;
    float from = _pointB.x;
    for (const Destination& d : _queue) {
        distance += std::fabs(d.point.x - from);
        from = d.point.x;
    }
    return distance;
}

void FishWay::SetPathAngles(float endAngle, float startAngle)
{
    float run = std::fabs(DeltaX());
    _curve.Clear();
    _curve.addKey(_pointA.y);
    _curve.addKey(_pointB.y);
    _curve.keys[0].gradient = run * std::tan(startAngle * Math::DEGREES_TO_RADIANS);
    _curve.keys[1].gradient = run * std::tan(endAngle * Math::DEGREES_TO_RADIANS);
    _pointB.z = _pointA.z;
    _length = SegmentLength();
}

float FishWay::CurveReach(const FishPoint& start, const FishPoint& end, float endAngle, float startAngle)
{
    // A key's gradient g moves a cubic Hermite curve between two keys by at
    // most 4/27 of g, a third of the way from that key.
    constexpr float MOST_BULGE = 4.0f / 27.0f;
    float run = std::fabs(end.x - start.x);
    float bulge = run * (std::fabs(std::tan(startAngle * Math::DEGREES_TO_RADIANS)) +
                         std::fabs(std::tan(endAngle * Math::DEGREES_TO_RADIANS)));
    return std::max(std::fabs(start.y), std::fabs(end.y)) + MOST_BULGE * bulge;
}

void FishWay::SetSegment(const FishPoint& start, const FishPoint& end, float endAngle, float startAngle)
{
    _pointA = start;
    _pointB = end;
    // The path angles are mirrored for a leftward path; the curve's slopes are not.
    if (end.x < start.x) {
        endAngle = -endAngle;
        startAngle = -startAngle;
    }
    SetPathAngles(endAngle, startAngle);
    float dx = DeltaX();
    float p = dx != 0 ? std::clamp((GetPosition().x - _pointA.x) / dx, 0.0f, LENGTH_END) : 0.0f;
    // Step reads the share covered as travelled / length.
    _travelled = p * _length;
    _stop = false;
    _pause.Stop();
    _turnTimer = 0;
}

void FishWay::SetPendingPoint(float x, float y, int z, float arrivalAngle)
{
    _pending = Destination{FishPoint(x, y, z), -1, arrivalAngle, false};
    _hasPending = true;
}

void FishWay::GoTo(float x, float y, int z, float arrivalTime, float arrivalAngle, bool stopFlag)
{
    if (y < 0)
        y = 0;
    _stop = false;
    _arrivalTimeLeft = arrivalTime;
    _queue.clear();
    Destination destination{FishPoint(x, y, z), arrivalTime, arrivalAngle, stopFlag};
    auto queuePendingAndDestination = [this, &destination]() {
        if (_hasPending)
            _queue.push_back(_pending);
        _queue.push_back(destination);
        _hasPending = false;
    };

    if (IsTurning()) {
        queuePendingAndDestination();
        return;
    }

    const FishPoint& position = GetPosition();
    float dx = DeltaX();
    bool behind = (x - position.x) * dx < 0;
    if (behind && std::fabs(position.x - _pointB.x) > 1) {
        queuePendingAndDestination();
        // Finish the running swim cycle and two more before turning.
        float v = _animationPhase;
        if (v > 1)
            v -= std::ceil(v - 1);
        float ahead = (CYCLES_BEFORE_TURN - v) * _distPerAnimation;
        float turnX = dx > 0 ? position.x + ahead : position.x - ahead;
        bool beforeEnd = dx > 0 ? turnX < _pointB.x : turnX > _pointB.x;
        if (beforeEnd) {
            float p = std::min((turnX - _pointA.x) / dx, LAST_PARAMETER);
            StartSegment(Destination{FishPoint(turnX, CurveY(p), position.z), arrivalTime, GetCurveAngle(p), false});
        }
        return;
    }

    if (_hasPending) {
        _hasPending = false;
        StartSegment(_pending);
        _queue.push_back(destination);
    } else {
        StartSegment(destination);
    }
}

void FishWay::StartSegment(Destination target)
{
    if (_swimVariant > 0)
        return;
    if (target.point.y < 0)
        target.point.y = 0;
    bool wasRight = _pointA.x < _pointB.x;
    const FishPoint position = GetPosition();
    const float x = position.x;
    const float y = position.y;

    bool madeMiddle = false;
    float mx = 0;
    float my = 0;
    float tx = target.point.x;
    float ty = target.point.y;
    if (std::fabs(tx - x) < _distPerAnimation) {
        // Too close for a swim cycle: go round through a point one cycle beyond.
        madeMiddle = true;
        mx = Random::Rand() % 2 == 0 ? std::max(x, tx) + _distPerAnimation : std::min(x, tx) - _distPerAnimation;
        my = (ty + y) / 2;
    } else {
        float maxAngle = GetMaxAngle() * Math::DEGREES_TO_RADIANS;
        float slope = std::tan(maxAngle);
        // Flatter than the fish may swim: climb at the steepest slope to where
        // the line of the opposite slope through the target meets it. A fish
        // that may not climb at all has no such point and swims straight on.
        bool steep = std::atan2(std::fabs(ty - y), std::fabs(tx - x)) > maxAngle + STEEP_TOLERANCE;
        if (steep && slope > FLATTEST_SLOPE && std::isfinite(slope)) {
            madeMiddle = true;
            float offset = y - slope * x;
            mx = (ty + slope * tx - offset) / (2 * slope);
            my = slope * mx + offset;
            if (std::fabs(mx - x) < MEETING_CLEARANCE || std::fabs(mx - tx) < MEETING_CLEARANCE) {
                float hi = std::max({mx, tx, x}) + MEETING_CLEARANCE;
                float lo = std::min({tx, mx, x}) - MEETING_CLEARANCE;
                float middle = MiddleX();
                mx = std::fabs(hi - middle) < std::fabs(lo - middle) ? hi : lo;
            }
        }
    }
    if (madeMiddle) {
        float a = std::fabs(x - mx);
        float b = std::fabs(tx - mx);
        Destination later = target;
        if (a + b > 0)
            later.arrivalTime = target.arrivalTime * b / (a + b);
        _queue.push_front(later);
        float angle = std::atan2(my - y, std::fabs(mx - x)) * Math::RADIANS_TO_DEGREES;
        target = Destination{FishPoint(mx, my, target.point.z), target.arrivalTime, angle, false};
        tx = mx;
        ty = my;
    }

    bool turning = (x > tx && wasRight) || (x < tx && !wasRight);
    _stop = target.stop;
    _pause.Stop();
    float oldSlope = GetCurveAngle(-1);
    float oldHeading = GetPathAngle(-1);
    ASSERT_TEXT(std::fabs(tx - x) + 1 > _distPerAnimation, "abs(where.x - _position.x) + 1 > _distPerAnimation");

    _segmentStartPhase = _animationPhase;
    _pointA = position;
    _pointB = target.point;
    _travelled = 0;
    _nod = false;
    const FishTank& tank = GetTank();
    if (tank.GetInvisibleMinX() <= x && x <= tank.GetInvisibleMaxX())
        _pointB.z = std::clamp(_pointB.z, _pointA.z - MAX_DEPTH_STEP, _pointA.z + MAX_DEPTH_STEP);
    _curve.Clear();
    _curve.addKey(_pointA.y);
    _curve.addKey(_pointB.y);
    _segmentArrivalTime = target.arrivalTime > 0 ? target.arrivalTime : -1;

    float run = std::fabs(DeltaX());
    if (turning) {
        _turnStartHeading = oldHeading;
        _curve.keys[0].gradient = run > 0 ? (ty - y) / run : 0;
        _turnReferenceSpeed = _speed;
        _turnTimer = _turnTime;
        _turnOffset = 0;
        _animation = _pointB.z >= _pointA.z ? FRONT_TURN : BACK_TURN;
        if (!CanChangeDepth())
            _pointB.z = _pointA.z;
    } else {
        _curve.keys[0].gradient = run * std::tan(oldSlope * Math::DEGREES_TO_RADIANS);
        // Depth changes only while turning.
        _pointB.z = _pointA.z;
    }
    _curve.keys[1].gradient = run * std::tan(target.arrivalAngle * Math::DEGREES_TO_RADIANS);
    _length = SegmentLength();
    _segmentCycles = _distPerAnimation > 0 ? static_cast<int>(_length / _distPerAnimation) : 0;

    if (_segmentCycles < FEWEST_VARIANT_CYCLES || !IsCruising() || std::fabs(_segmentStartPhase) < STILL_PHASE ||
        Random::Rand() % 3 == 1)
        _swimVariant = SWIM_VARIANT_NONE;
    ASSERT_TEXT(_length < LONGEST_SEGMENT && _length > _distPerAnimation / 2,
                "_length < 5000 && _length > _distPerAnimation / 2");
}

void FishWay::PlaceOnCurve(float p)
{
    if (p > LAST_PARAMETER) {
        SetX(_pointB.x);
        p = LAST_PARAMETER;
    } else if (p < 0) {
        SetX(_pointA.x);
        p = 0;
    } else {
        SetX(CurveX(p));
    }
    SetY(std::max(CurveY(p), LOWEST_Y));
    SetDepthSlot(_pointB.z);
}

bool FishWay::Step(float dt)
{
    _scatter.Update(dt);
    _wobble7.Update(dt);
    _wobble5.Update(dt);

    float depth = GetPosition().Depth();
    float countdown = depth < FISH_WAY_SLOW_DEPTH ? dt / (depth / 2 + 0.75f) : dt;
    _arrivalTimeLeft -= countdown;
    if (_endTime > 0)
        _endTime -= countdown;

    float p0 = Progress();
    _pacing.Update(dt);
    float progress = PACING_WEIGHT * _pacing._dx + (1 - p0) + _lag;
    // The group's variable may be gone (the group has ended, the player has
    // changed): the fish then paces by its arrival time.
    bool paced = !_groupVariable.empty() && PermanentStorage::IsLocalNameDefined(_groupVariable);
    if (paced && _groupNumber == 1)
        PermanentStorage::SetLocalFloat(_groupVariable, progress);

    if (_segmentArrivalTime > 0 && !_stop && _groupNumber != 1) {
        float faster = std::min(_speed + SPEED_CHANGE * dt * _acceleration, TOP_SPEED_SHARE * _maxSpeed);
        if (paced) {
            float v = PermanentStorage::GetLocalFloat(_groupVariable);
            if (v + GROUP_PACE_TOLERANCE < progress)
                _speed = faster;
            else if (v - GROUP_PACE_TOLERANCE > progress)
                _speed = std::max(_minSpeed, _speed - GROUP_BRAKE * dt * _acceleration);
        } else if ((1 - p0) * _length < _arrivalTimeLeft * _speed) {
            _speed = std::max(_minSpeed, _speed - SPEED_CHANGE * dt * _acceleration);
        } else {
            _speed = faster;
        }
    }

    if (_turnTimer > 0) {
        // The fish turns on the spot; a turn that began at rest runs at the slowest rate.
        float k = _turnReferenceSpeed > 0 ? std::max(0.75f, _speed / _turnReferenceSpeed) : 0.75f;
        float turnDt = dt * k;
        _turnTimer = std::max(0.0f, _turnTimer - turnDt);
        float f = _turnTime > 0 ? _turnTimer / _turnTime : 0;
        _turnOffset += (2 * f - 1) * _turnReferenceSpeed * turnDt;
        SetDepthSlot(_pointB.z + static_cast<int>((_pointA.z - _pointB.z) * f));
        if (_turnTimer == 0) {
            _animation = SIDE_SWIM;
            _swimVariant = 0;
            _turnStartHeading = 0;
        }
        return true;
    }

    float s = _stop ? (1 - Cube(p0)) * _speed : _speed;
    if (_stop && p0 > PAUSE_AT && !_pause.IsRunning())
        _pause.Start(PAUSE_LIFE);
    if (_stop && p0 > GIVE_UP_AT && std::fabs(_studyX - _pointB.x) > STUDY_TOLERANCE) {
        float x = GetPosition().x;
        bool passed = DeltaX() < 0 ? (x < _studyX && x < _pointA.x) : (x > _pointA.x && x > _studyX);
        if (passed) {
            _stop = false;
            _pause.Stop();
        }
    }

    if (!_pause.IsRunning() && _speed * dt < _length - _travelled) {
        _travelled += s * dt;
        float p = Progress();
        if (_stop)
            p = ease(std::clamp(p, 0.0f, 1.0f), 0, STOP_EASE_OUT);
        _savedEndY = _curve.keys.size() > 1 ? _curve.keys[1].value : _pointB.y;
        PlaceOnCurve(p);
        return true;
    }

    if (_pause.IsRunning()) {
        _pause.Update(dt);
        _travelled += CREEP_SHARE * _speed * dt;
        float p = ease(std::clamp(Progress(), 0.0f, 1.0f), 0, STOP_EASE_OUT);
        float q = _pause.GetPhase();
        if (_curve.keys.size() > 1) {
            // A nod: the end of the curve dips smoothly over the last fifth of the pause.
            if (_nod && q > NOD_START)
                _curve.keys[1].value =
                    _savedEndY - (1 - std::cos((q - NOD_START) / (1 - NOD_START) * Math::PI)) * NOD_DEPTH * 0.5f;
            else
                _savedEndY = _curve.keys[1].value;
        }
        PlaceOnCurve(p);
        if (!_pause.IsOver())
            return true;
        _stop = false;
        _pause.Stop();
    } else {
        SetX(_pointB.x);
        SetY(std::max(CurveY(1), LOWEST_Y));
        SetDepthSlot(_pointB.z);
    }

    if (_queue.empty())
        return false;
    Destination next = _queue.front();
    _queue.pop_front();
    _arrivalTimeLeft = next.arrivalTime;
    StartSegment(next);
    _lag = static_cast<float>(_queue.size());
    return true;
}

float FishWay::ScreenToPathY(float y) const
{
    return DepthProjection::UnprojectY(y, GetPosition().Depth(), GetTank().GetMaxY());
}
