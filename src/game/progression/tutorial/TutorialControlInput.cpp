// The tutorial's input: a step holds every press outside its click-through
// rectangles, its own buttons and Skip answer the press, and the cursor shows
// them active only while no panel is on its way.
#include "game/progression/tutorial/TutorialControl.h"

#include "platform/win32/input/VirtualKeys.h"

namespace {

constexpr const char* TUTORIAL_CONTROL_INPUT_LEFT_SPEAKER = PersDialogMessage::LEFT_SPEAKER;

} // namespace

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
    if (IsStepMoving())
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

bool TutorialControl::OnKeyDown(int key)
{
    // Only the question is a dialog: over a step the keys are the shop's. A
    // key is answered also while the question fades in, where a press is
    // not: it is aimed at no place on the moving panel.
    if (!_questionShown || !_state->GetValue() || _closeFade != NULL)
        return false;
    if (key == win32::VK_RETURN)
        _yesButton->OnPressed();
    else if (key == win32::VK_ESCAPE)
        _noButton->OnPressed();
    else
        return false;
    return true;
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
    BaseButtonManager* buttons = StepButtons(_currentStep);
    if (buttons != NULL && WantsCursorOver(*buttons, GetLastMousePos() - StepButtonsOrigin()))
        return true;
    return WantsCursorOver(_skipButtons, GetLastMousePos() - GetScreenPos());
}

bool TutorialControl::IsStepMoving()
{
    return (_showFade != NULL && _showFade->IsFlaring()) || (_hideFade != NULL && _hideFade->IsFlaring());
}

Point TutorialControl::StepButtonsOrigin()
{
    // The drawing moves the buttons by the text's shift, and nobody's by the left one.
    int shift = _currentStep.pers == TUTORIAL_CONTROL_INPUT_LEFT_SPEAKER ? PANEL_TEXT_SHIFT : -PANEL_TEXT_SHIFT;
    return _panelPos + GetScreenPos() + Point(shift, 0);
}

void TutorialControl::ForEachClickTarget(const Visit& visit)
{
    if (!IsRunning() || _closeFade != NULL)
        return;
    auto each = [&visit](BaseButtonManager& buttons, const std::string& kind, Point origin) {
        int index = 0;
        for (const ObjectSmartPointer<BaseButton>& button : buttons.GetButtons()) {
            BaseButton* raw = button.operator->();
            visit(kind + " " + std::to_string(index++), [raw, origin](Point p) {
                Point local = p - origin;
                return raw->IsMouseIn(local.x, local.y);
            });
        }
    };
    BaseButtonManager* buttons = StepButtons(_currentStep);
    if (buttons != NULL && IsStepShown() && _hideFade == NULL && !IsStepMoving())
        each(*buttons, buttons == &_answerButtons ? "answer" : "next", StepButtonsOrigin());
    if (_skipState == FadeState::Shown)
        each(_skipButtons, "skip", GetScreenPos());
}
