#include "game/progression/choose/ChooseControlCasset.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Rect.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

// The time in the player: the bars close (or open) and the screen darkens over it.
constexpr float PLAYER_TIME = 0.6f;
// After the flight in the cassette rests this long in the player before the darkening.
constexpr float PLAYER_DELAY = 0.5f;
// Full heights of the bars along the bottom and the top edge.
constexpr float LOWER_BAR_LIMIT = 112.0f;
constexpr float UPPER_BAR_LIMIT = 47.0f;
// The bars move their full height in the player's time.
constexpr float BAR_SPEED = 1.6666666f;
constexpr float FLIGHT_TIME = 1.0f;
// From this share of the flight on the cassette is drawn over everything.
constexpr float FRONT_SHARE = 0.15f;
constexpr float FRONT_DEPTH_KEY = 1.0f;
// In the player the cassette sinks in towards this depth, and comes up to the
// flight's end depth on its way back.
constexpr float PLAYER_DEPTH = 0.33f;
constexpr float FLIGHT_END_DEPTH = 0.45f;
constexpr float SINK_SPEED = 0.2f;
constexpr float SINK_DROP_IN = 150.0f;
constexpr float SINK_DROP_OUT = 500.0f;
// The reels start turning back by this share of their top speed in degrees.
constexpr float RETURN_REEL_ANGLE = -0.18f;
constexpr float DEFAULT_X_ANGLE = 8.0f;
// The label pulses by up to 5 % at three radians a second, and settles at 0.3 a second.
constexpr float PULSE_SPEED = 3.0f;
constexpr float PULSE_DEPTH = 0.05f;
constexpr float PULSE_SETTLE = 0.3f;

const char* const PRESS = "want to send:Choose tank fly cassete";
const char* const HIDE_DARK = "pse:hide dark";
const char* const SHOW_DARK = "pse:show dark";
const char* const WANT_MOVIE = "want to send:Choose tank cassete ";
const char* const ON_POSITION = "want to send:Cassete on position";
const char* const ACCEPTED = "Ok";
const char* const CASSETTE_MODEL = "CASSETE_VERTEX";

void ChooseControlCassetPlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

// The way from the rest place into the player when the data gives none:
// (time, x, y, depth, xAngle, yAngle, zAngle), x and y and depth of the first
// two relative to the rest place.
struct DefaultKey {
    float time, x, y, depth, xAngle, yAngle, zAngle;
};

} // namespace

const float ChooseControlCasset::EYE_DISTANCE = 300.0f / std::tan(10.0f * Math::PI / 180.0f);

ChooseControlCasset::ChooseControlCasset(ObjectWeakPointer<XmlElement> xe)
    : ChooseControlItem(xe), _lowerBarLimit(LOWER_BAR_LIMIT), _upperBarLimit(UPPER_BAR_LIMIT),
      _textId(xe->GetStringAttribute("textRes")), _reels(xe->GetFirstChildElement("rols"))
{
    ReadFlight(xe->GetFirstChildElement("exactPosition"));
    ObjectWeakPointer<XmlElement> flat = xe->GetFirstChildElement("texturePos");
    if (flat != NULL) {
        _flatPicture = GetResourceManager().GetTexture(flat->GetStringAttribute("textureId"));
        _flatX = flat->GetIntAttribute("x");
        _flatY = flat->GetIntAttribute("y");
        _darkened = flat->GetBoolAttributeOrDef("darkned", false);
    }
    _skin = _ownPictures.Load(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
    // Turned and scaled in 3D, the skin would shimmer unfiltered.
    _skin->SetLinearFilter(true);
    _model = GetResourceManager().GetModel(CASSETTE_MODEL).DynamicCast<VertexBuffer>();
    _label = GetResourceManager().GetString(_textId);
    _shown = PermanentStorage::GetLocalBoolOrDef(ProgressionStoreKeys::CassetteShown(_textId), false);
}

ChooseControlCasset::~ChooseControlCasset() noexcept(false) {}

void ChooseControlCasset::ReadFlight(ObjectWeakPointer<XmlElement> xe)
{
    float x = xe->GetFloatAttribute("x");
    float y = xe->GetFloatAttribute("y");
    float depth = xe->GetFloatAttribute("depth");
    float xAngle = xe->GetFloatAttributeOrDef("xAngle", DEFAULT_X_ANGLE);
    float yAngle = xe->GetFloatAttributeOrDef("yAngle", 0);
    float zAngle = xe->GetFloatAttributeOrDef("zAngle", 0);
    _restDepthKey = xe->GetFloatAttribute("z");
    _depthKey = _restDepthKey;
    _hoverLift = xe->GetFloatAttribute("OnMouseUp");
    _hoverTilt = xe->GetFloatAttribute("OnMouseRotate");
    _flight.maxTime = FLIGHT_TIME;
    _flight.AddKey(0, x, y, depth, xAngle, yAngle, zAngle);
    ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement("key");
    if (key == NULL) {
        const DefaultKey keys[] = {{0.05f, x, y, depth, xAngle, yAngle, zAngle},
                                   {0.2f, x + 20, y - 40, depth - 0.01f, -70, 190, 0},
                                   {0.6f, 477, 375, 1.25f, 49, 180, 45},
                                   {1.0f, 400, 126, FLIGHT_END_DEPTH, 0, 360, 0}};
        for (const DefaultKey& k : keys)
            _flight.AddKey(k.time, k.x, k.y, k.depth, k.xAngle, k.yAngle, k.zAngle);
    }
    for (; key != NULL; key = key->GetNextElement("key"))
        _flight.AddKey(key->GetFloatAttribute("time"), key->GetFloatAttribute("x"), key->GetFloatAttribute("y"),
                       key->GetFloatAttribute("depth"), key->GetFloatAttribute("xAngle"),
                       key->GetFloatAttribute("yAngle"), key->GetFloatAttribute("zAngle"));
    _flight.CalculateGradients();
    _flight.SetTime(0);
}

std::string ChooseControlCasset::GetPendingMessage()
{
    std::string message;
    message.swap(_message);
    return message;
}

bool ChooseControlCasset::IsPointInside(int x, int y)
{
    if (!_shown || _flatPicture == NULL)
        return false;
    Point p = Point(x, y) - Point(_flatX, _flatY);
    return _flatPicture->GetRect().Contains(p.x, p.y) && _flatPicture->IsOpaquePixel(p.x, p.y);
}

void ChooseControlCasset::OnMouseEnter()
{
    if (!_busy) {
        _lift = _hoverLift;
        _tilt = _hoverTilt;
        if (_darkened)
            _message = HIDE_DARK;
    }
    _hovered = true;
    _pulsePhase = 0;
    ChooseControlCassetPlaySample("over_cassete");
}

void ChooseControlCasset::OnMouseLeave()
{
    if (!_busy) {
        _lift = 0;
        _tilt = 0;
        if (_darkened)
            _message = SHOW_DARK;
    }
    _hovered = false;
}

void ChooseControlCasset::OnClick()
{
    _busy = true;
    _message = PRESS;
    _reels.SetState(0, 0, false);
    ChooseControlCassetPlaySample("cassete_fly_in");
}

ObjectSmartPointer<FlarePosition> ChooseControlCasset::PlayerTimer(float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(PLAYER_TIME, true, 0, 0, delay));
}

void ChooseControlCasset::ExecuteCommand(const std::string& command)
{
    if (command != _textId)
        return;
    // Back from the movie: the bars stand closed and open again.
    _lowerBar = _lowerBarLimit;
    _upperBar = _upperBarLimit;
    _returning = true;
    float maxSpeed = _reels.GetMaxSpeed();
    _reels.SetState(RETURN_REEL_ANGLE * maxSpeed, maxSpeed, true);
    _shown = true;
    _playerTimer = PlayerTimer(0);
    _flight.curTime = _flight.maxTime;
    _flight.SetTime(1.0f);
    _busy = true;
    _flight.depth = PLAYER_DEPTH;
    _depthKey = FRONT_DEPTH_KEY;
    _message = ACCEPTED;
    ChooseControlCassetPlaySample("cassete_fly_out");
}

void ChooseControlCasset::Update(float dt)
{
    if (_busy && !_returning)
        FlyIn(dt);
    else if (_busy)
        FlyBack(dt);
    UpdatePulse(dt);
}

void ChooseControlCasset::FlyIn(float dt)
{
    if (_playerTimer == NULL) {
        _flight.curTime += dt;
        float decay = dt / _flight.maxTime;
        _lift = Math::Max(_lift - decay * _hoverLift, 0.0f);
        _tilt = Math::Max(_tilt - decay * _hoverTilt, 0.0f);
        if (_flight.curTime < _flight.maxTime) {
            _flight.UpdatePosition();
        } else {
            _flight.curTime = _flight.maxTime;
            _playerTimer = PlayerTimer(PLAYER_DELAY);
            _flight.SetTime(1.0f);
            _reels.SetState(0, 0, false);
            ChooseControlCassetPlaySample("rools");
        }
    } else {
        _playerTimer->Update(dt);
        _lowerBar = Math::Min(_lowerBar + dt * _lowerBarLimit * BAR_SPEED, _lowerBarLimit);
        _upperBar = Math::Min(_upperBar + dt * _upperBarLimit * BAR_SPEED, _upperBarLimit);
        _reels.Spin(dt);
        _flight.depth = Math::Max(_flight.depth - dt * SINK_SPEED, PLAYER_DEPTH);
        _flight.y = _flight.ySpline.GetValue(1.0f) - (FLIGHT_END_DEPTH - _flight.depth) * SINK_DROP_IN;
        if (_playerTimer->IsFinished() && _busy) {
            _busy = false;
            _message = WANT_MOVIE + _textId;
        }
    }
    if (_flight.curTime / _flight.maxTime >= FRONT_SHARE)
        _depthKey = FRONT_DEPTH_KEY;
}

void ChooseControlCasset::FlyBack(float dt)
{
    if (_playerTimer != NULL) {
        _playerTimer->Update(dt);
        _reels.Spin(dt);
        // Cut at 0, which a long last step would pass.
        _lowerBar = Math::Max(_lowerBar - _lowerBarLimit * dt * BAR_SPEED, 0.0f);
        _upperBar = Math::Max(_upperBar - _upperBarLimit * dt * BAR_SPEED, 0.0f);
        if (_playerTimer->IsFinished())
            _playerTimer = ObjectSmartPointer<FlarePosition>();
        _flight.depth = Math::Min(_flight.depth + dt * SINK_SPEED, FLIGHT_END_DEPTH);
        _flight.y = _flight.ySpline.GetValue(1.0f) - (FLIGHT_END_DEPTH - _flight.depth) * SINK_DROP_OUT;
    } else {
        _flight.curTime -= dt;
        if (_flight.curTime <= 0) {
            _flight.curTime = 0;
            _busy = false;
            _returning = false;
            _message = ON_POSITION;
        }
        _flight.UpdatePosition();
    }
    _depthKey = _flight.curTime / _flight.maxTime < FRONT_SHARE ? _restDepthKey : FRONT_DEPTH_KEY;
}

void ChooseControlCasset::UpdatePulse(float dt)
{
    if (_hovered) {
        _pulsePhase += PULSE_SPEED * dt;
        _pulse = 1 + PULSE_DEPTH * std::fabs(std::sin(_pulsePhase));
    } else if (_pulse > 1) {
        _pulse = Math::Max(_pulse - PULSE_SETTLE * dt, 1.0f);
    }
}
