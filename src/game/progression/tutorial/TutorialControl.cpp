#include "game/progression/tutorial/TutorialControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/core/text/String.h"
#include "game/gui/buttons/Button.h"
#include "game/movies/dialogs/SpeechPanelSteps.h"
#include "game/progression/tutorial/ReadTutorialStep.h"
#include "game/gui/factory/BetaLogKey.h"
#include "game/progression/ShopPanelReceivers.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/NewShopReceiver.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/widgets/TutorialReceiver.h"

namespace {

constexpr const char* LEFT_SPEAKER = PersDialogMessage::LEFT_SPEAKER;
constexpr const char* RIGHT_SPEAKER = PersDialogMessage::RIGHT_SPEAKER;
const char* const CURRENT_STEP_VARIABLE = TutorialReceiver::STEP_KEY;
const char* const IN_ITEM_BUY_VARIABLE = ShopStoreKeys::IN_ITEM_BUY;
const char* const BETA_LOG = BetaLogKey::BETA_LOG;
const char* const SHOP_RECEIVER = NewShopReceiver::NAME;
// The tutorial shows the shop's beauty tab.
constexpr int SHOP_BEAUTY_TAB = 1;
const char* const OVERLAY_RECEIVER = ShopPanelReceivers::OVER_SCREEN_NAME;
const char* const CURRENT_CHECK = "_current->GetValue() > 0";

const float FADE_TIME = 0.3f;
// A new step waits half a fade, so the old one is half gone when it comes.
const float SHOW_DELAY = 0.15f;
// A step repeated by the scripts brings its arrow back only once it is read.
const float REPEAT_ARROW_DELAY = 1.5f;
// An appearing panel rises from 40 units below its place.
const float PANEL_RISE = 40.0f;

Point ReadPoint(ObjectWeakPointer<XmlElement> xe, const char* x, const char* y)
{
    return Point(xe->GetIntAttribute(x), xe->GetIntAttribute(y));
}

ObjectSmartPointer<Button> ReadButton(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return ObjectSmartPointer<Button>(new Button(xe->GetFirstChildElement(name)));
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
    _yesButton = ReadButton(xe, "Yes");
    _noButton = ReadButton(xe, "No");
    _answerButtons.AddButton(_yesButton);
    _answerButtons.AddButton(_noButton);
    _skipButtons.AddButton(ReadButton(xe, "Skip"));
}

TutorialControl::~TutorialControl() noexcept(false) {}

void TutorialControl::PrepareAvatarMesh(PersDialogMessage& msg, UsingPointer<Texture> panel)
{
    SpeechPanelSteps::GivePanelMesh(msg, panel);
}

ObjectSmartPointer<FlarePosition> TutorialControl::NewFade(float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(FADE_TIME, true, 0.0f, 0.0f, delay));
}

void TutorialControl::AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, FadeState& state, float dt)
{
    if (!SpeechPanelSteps::AdvanceFade(fade, dt))
        return;
    if (state == FadeState::Appearing)
        state = FadeState::Shown;
    else if (state == FadeState::Disappearing)
        state = FadeState::Hidden;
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
    MessageServer::SendMessage(SHOP_RECEIVER, NewShopReceiver::SetTab(SHOP_BEAUTY_TAB));
    MessageServer::SendMessage(OVERLAY_RECEIVER, InstanceHolderReceiver::CLEAR_CHILDREN);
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
    if (SpeechPanelSteps::AdvanceFade(_closeFade, dt))
        _closed = true;
    _nextButtons.Update(dt);
    _answerButtons.Update(dt);
    _skipButtons.Update(dt);
    if (IsRunning() && _currentStep.arrow != NULL)
        _currentStep.arrow->Update(dt);
    SpeechPanelSteps::AdvanceFade(_hideFade, dt);
    SpeechPanelSteps::AdvanceAppearingFade(_showFade, dt);
    if (_sandArrow != NULL)
        _sandArrow->Update(dt);
}

// The step's speaker and buttons.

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
