#include "game/progression/TutorialControl.h"

#include "game/app/MessageServer.h"
#include "game/app/ResourceManager.h"
#include "game/app/SoundSystemImpl.h"
#include "game/core/Assert.h"
#include "game/core/HtmlLog.h"
#include "game/core/Int.h"
#include "game/core/Math.h"
#include "game/core/String.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/factory/BetaLogKey.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/movies/BendSpeechPanelMesh.h"
#include "game/progression/ReadTutorialStep.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/XmlDocumentRead.h"
#include "game/storage/xml/XmlElement.h"
#include "game/tank/talk/NewShopReceiver.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/widgets/TutorialReceiver.h"

namespace {

constexpr const char* LEFT_SPEAKER = PersDialogMessage::LEFT_SPEAKER;
constexpr const char* RIGHT_SPEAKER = PersDialogMessage::RIGHT_SPEAKER;
constexpr const char* TEXT_FONT = PersDialogMessage::TEXT_FONT;
constexpr const char* DESCRIPTION_FONT = PersDialogMessage::DESCRIPTION_FONT;
const char* const CURRENT_STEP_VARIABLE = TutorialReceiver::STEP_KEY;
const char* const IN_ITEM_BUY_VARIABLE = ShopStoreKeys::IN_ITEM_BUY;
const char* const BETA_LOG = BetaLogKey::BETA_LOG;
const char* const APPEAR_SAMPLE = "hint_show";
const char* const SHOP_RECEIVER = NewShopReceiver::NAME;
const char* const OVERLAY_RECEIVER = ShopPanelReceivers::OVER_SCREEN_NAME;
const char* const CURRENT_CHECK = "_current->GetValue() > 0";
const int LEFT_ALIGNED = 0;

const float FADE_TIME = 0.3f;
// A new step waits half a fade, so the old one is half gone when it comes.
const float SHOW_DELAY = 0.15f;
// A step repeated by the scripts brings its arrow back only once it is read.
const float REPEAT_ARROW_DELAY = 1.5f;
// The text and buttons stand this far from the panel's origin, away from the speaker.
const int PANEL_TEXT_SHIFT = 25;
const int PANEL_COLUMNS = 1;
const int PANEL_ROWS = 6;
// An appearing panel rises from 40 units below its place.
const float PANEL_RISE = 40.0f;
// How far an avatar slides in and out.
const float AVATAR_SLIDE_X = 40.0f;
const float AVATAR_SLIDE_Y = 20.0f;
// The incoming avatar arrives in the first 70% of the fade, the panel in its second half.
const float AVATAR_SPEED = 1.4285714f;
const float INCOMING_PANEL_DELAY = 0.5f;
const float INCOMING_PANEL_SPEED = 2.0f;
// The outgoing panel goes in the first half, the avatar in the last 70%.
const float OUTGOING_PANEL_SPEED = 2.0f;
const float OUTGOING_AVATAR_DELAY = 0.3f;

Point ReadPoint(ObjectWeakPointer<XmlElement> xe, const char* x, const char* y)
{
    return Point(xe->GetIntAttribute(x), xe->GetIntAttribute(y));
}

ObjectSmartPointer<BaseButton> ReadButton(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return ObjectSmartPointer<BaseButton>(new Button(xe->GetFirstChildElement(name)));
}

void DrawCentred(RenderDevice& device, const std::string& font, int x, int y, const std::string& line)
{
    device.DrawString(x - device.GetTextWidth(font, line) / 2, y, line, 1.0f, LEFT_ALIGNED, false);
}

// +1 for the speaker on the right, -1 for the one on the left, 0 for nobody.
float SideOf(const PersDialogMessage& msg)
{
    if (msg.pers == LEFT_SPEAKER)
        return -1.0f;
    if (msg.pers == RIGHT_SPEAKER)
        return 1.0f;
    return 0.0f;
}

bool BetaLog() { return PermanentStorage::GetGlobalBoolOrDef(BETA_LOG, false); }

} // namespace

TutorialControl::TutorialControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SafeControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _fadeTime(FADE_TIME)
{
    ResourceManager& resources = GetResourceManager();
    UsingPointer<Texture> panel = resources.GetTexture(xe->GetStringAttribute("panel"));
    _avatarBack = resources.GetTexture(xe->GetStringAttribute("avatarBack"));
    _panelPos = ReadPoint(xe, "x", "y");
    int minHeight = panel->GetRect().height;

    ObjectWeakPointer<XmlElement> sandArrow = xe->GetFirstChildElement("sandArrow");
    if (sandArrow != NULL)
        _sandArrow = ObjectSmartPointer<DirectArrow>(new DirectArrow(sandArrow));

    ObjectWeakPointer<XmlElement> question = xe->GetFirstChildElement("cancelQuestion");
    ASSERT_TEXT(question != NULL, "cancelQuestion");
    ReadTutorialStep(_cancelStep, question, minHeight);
    PrepareAvatarMesh(_cancelStep, panel);

    ObjectWeakPointer<XmlElement> brask = xe->GetFirstChildElement(LEFT_SPEAKER);
    ASSERT_TEXT(brask != NULL, LEFT_SPEAKER);
    _brask = ObjectSmartPointer<Pers>(new Pers(brask));
    _braskPos = ReadPoint(brask, "x", "y");
    _braskAvatarBack = ReadPoint(brask, "avatarBackX", "avatarBackY");
    ObjectWeakPointer<XmlElement> velni = xe->GetFirstChildElement(RIGHT_SPEAKER);
    ASSERT_TEXT(velni != NULL, RIGHT_SPEAKER);
    _velni = ObjectSmartPointer<Pers>(new Pers(velni));
    _velniPos = ReadPoint(velni, "x", "y");
    _velniAvatarBack = ReadPoint(velni, "avatarBackX", "avatarBackY");
    _state = ObjectSmartPointer<PermanentVariableOrDef<Local, bool>>(
        new PermanentVariableOrDef<Local, bool>(xe->GetStringAttribute("stateVariable"), true));

    ObjectSmartPointer<XmlDocumentRead> file(new XmlDocumentRead(xe->GetStringAttribute("file")));
    for (ObjectWeakPointer<XmlElement> step = file->GetRootElement()->GetFirstChildElement(); step != NULL;
         step = step->GetNextElement()) {
        PersDialogMessage msg;
        ReadTutorialStep(msg, step, minHeight);
        PrepareAvatarMesh(msg, panel);
        _steps.push_back(msg);
    }

    _current = ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(
        new PermanentVariableOrDef<Local, int>(CURRENT_STEP_VARIABLE, 0));
    _inItemBuy = ObjectSmartPointer<PermanentVariableOrDef<Local, bool>>(
        new PermanentVariableOrDef<Local, bool>(IN_ITEM_BUY_VARIABLE, false));

    _showSpline.AddKey(PANEL_RISE, 0.0f);
    _showSpline.AddKey(0.0f, 1.0f);
    _showSpline.CalculateGradient(false);

    // A stored index below zero is no step either.
    if (IsRunning() && Current() >= 0) {
        int current = Current();
        MakeCurrent(current, 0.0f);
        float pause = current == 0 ? _currentStep.pause : 0.0f;
        _showFade = NewFade(SHOW_DELAY + pause);
        if (current > 0)
            StartSkip(FadeState::Appearing);
        else
            _skipState = FadeState::Hidden;
    }

    _nextButtons.AddButton(ReadButton(xe, "Next"));
    _answerButtons.AddButton(ReadButton(xe, "Yes"));
    _answerButtons.AddButton(ReadButton(xe, "No"));
    _skipButtons.AddButton(ReadButton(xe, "Skip"));
}

TutorialControl::~TutorialControl() noexcept(false) {}

void TutorialControl::PrepareAvatarMesh(PersDialogMessage& msg, UsingPointer<Texture> panel)
{
    if (msg.avatarMesh == NULL)
        msg.avatarMesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(panel, PANEL_COLUMNS, PANEL_ROWS, 1.0f, 1.0f));
    BendSpeechPanelMesh(*msg.avatarMesh.operator->(), msg.pers, msg.height);
}

ObjectSmartPointer<FlarePosition> TutorialControl::NewFade(float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(FADE_TIME, true, 0.0f, 0.0f, delay));
}

void TutorialControl::AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, FadeState& state, float dt)
{
    if (fade == NULL)
        return;
    fade->Update(dt);
    if (!fade->IsFinished())
        return;
    if (state == FadeState::Appearing)
        state = FadeState::Shown;
    else if (state == FadeState::Disappearing)
        state = FadeState::Hidden;
    fade = ObjectSmartPointer<FlarePosition>();
}

bool TutorialControl::FadeAlpha(FadeState state, const ObjectSmartPointer<FlarePosition>& fade, float& alpha)
{
    bool running = fade != NULL && !fade->IsFinished();
    bool started = running && (fade->IsFlaring() || fade->HasFlared());
    switch (state) {
    case FadeState::Shown: alpha = 1.0f; return true;
    case FadeState::Hidden: return false;
    case FadeState::Appearing: alpha = !running ? 1.0f : started ? fade->GetFlarePhase() : 0.0f; return true;
    case FadeState::Disappearing: alpha = !running ? 0.0f : started ? 1.0f - fade->GetFlarePhase() : 1.0f; return true;
    }
    return false;
}

// Messages.

void TutorialControl::ReceiveMessage(const std::string& message)
{
    // Whatever comes, the line being spoken is over.
    _brask->StopVoice();
    _velni->StopVoice();
    std::string number = message;
    if (message == TutorialReceiver::NEXT)
        Next();
    else if (message == TutorialReceiver::CHANGE_ARROW)
        ChangeArrow();
    else if (message == TutorialReceiver::NEXT_DELAYED)
        NextDelayed(message);
    else if (message == TutorialReceiver::SHOW_DELAYED)
        ShowDelayed();
    else if (String::IsHeadCut(number, TutorialReceiver::REPEAT_FROM))
        RepeatFrom(message, number);
    else if (message == "clear")
        Clear(message);
    else if (message == "cancel")
        Cancel();
    else if (message == "hide")
        Hide();
    else
        ASSERT_TEXT(false,
                    "the <TutorialControl> element \"" + GetReceiverName() + "\" knows no message \"" + message + "\"");
}

bool TutorialControl::HasStep(int index, const std::string& message) const
{
    if (index >= 0 && index < GetStepCount())
        return true;
    // The scripts never ask for a step the file lacks; a mistaken one changes nothing.
    GetLog().WriteLine("Tutorial: no step " + std::to_string(index) + " of " + std::to_string(_steps.size()) +
                       " for \"" + message + "\"");
    return false;
}

void TutorialControl::MakeCurrent(int index, float delay)
{
    _currentStep = _steps[std::size_t(index)];
    ObjectWeakPointer<Pers> speaker = GetPers(_currentStep.pers);
    if (speaker != NULL)
        speaker->Speak(_currentStep.emotion, _currentStep.sound, delay);
}

void TutorialControl::StartSkip(FadeState state)
{
    _skipState = state;
    _skipFade = NewFade(0.0f);
}

void TutorialControl::Next()
{
    if (_questionShown) {
        // Yes to the cancel question: the tutorial is over for this player.
        if (BetaLog()) {
            std::string line = _previousStep.textLines.empty() ? "" : _previousStep.textLines.front();
            GetLog().WriteLine("Skip Tutorial: " + line);
        }
        _state->SetValue(false);
        _closeFade = NewFade(0.0f);
        _previousStep = _currentStep;
        _questionShown = false;
        _hideFade = NewFade(0.0f);
        return;
    }
    _current->SetValue(Current() + 1);
    _showFade = ObjectSmartPointer<FlarePosition>();
    _hideFade = NewFade(0.0f);
    _previousStep = _currentStep;
    int current = Current();
    if (current >= GetStepCount()) {
        if (_state->GetValue()) {
            if (BetaLog())
                GetLog().WriteLine("Tutorial: All");
            _state->SetValue(false);
            _speakerChanged = true;
            StartSkip(FadeState::Disappearing);
        }
        return;
    }
    ASSERT_TEXT(current > 0, CURRENT_CHECK);
    if (current < 0)
        return;
    // The speaker waits out the new step's pause, as its panel does.
    MakeCurrent(current, _steps[std::size_t(current)].pause);
    if (!_currentStep.newScreen)
        _showFade = NewFade(SHOW_DELAY + _currentStep.pause);
    _speakerChanged = SpeakerChanged();
    if (current == 1)
        StartSkip(FadeState::Appearing);
}

void TutorialControl::ChangeArrow()
{
    _arrowFade = NewFade(0.0f);
    _arrowState = FadeState::Disappearing;
    _sandArrowFade = NewFade(0.0f);
    _sandArrowState = FadeState::Appearing;
}

void TutorialControl::NextDelayed(const std::string& message)
{
    if (!HasStep(Current() + 1, message))
        return;
    _current->SetValue(Current() + 1);
    _previousStep = _currentStep;
    MakeCurrent(Current(), 0.0f);
    _showFade = ObjectSmartPointer<FlarePosition>();
    _hideFade = NewFade(0.0f);
    _sandArrowFade = NewFade(0.0f);
    _sandArrowState = FadeState::Disappearing;
}

void TutorialControl::ShowDelayed()
{
    ASSERT_TEXT(Current() > 0, CURRENT_CHECK);
    _showFade = NewFade(SHOW_DELAY + _currentStep.pause);
    _arrowFade = NewFade(0.0f);
    _arrowState = FadeState::Appearing;
    _speakerChanged = SpeakerChanged();
}

void TutorialControl::RepeatFrom(const std::string& message, const std::string& number)
{
    int index = 0;
    if (!Int::Scan(number, index)) {
        GetLog().WriteLine("Tutorial: no step number in \"" + message + "\"");
        return;
    }
    if (!HasStep(index, message))
        return;
    _current->SetValue(index);
    MakeCurrent(index, 0.0f);
    _showFade = NewFade(SHOW_DELAY + _currentStep.pause);
    _arrowFade = NewFade(REPEAT_ARROW_DELAY);
    _arrowState = FadeState::Appearing;
    _speakerChanged = true;
}

void TutorialControl::Clear(const std::string& message)
{
    if (!HasStep(0, message))
        return;
    if (_skipState == FadeState::Shown)
        _skipState = FadeState::Hidden;
    _state->SetValue(true);
    MessageServer::SendMessage(SHOP_RECEIVER, "set tab 1");
    MessageServer::SendMessage(OVERLAY_RECEIVER, "clear children list");
    _current->SetValue(0);
    MakeCurrent(0, 0.0f);
    _showFade = NewFade(0.0f);
    _speakerChanged = true;
    _closed = false;
}

void TutorialControl::Cancel()
{
    _previousStep = _currentStep;
    if (!_questionShown) {
        // Skip pressed: ask whether the player means it.
        _currentStep = _cancelStep;
        ObjectWeakPointer<Pers> speaker = GetPers(_currentStep.pers);
        if (speaker != NULL)
            speaker->Speak(_currentStep.emotion, _currentStep.sound, 0.0f);
        _questionShown = true;
        if (_skipState == FadeState::Shown)
            _skipState = FadeState::Hidden;
    } else {
        // No: back to the step the question interrupted.
        if (Current() >= 0 && Current() < GetStepCount())
            MakeCurrent(Current(), 0.0f);
        _questionShown = false;
        if (Current() > 0)
            StartSkip(FadeState::Appearing);
    }
    _hideFade = NewFade(0.0f);
    _showFade = NewFade(_fadeTime / 2);
    _speakerChanged = SpeakerChanged();
}

void TutorialControl::Hide()
{
    if (!_state->GetValue())
        return;
    _closeFade = NewFade(0.0f);
    StartSkip(FadeState::Disappearing);
}

// Frames.

void TutorialControl::Update(float dt)
{
    _brask->Update(dt);
    _velni->Update(dt);
    AdvanceFade(_skipFade, _skipState, dt);
    AdvanceFade(_sandArrowFade, _sandArrowState, dt);
    AdvanceFade(_arrowFade, _arrowState, dt);
    if (_closeFade != NULL) {
        _closeFade->Update(dt);
        if (_closeFade->IsFinished()) {
            _closeFade = ObjectSmartPointer<FlarePosition>();
            _closed = true;
        }
    }
    _nextButtons.Update(dt);
    _answerButtons.Update(dt);
    _skipButtons.Update(dt);
    if (IsRunning() && _currentStep.arrow != NULL)
        _currentStep.arrow->Update(dt);
    if (_hideFade != NULL) {
        _hideFade->Update(dt);
        if (_hideFade->IsFinished())
            _hideFade = ObjectSmartPointer<FlarePosition>();
    }
    if (_showFade != NULL) {
        bool wasFlaring = _showFade->IsFlaring();
        _showFade->Update(dt);
        if (!wasFlaring && _showFade->IsFlaring())
            Sound::GetSoundSystem().PlaySample(APPEAR_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    }
    if (_sandArrow != NULL)
        _sandArrow->Update(dt);
}

void TutorialControl::Draw()
{
    bool nothingToShow = !IsRunning() || _closed;
    if (nothingToShow && _hideFade == NULL && _closeFade == NULL && _skipFade == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    if (_closeFade == NULL) {
        DrawSteps();
    } else if (_closeFade->IsFlaring()) {
        device.PushAlpha(1.0f - _closeFade->GetFlarePhase());
        DrawSteps();
        device.PopAlpha();
    }
    float alpha = 0;
    if (_sandArrow != NULL && FadeAlpha(_sandArrowState, _sandArrowFade, alpha)) {
        device.PushAlpha(alpha);
        _sandArrow->Draw();
        device.PopAlpha();
    }
}

void TutorialControl::DrawSteps()
{
    if (_hideFade != NULL && _hideFade->IsFlaring()) {
        float phase = _hideFade->GetFlarePhase();
        DrawStep(_previousStep, phase, false);
        DrawArrow(_previousStep, 1.0f - phase);
    }
    if (_showFade != NULL) {
        if (_showFade->IsFlaring()) {
            float phase = _showFade->GetFlarePhase();
            DrawStep(_currentStep, phase, true);
            DrawArrow(_currentStep, phase);
        } else if (_showFade->IsFinished()) {
            DrawResting(_currentStep);
            DrawArrow(_currentStep, 1.0f);
        }
    }
    float alpha = 0;
    if (FadeAlpha(_skipState, _skipFade, alpha)) {
        RenderDevice& device = GetRenderDevice();
        device.PushAlpha(alpha);
        _skipButtons.Draw();
        device.PopAlpha();
    }
}

void TutorialControl::BeginStep()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point origin = _panelPos + GetScreenPos();
    device.Translate(float(origin.x), float(origin.y), 0.0f);
}

void TutorialControl::EndStep() { GetRenderDevice().PopMatrix(); }

void TutorialControl::DrawResting(const PersDialogMessage& msg)
{
    BeginStep();
    DrawAvatar(msg, FPoint(), 1.0f);
    DrawPanelContent(msg);
    EndStep();
}

void TutorialControl::DrawStep(const PersDialogMessage& msg, float phase, bool showing)
{
    RenderDevice& device = GetRenderDevice();
    float side = SideOf(msg);
    BeginStep();
    if (showing) {
        float a = Math::Min(phase * AVATAR_SPEED, 1.0f);
        float b = Math::Max((phase - INCOMING_PANEL_DELAY) * INCOMING_PANEL_SPEED, 0.0f);
        if (_speakerChanged)
            DrawAvatar(msg, FPoint(AVATAR_SLIDE_X * side, -AVATAR_SLIDE_Y) * (1.0f - a), a);
        else
            DrawAvatar(msg, FPoint(), 1.0f);
        device.PushAlpha(b);
        device.PushMatrix();
        if (side != 0.0f) {
            // The right-hand panel grows from its right edge, both rise into place.
            float width = float(msg.avatarMesh->GetTexture()->GetRect().width);
            float x = side > 0 ? (1.0f - b) * width * 0.5f : 0.0f;
            device.Translate(x, _showSpline.GetValue(b), 0.0f);
            device.ScaleUniform((b + 1.0f) * 0.5f);
        }
        DrawPanelContent(msg);
        device.PopMatrix();
        device.PopAlpha();
    } else {
        float a = Math::Min(OUTGOING_PANEL_SPEED * phase, 1.0f);
        float c = Math::Max((phase - OUTGOING_AVATAR_DELAY) * AVATAR_SPEED, 0.0f);
        if (_speakerChanged)
            DrawAvatar(msg, FPoint(AVATAR_SLIDE_X * side * c, 0.0f), 1.0f - c);
        else
            DrawAvatar(msg, FPoint(), 1.0f);
        device.PushAlpha(1.0f - a);
        DrawPanelContent(msg);
        device.PopAlpha();
    }
    EndStep();
}

void TutorialControl::DrawAvatar(const PersDialogMessage& msg, FPoint shift, float alpha)
{
    ObjectWeakPointer<Pers> pers = GetPers(msg.pers);
    if (pers == NULL)
        return;
    bool left = msg.pers == LEFT_SPEAKER;
    Point back = left ? _braskAvatarBack : _velniAvatarBack;
    Point place = left ? _braskPos : _velniPos;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    if (shift == FPoint())
        _avatarBack->Draw(back.x, back.y);
    else
        _avatarBack->DrawAtF(float(back.x) + shift._x, float(back.y) + shift._y);
    pers->Draw(FPoint(float(place.x), float(place.y)) + shift);
    device.PopAlpha();
}

void TutorialControl::DrawPanelContent(const PersDialogMessage& msg)
{
    RenderDevice& device = GetRenderDevice();
    msg.avatarMesh->Draw();
    device.PushMatrix();
    float shift = -SideOf(msg) * float(PANEL_TEXT_SHIFT);
    device.Translate(shift, 0.0f, 0.0f);
    int textHeight = device.GetFontHeight(TEXT_FONT);
    int x = msg.avatarMesh->GetTexture()->GetRect().width / 2;
    int y = msg.height - 2 * textHeight;
    device.SetFont(TEXT_FONT);
    for (const std::string& line : msg.textLines) {
        DrawCentred(device, TEXT_FONT, x, y, line);
        y -= textHeight;
    }
    // One empty line between the text and the description.
    y -= textHeight;
    int descHeight = device.GetFontHeight(DESCRIPTION_FONT);
    device.SetFont(DESCRIPTION_FONT);
    for (const std::string& line : msg.descLines) {
        DrawCentred(device, DESCRIPTION_FONT, x, y, line);
        y -= descHeight;
    }
    // Nobody's panel keeps its text in the middle and only its buttons move.
    if (shift == 0.0f)
        device.Translate(float(-PANEL_TEXT_SHIFT), 0.0f, 0.0f);
    BaseButtonManager* buttons = StepButtons(msg);
    if (buttons != NULL)
        buttons->Draw();
    device.PopMatrix();
}

void TutorialControl::DrawArrow(const PersDialogMessage& msg, float alpha)
{
    float stateAlpha = 0;
    if (msg.arrow == NULL || !FadeAlpha(_arrowState, _arrowFade, stateAlpha))
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha * stateAlpha);
    msg.arrow->Draw();
    device.PopAlpha();
}

// Input.

ObjectWeakPointer<Pers> TutorialControl::GetPers(const std::string& pers) const
{
    if (pers == LEFT_SPEAKER)
        return _brask;
    if (pers == RIGHT_SPEAKER)
        return _velni;
    return ObjectWeakPointer<Pers>();
}

bool TutorialControl::ShowsNext(const PersDialogMessage& msg) { return !msg.twoButton && msg.transparent.size() == 1; }

BaseButtonManager* TutorialControl::StepButtons(const PersDialogMessage& msg)
{
    if (msg.twoButton)
        return &_answerButtons;
    if (ShowsNext(msg))
        return &_nextButtons;
    return NULL;
}

bool TutorialControl::IsMouseIn()
{
    if (!_state->GetValue() || _inItemBuy->GetValue())
        return false;
    // A stored step outside the file shows nothing, so it holds nothing either.
    int current = Current();
    if (current < 0 || current >= GetStepCount())
        return false;
    Point mouse = GetLastMousePos();
    for (const Rect& through : _currentStep.transparent)
        if (through.Contains(mouse.x, mouse.y))
            return false;
    return true;
}

bool TutorialControl::OnCapturedMouseDown()
{
    // A panel on its way in or out takes no answer.
    if ((_showFade != NULL && _showFade->IsFlaring()) || (_hideFade != NULL && _hideFade->IsFlaring()))
        return false;
    BaseButtonManager* buttons = StepButtons(_currentStep);
    if (buttons != NULL) {
        buttons->OnMouseDown();
        if (buttons->GetPressedButton() != NULL)
            return true;
    }
    if (_skipState == FadeState::Shown)
        _skipButtons.OnMouseDown();
    return _skipButtons.GetPressedButton() != NULL;
}

void TutorialControl::OnCapturedMouseUp()
{
    _nextButtons.OnMouseUp();
    _answerButtons.OnMouseUp();
    _skipButtons.OnMouseUp();
}

bool TutorialControl::WantsCursorOver(BaseButtonManager& buttons, Point mouse)
{
    buttons.OnMouseMove(mouse.x, mouse.y);
    ObjectWeakPointer<BaseButton> hovered = buttons.GetHoveredButton();
    ObjectWeakPointer<BaseButton> pressed = buttons.GetPressedButton();
    return hovered != NULL && (pressed == NULL || hovered.GetLinkInfo() == pressed.GetLinkInfo());
}

bool TutorialControl::WantsActiveCursor()
{
    if (!IsRunning() || _hideFade != NULL || (_showFade != NULL && _showFade->IsFlaring()) || _closeFade != NULL)
        return false;
    // The drawing moves the buttons by the text's shift, and nobody's by the left one.
    int shift = _currentStep.pers == LEFT_SPEAKER ? PANEL_TEXT_SHIFT : -PANEL_TEXT_SHIFT;
    Point mouse = GetLastMousePos() - _panelPos - GetScreenPos() - Point(shift, 0);
    BaseButtonManager* buttons = StepButtons(_currentStep);
    if (buttons != NULL && WantsCursorOver(*buttons, mouse))
        return true;
    return WantsCursorOver(_skipButtons, GetLastMousePos() - GetScreenPos());
}
