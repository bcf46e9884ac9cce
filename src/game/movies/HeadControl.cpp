/*
 * Animates a talking head made of layered pictures, which greets the player, asks the exit
 * question and reacts to the pointer. The constructor reads the pictures and then the two speech
 * panels. Each Update gives the face to one source: the active greeting, else the exit question,
 * else the idle state machine of blinks, glances and iris sweeps. Pointer reactions put their own
 * states into that same machine, and _reactionLock keeps its random events from interrupting them.
 * Messages start and hide the panels, whose modes last until Update finds them idle.
 */
#include "game/movies/HeadControl.h"

#include "game/app/Application.h"
#include "game/app/ResourceManager.h"
#include "game/core/Assert.h"
#include "game/core/String.h"
#include "game/gui/Button.h"
#include "game/gui/ControlFactory.h"
#include "game/gui/MouseDownEvent.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/gui/MouseUpEvent.h"
#include "game/gui/TemplateLib.h"
#include "game/media/ParticleParameter.h"
#include "game/media/RenderDevice.h"
#include "game/storage/PermanentStorage.h"
#include "game/storage/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* FIRST_ENTER_VARIABLE = "first main menu enter";
constexpr const char* NEW_USER_VARIABLE = "New User";
constexpr const char* SCREENSAVER_VARIABLE = "isScreensaverEnabled";
constexpr const char* SCREENSAVER_CHECKBOX_TEMPLATE = "ScreensaverCheckboxTemplate";
// The first greeting of a player says this instead of the template's text.
constexpr const char* FIRST_GREETING_STRING = "helloUser2";
constexpr float FIRST_GREETING_DELAY = 2.0f;
constexpr float NO_GREETING_PENDING = -1.0f;

constexpr float BROW_CHANGE_TIME = 0.1428571f;
constexpr float LIPS_CHANGE_TIME = 0.125f;
constexpr float LID_CHANGE_TIME = 0.1428571f;
constexpr std::size_t EYE_PICTURES = 3;
// Lid pictures: half closed, wide open, and the neutral one of speaking.
constexpr int LID_WIDE = 0;
constexpr int LID_HALF = 1;
constexpr int LID_SPEAKING = 2;
constexpr int LIPS_REST = 0;
constexpr int LIPS_SMIRK = 1;
constexpr int LIPS_SMILE = 2;
constexpr int BROW_NEUTRAL = 0;
constexpr int BROW_RAISED = 1;

// The iris moves along a path from lower left through the rest point to upper right.
const FPoint IRIS_LOW_KEY(-2.3f, -0.9f);
const FPoint IRIS_REST_KEY(0.0f, 0.0f);
const FPoint IRIS_HIGH_KEY(2.7f, 1.1f);
constexpr float IRIS_REST = 0.5f;

// The idle animation's timing, in seconds.
constexpr float BLINK_TIME = 0.15f;
constexpr float LONG_BLINK_MIN_GAP = 8.0f;
constexpr float BLINK_PERCENT = 80.0f;
constexpr int SERIES_REOPENINGS = 3;
constexpr float EVENT_PAUSE_MIN = 3.0f;
constexpr float EVENT_PAUSE_MAX = 7.0f;
constexpr float LID_CHANGE_CLOCK = 15.0f;
constexpr float LID_CHANGE_PERCENT = 99.9f;
constexpr float LONG_BLINK_LID_PERCENT = 50.0f;
constexpr float BROW_RAISE_TIME = 4.0f;
constexpr float GLANCE_DOWN_TIME = 2.5f;
constexpr float GLANCE_UP_TIME = 2.8f;
constexpr float EXPRESSION_PERCENT = 10.0f;
constexpr float SMIRK_MIN = 5.0f;
constexpr float SMIRK_MAX = 12.0f;
constexpr float SMILE_MAX = 15.0f;
constexpr float SWEEP_SPEED = 1.1f;
// The reaction lock counts down while the face idles and starts again from 0 here.
constexpr float REACTION_LOCK_FLOOR = -1100.0f;

// Reactions to the pointer.
const Point FACE_CENTRE(80, 50);
constexpr double REACTION_DISTANCE = 80.0;
constexpr float REACTION_LOCK_MIN = 2.5f;
constexpr float REACTION_LOCK_MAX = 3.0f;
constexpr float REACTION_EXPRESSION_TIME = 3.0f;
constexpr float SWEEP_IRIS_SPEED = 1.5f;

// Math::Random of the game's formulas: [lo, hi - 0.001].
float Random(float lo, float hi) { return RandomInRange(lo, hi); }

ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("talking head without \"") + name + "\"");
    return child;
}

UsingPointer<Texture> TextureOf(ObjectWeakPointer<XmlElement> xe)
{
    return GetResourceManager().GetTexture(xe->GetStringAttribute("textureId"));
}

// The first child of the name and every following sibling of the same name.
template <class Action>
void ForEachNamed(ObjectWeakPointer<XmlElement> xe, const char* name, Action action)
{
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name); child != NULL;
         child = child->GetNextElement(name))
        action(child);
}

// The idle animation names fixed pictures of each set; a head with fewer
// pictures shows its last one in their place instead of reading past the set.
const UsingPointer<Texture>& Picture(const std::vector<UsingPointer<Texture>>& set, int index)
{
    // A negative index gives the first picture; with two lips pictures, index 2 gives picture 1.
    // The set must not be empty.
    std::size_t last = set.size() - 1;
    return set[std::min(static_cast<std::size_t>(std::max(index, 0)), last)];
}

ObjectSmartPointer<SmoothTextureChanger> MakeChanger(const UsingPointer<Texture>& texture, float changeTime)
{
    return ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(texture, changeTime));
}

} // namespace

HeadControl::HeadControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // The face comes first: CheckSpeech compares the speeches with the lips and eyebrow pictures
    // read here.
    ReadFace(xe);
    ReadGreeting(xe);
    ReadBye(xe);
    _irisPath.Clear();
    for (const FPoint& key : {IRIS_LOW_KEY, IRIS_REST_KEY, IRIS_HIGH_KEY}) {
        // _irisPos runs along these keys in their order, so a larger value looks further up and
        // right, with IRIS_REST at the middle key.
        _irisPath.addKey(key);
        _irisPath.keys.back().gradient = FPoint();
    }
    _irisPos = IRIS_REST;
    _state = IDLE;
}

HeadControl::~HeadControl() noexcept(false) {}

void HeadControl::ReadFace(ObjectWeakPointer<XmlElement> xe)
{
    _eyeClose = TextureOf(RequiredChild(xe, "eyeClose"));
    _eyeGoggle = TextureOf(RequiredChild(xe, "eyeGoggle"));
    ForEachNamed(xe, "lips", [this](ObjectWeakPointer<XmlElement> lips) {
        _lips.push_back(TextureOf(RequiredChild(lips, "texture")));
        // Read to keep the data's form checked; the speeches time the lips now.
        lips->GetFloatAttribute("minTime");
        lips->GetFloatAttribute("maxTime");
    });
    ASSERT_TEXT(_lips.size() > 0, "_lips.size()>0");
    _lipsChanger = MakeChanger(_lips.empty() ? UsingPointer<Texture>() : _lips[0], LIPS_CHANGE_TIME);
    ForEachNamed(xe, "eyebrow", [this](ObjectWeakPointer<XmlElement> brow) {
        _eyebrow.push_back(TextureOf(RequiredChild(brow, "texture")));
    });
    ASSERT_TEXT(_eyebrow.size() > 0, "_eyebrow.size()>0");
    _browChanger = MakeChanger(_eyebrow.empty() ? UsingPointer<Texture>() : _eyebrow[0], BROW_CHANGE_TIME);
    ForEachNamed(xe, "eye", [this](ObjectWeakPointer<XmlElement> eye) {
        _eyeLids.push_back(TextureOf(RequiredChild(eye, "lid")));
        _eyeIris.push_back(TextureOf(RequiredChild(eye, "iris")));
    });
    ASSERT_TEXT(_eyeLids.size() == EYE_PICTURES, "_eyeLids.size()==3");
    ASSERT_TEXT(_eyeIris.size() == EYE_PICTURES, "_eyeIris.size()==3");
    // ShowLid indexes the lids directly, without Picture, so exactly three are required; here the
    // count guards the access to picture 2.
    bool eyesRead = _eyeLids.size() == EYE_PICTURES && _eyeIris.size() == EYE_PICTURES;
    _lidChanger = MakeChanger(eyesRead ? _eyeLids[LID_SPEAKING] : UsingPointer<Texture>(), LID_CHANGE_TIME);
    _irisChanger = MakeChanger(eyesRead ? _eyeIris[LID_SPEAKING] : UsingPointer<Texture>(), LID_CHANGE_TIME);
    _lidIndex = LID_SPEAKING;
}

// A player's first visit of the menu is greeted a little after the head
// appears, with a text of its own; the store remembers that the visit came.
void HeadControl::ReadGreeting(ObjectWeakPointer<XmlElement> xe)
{
    // Read before it is set to false below, or no visit would ever count as the first.
    _greetingActive = PermanentStorage::GetLocalBoolOrDef(FIRST_ENTER_VARIABLE, true);
    _greeting.SetPlayerName(PermanentStorage::GetActivePlayerName());
    PermanentStorage::SetLocalBool(FIRST_ENTER_VARIABLE, false);
    if (_greeting.GetPlayerName().empty())
        _greetingActive = false;
    ObjectWeakPointer<XmlElement> greeting = xe->GetFirstChildElement("greeting");
    if (greeting != NULL) {
        // Read even when there is no first greeting, because "hello user" can start this panel
        // later.
        std::string templateName = greeting->GetStringAttribute("templateName");
        _greeting.Read(TemplateLib::GetTemplate(templateName));
        CheckSpeech(_greeting, templateName);
    }
    if (!_greetingActive || !_greeting.IsRead()) {
        _greetingActive = false;
        _greeting.SetIdle(true);
        return;
    }
    // The special text is in place only for this SetText; the template's text returns right after
    // it, so later greetings start from that again.
    std::string templateText = _greeting.GetText();
    _greeting.ReplaceText(GetResourceManager().GetString(FIRST_GREETING_STRING));
    _greeting.SetText();
    _greeting.ReplaceText(templateText);
    _greetingActive = false;
    _greetingDelay = FIRST_GREETING_DELAY;
}

void HeadControl::ReadBye(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> bye = xe->GetFirstChildElement("bye");
    if (bye == NULL)
        return;
    ObjectSmartPointer<BaseButtonManager> buttons(new BaseButtonManager());
    // The buttons are children of the head's own element, not of "bye", and one that is absent is
    // left out.
    for (const char* name : {"Yes", "No"}) {
        ObjectWeakPointer<XmlElement> button = xe->GetFirstChildElement(name);
        if (button != NULL)
            buttons->AddButton(ObjectSmartPointer<BaseButton>(new Button(button)));
    }
    _bye.SetButtons(buttons);
    std::string templateName = bye->GetStringAttribute("templateName");
    _bye.Read(TemplateLib::GetTemplate(templateName));
    CheckSpeech(_bye, templateName);
    _bye.SetPlayerName(PermanentStorage::GetActivePlayerName());
    _bye.SetIdle(true);
}

// A speech may only name pictures the face has.
void HeadControl::CheckSpeech(const HeadSpeechPanel& panel, const std::string& templateName) const
{
    // Errors are only reported. SetLips and SetBrow clamp through Picture, so a speech that names
    // too high a number still shows the last picture.
    for (const LipsItem& item : panel.GetLipsQueue()) {
        if (item.number < 0 || static_cast<std::size_t>(item.number) >= _lips.size())
            REPORT_ERROR("Speech template '" + templateName + "' names lips picture " + std::to_string(item.number) +
                         ", but the talking head has " + std::to_string(_lips.size()));
        if (item.eyebrow < 0 || static_cast<std::size_t>(item.eyebrow) >= _eyebrow.size())
            REPORT_ERROR("Speech template '" + templateName + "' names eyebrow picture " +
                         std::to_string(item.eyebrow) + ", but the talking head has " +
                         std::to_string(_eyebrow.size()));
    }
}

void HeadControl::SetLips(int index)
{
    _lipsIndex = index;
    _lipsChanger->ChangeTexture(Picture(_lips, index));
}

void HeadControl::SetBrow(int index)
{
    _browIndex = index;
    _browChanger->ChangeTexture(Picture(_eyebrow, index));
}

void HeadControl::SetLid(int index)
{
    _lidIndex = index;
    ShowLid();
}

void HeadControl::ShowLid() { _lidChanger->ChangeTexture(_eyeLids[static_cast<std::size_t>(_lidIndex)]); }

// Leaves _lidIndex alone, so ShowLid can open the eyes again with the same lid. SetLid opens them
// too, even in the middle of a blink.
void HeadControl::CloseEyes() { _lidChanger->ChangeTexture(_eyeClose); }

void HeadControl::Update(float dt)
{
    _lipsChanger->Update(dt);
    _browChanger->Update(dt);
    _lidChanger->Update(dt);
    // The exit panel runs on after its mode has ended, so that its fade-out finishes.
    _bye.Update(dt);
    if (_greetingDelay > 0) {
        _greetingDelay -= dt;
        if (_greetingDelay <= 0) {
            _greetingDelay = NO_GREETING_PENDING;
            _greetingActive = true;
        }
    }
    // The greeting goes before the exit question, and both return before UpdateIdle: while either
    // is active, the idle timers stand still and carry on afterwards.
    if (_greetingActive) {
        _greeting.Update(dt);
        if (_greeting.IsIdle())
            _greetingActive = false;
        else if (_greeting.IsLipsChanged())
            SpeakFrom(_greeting);
        return;
    }
    if (_byeActive) {
        if (_bye.IsIdle())
            _byeActive = false;
        else if (_bye.IsLipsChanged())
            SpeakFrom(_bye);
        return;
    }
    UpdateIdle(dt);
}

void HeadControl::SpeakFrom(HeadSpeechPanel& panel)
{
    int lips = panel.CurrentLips();
    int brow = panel.CurrentEyebrow();
    // The neutral brow in a speech means no change, so a raised brow stays up through it;
    // HideGreeting and Clear lower it when they start hiding a panel.
    if (brow != BROW_NEUTRAL)
        SetBrow(brow);
    SetLips(lips);
    SetLid(LID_SPEAKING);
}

void HeadControl::UpdateIdle(float dt)
{
    _lipsTimer -= dt;
    _blinkClock += dt;
    _stateTime += dt;
    _browTimer += dt;
    _eventTimer -= dt;
    _reactionLock -= dt;
    if (_reactionLock <= REACTION_LOCK_FLOOR)
        _reactionLock = 0;
    switch (_state) {
    case IDLE:
        UpdateIdleState();
        break;
    case BLINK:
        if (_stateTime >= BLINK_TIME) {
            ShowLid();
            _state = IDLE;
        }
        break;
    case LONG_BLINK:
        if (_stateTime >= BLINK_TIME)
            EndLongBlink();
        break;
    case BLINK_BACK:
        if (_stateTime >= BLINK_TIME) {
            ShowLid();
            _state = RETURN_IRIS;
        }
        break;
    case GLANCE_DOWN:
        UpdateGlanceDown(dt);
        break;
    case GLANCE_UP:
        UpdateGlanceUp(dt);
        break;
    case RETURN_IRIS:
        UpdateReturnIris(dt);
        break;
    case MULTI_BLINK:
        UpdateMultiBlink();
        break;
    case SWEEP:
        UpdateSweep(dt);
        break;
    default:
        ASSERT(false);
    }
}

void HeadControl::UpdateIdleState()
{
    // A reaction holds idle events back until its lock has run out, so a blink does not cut into
    // it.
    if (_eventTimer <= 0 && _reactionLock <= 0)
        StartIdleEvent();
    // Half closed can only change to wide, since PickLid never draws the current lid, and wide
    // ends the test; the speaking lid can go to either.
    if (_lidIndex != LID_WIDE && _blinkClock >= LID_CHANGE_CLOCK && _eventTimer >= EVENT_PAUSE_MIN)
        SetLid(PickLid(LID_CHANGE_PERCENT));
    if (_lipsTimer <= 0)
        SetLips(LIPS_REST);
    // Raised is the brow's resting place in the idle state: neutral holds only until _browTimer
    // reaches 4 s.
    if (_browTimer >= BROW_RAISE_TIME)
        SetBrow(BROW_RAISED);
}

// A long blink grows likelier the longer ago the last long blink or sweep was.
void HeadControl::StartIdleEvent()
{
    _stateTime = 0;
    CloseEyes();
    // The clock sets the odds: below 8 s this cannot happen, at 10 s it is about one in five, at
    // 16 s one in two. Of the rest, about 80 in 100 are single blinks.
    if (Random(0, _blinkClock) >= LONG_BLINK_MIN_GAP) {
        _state = LONG_BLINK;
        _blinkClock = 0;
    } else if (Random(0, 100) <= BLINK_PERCENT) {
        _state = BLINK;
    } else {
        _state = MULTI_BLINK;
        // The eyes are closed already, so n here gives n + 1 closures: 3 gives four, which with
        // the three openings between them take at least 7 x 0.15 = 1.05 s.
        _blinksLeft = SERIES_REOPENINGS;
        _eyesClosed = true;
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
    }
    // Counts on through the event itself, so the 3 to 7 s run from one start to the earliest next
    // one.
    _eventTimer = Random(EVENT_PAUSE_MIN, EVENT_PAUSE_MAX);
}

// The eyes open on a glance up or down.
void HeadControl::EndLongBlink()
{
    _state = IDLE;
    // Goes through SetLid even when the lid stays the same, because that is what opens the eyes.
    SetLid(PickLid(LONG_BLINK_LID_PERCENT));
    if (Random(-50, 100) >= 0) {
        _state = GLANCE_UP;
        _irisHigh = Random(0.7f, 0.85f);
    } else {
        _state = GLANCE_DOWN;
        _irisLow = Random(0, 0.2f);
    }
}

void HeadControl::UpdateGlanceDown(float dt)
{
    // Drawn anew each frame with a chance of about 90 percent, so with the half closed lid the
    // smirk comes almost at once and its timer is renewed while the glance lasts.
    if (_lidIndex == LID_HALF && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMIRK_MAX);
        SetLips(LIPS_SMIRK);
    }
    // _irisTimeScale is the time for the whole path from 0 to 1: from 0.5 down to 0.1 takes 0.4 of
    // it. The iris then waits at _irisLow.
    _irisPos = std::max(_irisPos - dt / _irisTimeScale, _irisLow);
    // _blinkClock was set to 0 when the long blink began, so the 2.5 s include its 0.15 s of
    // closed eyes.
    if (_blinkClock >= GLANCE_DOWN_TIME)
        CloseEyesFor(BLINK_BACK, 1.0f);
}

void HeadControl::UpdateGlanceUp(float dt)
{
    if (_lidIndex == LID_WIDE && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMILE_MAX);
        SetLips(LIPS_SMILE);
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
    } else if (_lidIndex == LID_HALF && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMIRK_MAX);
        SetLips(LIPS_SMIRK);
    }
    _irisPos = std::min(_irisPos + dt / _irisTimeScale, _irisHigh);
    if (_blinkClock >= GLANCE_UP_TIME)
        CloseEyesFor(BLINK_BACK, -1.0f);
}

// irisSpeed must point from the glance towards rest, as UpdateReturnIris follows its sign: 1 after
// looking down, -1 after looking up.
void HeadControl::CloseEyesFor(int state, float irisSpeed)
{
    CloseEyes();
    _stateTime = 0;
    _irisSpeed = irisSpeed;
    _state = state;
}

void HeadControl::UpdateReturnIris(float dt)
{
    _irisPos += dt / _irisTimeScale * _irisSpeed;
    // The side to test depends on the direction; the last step may overshoot and is then set
    // exactly to rest.
    bool back = _irisSpeed > 0 ? _irisPos >= IRIS_REST : _irisPos <= IRIS_REST;
    if (back) {
        _irisPos = IRIS_REST;
        _state = IDLE;
    }
}

void HeadControl::UpdateMultiBlink()
{
    if (_stateTime < BLINK_TIME)
        return;
    if (!_eyesClosed) {
        CloseEyes();
        _stateTime = 0;
        _eyesClosed = true;
        return;
    }
    ShowLid();
    if (_blinksLeft <= 0) {
        _state = IDLE;
        return;
    }
    --_blinksLeft;
    _eyesClosed = false;
    _stateTime = 0;
}

// The iris slows down towards the ends of its path.
void HeadControl::UpdateSweep(float dt)
{
    // At the middle the factor is 1.1, at either end 0.1. That remainder lets the iris reach the
    // end; a factor falling to 0 would leave it crawling just short.
    _irisPos += (SWEEP_SPEED - 2 * std::fabs(_irisPos - IRIS_REST)) / _irisTimeScale * dt * _irisSpeed;
    bool atEnd = false;
    if (_irisPos >= _irisHigh && _irisSpeed > 0) {
        _irisPos = _irisHigh;
        atEnd = true;
    } else if (_irisPos <= _irisLow && _irisSpeed < 0) {
        _irisPos = _irisLow;
        atEnd = true;
    }
    SetLid(LID_WIDE);
    if (!atEnd)
        return;
    // Turned at every end, so the speed points inwards both for the next crossing and for
    // UpdateReturnIris.
    _irisSpeed = -_irisSpeed;
    // _sweepsLeft counts full crossings after the first half one: with 1 the iris goes from rest
    // to one end, across to the other and then back to rest.
    if (_sweepsLeft > 0) {
        --_sweepsLeft;
        _blinkClock = 0;
    } else {
        _state = RETURN_IRIS;
    }
}

// Only the first two lid pictures are chosen at random.
int HeadControl::PickLid(float percentage)
{
    // percentage is the chance of a change: 50 keeps the lid for draws below 50, 99.9 only for
    // those below 0.1.
    if (Random(0, 100) < 100 - percentage)
        return _lidIndex;
    int lid;
    do {
        // Draws up to 1.999 are cut to 0 or 1. At least one of them differs from the current lid,
        // so the loop can end.
        lid = static_cast<int>(Random(0, 2));
    } while (lid == _lidIndex);
    return lid;
}

void HeadControl::ReactToMouse()
{
    Point centre = GetScreenPos() + FACE_CENTRE;
    Point mouse = GetLastMousePos();
    double dx = static_cast<double>(mouse.x) - centre.x;
    double dy = static_cast<double>(mouse.y) - centre.y;
    // Exactly 80 still counts as near. The lock counts down only while the face idles.
    if (std::sqrt(dx * dx + dy * dy) > REACTION_DISTANCE || _reactionLock > 0 || _greetingActive)
        return;
    _reactionLock = Random(REACTION_LOCK_MIN, REACTION_LOCK_MAX);
    int kind;
    do {
        // Draws from 1 to 3.499 are cut to 1, 2 or 3, with 3 covering only a fifth of the range;
        // the last kind is not repeated.
        kind = static_cast<int>(Random(1, 3.5f));
    } while (kind == _lastReaction);
    _lastReaction = kind;
    switch (kind) {
    case 1:
        SetLid(LID_HALF);
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
        SetLips(LIPS_SMIRK);
        _lipsTimer = REACTION_EXPRESSION_TIME;
        break;
    case 2:
        _state = MULTI_BLINK;
        _stateTime = 0;
        CloseEyes();
        _blinksLeft = 1;
        _eyesClosed = true;
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
        SetLips(LIPS_SMILE);
        _lipsTimer = REACTION_EXPRESSION_TIME;
        break;
    default:
        SetLid(LID_WIDE);
        _state = SWEEP;
        _blinkClock = 0;
        _sweepsLeft = static_cast<int>(Random(0.5f, 2.5f));
        _irisHigh = 1;
        _irisLow = 0;
        _irisSpeed = Random(-1, 1) > 0 ? SWEEP_IRIS_SPEED : -SWEEP_IRIS_SPEED;
        SetLid(LID_SPEAKING);
        break;
    }
}

void HeadControl::Draw()
{
    Point p = GetScreenPos();
    _lipsChanger->Draw(p.x, p.y);
    _eyeGoggle->Draw(p.x, p.y);
    RenderDevice& device = GetRenderDevice();
    // The pushed matrix keeps the offset to the iris alone. The lid is drawn after it, so closed
    // eyes cover the iris wherever it stands.
    device.PushMatrix();
    FPoint iris = GetIrisOffset();
    device.Translate(iris._x, iris._y, 0);
    _irisChanger->Draw(p.x, p.y);
    device.PopMatrix();
    _lidChanger->Draw(p.x, p.y);
    _browChanger->Draw(p.x, p.y);
    if (_greetingActive)
        _greeting.Draw();
    if (_byeActive)
        _bye.Draw();
}

void HeadControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (_byeActive)
        _bye.OnMouseDown(e);
    ReactToMouse();
}

void HeadControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_byeActive)
        _bye.OnMouseUp(e);
}

void HeadControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Must come before ReactToMouse, which reads the remembered position.
    RememberMousePos(e->GetMousePos());
    if (_byeActive)
        _bye.OnMouseMove(e);
    ReactToMouse();
}

void HeadControl::ReceiveMessage(const std::string& message)
{
    // IsHeadCut works on a copy, so the base class still gets the whole message.
    std::string rest = message;
    if (message == "hello user") {
        _greetingActive = true;
        _greeting.Start();
    } else if (String::IsHeadCut(rest, "bye user ")) {
        SayBye();
    } else if (String::IsHeadCut(rest, "clear")) {
        Clear();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void HeadControl::HideGreeting()
{
    // An active greeting stays active while it fades, until Update finds it idle. Otherwise the
    // delay is dropped, so a first greeting that still waits does not come up later.
    if (_greetingActive) {
        _greeting.StartHiding();
        SetBrow(BROW_NEUTRAL);
    } else {
        _greetingDelay = NO_GREETING_PENDING;
    }
}

// Asked while the question is up, it is the answer: the program ends.
void HeadControl::SayBye()
{
    if (!_bye.IsRead())
        return;
    if (_byeActive) {
        if (Core::appInstance != nullptr)
            Core::appInstance->_running = false;
        return;
    }
    HideGreeting();
    // A new player gets the switch turned on and still sees the checkbox; the test below needs
    // newUser for that, as the stored value is true by then.
    bool newUser = PermanentStorage::GetLocalBoolOrDef(NEW_USER_VARIABLE, true);
    if (newUser)
        PermanentStorage::SetGlobalBool(SCREENSAVER_VARIABLE, true);
    // A store that never saw a new player lacks the switch: it counts as off.
    if (!PermanentStorage::GetGlobalBoolOrDef(SCREENSAVER_VARIABLE, false) || newUser)
        _bye.SetExtraControl(CreateControl(ObjectWeakPointer<Control>(),
                                           TemplateLib::GetTemplate(SCREENSAVER_CHECKBOX_TEMPLATE)));
    else
        _bye.SetExtraControl(ObjectSmartPointer<Control>());
    _byeActive = true;
    _bye.Start();
    _bye.SetAlpha(1.0f);
    _bye.SetAutoHide(false);
}

void HeadControl::Clear()
{
    // _byeActive is not reset here: Update does that once the panel is idle, and until then the
    // fading panel is still drawn.
    if (_byeActive) {
        _bye.StartHiding();
        SetBrow(BROW_NEUTRAL);
    }
    HideGreeting();
}
