/*
 * Holds one item of a level, a picture or an effect, from loading to being found. The constructor
 * reads the element and reports contradictory data, switching off what cannot work. SetTarget or
 * ShowAsHint makes the item wanted; OnFound then prepares the flight of an ordinary item, and
 * OnHintFound the animation of a hint. Update advances _time, against which the moment of finding
 * is measured, and for a found hint it steers a seahorse by messages until the item hides itself.
 */
#include "game/hiddenobject/items/ISpyItem.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Random.h"
#include "game/hiddenobject/levels/FieldTransform.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/hiddenobject/FishContainerReceiver.h"
#include "game/hiddenobject/GameFieldReceiver.h"
#include "game/hiddenobject/HintVesselCoverReceiver.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const HINTS_TO_FIND = LevelRunKeys::HINTS_TO_FIND;

// The wobble of a found item: a swing to one side, a wider one to the other,
// then still for the end of the flight.
const float WOBBLE_FIRST_MIN = 15.0f;
const float WOBBLE_FIRST_MAX = 20.0f;
const float WOBBLE_SECOND_MIN = 30.0f;
const float WOBBLE_SECOND_MAX = 40.0f;

// Uniform in [low, high - 0.001] from one value of the generator.
float RandomBetween(float low, float high)
{
    // For 15 and 20, a draw at half the range gives 17.4995.
    return low + static_cast<float>(Random::Rand()) * (high - low - 0.001f) / Random::RANDOM_MAX;
}

const char* const EFFECT_HEAD = "The effect ";
const char* const MUST_DIE = " must die out";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

} // namespace

ISpyItem::ISpyItem(ObjectWeakPointer<ISpyItemCommon> common, ObjectWeakPointer<XmlElement> xe) : _common(common)
{
    _clickRadius = GameplayConst::GetInt("ItemClickRadius");
    // The place and the report name are read before the checks, because the error reports below
    // are built from them.
    _place = xe->Place();
    _reportName = xe->GetStringAttributeOrDef("objectId", xe->GetStringAttributeOrDef("effectName", ""));
    std::string name = xe->GetName();
    if (name == "picture") {
        _type = TYPE_PICTURE;
    } else if (name == "effect") {
        _type = TYPE_EFFECT;
    } else {
        REPORT_ERROR("Unknown item type " + Quoted(name) + _place);
        return;
    }

    float coordinates[2] = {0, 0};
    const char* const axes[2] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
        std::string text = xe->GetStringAttribute(axes[i]);
        // The scan accepts a leading number, so "12px" reads as 12; text without one is reported
        // and the coordinate stays 0.
        if (std::sscanf(text.c_str(), "%f", &coordinates[i]) != 1)
            xe->ReportBadValue(axes[i], text, "a number");
    }
    _pos = FPoint(coordinates[0], coordinates[1]);
    _angle = xe->GetFloatAttribute("angle");
    _xZoom = xe->GetFloatAttribute("xZoom");
    _yZoom = xe->GetFloatAttribute("yZoom");
    _bEnabled = xe->GetBoolAttributeOrDef("enabled", false);
    _doShow = xe->GetBoolAttributeOrDef("visible", true);

    ObjectWeakPointer<XmlElement> attributes = xe->GetFirstChildElement("attributes");
    _isHint = attributes != NULL && attributes->HasAttribute("hint");

    // An author can plausibly write these; each is named with its element
    // rather than ending the program on a bare check.
    if (_bEnabled && !_doShow) {
        ReportData("is enabled but not visible: an enabled item must be visible (check: _doShow)");
        _bEnabled = false;
    }
    // A hint starts hidden and disabled whatever its attributes say; ShowAsHint makes it visible
    // later.
    if (_isHint) {
        _doShow = false;
        _bEnabled = false;
    }

    _color = xe->GetColorAttribute("color");
    // Set after the colour, whose assignment replaces the alpha too. Only the low eight bits are
    // kept, so 256 becomes 0 and hides the item.
    _color.alpha = static_cast<std::uint8_t>(xe->GetIntAttribute("alpha") & 0xFF);
    if (_color.alpha == 0)
        _doShow = false;

    // This must come before the checks below, since they use the _objectId that ReadPicture fills
    // in.
    if (_type == TYPE_PICTURE)
        ReadPicture(xe);
    else
        ReadEffect(xe);

    if (_isHint) {
        int id = 0;
        if (!Int::Scan(_objectId, id) || id == 0)
            ReportData("is a hint item, whose objectId must be a whole number other than 0 (check: "
                       "Int::Parse(_objectId))");
    }
    if (_type == TYPE_EFFECT && _bEnabled) {
        // An effect has no picture to search for, shine on or click.
        ReportData("is an enabled effect: only pictures can be searched for");
        _bEnabled = false;
    }
    // The script is asked only in these two modes and for enabled items; the flag records that,
    // and GetVisibility asserts it.
    if ((GetLevelMode().IsSubmersion() || GetLevelMode().IsDiver()) && _bEnabled && !_isHint) {
        _isVisibilityAccessable = true;
        _visibility = ScriptMap::CallLuaFunction<float>("GetVisibilityOfObject", _objectId);
    }
    if (_xZoom == 0)
        ReportData("has xZoom 0 (check: _xZoom != 0)");
    if (_yZoom == 0)
        ReportData("has yZoom 0 (check: _yZoom != 0)");
    if (_bEnabled && !_isHint && _xZoom != 0 && _yZoom != 0)
        PrepareShine();
}

void ISpyItem::ReadPicture(ObjectWeakPointer<XmlElement> xe)
{
    _group = xe->GetStringAttributeOrDef("group", "");
    std::string name = xe->GetStringAttributeOrDef("name", "");
    _objectId = xe->GetStringAttribute("objectId");
    // The group falls back to the name and then to the objectId, so an item with neither group nor
    // name forms a group under its own id.
    if (_group.empty())
        _group = name.empty() ? _objectId : name;
    _texture = GetLevelTexture(Locations::GetCurrentLevelFile(), xe->GetStringAttribute("textureId"));
    Rect rect = _texture->GetRect();
    _halfWidth = rect.width / 2;
    _halfHeight = rect.height / 2;
}

void ISpyItem::ReadEffect(ObjectWeakPointer<XmlElement> xe)
{
    _effectName = xe->GetStringAttribute("effectName");
    _useAddPeriod = xe->GetBoolAttributeOrDef("useAddPeriod", false);
    _addPeriod = xe->GetFloatAttributeOrDef("addPeriod", 0);
    _variation = xe->GetFloatAttributeOrDef("variation", 0);
    // A repeated effect that never ends would pile up copies for ever.
    if (_useAddPeriod && !GetEffectLibrary().IsEffectFinite(_effectName)) {
        REPORT_ERROR(EFFECT_HEAD + Quoted(_effectName) + MUST_DIE + _place);
        // With the flag cleared, the effect is started once below instead of being repeated.
        _useAddPeriod = false;
    }
    StartEffects();
}

void ISpyItem::ReportData(const std::string& what) const
{
    REPORT_ERROR("Item " + Quoted(_reportName) + " " + what + _place);
}

// Without a period this starts the effect at once. With one it only draws the next waiting time;
// Update adds the effect when that runs out and calls here again, so the first copy also appears
// after a wait.
void ISpyItem::StartEffects()
{
    if (!_useAddPeriod) {
        _ownEffects.Add(_effectName, 0, 0);
        return;
    }
    // A period of 5 with a variation of 2 gives waits from 3 to 6.999; a period of 1 with a
    // variation of 3 is cut off at 0 and gives 0 to 3.999.
    float low = std::max(_addPeriod - _variation, 0.0f);
    float high = std::max(_addPeriod + _variation, 0.0f);
    // Without any wait the timer would start another copy on nearly every frame, so the repetition
    // is switched off.
    if (low == 0 && high == 0) {
        _useAddPeriod = false;
        return;
    }
    _nextEffectTime = low + static_cast<float>(Random::Rand()) * (high - low - 0.001f) / Random::RANDOM_MAX;
}

void ISpyItem::Update(float dt)
{
    ASSERT(dt > 0);
    _time += dt;
    _effects.Update(dt);
    _ownEffects.Update(dt);
    if (_useAddPeriod) {
        _nextEffectTime -= dt;
        if (_nextEffectTime < 0) {
            _ownEffects.Add(_effectName, 0, 0);
            StartEffects();
        }
    }
    if (_isHint && _isFound && _doShow)
        UpdateSeahorse(dt);
}

// Runs the seahorse's appearance by the time since the hint was found: nothing until the delay,
// then creation and growth, then the rest shape. The three steps are separate tests rather than
// alternatives, so one long frame can create the seahorse and finish it in the right order.
void ISpyItem::UpdateSeahorse(float dt)
{
    float t = _time - _foundTime;
    // The find count makes the name differ from one find to the next: object 7 with a count of 2
    // is "72".
    std::string name = _objectId + IntToString(_hintFinds);
    // True only on the frame that crosses the delay: with a delay of 1, a step from 0.95 to 1.05
    // passes and the next one does not. The splines left by OnHintFound are replaced here by those
    // for growing.
    if (t - dt < _hintDelay && _hintDelay <= t) {
        _hintAngle = KeySpline();
        _hintAngle.AddKey(-1800, 0);
        _hintAngle.AddKey(-90, 0.8f);
        _hintAngle.AddKey(0, 1.0f);
        _hintAngle.CalculateGradient(false);
        _hintScale = KeySpline();
        _hintScale.AddKey(0.1f, 0);
        _hintScale.AddKey(1.0f, 1.0f);
        _hintScale.CalculateGradient(false);
        MessageServer::SendMessage(
            FishContainerReceiver::NAME,
            FishContainerReceiver::CreateSeahorse(Quoted(name), GameFieldReceiver::PointText(_pos.GetRounded())));
    }
    // With a delay of 1 and a grow time of 2, a t of 2 gives nt 0.5.
    if (_hintDelay <= t && t < _hintDelay + _hintGrowTime) {
        float nt = (t - _hintDelay) / _hintGrowTime;
        ASSERT(0 <= nt && nt <= 1);
        SendSeahorseShape(name, _hintAngle.GetValue(nt), _hintScale.GetValue(nt));
    }
    if (t >= _hintDelay + _hintGrowTime) {
        _doShow = false;
        // The growth seldom ends exactly on a frame, so the final angle and scale are sent
        // outright. Clearing _doShow keeps Update from coming here again.
        SendSeahorseShape(name, 0, 1);
        MessageServer::SendMessage(HintVesselCoverReceiver::NAME, HintVesselCoverReceiver::OPEN);
    }
}

void ISpyItem::SendSeahorseShape(const std::string& name, float angle, float scale) const
{
    MessageServer::SendMessage(FishContainerReceiver::NAME,
                               FishContainerReceiver::SetSeahorseAngle(Quoted(name), angle));
    MessageServer::SendMessage(FishContainerReceiver::NAME,
                               FishContainerReceiver::SetSeahorseScale(Quoted(name), scale));
}

void ISpyItem::OnFound(ObjectSmartPointer<ParticleEffectWrapper> trail)
{
    // An item takes one trail only; finding it again while it holds one is an error.
    ASSERT_TEXT(_trainEffect == NULL, "_trainEffect == NULL");
    _trainEffect = trail;
    GameFieldReceiver::SendFoundGroup(_group);
    GameFieldReceiver::SendFoundItemAt(GetCenter().GetRounded());
    _isFound = true;
    _isWanted = false;
    _foundTime = _time;

    // The flight ends at the item's own x, at a fixed height.
    FPoint target(_pos._x, FLIGHT_TARGET_Y);
    _flightTime = _common->GetFlightTime(_pos, target);
    _flightPath = _common->BuildFlightPath(_pos, target);

    // The sign decides which way the first swing goes; the second always goes the other way.
    float side = Random::Rand() % 2 == 1 ? 1.0f : -1.0f;
    float first = RandomBetween(WOBBLE_FIRST_MIN, WOBBLE_FIRST_MAX);
    float second = RandomBetween(WOBBLE_SECOND_MIN, WOBBLE_SECOND_MAX);
    _wobble.Clear();
    // With side 1 and swings of 17 and 35 the keys are 0, -17, 0, 35, 0, 0; the repeated zero at
    // the end is the still part.
    for (float key : {0.0f, -side * first, 0.0f, side * second, 0.0f, 0.0f})
        _wobble.addKey(key);
    _wobble.CalculateGradient(false);

    _pulseTime = _common->GetPulseTime();
    _pulse = _common->GetPulse();
}

void ISpyItem::OnHintFound()
{
    // The number of hints left lives in permanent storage, so it is read, lowered by one and
    // written back.
    PermanentStorage::SetLocalInt(HINTS_TO_FIND, PermanentStorage::GetLocalInt(HINTS_TO_FIND) - 1);
    ASSERT(_isHint);
    _isFound = true;
    _isWanted = false;
    _foundTime = _time;
    _hintAngle = KeySpline();
    _hintAngle.AddKey(0, 0);
    _hintAngle.AddKey(-30, 0.5f);
    _hintAngle.AddKey(1800, 1.0f);
    _hintAngle.CalculateGradient(false);
    // The scale swells to 1.2 halfway and shrinks to 0.1, the size at which UpdateSeahorse starts
    // the seahorse.
    _hintScale = KeySpline();
    _hintScale.AddKey(1.0f, 0);
    _hintScale.AddKey(1.2f, 0.5f);
    _hintScale.AddKey(0.1f, 1.0f);
    _hintScale.CalculateGradient(false);
    GameFieldReceiver::SendFoundHintAt(_pos.GetRounded());
    // Raised once per find and not during the animation, so the seahorse's name stays the same
    // from frame to frame.
    ++_hintFinds;
}

void ISpyItem::SetTarget(int targetNumber)
{
    // Hints are disabled by the constructor, so they become wanted through ShowAsHint and not
    // here.
    ASSERT(_bEnabled);
    _targetNumber = targetNumber;
    _isWanted = true;
}

void ISpyItem::ShowAsHint()
{
    ASSERT(_isHint);
    _isWanted = true;
    _doShow = true;
}

void ISpyItem::SetShine(float phase)
{
    _shinePhase = phase;
    _isShining = true;
}

float ISpyItem::GetVisibility() const
{
    ASSERT(_isVisibilityAccessable);
    return _visibility;
}

// The lock is a flag, not a counter: calls must alternate with UnlockHint, and nesting them fails
// the assertion.
void ISpyItem::LockHint()
{
    ASSERT(!_isHintLocked);
    _isHintLocked = true;
}

void ISpyItem::UnlockHint()
{
    ASSERT(_isHintLocked);
    _isHintLocked = false;
}

void ISpyItem::Hide()
{
    // Hiding an item that is already hidden counts as an error in the caller.
    ASSERT(_doShow);
    _doShow = false;
}

// Takes the object's centre within its picture and carries it to the field by the item's position,
// angle and zoom. It needs the half sizes set by ReadPicture, so it is meant for pictures.
FPoint ISpyItem::GetCenter() const
{
    Point center = ObjectsVisibility::GetCenter(_objectId);
    FieldTransform transform(_pos, _angle, _xZoom, _yZoom, _halfWidth * 2, _halfHeight * 2);
    return transform.ToField(FPoint(center.x, center.y));
}
