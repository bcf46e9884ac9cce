/*
 * Builds a talking face from XML and animates it from one of three sources: the greeting panel,
 * the exit panel or the idle animation. The constructor reads the face before the speeches,
 * because CheckSpeech compares their picture numbers with the loaded sets. In Update a running
 * greeting comes before the exit question, and the idle animation gets its turn only when neither
 * is active. Whatever is chosen goes through SetLips, SetBrow and SetLid into the texture
 * changers, which Draw paints in layers. Messages start and hide the speeches through
 * _greetingActive and _byeActive, which Update, Draw and the mouse handlers consult.
 */
#include "game/movies/head/HeadControl.h"

#include "game/app/frame/Application.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/String.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/particles/ParticleParameter.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/head/HeadControlFace.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

using namespace headface;

namespace {

constexpr const char* FIRST_ENTER_VARIABLE = PlayerProgressKeys::FIRST_MAIN_MENU_ENTER;
constexpr const char* NEW_USER_VARIABLE = PlayerProgressKeys::NEW_USER;
constexpr const char* SCREENSAVER_VARIABLE = SettingsKeys::IS_SCREENSAVER_ENABLED;
constexpr const char* SCREENSAVER_CHECKBOX_TEMPLATE = "ScreensaverCheckboxTemplate";
// The first greeting of a player says this instead of the template's text.
constexpr const char* FIRST_GREETING_STRING = "helloUser2";
constexpr float FIRST_GREETING_DELAY = 2.0f;
// Update counts down only a delay above 0, so a negative one means that no greeting is waiting.
constexpr float NO_GREETING_PENDING = -1.0f;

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

ObjectSmartPointer<SmoothTextureChanger> MakeChanger(const UsingPointer<Texture>& texture, float changeTime)
{
    return ObjectSmartPointer<SmoothTextureChanger>(new SmoothTextureChanger(texture, changeTime));
}

} // namespace

HeadControl::HeadControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ReadFace(xe);
    ReadGreeting(xe);
    ReadBye(xe);
    // The middle key is the zero offset and belongs to position 0.5, so the iris starts unshifted.
    // Each gradient is zeroed right after addKey, while its key is still the last in the list.
    _irisPath.Clear();
    for (const FPoint& key : {IRIS_LOW_KEY, IRIS_REST_KEY, IRIS_HIGH_KEY}) {
        _irisPath.addKey(key);
        _irisPath.keys.back().gradient = FPoint();
    }
    _irisPos = IRIS_REST;
    _state = IDLE;
}

HeadControl::~HeadControl() noexcept(false) {}

// The order of the elements in the data gives each picture its index, which the speeches and the
// constants of headface refer to. The first lips and the first eyebrow are the ones the face
// starts with.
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
    // Lid and iris are added in pairs, so one index finds both pictures of an eye.
    ForEachNamed(xe, "eye", [this](ObjectWeakPointer<XmlElement> eye) {
        _eyeLids.push_back(TextureOf(RequiredChild(eye, "lid")));
        _eyeIris.push_back(TextureOf(RequiredChild(eye, "iris")));
    });
    ASSERT_TEXT(_eyeLids.size() == EYE_PICTURES, "_eyeLids.size()==3");
    ASSERT_TEXT(_eyeIris.size() == EYE_PICTURES, "_eyeIris.size()==3");
    // LID_SPEAKING is index 2, so the sets are read only when both hold three pictures; otherwise
    // the changers start with an empty texture.
    bool eyesRead = _eyeLids.size() == EYE_PICTURES && _eyeIris.size() == EYE_PICTURES;
    _lidChanger = MakeChanger(eyesRead ? _eyeLids[LID_SPEAKING] : UsingPointer<Texture>(), LID_CHANGE_TIME);
    _irisChanger = MakeChanger(eyesRead ? _eyeIris[LID_SPEAKING] : UsingPointer<Texture>(), LID_CHANGE_TIME);
    _lidIndex = LID_SPEAKING;
}

// A player's first visit of the menu is greeted a little after the head
// appears, with a text of its own; the store remembers that the visit came.
void HeadControl::ReadGreeting(ObjectWeakPointer<XmlElement> xe)
{
    _greetingActive = PermanentStorage::GetLocalBoolOrDef(FIRST_ENTER_VARIABLE, true);
    _greeting.SetPlayerName(PermanentStorage::GetActivePlayerName());
    // Cleared only after it was read above; the other way round no visit would count as the first.
    PermanentStorage::SetLocalBool(FIRST_ENTER_VARIABLE, false);
    if (_greeting.GetPlayerName().empty())
        _greetingActive = false;
    ObjectWeakPointer<XmlElement> greeting = xe->GetFirstChildElement("greeting");
    if (greeting != NULL) {
        std::string templateName = greeting->GetStringAttribute("templateName");
        _greeting.Read(TemplateLib::GetTemplate(templateName));
        CheckSpeech(_greeting, templateName);
    }
    // Without a first visit, a player name or a greeting template nothing is scheduled, but a
    // panel that was read can still be started by "hello user".
    if (!_greetingActive || !_greeting.IsRead()) {
        _greetingActive = false;
        _greeting.SetIdle(true);
        return;
    }
    // The first-visit text is in place only while SetText runs; the template's own text is then
    // put back into the panel.
    std::string templateText = _greeting.GetText();
    _greeting.ReplaceText(GetResourceManager().GetString(FIRST_GREETING_STRING));
    _greeting.SetText();
    _greeting.ReplaceText(templateText);
    // The speech is ready but held back: the face idles until Update has counted the delay down
    // and sets this flag.
    _greetingActive = false;
    _greetingDelay = FIRST_GREETING_DELAY;
}

void HeadControl::ReadBye(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> bye = xe->GetFirstChildElement("bye");
    if (bye == NULL)
        return;
    ObjectSmartPointer<BaseButtonManager> buttons(new BaseButtonManager());
    // The buttons are looked up beside the "bye" element, not inside it, and either may be
    // missing.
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
    // With five lips pictures the numbers 0 to 4 pass. The sign is tested before the cast, which
    // would turn a negative number into a huge one.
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
    // Keeps the number asked for, even where Picture falls back to the last one: index 5 in a set
    // of three shows picture 2, while _lipsIndex stays 5.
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

// Indexes the set directly, without Picture's limits, so _lidIndex has to be a valid position in
// _eyeLids.
void HeadControl::ShowLid() { _lidChanger->ChangeTexture(_eyeLids[static_cast<std::size_t>(_lidIndex)]); }

// Leaves _lidIndex alone, so that ShowLid can bring back the lid from before the blink.
void HeadControl::CloseEyes() { _lidChanger->ChangeTexture(_eyeClose); }

void HeadControl::Update(float dt)
{
    _lipsChanger->Update(dt);
    _browChanger->Update(dt);
    _lidChanger->Update(dt);
    // The exit panel runs on after its mode has ended, so that its fade-out finishes.
    _bye.Update(dt);
    // With updates of 0.5 the delay of 2 runs out on the fourth, and the greeting gets its first
    // Update in that same call.
    if (_greetingDelay > 0) {
        _greetingDelay -= dt;
        if (_greetingDelay <= 0) {
            _greetingDelay = NO_GREETING_PENDING;
            _greetingActive = true;
        }
    }
    // Returns even on the update in which the greeting ends, so the exit speech or the idle
    // animation takes over the face one update later.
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
    // A neutral brow in the speech leaves the present one as it is; HideGreeting and Clear are
    // what set it back to neutral when a speech is cut short.
    if (brow != BROW_NEUTRAL)
        SetBrow(brow);
    SetLips(lips);
    SetLid(LID_SPEAKING);
}

void HeadControl::Draw()
{
    Point p = GetScreenPos();
    _lipsChanger->Draw(p.x, p.y);
    _eyeGoggle->Draw(p.x, p.y);
    RenderDevice& device = GetRenderDevice();
    // The shift is for the iris alone, so the matrix is restored before the lid, which is drawn
    // over the iris and follows the head's own position.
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
    // Only the exit panel is given mouse events, as it is the one that holds buttons; the face
    // reacts in either case.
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
    RememberMousePos(e->GetMousePos());
    if (_byeActive)
        _bye.OnMouseMove(e);
    ReactToMouse();
}

void HeadControl::ReceiveMessage(const std::string& message)
{
    // IsHeadCut works on this copy, so the base class below still gets the message whole.
    std::string rest = message;
    if (message == "hello user") {
        _greetingActive = true;
        _greeting.Restart();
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
    // A running greeting only starts to hide here: _greetingActive stays set until Update finds
    // the panel idle. One still waiting is cancelled, or it would start later over the exit
    // question.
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
    // Without an exit speech in the data the request ends here and a running greeting goes on.
    if (!_bye.IsRead())
        return;
    if (_byeActive) {
        GetLog().WriteInfo("Asked to end by the answer to the goodbye", "blue");
        if (Core::appInstance != nullptr)
            Core::appInstance->RequestQuit();
        return;
    }
    HideGreeting();
    // A missing entry counts as a new player, for whom the screensaver is switched on and the
    // checkbox shown. Other players see the checkbox only while the switch is off; for the rest an
    // empty pointer replaces any checkbox left from an earlier showing.
    bool newUser = PermanentStorage::GetLocalBoolOrDef(NEW_USER_VARIABLE, true);
    if (newUser)
        PermanentStorage::SetGlobalBool(SCREENSAVER_VARIABLE, true);
    // A store that never saw a new player lacks the switch: it counts as off.
    if (!PermanentStorage::GetGlobalBoolOrDef(SCREENSAVER_VARIABLE, false) || newUser)
        _bye.SetExtraControl(
            CreateControl(ObjectWeakPointer<Control>(), TemplateLib::GetTemplate(SCREENSAVER_CHECKBOX_TEMPLATE)));
    else
        _bye.SetExtraControl(ObjectSmartPointer<Control>());
    _byeActive = true;
    _bye.Restart();
    _bye.SetAlpha(1.0f);
    _bye.SetAutoHide(false);
}

void HeadControl::Clear()
{
    // As with the greeting, the flag stays set while the panel fades, so Draw keeps painting it
    // until Update finds it idle.
    if (_byeActive) {
        _bye.StartHiding();
        SetBrow(BROW_NEUTRAL);
    }
    HideGreeting();
}
