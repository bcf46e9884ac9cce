/*
 * Keeps an indicator bar in step with a stored value and animates its changes, hints and
 * celebrations. Update drives it: it delivers queued messages, advances the timers, polls the
 * variable, and lets Animate work out the steady and flashing values from the state. A change runs
 * through CHANGING and HOLDING to STILL, a hint through HINTING to STILL. Messages mostly set the
 * state and timers that later updates play out. The cup selects the stage: values 0 to 1 fill the
 * bar without one, 1 to 2 with one.
 */
#include "game/controls/status/ProgressBarControl.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/controls/status/ProgressBarReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Float.h"
#include "game/core/text/String.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

// The dots belong to the placeholder and are replaced with it.
const char* const TANK_ID = ".tankId.";
const char* const CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
// The cup the second stage starts with, and the one beyond which nothing is celebrated.
const char* const FIRST_CUP = "Silver";
const char* const LAST_CUP = "Gold";
const char* const DEFAULT_MEGA_TEXTURE = "mega_ind";
const char* const FULL_TEXTURE = "100percents";
const char* const FULL_SAMPLE = "100percents";
const char* const OVERCUP_SAMPLE = "stars_showing";
// A message the bar queues for itself, to start the cup's entrance after a delay.
const char* const OVERCUP_NOW = "overcup_now";
constexpr float FIRST_STAGE_END = 1.0f;
constexpr float SECOND_STAGE_END = 2.0f;
// A part-filled bar stays this short of full.
constexpr int UNFINISHED_GAP = 2;
constexpr float FULL_FADE_TIME = 0.2f;
// The 100 % picture waits this long after the celebration before it fades in.
constexpr float FULL_DELAY = 1.0f;
constexpr int FULL_TEXTURE_X = 74;
constexpr int FULL_TEXTURE_Y = 3;
constexpr float HOLD_TIME = 1.0f;
constexpr float OVERCUP_TIME = 1.0f;
// Above every value: the cup's entrance runs the filling down from full.
constexpr float ABOVE_EVERY_VALUE = 4.0f;

// A timer that runs once for the given time, its phase rising from 0 to 1.
ObjectSmartPointer<FlarePosition> OneShot(float life)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(life, true, 0, 0, 0));
}

UsingPointer<Texture> TakeTexture(const std::string& id) { return GetResourceManager().GetTexture(id); }

// The assertion names the missing element, which a failure at the later attribute read would not.
ObjectWeakPointer<XmlElement> Required(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("element \"") + name + "\" is missing");
    return child;
}

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

ProgressBarControl::ProgressBarControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _flashCycle(1.0f),
      _fullFadeTime(FULL_FADE_TIME), _fullTimer(-1), _fullTexture(TakeTexture(FULL_TEXTURE)),
      _fullTexturePos(FULL_TEXTURE_X, FULL_TEXTURE_Y), _effectDelay(-1), _holdTime(HOLD_TIME)
{
    // Read once, so the bar stays with the variables of the tank that was current when it was
    // built.
    std::string currentTank = PermanentStorage::GetLocalString(CURRENT_TANK);
    _startTime = xe->GetFloatAttributeOrDef("startTime", 0);
    _megaPos = Required(xe, "megaPos")->GetPoint();
    _indPos = Required(xe, "indPos")->GetPoint();
    ReadTextures(xe);

    ObjectWeakPointer<XmlElement> variables = Required(xe, "variables");
    std::string valueName = variables->GetStringAttribute("ind");
    ReplaceTankId(valueName, currentTank);
    _valueVariable = ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(
        new PermanentVariableOrDef<Local, float>(valueName, 0.0f));
    std::string cupName = variables->GetStringAttribute("cup");
    ReplaceTankId(cupName, currentTank);
    // Also read once: Update polls the value but not the cup, which changes through messages.
    _cup = PermanentStorage::GetLocalStringOrDef(cupName, NO_CUP);

    ReadFlash(xe);
    _changeSpeed = Required(xe, "change")->GetFloatAttribute("speed");
    // The animations last a distance over this speed.
    ASSERT(_changeSpeed > 0.0f);
    ReadOptionalParts(xe);

    // The bar first grows from empty to the value.
    float v = _valueVariable->GetValue();
    // All set to the same value, so that the first poll in Update finds no change and leaves the
    // opening animation running.
    _value = _targetValue = _hintFromValue = v;
    _changeFromValue = 0;
    _state = CHANGING;
    StartAnimation(0, v);
    // A bar that is full from the start gets the full picture without the sound or the effect.
    if (ValueToWidth(v) == _fillWidth) {
        _isFull = true;
        _fullTimer = _fullFadeTime + FULL_DELAY;
    }
}

void ProgressBarControl::ReadTextures(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> textures = Required(xe, "textures");
    _backgroundTexture = TakeTexture(textures->GetStringAttribute("backgroundId"));
    _fillingTexture = TakeTexture(textures->GetStringAttribute("fillingId"));
    UsingPointer<Texture> start = TakeTexture(textures->GetStringAttribute("fillingStart"));
    UsingPointer<Texture> end = TakeTexture(textures->GetStringAttribute("fillingEnd"));
    _filling.SetPictures(start, _fillingTexture, end);
    _megaTexture = TakeTexture(textures->GetStringAttributeOrDef("megaInd", DEFAULT_MEGA_TEXTURE));
}

// The flashing part pulses once per period.
void ProgressBarControl::ReadFlash(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> flash = Required(xe, "flash");
    _flashColor = flash->GetColorAttribute("color");
    _flashPeriod = flash->GetFloatAttribute("period");
    ASSERT(_flashPeriod > 0.0f);
    _flashMaxAlpha = flash->GetFloatAttribute("maxAlpha");
    ASSERT(0.0f <= _flashMaxAlpha && _flashMaxAlpha <= 1.0f);
    // Otherwise the cycle keeps the period of 1 given in the constructor.
    if (_flashPeriod > 0.0f)
        _flashCycle = CyclicFloat(_flashPeriod);
}

void ProgressBarControl::ReadOptionalParts(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> line = xe->GetFirstChildElement("verticalLine");
    if (line != NULL) {
        _verticalLineTexture = TakeTexture(line->GetStringAttribute("textureId"));
        _verticalLineStartOffset = line->GetIntAttribute("startOffset");
        _verticalLineFlashOffset = line->GetIntAttribute("flashOffset");
    }
    ObjectWeakPointer<XmlElement> effect = xe->GetFirstChildElement("effect");
    // Without this element _effectName stays empty, and Update then starts no celebration by
    // itself.
    if (effect != NULL) {
        _effectName = effect->GetStringAttribute("name");
        _effectPos = Point(effect->GetIntAttribute("x"), effect->GetIntAttribute("y"));
    }
}

ProgressBarControl::~ProgressBarControl() noexcept(false)
{
    _effects.FinishAll();
    // Drops an entrance message that is still waiting for its delay.
    _messageQueue.Clear();
}

// Each stage maps onto the whole bar. If BAR_LENGTH were 200, a value of 0.25 without a cup and
// one of 1.25 with a cup would both give 50.
int ProgressBarControl::ValueToWidth(float value, const std::string& cup)
{
    if (value <= 0)
        return 0;
    float filled;
    if (cup == NO_CUP) {
        if (value >= FIRST_STAGE_END)
            return BAR_LENGTH;
        filled = float(BAR_LENGTH) * value;
    } else {
        if (value >= SECOND_STAGE_END)
            return BAR_LENGTH;
        // With a cup, values up to 1 belong to the finished first stage and show as empty.
        if (value <= FIRST_STAGE_END)
            return 0;
        filled = (value - FIRST_STAGE_END) * float(BAR_LENGTH);
    }
    // Only a finished stage may look full. At a length of 200, 0.999 comes to 199 and is cut to
    // 198.
    return std::min(int(filled), BAR_LENGTH - UNFINISHED_GAP);
}

// Replaces the first placeholder only: "ind.tankId.x" with id "7" becomes "ind7x". A name without
// one is left as it is.
void ProgressBarControl::ReplaceTankId(std::string& name, const std::string& tankId)
{
    std::string::size_type at = name.find(TANK_ID);
    if (at != std::string::npos)
        name.replace(at, std::char_traits<char>::length(TANK_ID), tankId);
}

int ProgressBarControl::GetFlashWidth() const
{
    // After a negative hint the flashing value rests below the steady one, so the larger width is
    // taken.
    return std::max(ValueToWidth(_staticValue), ValueToWidth(_flashValue));
}

// Holds a value within the current stage: without a cup 1.4 becomes 1, with a cup 0.6 becomes 1
// and 4 becomes 2.
float ProgressBarControl::Clamped(float value) const
{
    float start = _cup == NO_CUP ? 0.0f : FIRST_STAGE_END;
    float end = _cup == NO_CUP ? FIRST_STAGE_END : SECOND_STAGE_END;
    if (value <= start)
        return start;
    return std::min(value, end);
}

void ProgressBarControl::StartAnimation(float from, float to)
{
    // The time follows from the distance in pixels, so the filling moves at one speed whatever the
    // step: 100 pixels at speed 50 take 2 units of time.
    int distance = std::abs(ValueToWidth(from) - ValueToWidth(to));
    _animTimer = OneShot(float(distance) / _changeSpeed);
}

void ProgressBarControl::Update(float dt)
{
    // This timer and the message queue run even during the start delay, while the animations wait
    // for it to end.
    _fullTimer -= dt;
    _messageQueue.Update(dt);
    if (_startTime > 0) {
        _startTime -= dt;
        return;
    }
    _flashCycle.Update(dt);
    _animTimer->Update(dt);
    if (_overcupTimer != NULL) {
        _overcupTimer->Update(dt);
        // A null timer means that no entrance is running.
        if (_overcupTimer->IsFinished())
            _overcupTimer = ObjectSmartPointer<FlarePosition>();
    }

    float v = _valueVariable->GetValue();
    if (v != _value) {
        // Starts from what is shown, so the bar does not jump. If a hint has already run from 0.3
        // to 0.5 and the value then becomes 0.5, the filling stays at 0.5.
        _changeFromValue = std::max(_staticValue, _flashValue);
        _state = CHANGING;
        // A real change also cancels a pending hint, as the target becomes the value itself.
        _value = _targetValue = _hintFromValue = v;
        StartAnimation(_changeFromValue, v);
        // A countdown already started by a message is left to finish, so the two do not celebrate
        // twice.
        if (ValueToWidth(v) == _fillWidth && !_effectName.empty() && _cup != LAST_CUP && _effectDelay <= 0)
            _effectDelay = dt / 2;
    }
    // Runs after the poll, so a new change is animated from this frame on.
    Animate();

    // A negative delay means that nothing is planned. The half frame set above runs out here at
    // once: with dt 0.02, 0.01 becomes -0.01.
    if (_effectDelay >= 0) {
        _effectDelay -= dt;
        if (_effectDelay < 0)
            Celebrate();
    }
}

void ProgressBarControl::Animate()
{
    float t = _animTimer->GetFlarePhase();
    switch (_state) {
    case STILL:
        _staticValue = _value;
        _flashValue = _targetValue;
        break;
    case HINTING:
        // With value 0.4 and a hint of 0.2, halfway through the flashing part reaches 0.5 while
        // the steady part stays at 0.4.
        _flashValue = Clamped(_hintFromValue) + (Clamped(_targetValue) - Clamped(_hintFromValue)) * t;
        // For a negative hint the steady part shrinks along with the flashing one: from 0.6
        // towards 0.4 both stand at 0.5 halfway.
        _staticValue = Clamped(_value) < _flashValue ? _value : _flashValue;
        if (_animTimer->IsFinished()) {
            _hintFromValue = _targetValue;
            _changeFromValue = _value;
            _state = STILL;
        }
        break;
    case CHANGING:
        // With no steady part, the whole filling flashes while it moves.
        _staticValue = 0;
        _flashValue = Clamped(_changeFromValue) + (Clamped(_value) - Clamped(_changeFromValue)) * t;
        if (_animTimer->IsFinished()) {
            _changeFromValue = _value;
            // HOLDING writes neither value, so the finished filling goes on flashing for this time
            // before STILL makes it steady.
            _animTimer = OneShot(_holdTime);
            _state = HOLDING;
        }
        break;
    case HOLDING:
        if (_animTimer->IsFinished())
            _state = STILL;
        break;
    default: ASSERT(false);
    }
}

// The effect shows once in the life of the bar; the sound and the picture
// come with every celebration.
void ProgressBarControl::Celebrate()
{
    PlaySample(FULL_SAMPLE);
    if (!_effectName.empty()) {
        ParticleEffect* effect = _effects.Add(_effectName);
        effect->x = float(_effectPos.x);
        effect->y = float(_effectPos.y);
        effect->Start();
        // An empty name also keeps Update from starting another celebration; a message can still
        // ask for one.
        _effectName.clear();
    }
    _isFull = true;
    // A wait of 1 and a fade of 0.2 make 1.2, which Update counts down.
    _fullTimer = _fullFadeTime + FULL_DELAY;
}

float ProgressBarControl::ReadNumber(const std::string& message, const std::string& number) const
{
    float value = 0;
    if (!Float::Scan(number, value))
        REPORT_ERROR("Progress bar '" + GetReceiverName() + "': message '" + message + "' holds no number");
    return value;
}

void ProgressBarControl::ReceiveMessage(const std::string& message)
{
    // The head is cut from a copy, leaving the argument; the whole message is still needed for
    // error texts and the base class.
    std::string rest = message;
    if (String::IsHeadCut(rest, ProgressBarReceiver::START_EFFECT_AT)) {
        // A number of 0 celebrates in the next Update that is past the start delay.
        _effectDelay = ReadNumber(message, rest);
    } else if (String::IsHeadCut(rest, ProgressBarReceiver::SET_CUP)) {
        _cup = rest;
    } else if (String::IsHeadCut(rest, ProgressBarReceiver::HINT_VALUE_ADD)) {
        float add = ReadNumber(message, rest);
        _hintFromValue = _changeFromValue = std::max(_staticValue, _flashValue);
        // Measured from the value, not from an earlier hint: at 0.4, hints of 0.1 and then 0.2 aim
        // at 0.6. The stored variable is not touched.
        _targetValue = _value + add;
        StartAnimation(_hintFromValue, _targetValue);
        _state = HINTING;
    } else if (String::IsHeadCut(rest, ProgressBarReceiver::OVERCUP)) {
        _messageQueue.Add(GetReceiverName(), OVERCUP_NOW, ReadNumber(message, rest), false);
    } else if (String::IsHeadCut(rest, OVERCUP_NOW)) {
        PlaySample(OVERCUP_SAMPLE);
        _overcupTimer = OneShot(OVERCUP_TIME);
        // Moves the bar to the second stage, where the starting value of 4 is clamped to 2, a full
        // bar. With a value of 1.1 the filling then runs down from 2 to 1.1.
        _cup = FIRST_CUP;
        _hintFromValue = _targetValue = _value;
        _changeFromValue = ABOVE_EVERY_VALUE;
        _state = CHANGING;
        StartAnimation(ABOVE_EVERY_VALUE, _value);
    } else if (message == "stand by") {
        // Cuts short any animation and sets both shown values here, so the result does not wait
        // for the next Update.
        _hintFromValue = _targetValue;
        _changeFromValue = _value;
        _state = STILL;
        _staticValue = _value;
        _flashValue = _targetValue;
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}
