#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/buttons/Button.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/ClickTargetSource.h"
#include "game/gui/tree/SafeControl.h"
#include "game/media/textures/Texture.h"
#include "game/movies/dialogs/Pers.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/movies/dialogs/SpeechPanelSteps.h"
#include "game/storage/store/PermanentVariableOrDef.h"
#include "game/widgets/pulsing/DirectArrow.h"

#include <string>
#include <vector>

// The shop tutorial (receiver "Tutorial"): one step at a time of a steps file,
// a speech panel beside the face of "brask" (left) or "velni" (right), an
// optional arrow and the step's buttons (Next, or Yes and No). While a step
// is up it holds every press outside the step's "transparent" rectangles, so
// the player can only touch what the step talks about. Skip asks the cancel
// question. The step reached is the player's stored "Current tutorial
// messages", so a later run goes on from there. Every change fades.
class TutorialControl : public SafeControl, public MessageReceiver, public ClickTargetSource {
public:
    enum class FadeState { Appearing, Disappearing, Shown, Hidden };

    TutorialControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~TutorialControl() noexcept(false) override;

    // Gives a step without a panel of its own one over the default panel
    // picture, then bends it for the step's speaker and height.
    static void PrepareAvatarMesh(PersDialogMessage& msg, UsingPointer<Texture> panel);

    void Draw() override;
    void Update(float dt) override;
    bool IsMouseIn() override;
    bool OnCapturedMouseDown() override;
    void OnCapturedMouseUp() override;
    bool WantsActiveCursor() override;
    // Over the question whether to leave the tutorial, Return presses Yes and
    // Escape No, as in every dialog of the game; those keys go no further
    // (the shop's Escape would leave the shop).
    bool OnKeyDown(int key) override;
    void ReceiveMessage(const std::string& message) override;
    // The step's buttons once the step stands still, and Skip once it is shown.
    void ForEachClickTarget(const Visit& visit) override;

    const PersDialogMessage& GetCurrentStep() const { return _currentStep; }
    int GetStepCount() const { return int(_steps.size()); }
    bool IsQuestionShown() const { return _questionShown; }
    bool IsClosed() const { return _closed; }
    // A step is up: the panel holds every press outside the step's openings.
    bool IsRunning() { return _state->GetValue() && Current() < GetStepCount(); }
    // The current step has faded in completely.
    bool IsStepShown() const { return _showFade != NULL && _showFade->IsFinished(); }
    FadeState GetSkipState() const { return _skipState; }
    FadeState GetArrowState() const { return _arrowState; }
    FadeState GetSandArrowState() const { return _sandArrowState; }

private:
    static constexpr int PANEL_TEXT_SHIFT = SpeechPanelSteps::PANEL_TEXT_SHIFT;

    static ObjectSmartPointer<FlarePosition> NewFade(float delay);
    // Advances a fade; one that has run out settles its state and goes.
    static void AdvanceFade(ObjectSmartPointer<FlarePosition>& fade, FadeState& state, float dt);
    // The alpha of a thing in that state, and whether it is drawn at all.
    static bool FadeAlpha(FadeState state, const ObjectSmartPointer<FlarePosition>& fade, float& alpha);

    void Next();
    void ChangeArrow();
    void NextDelayed(const std::string& message);
    void ShowDelayed();
    void RepeatFrom(const std::string& message, const std::string& number);
    void Clear(const std::string& message);
    void Cancel();
    void Hide();

    // Whether step index exists; an index outside the steps is logged with
    // the message that asked for it.
    bool HasStep(int index, const std::string& message) const;
    void MakeCurrent(int index, float delay);
    void StartSkip(FadeState state);
    bool SpeakerChanged() const { return _currentStep.pers != _previousStep.pers; }
    int Current() { return _current->GetValue(); }

    ObjectWeakPointer<Pers> GetPers(const std::string& pers) const;
    static bool ShowsNext(const PersDialogMessage& msg);
    // The buttons of the step's panel, or none.
    BaseButtonManager* StepButtons(const PersDialogMessage& msg);

    void DrawSteps();
    void DrawStep(const PersDialogMessage& msg, float phase, bool showing);
    void DrawResting(const PersDialogMessage& msg);
    void DrawAvatar(const PersDialogMessage& msg, FPoint shift, float alpha);
    void DrawPanelContent(const PersDialogMessage& msg);
    void DrawArrow(const PersDialogMessage& msg, float alpha);
    void BeginStep();
    void EndStep();
    bool WantsCursorOver(BaseButtonManager& buttons, Point mouse);
    // Where the step's buttons are drawn from, on the scene.
    Point StepButtonsOrigin();
    // A step on its way in or out takes no answer.
    bool IsStepMoving();

    UsingPointer<Texture> _avatarBack;
    Point _panelPos;
    ObjectSmartPointer<Pers> _brask;
    Point _braskPos;
    Point _braskAvatarBack;
    ObjectSmartPointer<Pers> _velni;
    Point _velniPos;
    Point _velniAvatarBack;
    ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> _state;
    ObjectSmartPointer<PermanentVariableOrDef<Local, int>> _current;
    BaseButtonManager _nextButtons;
    BaseButtonManager _answerButtons;
    // The answers the keys press; also in _answerButtons.
    ObjectSmartPointer<Button> _yesButton;
    ObjectSmartPointer<Button> _noButton;
    BaseButtonManager _skipButtons;
    ObjectSmartPointer<FlarePosition> _showFade;
    ObjectSmartPointer<FlarePosition> _hideFade;
    ObjectSmartPointer<FlarePosition> _closeFade;
    KeySpline _showSpline;
    bool _closed = false;
    bool _speakerChanged = true;
    FadeState _arrowState = FadeState::Shown;
    ObjectSmartPointer<FlarePosition> _arrowFade;
    FadeState _skipState = FadeState::Hidden;
    ObjectSmartPointer<FlarePosition> _skipFade;
    bool _questionShown = false;
    FadeState _sandArrowState = FadeState::Hidden;
    ObjectSmartPointer<DirectArrow> _sandArrow;
    ObjectSmartPointer<FlarePosition> _sandArrowFade;
    PersDialogMessage _currentStep;
    PersDialogMessage _previousStep;
    PersDialogMessage _cancelStep;
    std::vector<PersDialogMessage> _steps;
    ObjectSmartPointer<PermanentVariableOrDef<Local, bool>> _inItemBuy;
    float _fadeTime;
};
