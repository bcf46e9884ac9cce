/*
 * Runs a two-speaker dialogue as a small state machine, driven by messages and drawn from three
 * timers. The constructor reads the steps into _messages with their panels already prepared; Show
 * copies one into _curMsg and keeps the one before in _prevMsg, so that both can be drawn while
 * they change places. _appearFlare, _replaceFlare and _hideFlare decide what Draw shows, and
 * Update advances them. _hidden turns true as soon as the hiding fade starts, so code that asks
 * whether something is still on screen has to look at the timers too.
 */
#include "game/movies/dialogs/PersDialogControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/String.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/movies/dialogs/ReadDialogStep.h"
#include "game/movies/dialogs/SpeechPanelSteps.h"
#include "game/movies/dialogs/SubstitutePlayerStrings.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

constexpr const char* LEFT_SPEAKER = PersDialogMessage::LEFT_SPEAKER;
constexpr const char* RIGHT_SPEAKER = PersDialogMessage::RIGHT_SPEAKER;

const float FADE_TIME = 0.3f;
const int PANEL_TEXT_SHIFT = SpeechPanelSteps::PANEL_TEXT_SHIFT;
// The text keeps this far from the panel's edges; with the shift toward one
// side it is wrapped to the panel's width less both on either side.
const int PANEL_TEXT_MARGIN = 10;
// An appearing panel rises from 40 pixels below its place.
const float PANEL_RISE = 40.0f;
const float AVATAR_SLIDE_X = SpeechPanelSteps::AVATAR_SLIDE_X;
const float AVATAR_SLIDE_Y = SpeechPanelSteps::AVATAR_SLIDE_Y;
// The outgoing avatar waits 0.3 of the fade, then leaves in the rest (1 / 0.7).
const float OUTGOING_AVATAR_DELAY = SpeechPanelSteps::OUTGOING_AVATAR_DELAY;
const float OUTGOING_AVATAR_SPEED = 1.428571f;
const float OUTGOING_PANEL_SPEED = SpeechPanelSteps::OUTGOING_PANEL_SPEED;
// The incoming avatar arrives in 0.7 of the fade, the panel in its second half.
const float INCOMING_AVATAR_SPEED = 1.428571f;
const float INCOMING_PANEL_DELAY = SpeechPanelSteps::INCOMING_PANEL_DELAY;
const float INCOMING_PANEL_SPEED = SpeechPanelSteps::INCOMING_PANEL_SPEED;

const int ENTER_KEY = 13;
const int SPACE_KEY = 32;

const char SEQUENCE_MARK = '*';

Point ReadPoint(ObjectWeakPointer<XmlElement> xe, const char* x, const char* y)
{
    return Point(xe->GetIntAttribute(x), xe->GetIntAttribute(y));
}

ObjectSmartPointer<Button> ReadButton(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return ObjectSmartPointer<Button>(new Button(xe->GetFirstChildElement(name)));
}

FPoint ToFPoint(Point p) { return FPoint(p.x, p.y); }

} // namespace

PersDialogControl::PersDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SafeControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // Seconds after a step is shown during which a release does not move on; Show copies it into
    // _clickLock, and 0 means no lock.
    _hidePause = xe->GetFloatAttribute("hidePause");
    ResourceManager& resources = GetResourceManager();
    UsingPointer<Texture> panel = resources.GetTexture(xe->GetStringAttribute("panel"));
    _avatarBack = resources.GetTexture(xe->GetStringAttribute("avatarBack"));
    _dialogPosition = ReadPoint(xe, "x", "y");

    ObjectWeakPointer<XmlElement> left = xe->GetFirstChildElement(LEFT_SPEAKER);
    _leftPers = ObjectSmartPointer<Pers>(new Pers(left));
    _leftPos = ReadPoint(left, "x", "y");
    _leftBackPos = ReadPoint(left, "avatarBackX", "avatarBackY");
    ObjectWeakPointer<XmlElement> right = xe->GetFirstChildElement(RIGHT_SPEAKER);
    _rightPers = ObjectSmartPointer<Pers>(new Pers(right));
    _rightPos = ReadPoint(right, "x", "y");
    _rightBackPos = ReadPoint(right, "avatarBackX", "avatarBackY");

    ObjectSmartPointer<XmlDocumentRead> steps(new XmlDocumentRead(xe->GetStringAttribute("file")));
    int minHeight = panel->GetRect().height;
    // Shift and margin are taken off twice because the text moves one way for one speaker and the
    // other way for the other. With a shift of 30, a panel 600 wide would leave 600 - 2 * (30 +
    // 10) = 520. A picture too narrow to leave any room falls back to DIALOG_TEXT_WIDTH.
    int room = panel->GetRect().width - 2 * (PANEL_TEXT_SHIFT + PANEL_TEXT_MARGIN);
    int textWidth = room > 0 ? std::min(DIALOG_TEXT_WIDTH, room) : DIALOG_TEXT_WIDTH;
    for (ObjectWeakPointer<XmlElement> step = steps->GetRootElement()->GetFirstChildElement(); step != NULL;
         step = step->GetNextElement()) {
        PersDialogMessage msg;
        ReadDialogStep(msg, step, minHeight, textWidth);
        PrepareAvatarMesh(msg, panel);
        // A later step with the same id replaces the earlier one. Sequences are looked up by their
        // numbered names, so the order in the steps file does not matter to them.
        _messages[step->GetStringAttribute("id")] = msg;
    }

    _nextButton = ReadButton(xe, "Next");
    _nextButtons.AddButton(ObjectSmartPointer<BaseButton>(_nextButton));
    // Ok is the one optional button: without it _okButton stays null, which OnKeyDown checks, and
    // _okButtons stays empty.
    if (xe->GetFirstChildElement("Ok") != NULL) {
        _okButton = ReadButton(xe, "Ok");
        _okButtons.AddButton(ObjectSmartPointer<BaseButton>(_okButton));
    }
    _yesNoButtons.AddButton(ObjectSmartPointer<BaseButton>(ReadButton(xe, "Yes")));
    _yesNoButtons.AddButton(ObjectSmartPointer<BaseButton>(ReadButton(xe, "No")));

    // Without this element _hideMessage stays empty, and Update announces nothing when the
    // dialogue has been hidden.
    ObjectWeakPointer<XmlElement> hide = xe->GetFirstChildElement("Hide");
    if (hide != NULL) {
        _hideMessage = hide->GetStringAttribute("message");
        _hideReceiver = hide->GetStringAttribute("receiver");
    }

    _fadeTime = FADE_TIME;
    _panelRise.AddKey(PANEL_RISE, 0.0f);
    _panelRise.AddKey(0.0f, 1.0f);
    _panelRise.CalculateGradient(false);
}

PersDialogControl::~PersDialogControl() noexcept(false) {}

// DrawPanel and DrawIncoming use the mesh without a null check, so a step must pass through here
// before it is drawn.
void PersDialogControl::PrepareAvatarMesh(PersDialogMessage& msg, UsingPointer<Texture> panel)
{
    // Every step gets a panel of its own, even one that had one.
    msg.avatarMesh = ObjectSmartPointer<TextureMesh>();
    SpeechPanelSteps::GivePanelMesh(msg, panel);
}

// Null for any other name, which marks a step without a speaker: Show then starts no speech and
// DrawAvatar draws nothing.
ObjectWeakPointer<Pers> PersDialogControl::GetPers(const std::string& pers) const
{
    if (pers == LEFT_SPEAKER)
        return _leftPers;
    if (pers == RIGHT_SPEAKER)
        return _rightPers;
    return ObjectWeakPointer<Pers>();
}

// Messages.

void PersDialogControl::ReceiveMessage(const std::string& message)
{
    // Whatever comes next, the line being spoken is over.
    _leftPers->StopVoice();
    _rightPers->StopVoice();
    // IsHeadCut takes the matched prefix off argument, so "show intro*" reaches Show as "intro*";
    // message stays whole for the exact comparisons and the error text.
    std::string argument = message;
    if (String::IsHeadCut(argument, "show "))
        Show(argument);
    else if (message == "next")
        Next();
    else if (message == "hide")
        Hide();
    else if (String::IsHeadCut(argument, "Set arrow pos to "))
        SetArrowPos(argument);
    else
        ASSERT_TEXT(false, "the persona dialog knows no message \"" + message + "\"");
}

void PersDialogControl::Show(const std::string& id)
{
    // A step replaced without "next" goes at once.
    _replaceFlare = ObjectSmartPointer<FlarePosition>();
    _prevMsg = _curMsg;
    _lastId = id;
    std::string name = id;
    if (!id.empty() && id.back() == SEQUENCE_MARK) {
        // Raised before the lookup, so from 0 the id intro* gives intro1, then intro2. All
        // sequences share this counter, and it goes back to 0 only in Hide.
        ++_stepCounter;
        name = id.substr(0, id.size() - 1) + std::to_string(_stepCounter);
        // A numbered sequence ends at its first missing number.
        if (_messages.count(name) == 0) {
            Hide();
            return;
        }
    }
    // An id without a step leaves the current step on screen, with its appearing timer and click
    // lock untouched; _lastId has taken the new id all the same.
    auto step = _messages.find(name);
    if (step == _messages.end())
        return;
    _curMsg = step->second;
    ObjectWeakPointer<Pers> speaker = GetPers(_curMsg.pers);
    if (speaker != NULL)
        speaker->Speak(_curMsg.emotion, _curMsg.sound, 0.0f);
    // With the fade at 0.3 and a pause of 1, the last argument is 0.15 + 1 = 1.15. Until this
    // timer is flaring or finished, DrawBody shows nothing of the new step.
    _appearFlare = ObjectSmartPointer<FlarePosition>(
        new FlarePosition(_fadeTime, true, 0.0f, 0.0f, _fadeTime * 0.5f + _curMsg.pause));
    _avatarSlides = true;
    _hidden = false;
    _clickLock = _hidePause;
}

// Puts the sequence mark over the last character of the id and shows the result. This also ends a
// single step: "bye" becomes "by*", and with the counter at 0 Show looks for "by1" and hides the
// dialogue if there is none.
void PersDialogControl::Next()
{
    // Before the first "show " there is no step to go on from.
    if (_lastId.empty())
        return;
    // Must go out before Show, which overwrites _curMsg and with it the closing message of the
    // step being left.
    if (_curMsg.hasOnClose)
        MessageServer::SendMessage(_curMsg.onCloseReceiver, _curMsg.onCloseMessage);
    // intro* goes on with its counter, and so does a single step intro2.
    _lastId.back() = SEQUENCE_MARK;
    // A copy, because Show assigns to _lastId while it still reads its argument.
    Show(std::string(_lastId));
    // This and the next line have to follow Show, which clears _replaceFlare and sets
    // _avatarSlides to true. When the same character speaks again, the avatar stays in place and
    // only the panel changes.
    _replaceFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(_fadeTime, true, 0.0f, 0.0f, 0.0f));
    _avatarSlides = _curMsg.pers != _prevMsg.pers;
}

// A hide while hidden or already fading does nothing, so the fade cannot start over. Resetting the
// counter lets the next sequence begin at 1.
void PersDialogControl::Hide()
{
    if (_hidden || _hideFlare != NULL)
        return;
    _stepCounter = 0;
    _clickLock = 0;
    _hideFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(_fadeTime, true, 0.0f, 0.0f, 0.0f));
    _hidden = true;
}

void PersDialogControl::SetArrowPos(const std::string& place)
{
    ASSERT_TEXT(_curMsg.arrow != NULL, "_curMsg.arrow != NULL");
    if (_curMsg.arrow == NULL)
        return;
    // A coordinate that is no number keeps its old value.
    Point position = _curMsg.arrow->GetPosition();
    // "120:45" sets both coordinates. Without a colon substr(0, npos) is the whole string, so
    // "120" sets x and leaves y alone.
    std::string::size_type colon = place.find(':');
    Int::Scan(place.substr(0, colon), position.x);
    if (colon != std::string::npos)
        Int::Scan(place.substr(colon + 1), position.y);
    _curMsg.arrow->SetPosition(position);
}

// Frames.

void PersDialogControl::Update(float dt)
{
    if (_clickLock > 0)
        _clickLock -= dt;
    _leftPers->Update(dt);
    _rightPers->Update(dt);
    // The hide message goes out here, when AdvanceFade reports true, and not from Hide itself.
    if (SpeechPanelSteps::AdvanceFade(_hideFlare, dt)) {
        _hidden = true;
        if (!_hideMessage.empty())
            MessageServer::SendMessage(_hideReceiver, _hideMessage);
    }
    SingleButtons().Update(dt);
    _yesNoButtons.Update(dt);
    if (_curMsg.arrow != NULL)
        _curMsg.arrow->Update(dt);
    SpeechPanelSteps::AdvanceFade(_replaceFlare, dt);
    SpeechPanelSteps::AdvanceAppearingFade(_appearFlare, dt);
}

void PersDialogControl::Draw()
{
    // _hidden alone is no reason to stop: the last step still has to be drawn while it fades out.
    if (_hidden && _replaceFlare == NULL && _hideFlare == NULL)
        return;
    if (_hideFlare == NULL) {
        DrawBody();
    } else if (_hideFlare->IsFlaring()) {
        RenderDevice& device = GetRenderDevice();
        // Pushed around the whole body, so that avatar, panel and arrow fade together.
        device.PushAlpha(1.0f - _hideFlare->GetFlarePhase());
        DrawBody();
        device.PopAlpha();
    }
}

void PersDialogControl::DrawBody()
{
    // The old step is drawn first, so the new one lies over it wherever the two overlap.
    if (_replaceFlare != NULL && _replaceFlare->IsFlaring()) {
        float phase = _replaceFlare->GetFlarePhase();
        DrawOutgoing(phase);
        DrawArrow(_prevMsg, 1.0f - phase);
    }
    if (_appearFlare == NULL)
        return;
    if (_appearFlare->IsFlaring()) {
        float phase = _appearFlare->GetFlarePhase();
        DrawIncoming(phase);
        DrawArrow(_curMsg, phase);
    } else if (_appearFlare->IsFinished()) {
        DrawSteady();
        DrawArrow(_curMsg, 1.0f);
    }
}

void PersDialogControl::BeginStep()
{
    // The translation holds until EndStep, so each BeginStep needs its EndStep, on early returns
    // too. In between, coordinates count from the dialogue's origin.
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point origin = _dialogPosition + GetScreenPos();
    device.Translate(float(origin.x), float(origin.y), 0.0f);
}

void PersDialogControl::EndStep() { GetRenderDevice().PopMatrix(); }

void PersDialogControl::DrawOutgoing(float phase)
{
    // A step without a speaker has no transition of its own: its panel first appears in DrawSteady
    // and goes at once when replaced. Only its arrow fades, as DrawBody draws that separately.
    if (!IsLeft(_prevMsg) && !IsRight(_prevMsg))
        return;
    float a = Math::Min(OUTGOING_PANEL_SPEED * phase, 1.0f);
    // At phase 0.65 this is (0.65 - 0.3) * 1.428571 = 0.5, the avatar half way out and half
    // transparent. Max holds it at 0 during the wait.
    float b = Math::Max((phase - OUTGOING_AVATAR_DELAY) * OUTGOING_AVATAR_SPEED, 0.0f);
    BeginStep();
    if (_avatarSlides)
        DrawAvatar(_prevMsg, FPoint(IsLeft(_prevMsg) ? -AVATAR_SLIDE_X * b : AVATAR_SLIDE_X * b, 0.0f), 1.0f - b);
    else
        DrawAvatar(_prevMsg, FPoint(), 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(1.0f - a);
    DrawPanel(_prevMsg);
    device.PopAlpha();
    EndStep();
}

void PersDialogControl::DrawIncoming(float phase)
{
    if (!IsLeft(_curMsg) && !IsRight(_curMsg))
        return;
    float a = Math::Min(phase * INCOMING_AVATAR_SPEED, 1.0f);
    float b = Math::Max((phase - INCOMING_PANEL_DELAY) * INCOMING_PANEL_SPEED, 0.0f);
    BeginStep();
    if (_avatarSlides) {
        // The two sides mirror each other, and the offset shrinks to nothing as a reaches 1, at
        // about 0.7 of the fade. Unlike the way out, the way in also has a vertical part.
        float slide = AVATAR_SLIDE_X * (1.0f - a);
        DrawAvatar(_curMsg, FPoint(IsLeft(_curMsg) ? -slide : slide, -AVATAR_SLIDE_Y * (1.0f - a)), a);
    } else {
        // The same speaker goes on at full alpha, as in DrawOutgoing, so the avatar does not dim
        // while the panels change.
        DrawAvatar(_curMsg, FPoint(), 1.0f);
    }
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(b);
    device.PushMatrix();
    // The right-hand panel grows from its right edge.
    float width = float(_curMsg.avatarMesh->GetTexture()->GetRect().width);
    // For a width of 400 and b = 0.5, x is 400 * 0.5 * 0.5 = 100 and the scale below is 0.75, so
    // the panel spans 100 to 100 + 300 = 400: the right edge stays put at any b. The left-hand
    // panel needs no offset to keep its left edge.
    float x = IsLeft(_curMsg) ? 0.0f : width * (1.0f - b) * 0.5f;
    device.Translate(x, _panelRise.GetValue(b), 0.0f);
    device.ScaleUniform((b + 1.0f) * 0.5f);
    DrawPanel(_curMsg);
    device.PopMatrix();
    device.PopAlpha();
    EndStep();
}

void PersDialogControl::DrawSteady()
{
    BeginStep();
    if (IsLeft(_curMsg) || IsRight(_curMsg))
        DrawAvatar(_curMsg, FPoint(), 1.0f);
    DrawPanel(_curMsg);
    EndStep();
}

void PersDialogControl::DrawAvatar(const PersDialogMessage& msg, FPoint shift, float alpha)
{
    bool left = IsLeft(msg);
    ObjectWeakPointer<Pers> pers = GetPers(msg.pers);
    if (pers == NULL)
        return;
    Point back = left ? _leftBackPos : _rightBackPos;
    Point place = left ? _leftPos : _rightPos;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    // At rest the back picture goes to whole coordinates; in motion it takes fractional ones, so a
    // slow slide does not jump from pixel to pixel.
    if (shift == FPoint()) {
        _avatarBack->Draw(back.x, back.y);
    } else {
        FPoint moved = ToFPoint(back) + shift;
        _avatarBack->DrawAtF(moved._x, moved._y);
    }
    // Pers::Draw also starts the voice, so a new speaker stays silent until its avatar is first
    // drawn, even though Show has already called Speak.
    pers->Draw(ToFPoint(place) + shift);
    device.PopAlpha();
}

void PersDialogControl::DrawPanel(const PersDialogMessage& msg)
{
    RenderDevice& device = GetRenderDevice();
    msg.avatarMesh->Draw();
    Point back = IsLeft(msg) ? _leftBackPos : _rightBackPos;
    int textShift = SpeechPanelSteps::TextShift(msg, back.x, _avatarBack->GetRect().width);
    device.PushMatrix();
    device.Translate(float(textShift), 0.0f, 0.0f);
    // Built anew at each draw, so the step's stored lines stay as they were read.
    std::vector<std::string> lines;
    for (const std::string& line : msg.textLines)
        lines.push_back(SubstitutePlayerStrings(line));
    SpeechPanelSteps::DrawPanelText(device, msg, lines);
    device.PopMatrix();
    device.PushMatrix();
    // Buttons move by PanelShift, not by textShift. ForEachClickTarget and WantsActiveCursor
    // subtract the same shift, so a change here alone would part the buttons from their click
    // areas.
    device.Translate(float(PanelShift(msg)), 0.0f, 0.0f);
    ButtonsOf(msg).Draw();
    device.PopMatrix();
}

void PersDialogControl::DrawArrow(const PersDialogMessage& msg, float alpha)
{
    if (msg.arrow == NULL)
        return;
    // Drawn outside BeginStep and EndStep, so the arrow's position does not count from
    // _dialogPosition.
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    msg.arrow->Draw();
    device.PopAlpha();
}

// Input.

bool PersDialogControl::IsLeft(const PersDialogMessage& msg) const { return msg.pers == LEFT_SPEAKER; }
bool PersDialogControl::IsRight(const PersDialogMessage& msg) const { return msg.pers == RIGHT_SPEAKER; }

int PersDialogControl::PanelShift(const PersDialogMessage& msg)
{
    if (msg.pers == LEFT_SPEAKER)
        return PANEL_TEXT_SHIFT;
    if (msg.pers == RIGHT_SPEAKER)
        return -PANEL_TEXT_SHIFT;
    return 0;
}

BaseButtonManager& PersDialogControl::SingleButtons()
{
    // Goes by _curMsg even when ButtonsOf is asked about the outgoing step.
    return _curMsg.button == PersDialogMessage::OK_BUTTON ? _okButtons : _nextButtons;
}

BaseButtonManager& PersDialogControl::ButtonsOf(const PersDialogMessage& msg)
{
    return msg.twoButton ? _yesNoButtons : SingleButtons();
}

bool PersDialogControl::IsMouseIn()
{
    // While it fades away the panel still takes presses, so that a person's
    // quick further click on its Next never lands on what lies beneath.
    if (_hidden && _hideFlare == NULL)
        return false;
    // Compared without taking off the dialogue's origin: the click-through rectangles use the
    // coordinates of GetLastMousePos, unlike the buttons.
    Point mouse = GetLastMousePos();
    for (const Rect& through : _curMsg.transparent)
        if (through.Contains(mouse.x, mouse.y))
            return false;
    return true;
}

// During the hiding fade IsMouseIn can still be true, but _hidden is already set, so no button
// goes down.
bool PersDialogControl::OnCapturedMouseDown()
{
    if (_hidden)
        return false;
    BaseButtonManager& buttons = ButtonsOf(_curMsg);
    buttons.OnMouseDown();
    return buttons.GetPressedButton() != NULL;
}

void PersDialogControl::OnCapturedMouseUp()
{
    // All three groups get the release, since the step, and with it the group in use, may have
    // changed while a button was held.
    _okButtons.OnMouseUp();
    _nextButtons.OnMouseUp();
    _yesNoButtons.OnMouseUp();
    // Tested after the buttons: if one of them sends a message that hides the dialogue or shows
    // another step, _hidden or a renewed _clickLock keeps this release from also moving on.
    if (_clickLock <= 0 && !_hidden)
        ReceiveMessage("next");
}

void PersDialogControl::ForEachClickTarget(const Visit& visit)
{
    if (_hidden || _replaceFlare != NULL || (_appearFlare != NULL && _appearFlare->IsFlaring()) || _hideFlare != NULL)
        return;
    Point origin = _dialogPosition + GetScreenPos() + Point(PanelShift(_curMsg), 0);
    int index = 0;
    for (const ObjectSmartPointer<BaseButton>& button : ButtonsOf(_curMsg).GetButtons()) {
        // The function handed to visit holds a bare pointer and a copy of the origin, so it is
        // good only while the button lives and the dialogue stays where it is.
        BaseButton* raw = button.operator->();
        visit("button " + std::to_string(index++), [raw, origin](Point p) {
            Point local = p - origin;
            return raw->IsMouseIn(local.x, local.y);
        });
    }
}

// Besides answering, this passes the mouse position to the buttons, in coordinates relative to the
// shifted panel. During a fade it returns first, so their hover state is not refreshed.
bool PersDialogControl::WantsActiveCursor()
{
    if (_replaceFlare != NULL || (_appearFlare != NULL && _appearFlare->IsFlaring()) || _hideFlare != NULL)
        return false;
    Point mouse = GetLastMousePos() - _dialogPosition - GetScreenPos() - Point(PanelShift(_curMsg), 0);
    BaseButtonManager& buttons = ButtonsOf(_curMsg);
    buttons.OnMouseMove(mouse.x, mouse.y);
    ObjectWeakPointer<BaseButton> hovered = buttons.GetHoveredButton();
    ObjectWeakPointer<BaseButton> pressed = buttons.GetPressedButton();
    // While a button is held, hovering over a different one does not count; the link infos tell
    // whether both pointers mean the same button.
    return hovered != NULL && (pressed == NULL || hovered.GetLinkInfo() == pressed.GetLinkInfo());
}

// Returns true for each key while anything is still on screen, the fade-out included, so keys
// without a use here are taken as well.
bool PersDialogControl::OnKeyDown(int key)
{
    if (_hidden && _replaceFlare == NULL && _hideFlare == NULL)
        return false;
    if (key == ENTER_KEY || key == SPACE_KEY) {
        // Also on a Yes/No step: the keys never answer a question.
        ObjectSmartPointer<Button>& button = _curMsg.button == PersDialogMessage::OK_BUTTON ? _okButton : _nextButton;
        if (button != NULL)
            button->OnPressed();
    }
    return true;
}
