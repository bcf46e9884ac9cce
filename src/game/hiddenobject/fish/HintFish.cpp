/*
 * Drives a seahorse's journey by queueing named points in the base class and moving a state on as
 * they are reached. StartSwimIn and ShowHintAt fill the queue and set the first state;
 * OnPointReached then sets speeds, sends messages and starts or stops the ghost trail. Update
 * picks the time scale and level weight from the state before it lets the base swim, while Draw
 * reads the state and the progress along the current leg. IdleAtTank or StartSwimIn has to run
 * before ShowHintAt, because they record the base speed that later legs multiply.
 */
#include "game/hiddenobject/fish/HintFish.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/FishContainerReceiver.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

// Every journey passes this point above the vessel.
constexpr int TANK_X = 742;
constexpr int TANK_Y = 138;
// A seahorse diving in ends its dive at this height, inside the vessel.
constexpr float SWUM_INTO_Y = 70.0f;
// From the item the seahorse leaves this far to the right and up: off the screen.
constexpr float KILL_DX = 900.0f;
constexpr float KILL_DY = 600.0f;
// One ghost of the train per this many pixels of the shot to the item.
constexpr float TRAIN_SPACING = 15.0f;
// The bob at the item, in pixels per unit of the offset curve.
constexpr float SHOW_LIFT = 15.0f;
// Change of the level weight per second: at 1 the seahorse regains its free tilt over a second
// after the dive, at 5 one sent out is levelled within 0.2 seconds.
constexpr float ARRIVAL_LEVEL_RATE = 1.0f;
constexpr float SHOW_LEVEL_RATE = 5.0f;
constexpr int MAX_ANGLE_WRAPS = 10;
const Color GHOST_GREY(128, 128, 128, 255);
const Color GHOST_WHITE(255, 255, 255, 255);

// These names are the link between the points queued below and the branches of OnPointReached,
// which compares them as text. A point queued under a name without a branch there would be passed
// with no change of state.
const char* const START_SWIM_TO_TANK = "start swim to tank";
const char* const SWIM_IN_ABOVE_TANK = "swim in above tank";
const char* const SWUM_INTO = "swum into";
const char* const SWIM_OUT_ABOVE_POINT = "swim out above point";
const char* const SWIM_OUT_ARRIVED = "swim out arrived to point";
const char* const SWIM_OUT_POINTED = "swim out pointed to item";
const char* const SWIM_OUT_KILL_ME = "swim out kill me";

const char* const PRE_HINTS = LevelRunKeys::PRE_HINTS;

float Script(const char* function, float argument) { return ScriptMap::CallLuaFunction<float>(function, argument); }

// Expects t within 0 to 1, so that the result fits a byte. The cast drops the fraction: from 128
// to 255 at t = 0.5 gives 191.5, stored as 191.
std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(float(from) + (float(to) - float(from)) * t);
}

Color LerpColor(Color from, Color to, float t)
{
    return Color(LerpByte(from.red, to.red, t), LerpByte(from.green, to.green, t), LerpByte(from.blue, to.blue, t),
                 LerpByte(from.alpha, to.alpha, t));
}

// Gives a null pointer, after the assert, when the template or the child is missing, so callers
// have to test the result before reading from it.
ObjectWeakPointer<XmlElement> Child(ObjectSmartPointer<XmlElement> xml, const char* name)
{
    ASSERT_TEXT(xml != NULL, "the seahorse's template is missing");
    if (xml == NULL)
        return ObjectWeakPointer<XmlElement>();
    ObjectWeakPointer<XmlElement> child = xml->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xml->GetName() + "> has no child <" + name + ">, which it needs" + xml->Place());
    return child;
}

} // namespace

HintFish::HintFish(const std::string& templateName, const std::string& name)
    : HintFish(TemplateLib::TryGetTemplate(templateName, true), name)
{
}

// The public constructor delegates here so that the template is looked up once and serves both the
// base, which needs its child before this body runs, and the scale below. Without a "scale" child
// the scale stays 1.
HintFish::HintFish(ObjectSmartPointer<XmlElement> xml, const std::string& name)
    : FishBase(Child(xml, "FishBase")), _tankPoint(TANK_X, TANK_Y), _name(name)
{
    ObjectWeakPointer<XmlElement> scale = Child(xml, "scale");
    if (scale != NULL)
        _scale = scale->GetFloatAttribute("value");
    // Each key is a value and then its place along the pause at the item. With SHOW_LIFT the
    // seahorse is lifted 15 pixels at 0.15, 16.5 at 0.6 and is back at 0 by the end, while the
    // scale curve peaks at 1.25 at 0.15.
    _offsetSpline.AddKey(0.0f, 0.0f);
    _offsetSpline.AddKey(1.0f, 0.15f);
    _offsetSpline.AddKey(1.1f, 0.6f);
    _offsetSpline.AddKey(0.0f, 1.0f);
    _offsetSpline.CalculateGradient(false);
    _scaleSpline.AddKey(1.0f, 0.0f);
    _scaleSpline.AddKey(1.25f, 0.15f);
    _scaleSpline.AddKey(1.0f, 1.0f);
    _scaleSpline.CalculateGradient(false);
}

HintFish::~HintFish() noexcept(false) {}

void HintFish::IdleAtTank()
{
    _isIdle = true;
    Init();
    _baseSpeed = GetSpeed();
}

void HintFish::StartSwimIn(int x, int y)
{
    AddPoint(FPoint(float(x), float(y)), "");
    // The first leg is one pixel towards the vessel, which needs the vessel
    // at least two pixels away: otherwise the way on would turn back at once.
    if (x == _tankPoint.x)
        _tankPoint.x -= 2;
    else if (x == _tankPoint.x + 1)
        _tankPoint.x -= 1;
    else if (x == _tankPoint.x - 1)
        _tankPoint.x += 1;
    // The direction is taken after the shift above. For x = 742 the vessel point moves to 740, f
    // is -1, and the legs run through x = 742, 741, 740 and 739, so the seahorse keeps one heading
    // throughout.
    int f = Sign(_tankPoint.x - x);
    ASSERT_TEXT(f != 0, "pos2.x != pos.x");
    AddPoint(FPoint(float(x + f), float(y)), START_SWIM_TO_TANK);
    AddPoint(FPoint(float(_tankPoint.x), float(_tankPoint.y)), SWIM_IN_ABOVE_TANK);
    AddPoint(FPoint(float(_tankPoint.x + f), SWUM_INTO_Y), SWUM_INTO);
    // Has to be read before the pause speed replaces it, since SpeedUp multiplies it and the dive
    // returns to it.
    _baseSpeed = GetSpeed();
    // One pixel at this speed: the new seahorse waits about a second.
    SetSpeed(1 / _swimInPauseFactor);
    _swimState = SWIM_IN_ROTATION;
    _isIdle = false;
    Init();
}

// Adds its points behind those already queued, so the seahorse finishes its current legs first and
// stays in SWIM_OUT_INIT meanwhile. With the vessel at x = 742 and an item at x = 300, d is -1:
// the pause leg runs from 300 to 299 and the last leg ends at x = 1199.
void HintFish::ShowHintAt(int x, int y, const std::string& itemName)
{
    _itemName = itemName;
    int d = Sign(x - _tankPoint.x);
    // An item straight below or above the vessel point gives no direction, and the pause leg would
    // have no length. Moving the vessel point one pixel left makes d = 1 true.
    if (d == 0) {
        _tankPoint.x -= 1;
        d = 1;
    }
    AddPoint(FPoint(float(_tankPoint.x), float(_tankPoint.y)), SWIM_OUT_ABOVE_POINT);
    _showStartAge = _age;
    _swimState = SWIM_OUT_INIT;
    _isIdle = false;
    FPoint item(static_cast<float>(x), static_cast<float>(y));
    AddPoint(item, SWIM_OUT_ARRIVED);
    // The one-pixel leg past the item is the pause there.
    AddPoint(item + FPoint(static_cast<float>(d), 0.0f), SWIM_OUT_POINTED);
    AddPoint(item + FPoint(static_cast<float>(d) + KILL_DX, KILL_DY), SWIM_OUT_KILL_ME);
    _levelWeightTarget = 1;
    _levelWeightRate = SHOW_LEVEL_RATE;
}

// Sets the speed for the leg just begun, so it has to be called when the start and target points
// already describe that leg. It multiplies the base speed and not the current one, so the factors
// of successive legs don't build up.
void HintFish::SpeedUp()
{
    float length = (GetTargetPoint() - GetStartPoint()).Length();
    SetSpeed(Script("GetSpeedupByDistance", length) * _baseSpeed);
}

// Relies on the start point being the one just reached and the target being the next, as SpeedUp,
// StartMotionBlur and the item's effect all measure from there. The asserts hold the order of the
// states.
void HintFish::OnPointReached()
{
    std::string reached = GetReachedPointName();
    if (reached == START_SWIM_TO_TANK) {
        SpeedUp();
        ASSERT(_swimState == SWIM_IN_ROTATION);
        _swimState = SWIM_IN_BEFORE_ABOVE_POINT;
    } else if (reached == SWIM_IN_ABOVE_TANK) {
        ASSERT(_swimState == SWIM_IN_BEFORE_ABOVE_POINT);
        // From here until the dive ends the seahorse is counted in PRE_HINTS, which
        // HintsTitleControl adds to the hints owned. The branch for "swum into" takes it out again
        // and reports the hint as ready, so both halves must stay paired.
        PermanentStorage::SetLocalInt(PRE_HINTS, PermanentStorage::GetLocalIntOrDef(PRE_HINTS, 0) + 1);
        _swimState = SWIM_IN_AFTER_ABOVE_POINT;
        SetSpeed(_baseSpeed);
    } else if (reached == SWUM_INTO) {
        if (_swimState == SWIM_IN_AFTER_ABOVE_POINT) {
            _swimState = SWIM_IN_DONE;
            // UpdateTimeScale leaves the time scale alone in this state, so without the reset the
            // last value from the dive would stay in force.
            SetTimeScale(1);
            PermanentStorage::SetLocalInt(PRE_HINTS, PermanentStorage::GetLocalIntOrDef(PRE_HINTS, 0) - 1);
            MessageServer::SendMessage(FishContainerReceiver::NAME, FishContainerReceiver::INCREASE_ACTIVE_HINTS);
            _levelWeightTarget = 0;
            _levelWeightRate = ARRIVAL_LEVEL_RATE;
            _isIdle = true;
        }
    } else if (reached == SWIM_OUT_ABOVE_POINT) {
        ASSERT(_swimState == SWIM_OUT_BEFORE_ABOVE_POINT);
        _swimState = SWIM_OUT_AFTER_ABOVE_POINT;
        SpeedUp();
        StartMotionBlur();
    } else if (reached == SWIM_OUT_ARRIVED) {
        StopMotionBlur();
        ASSERT(_swimState == SWIM_OUT_AFTER_ABOVE_POINT);
        _swimState = SWIM_OUT_POINT_TO_ITEM;
        // One pixel at this speed: the seahorse stays a while at the item.
        SetSpeed(1 / _showPauseFactor);
        // Drops the scale left over from the shot; otherwise the pause of one pixel at 1 / 1.5
        // pixels per second would not last its 1.5 seconds.
        SetTimeScale(1);
        GameFieldReceiver::Send(GameFieldReceiver::SEAHORSE_SHOWING_ITEM + _itemName);
        FPoint at = GetStartPoint();
        _effects.Add("ShowHintEffect", at._x, at._y);
    } else if (reached == SWIM_OUT_POINTED) {
        // A turn at this point has begun the last leg already.
        if (_swimState != SWIM_OUT_SWIM_OUT) {
            _swimState = SWIM_OUT_SWIM_OUT;
            _swimOutStartAge = _age;
        }
        SpeedUp();
    } else if (reached == SWIM_OUT_KILL_ME) {
        ASSERT(_swimState == SWIM_OUT_SWIM_OUT);
        _swimState = SWIM_OUT_DONE;
        GameFieldReceiver::Send(GameFieldReceiver::HINT_SHOWN_ITEM_ID + _itemName);
    }
    // Tested after every point, whatever its name, because the legs queued before ShowHintAt may
    // be nameless. Only when the vessel point becomes the target does the way out really begin.
    if (GetTargetPointName() == SWIM_OUT_ABOVE_POINT) {
        ASSERT(_swimState == SWIM_OUT_INIT);
        _swimState = SWIM_OUT_BEFORE_ABOVE_POINT;
    }
}

// Ends the showing early if a step comes while the seahorse heads for the point just past the
// item. The start age is stored here, and OnPointReached then keeps it, so the script's clock for
// the last leg isn't restarted.
void HintFish::OnSwimStep()
{
    if (GetTargetPointName() != SWIM_OUT_POINTED)
        return;
    ASSERT(_swimState == SWIM_OUT_POINT_TO_ITEM);
    _swimState = SWIM_OUT_SWIM_OUT;
    _swimOutStartAge = _age;
}

// Pulls the heading towards the nearer horizontal, 0 or pi, by the level weight: 0 leaves the
// tilt, 1 makes it level. A heading with a cosine of exactly 0 has no nearer side and is returned
// unchanged.
float HintFish::CorrectAngle(float angle)
{
    float c = std::cos(angle);
    float reference = 0;
    if (c < 0)
        reference = Math::PI;
    else if (!(c > 0))
        return angle;
    for (int count = 0;; ++count) {
        ASSERT(count < MAX_ANGLE_WRAPS);
        if (count >= MAX_ANGLE_WRAPS)
            return angle;
        if (std::fabs(angle - reference) < Math::PI / 2)
            return angle + (reference - angle) * _levelWeight;
        // Whole turns bring the angle next to the reference before blending. For -3 the reference
        // is pi, one turn gives about 3.28, and a weight of 1 then returns pi; blending from -3
        // directly would spin the seahorse round.
        angle -= 2 * Math::PI * Sign(angle - reference);
    }
}

void HintFish::UpdateTimeScale()
{
    float progress = GetSegmentProgress();
    switch (_swimState) {
    case SWIM_IN_BEFORE_ABOVE_POINT:
        SetTimeScale(Script("GetSwimInTimeScale1", progress));
        // Weight and target are set together so that the gradual step in Update doesn't pull the
        // weight away from the progress. The seahorse levels out on its way to the vessel, and on
        // the shot below it goes from level to free.
        _levelWeight = _levelWeightTarget = progress;
        break;
    case SWIM_IN_AFTER_ABOVE_POINT: SetTimeScale(Script("GetSwimInTimeScale2", progress)); break;
    // Legs queued earlier may still be running, so the script gets the seconds since ShowHintAt
    // and not the progress of a leg.
    case SWIM_OUT_INIT: SetTimeScale(Script("GetSwimOutTimeScale1", _age - _showStartAge)); break;
    case SWIM_OUT_BEFORE_ABOVE_POINT: SetTimeScale(Script("GetSwimOutTimeScale2", progress)); break;
    case SWIM_OUT_AFTER_ABOVE_POINT:
        SetTimeScale(Script("GetSwimOutTimeScale3", progress));
        _levelWeight = _levelWeightTarget = 1 - progress;
        break;
    case SWIM_OUT_SWIM_OUT: SetTimeScale(Script("GetSwimOutTimeScale4", _age - _swimOutStartAge)); break;
    default: break;
    }
}

void HintFish::Update(float dt)
{
    _age += dt;
    UpdateTimeScale();
    // The limit in either direction is the target itself, so a long frame can't overshoot it.
    float step = _levelWeightRate * dt;
    if (_levelWeight < _levelWeightTarget)
        _levelWeight = Math::Min(_levelWeight + step, _levelWeightTarget);
    else
        _levelWeight = Math::Max(_levelWeight - step, _levelWeightTarget);
    for (auto record = _trainRecords.begin(); record != _trainRecords.end();) {
        record->life -= dt;
        if (record->life < 0)
            record = _trainRecords.erase(record);
        else
            ++record;
    }
    FishBase::Update(dt);
    if (_isMotionBlur) {
        ASSERT(_trainEffect != NULL);
        float share = 1 / float(_trainCount);
        // Leaves at most one ghost per update and advances the mark by one share, not to the
        // current progress, so after a long frame the following updates catch up.
        if (GetSegmentProgress() > _lastTrainProgress + share) {
            AddTrainRecord();
            _lastTrainProgress += share;
        }
    }
    if (_trainEffect != NULL && !_trainEffect->effect.finished) {
        FPoint at = GetPosition();
        _trainEffect->effect.x = at._x;
        _trainEffect->effect.y = at._y;
        _trainEffect->effect.Update(dt);
    }
    _effects.Update(dt);
}

bool HintFish::IsMovingLeft() const { return GetTargetPoint()._x < GetStartPoint()._x; }

void HintFish::AddTrainRecord()
{
    _trainRecords.push_back(
        TrainRecord{GetAngle(), IsMovingLeft(), GetPosition(), GetCurrentFrame(), _trainRecordLife});
}

void HintFish::StartMotionBlur()
{
    ASSERT(!_isMotionBlur);
    _isMotionBlur = true;
    _lastTrainProgress = 0;
    // The added 1 keeps the count above zero for the division in Update, even for a very short
    // shot. A shot of 600 pixels gives 41, so a ghost falls about every 14.6 pixels.
    _trainCount = Math::round((GetTargetPoint() - GetStartPoint()).Length() / TRAIN_SPACING) + 1;
    FPoint at = GetStartPoint();
    _trainEffect =
        ObjectSmartPointer<ParticleEffectWrapper>(new ParticleEffectWrapper("SeahorseTrainBubbles", at._x, at._y));
}

void HintFish::StopMotionBlur()
{
    ASSERT(_isMotionBlur);
    _isMotionBlur = false;
    if (_trainEffect != NULL)
        _trainEffect->effect.Stop();
}

// Follows the progress of the one-pixel pause leg, so growth and lift last as long as that pause;
// in other states the seahorse keeps its plain size.
float HintFish::GetShowScale() const
{
    return _swimState == SWIM_OUT_POINT_TO_ITEM ? _scaleSpline.GetValue(GetSegmentProgress()) : 1.0f;
}

float HintFish::GetShowLift() const
{
    return _swimState == SWIM_OUT_POINT_TO_ITEM ? _offsetSpline.GetValue(GetSegmentProgress()) * SHOW_LIFT : 0.0f;
}

void HintFish::Draw()
{
    RenderDevice& device = GetRenderDevice();
    for (const TrainRecord& record : _trainRecords) {
        // Runs from 1 for a fresh ghost to 0 at the end of its life, turning white into grey.
        // Update removes records below zero, which keeps it in the range LerpByte needs.
        float a = record.life / _trainRecordLife;
        device.PushAlpha(ease(a, 1, 0));
        device.PushColor(LerpColor(GHOST_GREY, GHOST_WHITE, a));
        DrawFrame(record.position._x, record.position._y, record.heading, record.movingLeft, record.frame, _scale);
        device.PopColor();
        device.PopAlpha();
    }
    if (_trainEffect != NULL && !_trainEffect->effect.finished) {
        FPoint at = GetPosition();
        _trainEffect->effect.x = at._x;
        _trainEffect->effect.y = at._y;
        _trainEffect->effect.Draw();
    }
    _effects.Draw();

    FPoint at = GetPosition();
    // Moving to the seahorse's position and back makes it turn and grow about itself and not about
    // the screen's origin. The lift comes after the scale and the turn, so both apply to it too.
    device.PushMatrix();
    device.Translate(at._x, at._y, 0);
    device.Rotate(Vector3(0, 0, 1), _additionalAngle);
    device.ScaleUniform(_scale * _additionalScale * GetShowScale());
    device.Translate(-at._x, -at._y, 0);
    if (_swimState == SWIM_OUT_POINT_TO_ITEM)
        device.Translate(0, GetShowLift(), 0);
    // The scale is 1 because the matrix already holds it; the ghosts above are drawn without that
    // matrix and pass _scale themselves.
    DrawFrame(at._x, at._y, GetAngle(), IsMovingLeft(), GetCurrentFrame(), 1);
    device.PopMatrix();
}
