/*
 * Moves a fish along a sliding window of three points (start, target and next) and picks the
 * animation frame and heading that go with its place on the way. Init fills the window, then
 * Update runs either the swimming or the turning step. When a segment or turn ends,
 * AdvanceToNextPoint shifts the window by one and refills its far end from the queue or at random.
 * The next point is known a whole segment early, because both the decision to turn and the heading
 * blend depend on it. Subclasses join in through OnPointReached, OnSwimStep and CorrectAngle.
 */
#include "game/hiddenobject/fish/FishBase.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

// Random points stay this far inside the upper ends of their ranges.
constexpr float RANGE_MARGIN = 0.001f;
constexpr float DEGREES_PER_HALF_TURN = 180.0f;
// During a turn the fish swings out along the corner's bisector by this share
// of the distance it swims in the turn's time, at half time.
constexpr float TURN_SWING_SHARE = 1.0f / 8.0f;

float RandomShare() { return static_cast<float>(Random::Rand()) / Random::RANDOM_MAX; }

// Can still hand back null once the assertion has reported, which is why the constructor tests all
// three children again before reading them.
ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xe->GetName() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child;
}

} // namespace

FishBase::FishBase(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> animations = Child(xe, "animations");
    ObjectWeakPointer<XmlElement> rect = Child(xe, "rect");
    ObjectWeakPointer<XmlElement> speed = Child(xe, "speed");
    if (animations == NULL || rect == NULL || speed == NULL)
        return;
    ResourceManager& resources = GetResourceManager();
    _sideAnimation = resources.GetUsingAnimation(animations->GetStringAttribute("side"));
    _frontAnimation = resources.GetUsingAnimation(animations->GetStringAttribute("front"));

    // The level author writes these: a bad value names the file and element
    // rather than failing a bare check deep inside the swimming.
    // Read in their written order: a missing one is reported as the first missing.
    const int x = rect->GetIntAttribute("x");
    const int y = rect->GetIntAttribute("y");
    int width = rect->GetIntAttribute("width");
    int height = rect->GetIntAttribute("height");
    if (width <= 0)
        rect->ReportBadValue("width", IntToString(width), "a number above 0");
    if (height < 0)
        rect->ReportBadValue("height", IntToString(height), "a number not below 0");
    // The limits keep the rectangle usable after a bad value was reported: a width of 0 becomes 1,
    // a height of -5 becomes 0.
    _swimRect = Rect(x, y, Math::Max(width, 1), Math::Max(height, 0));
    _minDistX = rect->GetFloatAttribute("minDistX");
    // At half the width or more, a fish in the middle has nowhere to go: with a width of 100 and
    // minDistX 50, both side ranges of MakeRandomNextPoint shrink to nothing from x = 50. The
    // negated test also catches a NaN.
    if (!(2 * _minDistX < static_cast<float>(_swimRect.width)))
        rect->ReportBadValue("minDistX", rect->GetStringAttribute("minDistX"),
                             "less than half the width " + IntToString(_swimRect.width) +
                                 " (2 * _minDistX < _swimRect.width)");
    _maxAngleDegrees = rect->GetFloatAttribute("maxAngleDegrees");
    _speed = speed->GetFloatAttribute("value");
    // Segment times are divided by the speed, so a bad value is replaced by 1 after the report.
    if (!(_speed > 0)) {
        speed->ReportBadValue("value", speed->GetStringAttribute("value"), "a number above 0");
        _speed = 1;
    }
    // A missing animation counts as one without frames. The swimming step divides by the side
    // count, and the front count sets how long a turn lasts.
    int sideFrames = _sideAnimation != NULL ? _sideAnimation->GetFramesCount() : 0;
    int frontFrames = _frontAnimation != NULL ? _frontAnimation->GetFramesCount() : 0;
    if (sideFrames <= 0 || frontFrames <= 0)
        animations->ReportBadValue(sideFrames <= 0 ? "side" : "front",
                                   animations->GetStringAttribute(sideFrames <= 0 ? "side" : "front"),
                                   "an animation with frames");
}

FishBase::~FishBase() noexcept(false) {}

float FishBase::AngleOf(FPoint v)
{
    float ans = v.GetAngle();
    if (ans < 0)
        ans += Math::PI * 2;
    // A tiny negative angle plus a full turn can round to exactly a full turn, which has to become
    // 0 to stay in the half-open range.
    if (ans >= Math::PI * 2)
        ans -= Math::PI * 2;
    ASSERT(0 <= ans && ans < Math::PI * 2);
    return ans;
}

// Gives the short way round: from 6.0 to 0.2 the plain difference is -5.8, and adding a full turn
// makes it about 0.48, so a blend does not spin the fish nearly all the way back.
float FishBase::WrapDifference(float d)
{
    while (std::fabs(d) > Math::PI)
        d -= 2 * Math::PI * Sign(d);
    return d;
}

// Draws x from two ranges laid end to end, left and right of the forbidden strip around from. With
// a rectangle from 0 to 100, minDistX 20 and from at 50, the left range is 30 long and the right
// one starts at 70, so u = 40 lands at 70 + 10 = 80.
FPoint FishBase::MakeRandomNextPoint(FPoint from)
{
    const Rect& r = _swimRect;
    float left = static_cast<float>(r.x);
    float right = static_cast<float>(r.x + r.width);
    float leftLength = Math::Max(from._x - _minDistX, left) - left;
    float rightStart = Math::Min(from._x + _minDistX, right);
    float u = RandomShare() * (leftLength + (right - rightStart) - RANGE_MARGIN);
    float x = u < leftLength ? left + u : rightStart + (u - leftLength);

    // The allowed climb grows with the horizontal distance just drawn, so x must be settled first:
    // at 45 degrees and 30 across, y may differ by up to 30, cut further by the rectangle's edges.
    float rise = std::tan(_maxAngleDegrees * Math::PI / DEGREES_PER_HALF_TURN) * std::fabs(x - from._x);
    float low = Math::Max(static_cast<float>(r.y), from._y - rise);
    float high = Math::Min(static_cast<float>(r.y + r.height), from._y + rise);
    float y = low + RandomShare() * (high - low - RANGE_MARGIN);
    return FPoint(x, y);
}

// Queued points go first, and a random one is made only when the queue is empty. Random points
// carry an empty name, so their arrival can be told from that of a named point.
SwimPoint FishBase::TakeQueuedOr(FPoint randomFrom)
{
    if (_pointQueue.empty())
        return SwimPoint{MakeRandomNextPoint(randomFrom), ""};
    SwimPoint point = _pointQueue.front();
    _pointQueue.pop_front();
    return point;
}

// Equal x counts as not moving left, so a vertical segment followed by one to the left needs a
// turn, while one followed by a segment to the right does not.
bool FishBase::IsTurnBetween() const
{
    bool firstLeft = _targetPoint.position._x < _startPoint.position._x;
    bool secondLeft = _nextPoint.position._x < _targetPoint.position._x;
    return firstLeft != secondLeft;
}

void FishBase::Init()
{
    ASSERT(!_wasInited);
    _wasInited = true;
    if (!_pointQueue.empty()) {
        _startPoint = _pointQueue.front();
        _pointQueue.pop_front();
    } else {
        const Rect& r = _swimRect;
        // The number for y is drawn first.
        float y = static_cast<float>(r.y) + RandomShare() * (static_cast<float>(r.height) - RANGE_MARGIN);
        float x = static_cast<float>(r.x) + RandomShare() * (static_cast<float>(r.width) - RANGE_MARGIN);
        _startPoint = SwimPoint{FPoint(x, y), ""};
    }
    // Each point is the base for a random successor, so the target must be fixed before the next
    // point is taken.
    _targetPoint = TakeQueuedOr(_startPoint.position);
    _nextPoint = TakeQueuedOr(_targetPoint.position);
    _isTurnAhead = IsTurnBetween();
    _segmentProgress = 0;
    _position = _startPoint.position;
    // From here SetSpeed is refused until AdvanceToNextPoint opens it again around OnPointReached.
    _canSetSpeed = false;
}

// Shifts the window from the front, since each point must be copied before it is overwritten. The
// turn flag is worked out once the new next point is in, and OnPointReached comes after that, so
// an override sees the finished window and may queue points, replace the next one or change the
// speed.
void FishBase::AdvanceToNextPoint()
{
    _canSetSpeed = true;
    _segmentProgress = 0;
    _previousPoint = _startPoint;
    _startPoint = _targetPoint;
    _targetPoint = _nextPoint;
    _nextPoint = TakeQueuedOr(_targetPoint.position);
    _wasTurnAhead = _isTurnAhead;
    _isTurnAhead = IsTurnBetween();
    OnPointReached();
    _canSetSpeed = false;
}

void FishBase::Update(float dt)
{
    CheckInited();
    float scaled = dt * _timeScale;
    if (_isTurning)
        UpdateTurning(scaled);
    else
        UpdateSwimming(scaled);
}

void FishBase::UpdateSwimming(float dt)
{
    FPoint start = _startPoint.position;
    FPoint target = _targetPoint.position;
    // Uses the progress from before this step is added, so the position trails the frame and
    // heading by one step.
    _position = start + (target - start) * _segmentProgress;
    float time = (target - start).Length() / _speed;
    _segmentProgress += dt / time;
    // The overshoot is dropped: 0.98 plus 0.05 starts the next segment or turn at 0, not at 0.03.
    if (_segmentProgress >= 1) {
        _segmentProgress = 1;
        if (_isTurnAhead) {
            _isTurning = true;
            OnSwimStep();
            _turnProgress = 0;
        } else {
            AdvanceToNextPoint();
        }
        // A step of no time lets the new state set position, frame and heading at once, so that
        // none of the old segment's values are drawn.
        Update(0);
        return;
    }

    // Rounds up to whole loops and stretches them over the segment. A segment of 200 at speed 50
    // lasts 4 seconds, or 100 frames at 25 a second; with 30 frames in the animation that makes 4
    // loops, so 120 frames play in those 4 seconds.
    int frames = Math::round(time * _animationFps);
    int count = _sideAnimation->GetFramesCount();
    // A segment too short for one animation frame still plays one loop, so
    // that the heading blend of the last loop stays defined.
    int loops = Math::Max((frames + count - 1) / count, 1);
    _frameIndex = static_cast<int>(std::floor(static_cast<float>(count * loops) * _segmentProgress)) % count;
    _currentFrame = _sideAnimation->GetFrame(_frameIndex);

    float a = AngleOf(target - start);
    float b = AngleOf(_nextPoint.position - target);
    float d = WrapDifference(b - a);
    float lastLoop = 1 - 1 / static_cast<float>(loops);
    _angle = a;
    // With 4 loops the blend starts at 0.75, and at 0.875 half of d is added. Before a turn the
    // heading stays at a, which is where UpdateTurning begins.
    if (!_isTurnAhead && _segmentProgress > lastLoop)
        _angle = a + d * (_segmentProgress - lastLoop) / (1 - lastLoop);
}

void FishBase::UpdateTurning(float dt)
{
    int count = _frontAnimation->GetFramesCount();
    float time = static_cast<float>(count) / _animationFps;
    float reach = time * _speed;
    FPoint start = _startPoint.position;
    FPoint target = _targetPoint.position;
    FPoint next = _nextPoint.position;
    // Both unit vectors point towards the corner, so their sum points out of it along the
    // bisector. The sine is 0 at both ends of the turn, which makes the fish leave and rejoin the
    // path at the target itself.
    FPoint in = (target - start) / (target - start).Length();
    FPoint out = (target - next) / (target - next).Length();
    _turnProgress += dt / time;
    _position = target + (in + out) * (reach * TURN_SWING_SHARE * std::sin(Math::PI * _turnProgress));
    // Leaving here keeps the progress below 1 for the frame lookup, so the index stays below the
    // frame count.
    if (_turnProgress >= 1) {
        _isTurning = false;
        AdvanceToNextPoint();
        Update(0);
        return;
    }
    _frameIndex = static_cast<int>(std::floor(static_cast<float>(count) * _turnProgress));
    _currentFrame = _frontAnimation->GetFrame(_frameIndex);
    float a = AngleOf(target - start);
    float b = AngleOf(next - target);
    // The half turn allows for the mirroring that changes once the window advances. From straight
    // right (0) to straight left (pi) the difference wraps to 0, so the picture is not rotated at
    // all.
    float d = WrapDifference(b + Math::PI - a);
    _angle = a + d * _turnProgress;
}

void FishBase::Draw()
{
    CheckInited();
    // The side comes from the segment, not from the angle, so it stays that of the incoming
    // segment until the turn is over.
    DrawFrame(_position._x, _position._y, _angle, _targetPoint.position._x < _startPoint.position._x, _currentFrame, 1);
}

void FishBase::DrawFrame(float x, float y, float angle, bool movingLeft, UsingPointer<Texture> frame, float scale)
{
    if (frame == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(x, y, 0);
    device.ScaleUniform(scale);
    // The unturned picture faces left, which is heading pi, hence the subtraction. Mirroring
    // reverses the sense of rotation, so for a fish moving right the angle is negated instead:
    // heading pi / 4 becomes -45 degrees.
    float corrected = CorrectAngle(angle);
    float rotation = corrected - Math::PI;
    if (!movingLeft) {
        device.Scale(-1, 1, 1);
        rotation = -corrected;
    }
    device.Rotate(Vector3(0, 0, 1), rotation * DEGREES_PER_HALF_TURN / Math::PI);
    Rect size = frame->GetRect();
    // Half the size is taken off so that the frame turns about its centre.
    frame->DrawAtF(-static_cast<float>(size.width) / 2, -static_cast<float>(size.height) / 2);
    device.PopMatrix();
}

void FishBase::AddPoint(FPoint position, const std::string& name) { _pointQueue.push_back(SwimPoint{position, name}); }

void FishBase::ReplaceNextPoint(FPoint position, const std::string& name)
{
    CheckInited();
    float sign1 = Sign(_nextPoint.position._x - _targetPoint.position._x);
    float sign2 = Sign(position._x - _targetPoint.position._x);
    // With the target at x = 100 and the old next point at 150, a new one at 120 passes and one at
    // 80 fails, because _isTurnAhead is not worked out again here.
    ASSERT(sign1 == sign2);
    _nextPoint = SwimPoint{position, name};
}

void FishBase::SetSpeed(float speed)
{
    // A change in mid-segment would alter the segment's time and with it the number of loops, and
    // the animation would jump to another frame.
    ASSERT(_canSetSpeed);
    ASSERT(speed > 0);
    _speed = speed;
}

void FishBase::SetTimeScale(float timeScale)
{
    ASSERT(timeScale > 0);
    // Scales the time step itself, so movement and animation slow down or speed up together and
    // the loop count stays the same.
    _timeScale = timeScale;
}

void FishBase::CheckInited() const { ASSERT(_wasInited); }

FPoint FishBase::GetPosition() const
{
    CheckInited();
    return _position;
}

FPoint FishBase::GetStartPoint() const
{
    CheckInited();
    return _startPoint.position;
}

FPoint FishBase::GetTargetPoint() const
{
    CheckInited();
    return _targetPoint.position;
}

FPoint FishBase::GetNextPoint() const
{
    CheckInited();
    return _nextPoint.position;
}

// During a turn this still names the point before the corner, as the window advances when the turn
// ends.
std::string FishBase::GetReachedPointName() const
{
    CheckInited();
    return _startPoint.name;
}

std::string FishBase::GetTargetPointName() const
{
    CheckInited();
    return _targetPoint.name;
}

UsingPointer<Texture> FishBase::GetCurrentFrame() const
{
    CheckInited();
    return _currentFrame;
}

// Blending adds to a without wrapping, so the result can leave the range of AngleOf: 6.0 plus a
// difference of 0.5 gives 6.5.
float FishBase::GetAngle() const
{
    CheckInited();
    return _angle;
}

bool FishBase::IsTurning() const
{
    CheckInited();
    return _isTurning;
}

int FishBase::GetFrameIndex() const
{
    CheckInited();
    return _frameIndex;
}
