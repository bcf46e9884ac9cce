/*
 * Reads a cup from its XML element, then drives its presentation and its later life with timers.
 * "First Show" starts the show and flight timers side by side, and Update moves them on until
 * Arrive and then Finish clear _busy and leave a message for the screen to take. A cup with key
 * frames arrives when its flight ends, one without when its show ends. _placed and _busy steer the
 * rest: whether a click counts, the idle effect replays or the ghost's foot can be hit. A null
 * timer pointer means that its stage is not running, and the drawing relies on this too.
 */
#include "game/progression/choose/ChooseControlCup.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/core/geometry/Rect.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scenery/Waterplant.h"
#include "game/progression/choose/FlyByPathEffect.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr float DEFAULT_SHOW_TIME = 0.5f;
constexpr float DEFAULT_FLY_TIME = 1.0f;
// Covers both halves, so the default gives 0.75 seconds of darkening and 0.75 of clearing.
constexpr float DEFAULT_FADE_TIME = 1.5f;
// The darkening is half in, half out.
constexpr float FADE_HALF = 0.5f;
// The message grows and fades over six seconds, whatever the flight's time.
constexpr float MESSAGE_SECONDS = 6.0f;
// With an idle effect the cup lets it play this long after landing before it reports.
constexpr float ARRIVAL_WAIT = 2.0f;
constexpr float SHADOW_FADE_TIME = 1.0f;
// The idle effect plays again after 5 to 30 seconds.
constexpr float IDLE_REPLAY_MIN = 5.0f;
constexpr float IDLE_REPLAY_SPREAD = 25.0f;
// The mega cup shows from below, a soft band rising 0.2 of its height a second
// from two heights below it.
constexpr float REVEAL_START = -2.0f;
// From -2 the line needs 10 seconds to reach the base of the picture and 15 to pass its top, so
// the flight must last that long for a full reveal.
constexpr float REVEAL_SPEED = 0.2f;
// A ghost sways like a plant, six times as fast, and shows at most this faint.
constexpr float GHOST_SWAY = 1.0f;
constexpr float GHOST_TIME_SCALE = 6.0f;
// A ghost can be hit on a strip along its base as well, where its foot sways.
constexpr int GHOST_FOOT_STRIP = 20;
const char* const FIREWORK = "CupFireWork";
const FPoint FIREWORK_LEFT(250, 300);
const FPoint FIREWORK_RIGHT(550, 300);
const char* const FIRST_SHOW = "First Show";
const char* const AT_THE_POSITION = "cup at the position";

constexpr float SCREEN_CENTRE_X = 400.0f;
constexpr float SCREEN_CENTRE_Y = 300.0f;

// A fresh timer is made for each run, and UpdateTimers drops it once it has finished, so that a
// null test is enough to tell whether the stage runs.
ObjectSmartPointer<FlarePosition> OneShot(float life, float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(life, true, 0, 0, delay));
}

void PlaySample(const std::string& name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

float IdleReplayTime() { return IDLE_REPLAY_MIN + RandomFloat(IDLE_REPLAY_SPREAD); }

// A curve through the (time, value) pairs.
void Fill(KeySpline& spline, std::initializer_list<std::pair<float, float>> keys)
{
    // AddKey takes the value first and the time second, so each pair is turned round: {0.4, 0.8}
    // is added as value 0.8 at time 0.4.
    for (const auto& key : keys)
        spline.AddKey(key.second, key.first);
    spline.CalculateGradient(false);
}

} // namespace

// The order of the reads matters: ReadPlace measures the picture for its "center" keys and the
// ghost is made from it, so ReadPictures must come first. A placed cup keeps the position from
// <exactPosition>, with scale and alpha 1.
ChooseControlCup::ChooseControlCup(ObjectWeakPointer<XmlElement> xe, bool placed, ObjectWeakPointer<Control> child)
    : ChooseControlItem(xe), _placed(placed), _idleCountdown(IdleReplayTime()), _revealLine(REVEAL_START), _child(child)
{
    _mega = xe->GetBoolAttributeOrDef("mega", false);
    // The mega cup has no tank or type. Its message text stays empty, and DrawMessage then draws
    // nothing although the message clock runs.
    if (!_mega) {
        _tank = xe->GetStringAttribute("tank");
        _type = xe->GetStringAttribute("type");
        ASSERT_TEXT(_type == "Gold" || _type == "Silver",
                    "the cup's type \"" + _type + "\" is neither \"Gold\" nor \"Silver\"");
        _messageText = GetResourceManager().GetString(_type == "Gold" ? "cupMessage" : "starMessage");
    }
    _soundFly = xe->GetStringAttribute("soundFly");
    _soundClick = xe->GetStringAttribute("soundClick");
    ReadTimes(xe->GetFirstChildElement("times"));
    ReadPictures(xe);
    ReadPlace(xe->GetFirstChildElement("exactPosition"));
    ReadEffects(xe);
    MakeMessageMotion();
    _ghost = ObjectSmartPointer<BaseSprite>(new Waterplant(_picture, GHOST_SWAY));
    // The ghost stands where the cup will land.
    if (!_placed && _hasKeys)
        SetFromKeys(1.0f);
}

ChooseControlCup::~ChooseControlCup() noexcept(false) {}

// The defaults apply to missing attributes. _fadeTime is the whole darkening, which UpdateTimers
// splits into two timers.
void ChooseControlCup::ReadTimes(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT_TEXT(xe != NULL, "the cup has no <times>");
    if (xe == NULL)
        return;
    _showTime = xe->GetFloatAttributeOrDef("showTime", DEFAULT_SHOW_TIME);
    _showStartTime = xe->GetFloatAttributeOrDef("showStartTime", 0);
    _flyStartTime = xe->GetFloatAttributeOrDef("flyStartTime", 0);
    _flyTime = xe->GetFloatAttributeOrDef("flyTime", DEFAULT_FLY_TIME);
    _fadeStartTime = xe->GetFloatAttributeOrDef("fadeStartTime", 0);
    _fadeTime = xe->GetFloatAttributeOrDef("fadeTime", DEFAULT_FADE_TIME);
}

void ChooseControlCup::ReadPictures(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> texture = xe->GetFirstChildElement("texture");
    ASSERT_TEXT(texture != NULL, "the cup has no <texture>");
    ResourceManager& resources = GetResourceManager();
    _picture = resources.GetTexture(texture->GetStringAttribute("textureId"));
    // Aura and shadow are optional. Without their attributes the pointers stay null, which the
    // drawing tests before it uses them.
    if (texture->HasAttribute("auraId"))
        _aura = resources.GetTexture(texture->GetStringAttribute("auraId"));
    if (texture->HasAttribute("addId"))
        _shadow = resources.GetTexture(texture->GetStringAttribute("addId"));
    // Each pair ties a child element's name to the field it fills; without the element the field
    // keeps its initial value.
    for (auto displacement : {std::make_pair("shadowDisplacement", &_shadowDisplacement),
                              std::make_pair("auraDisplacement", &_auraDisplacement)}) {
        ObjectWeakPointer<XmlElement> offset = xe->GetFirstChildElement(displacement.first);
        if (offset != NULL)
            *displacement.second = Point(offset->GetIntAttribute("x"), offset->GetIntAttribute("y"));
    }
}

// The element's own x, y and z are the place of a cup that is not moved by keys; its "key"
// children form the flight path. Key times are shares of the flight from 0 to 1, not seconds,
// since SetFromKeys is asked for 0, the flight's phase and 1. Each key feeds all five splines at
// the same time, which keeps them in step.
void ChooseControlCup::ReadPlace(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT_TEXT(xe != NULL, "the cup has no <exactPosition>");
    if (xe == NULL)
        return;
    _x = xe->GetFloatAttribute("x");
    _y = xe->GetFloatAttribute("y");
    _z = xe->GetFloatAttribute("z");
    Rect picture = _picture->GetRect();
    for (ObjectWeakPointer<XmlElement> key = xe->GetFirstChildElement("key"); key != NULL;
         key = key->GetNextElement("key")) {
        float time = key->GetFloatAttribute("time");
        float scale = key->GetFloatAttribute("scale");
        float x = 0, y = 0;
        // "center" puts the cup in the middle of the screen at the key's scale.
        if (key->GetStringAttributeOrDef("name", "") == "center") {
            // The position is a corner of the picture, not its middle, so half the scaled size is
            // taken off: a picture 200 wide at scale 2 gets x = 400 - 200 = 200 and spans 200 to
            // 600.
            x = SCREEN_CENTRE_X - float(picture.width) * scale * 0.5f;
            y = SCREEN_CENTRE_Y - float(picture.height) * scale * 0.5f;
        } else {
            x = key->GetFloatAttribute("x");
            y = key->GetFloatAttribute("y");
        }
        _xKeys.AddKey(x, time);
        _yKeys.AddKey(y, time);
        _zKeys.AddKey(key->GetFloatAttribute("z"), time);
        _scaleKeys.AddKey(scale, time);
        _alphaKeys.AddKey(key->GetFloatAttributeOrDef("alpha", 1.0f), time);
        _hasKeys = true;
    }
    // Without keys the splines stay empty, and _hasKeys keeps SetFromKeys from being called on
    // them.
    if (!_hasKeys)
        return;
    for (KeySpline* spline : {&_xKeys, &_yKeys, &_zKeys, &_scaleKeys, &_alphaKeys})
        spline->CalculateGradient(false);
}

void ChooseControlCup::ReadEffects(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> effects = xe->GetFirstChildElement("effects");
    if (effects != NULL) {
        _idleEffectName = effects->GetStringAttribute("name");
        _idleDx = effects->GetFloatAttribute("dx");
        _idleDy = effects->GetFloatAttribute("dy");
    }
    ObjectWeakPointer<XmlElement> another = xe->GetFirstChildElement("anotherCupEffect");
    if (another != NULL) {
        _anotherEffectName = another->GetStringAttribute("name");
        _anotherEffectPoint = Point(another->GetIntAttribute("x"), another->GetIntAttribute("y"));
    }
    ObjectWeakPointer<XmlElement> cupEffect = xe->GetFirstChildElement("cupEffect");
    if (cupEffect == NULL)
        return;
    // The template takes the place of the element itself, so whatever else the element holds
    // besides "templateName" is not used.
    if (cupEffect->HasAttribute("templateName"))
        cupEffect = TemplateLib::GetTemplate(cupEffect->GetStringAttribute("templateName"));
    _pathEffect = ObjectSmartPointer<CupEffect>(new FlyByPathEffect(cupEffect));
}

void ChooseControlCup::MakeMessageMotion()
{
    Fill(_messageRotation, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    Fill(_messageX, {{0.0f, SCREEN_CENTRE_X}, {1.0f, SCREEN_CENTRE_X}});
    Fill(_messageY, {{0.0f, 100.0f}, {1.0f, 150.0f}});
    Fill(_messageAlpha, {{0.0f, 0.0f}, {0.4f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}});
    Fill(_messageScale, {{0.0f, 0.0f}, {0.4f, 0.8f}, {0.7f, 0.8f}, {1.0f, 1.5f}});
}

// Needs _hasKeys. The alpha is taken as the spline gives it; during the flight UpdateTimers clamps
// it, as a curve may swing past its keys.
void ChooseControlCup::SetFromKeys(float time)
{
    _x = _xKeys.GetValue(time);
    _y = _yKeys.GetValue(time);
    _z = _zKeys.GetValue(time);
    _scale = _scaleKeys.GetValue(time);
    _alpha = _alphaKeys.GetValue(time);
}

std::string ChooseControlCup::GetPendingMessage()
{
    std::string message;
    message.swap(_message);
    return message;
}

// Show and flight start together, each with its own delay. _busy stays set until Finish, which
// holds back the idle replay meanwhile.
void ChooseControlCup::ExecuteCommand(const std::string& command)
{
    if (command != FIRST_SHOW)
        return;
    PlaySample(_soundFly);
    _messageRunning = true;
    _messageClock = 0;
    _idleEffect.FinishAll();
    _showTimer = OneShot(_showTime, _showStartTime);
    if (_hasKeys) {
        _flightTimer = OneShot(_flyTime, _flyStartTime);
        // A cup not yet placed has stood at the path's end for its ghost, so it must go back to
        // the start before it is drawn in flight.
        SetFromKeys(0.0f);
    }
    _busy = true;
    if (!_anotherEffectName.empty())
        _anotherEffect.Add(_anotherEffectName);
    if (!_mega)
        return;
    for (FPoint at : {FIREWORK_LEFT, FIREWORK_RIGHT}) {
        ParticleEffect* firework = _fireworks.Add(FIREWORK);
        firework->x = at._x;
        firework->y = at._y;
        firework->Start();
    }
}

void ChooseControlCup::Advance(ObjectSmartPointer<FlarePosition>& timer, float dt)
{
    if (timer != NULL)
        timer->Update(dt);
}

// The arrival wait is counted before UpdateTimers, so a wait that Arrive sets in this frame loses
// nothing to this frame's dt. Once it runs out it stays at or below zero, and Finish is not called
// again for it.
void ChooseControlCup::Update(float dt)
{
    if (_messageRunning) {
        _messageClock += dt / MESSAGE_SECONDS;
        if (_messageClock > 1)
            _messageRunning = false;
    }
    if (_arrivalCountdown > 0) {
        _arrivalCountdown -= dt;
        if (_arrivalCountdown <= 0)
            Finish();
    }
    UpdateTimers(dt);
    if (_busy && _pathEffect != NULL)
        _pathEffect->Update(dt);
    // The glow takes a full second either way and turns back from where it is: 0.4 seconds of
    // hovering give 0.4, gone 0.4 seconds after the pointer leaves. The ghost's visibility hangs
    // on the same value.
    _glowAlpha = _hovered ? Math::Min(_glowAlpha + dt, 1.0f) : Math::Max(_glowAlpha - dt, 0.0f);
    _ghost->Update(GHOST_TIME_SCALE * dt);
    UpdateIdleEffect(dt);
}

void ChooseControlCup::UpdateTimers(float dt)
{
    Advance(_showTimer, dt);
    if (_showTimer != NULL && _showTimer->IsFinished()) {
        _showTimer = ObjectSmartPointer<FlarePosition>();
        if (!_mega)
            _darkenIn = OneShot(_fadeTime * FADE_HALF, _fadeStartTime);
        // The flight may still be running here. The drawing therefore tests the timers before
        // _placed, and the cup is drawn moving until both are done.
        _placed = true;
        // Without key frames no flight ends the presentation: the show does,
        // or the screen would wait for the cup for ever.
        if (!_hasKeys)
            Arrive();
    }
    // The line moves while the flight timer exists, its start delay included, and not just while
    // the cup is flying.
    if (_mega && _flightTimer != NULL)
        _revealLine += REVEAL_SPEED * dt;
    Advance(_flightTimer, dt);
    if (_flightTimer != NULL) {
        if (_flightTimer->IsFlaring()) {
            SetFromKeys(_flightTimer->GetFlarePhase());
            _alpha = Math::Clamp(0.0f, 1.0f, _alpha);
        }
        if (_flightTimer->IsFinished()) {
            _flightTimer = ObjectSmartPointer<FlarePosition>();
            // The last step may end short of the path's end: land on it.
            SetFromKeys(1.0f);
            _alpha = Math::Clamp(0.0f, 1.0f, _alpha);
            Arrive();
        }
    }
    Advance(_darkenIn, dt);
    // The second half is made and advanced in the same call, so no frame falls between the halves
    // without a darkening timer.
    if (_darkenIn != NULL && _darkenIn->IsFinished()) {
        _darkenIn = ObjectSmartPointer<FlarePosition>();
        _darkenOut = OneShot(_fadeTime * FADE_HALF, 0);
    }
    for (ObjectSmartPointer<FlarePosition>* timer : {&_darkenOut, &_shadowTimer}) {
        Advance(*timer, dt);
        if (*timer != NULL && (*timer)->IsFinished())
            *timer = ObjectSmartPointer<FlarePosition>();
    }
}

void ChooseControlCup::Arrive()
{
    // The shadow fades in only after a presentation; a cup placed from the beginning has no such
    // timer, and its shadow is drawn at full strength.
    _shadowTimer = OneShot(SHADOW_FADE_TIME, 0);
    if (_idleEffectName.empty()) {
        Finish();
        return;
    }
    StartIdleEffect();
    _arrivalCountdown = ARRIVAL_WAIT;
}

void ChooseControlCup::Finish()
{
    _busy = false;
    _message = AT_THE_POSITION;
}

void ChooseControlCup::StartIdleEffect()
{
    ParticleEffect* effect = _idleEffect.Add(_idleEffectName);
    effect->Start();
}

// The countdown runs only while the cup stands in place, is not busy and has no idle effect in the
// list. The 5 to 30 seconds are thus a pause between effects, not the time from one start to the
// next.
void ChooseControlCup::UpdateIdleEffect(float dt)
{
    if (_idleEffectName.empty() || _idleEffect.Count() != 0 || _busy || !_placed)
        return;
    _idleCountdown -= dt;
    if (_idleCountdown >= 0)
        return;
    StartIdleEffect();
    _idleCountdown = IdleReplayTime();
}

// A click on a placed, resting cup starts the idle effect early and draws a new pause. While the
// effect plays or the cup is busy, a click on a placed cup just makes the sound; an unplaced cup
// does nothing.
void ChooseControlCup::OnClick()
{
    if (!_idleEffectName.empty() && _idleEffect.Count() == 0 && !_busy) {
        if (!_placed)
            return;
        _idleCountdown = IdleReplayTime();
        StartIdleEffect();
    }
    if (_placed)
        PlaySample(_soundClick);
}

// Tests against the picture at its natural size, as _scale is not considered. Contains comes
// first, so that only pixels within the picture are looked up.
bool ChooseControlCup::IsPointInside(int x, int y)
{
    Point p = Point(x, y) - FPoint(_x, _y).GetRounded();
    Rect picture = _picture->GetRect();
    if (picture.Contains(p.x, p.y) && _picture->IsOpaquePixel(p.x, p.y))
        return true;
    // For an unplaced cup at (300, 200) with a picture 100 wide, the point (350, 190) gives p =
    // (50, -10) and hits the strip, although it lies outside the picture.
    return !_placed && 0 <= p.x && p.x <= picture.width && -GHOST_FOOT_STRIP <= p.y && p.y <= 0;
}
