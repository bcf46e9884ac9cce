// The tutorial's drawing: the step going and the step coming, each its
// speaker sliding beside a panel that grows and rises into place, with the
// step's arrow, the Skip button and the sand arrow under their own fades.
#include "game/progression/tutorial/TutorialControl.h"

#include "game/core/geometry/Math.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/movies/dialogs/SpeechPanelSteps.h"

namespace {

constexpr const char* TUTORIAL_CONTROL_DRAW_LEFT_SPEAKER = PersDialogMessage::LEFT_SPEAKER;
constexpr const char* TUTORIAL_CONTROL_DRAW_RIGHT_SPEAKER = PersDialogMessage::RIGHT_SPEAKER;

const float AVATAR_SLIDE_X = SpeechPanelSteps::AVATAR_SLIDE_X;
const float AVATAR_SLIDE_Y = SpeechPanelSteps::AVATAR_SLIDE_Y;
// The incoming avatar arrives in the first 70% of the fade, the panel in its
// second half; the outgoing panel goes in the first half, the avatar in the
// last 70%.
const float AVATAR_SPEED = 1.4285714f;
const float INCOMING_PANEL_DELAY = SpeechPanelSteps::INCOMING_PANEL_DELAY;
const float INCOMING_PANEL_SPEED = SpeechPanelSteps::INCOMING_PANEL_SPEED;
const float OUTGOING_PANEL_SPEED = SpeechPanelSteps::OUTGOING_PANEL_SPEED;
const float OUTGOING_AVATAR_DELAY = SpeechPanelSteps::OUTGOING_AVATAR_DELAY;

// +1 for the speaker on the right, -1 for the one on the left, 0 for nobody.
float SideOf(const PersDialogMessage& msg)
{
    if (msg.pers == TUTORIAL_CONTROL_DRAW_LEFT_SPEAKER)
        return -1.0f;
    if (msg.pers == TUTORIAL_CONTROL_DRAW_RIGHT_SPEAKER)
        return 1.0f;
    return 0.0f;
}

} // namespace

// Returns false when there is nothing to draw, and alpha is then left as it was, so callers use it
// only on true. A fade that is missing or finished counts as having reached its end, and one that
// has not begun holds its start value. Disappearing thus gives 1 before the fade starts, 0.75 at
// phase 0.25, and 0 once it is over or gone.
bool TutorialControl::FadeAlpha(FadeState state, const ObjectSmartPointer<FlarePosition>& fade, float& alpha)
{
    bool running = fade != NULL && !fade->IsFinished();
    // GetFlarePhase is read only after the flare has begun; until then the fixed start value
    // stands in for it.
    bool started = running && (fade->IsFlaring() || fade->HasFlared());
    switch (state) {
    case FadeState::Shown: alpha = 1.0f; return true;
    case FadeState::Hidden: return false;
    case FadeState::Appearing: alpha = !running ? 1.0f : started ? fade->GetFlarePhase() : 0.0f; return true;
    case FadeState::Disappearing: alpha = !running ? 0.0f : started ? 1.0f - fade->GetFlarePhase() : 1.0f; return true;
    }
    return false;
}

void TutorialControl::Draw()
{
    // A tutorial that has stopped or closed is still drawn while its hide, close or Skip fade
    // exists, so these can play out.
    bool nothingToShow = !IsRunning() || _closed;
    if (nothingToShow && _hideFade == NULL && _closeFade == NULL && _skipFade == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    // The close fade dims the steps and Skip as one. Once it exists but is not flaring, the steps
    // are not drawn at all.
    if (_closeFade == NULL) {
        DrawSteps();
    } else if (_closeFade->IsFlaring()) {
        device.PushAlpha(1.0f - _closeFade->GetFlarePhase());
        DrawSteps();
        device.PopAlpha();
    }
    // The sand arrow is drawn after the close alpha is popped, so closing the panel does not dim
    // it; only its own fade does.
    float alpha = 0;
    if (_sandArrow != NULL && FadeAlpha(_sandArrowState, _sandArrowFade, alpha)) {
        device.PushAlpha(alpha);
        _sandArrow->Draw();
        device.PopAlpha();
    }
}

// The outgoing step is drawn before the incoming one, so the new panel lies on top where they
// overlap. Each needs its own fade: without _showFade the current step is not drawn, and while
// that fade is neither flaring nor finished the step stays invisible.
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

// Moves the origin to the panel's corner on the screen. Each call needs its EndStep, or the pushed
// matrix stays for whatever is drawn next.
void TutorialControl::BeginStep()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point origin = _panelPos + GetScreenPos();
    device.Translate(float(origin.x), float(origin.y), 0.0f);
}

void TutorialControl::EndStep() { GetRenderDevice().PopMatrix(); }

// Draws the pose an incoming step ends in: no slide, no scaling and full alpha.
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
        // Phase 0.35 gives about 0.5, an avatar halfway in. The cap matters from phase 0.7 on,
        // where the product would pass 1 and push the avatar beyond its place.
        float a = Math::Min(phase * AVATAR_SPEED, 1.0f);
        // Stays at 0 until the delay has passed, so the panel is fully transparent while the
        // avatar starts in.
        float b = Math::Max((phase - INCOMING_PANEL_DELAY) * INCOMING_PANEL_SPEED, 0.0f);
        // When the speaker stays the same, the avatar stands still at full alpha and only the
        // panel changes.
        if (_speakerChanged)
            DrawAvatar(msg, FPoint(AVATAR_SLIDE_X * side, -AVATAR_SLIDE_Y) * (1.0f - a), a);
        else
            DrawAvatar(msg, FPoint(), 1.0f);
        device.PushAlpha(b);
        device.PushMatrix();
        if (side != 0.0f) {
            // The right-hand panel grows from its right edge, both rise into place.
            float width = float(msg.avatarMesh->GetTexture()->GetRect().width);
            // Equals the width the scale below takes away. At b = 0.5 a panel 400 wide is drawn
            // 300 wide and moved by 100, so its right edge stays at 400. The left-hand panel needs
            // no such shift.
            float x = side > 0 ? (1.0f - b) * width * 0.5f : 0.0f;
            device.Translate(x, _showSpline.GetValue(b), 0.0f);
            // Grows from half size at b = 0 to full size at b = 1.
            device.ScaleUniform((b + 1.0f) * 0.5f);
        }
        DrawPanelContent(msg);
        device.PopMatrix();
        device.PopAlpha();
    } else {
        float a = Math::Min(OUTGOING_PANEL_SPEED * phase, 1.0f);
        // Remains 0 until the delay is over, then climbs at the incoming avatar's rate. The avatar
        // leaves sideways only, towards its own side, without the vertical move it has on arrival.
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

// Draws nothing when GetPers finds no character for the message. Any speaker other than the left
// one takes the _velni positions.
void TutorialControl::DrawAvatar(const PersDialogMessage& msg, FPoint shift, float alpha)
{
    ObjectWeakPointer<Pers> pers = GetPers(msg.pers);
    if (pers == NULL)
        return;
    bool left = msg.pers == TUTORIAL_CONTROL_DRAW_LEFT_SPEAKER;
    Point back = left ? _braskAvatarBack : _velniAvatarBack;
    Point place = left ? _braskPos : _velniPos;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    // A resting back is drawn at its whole-number position; the fractional call serves only one
    // that is sliding.
    if (shift == FPoint())
        _avatarBack->Draw(back.x, back.y);
    else
        _avatarBack->DrawAtF(float(back.x) + shift._x, float(back.y) + shift._y);
    pers->Draw(FPoint(float(place.x), float(place.y)) + shift);
    device.PopAlpha();
}

// Works in the coordinates set by BeginStep, and in DrawStep under the panel's alpha and scale
// too. The text and the buttons have separate shifts, so each gets its own matrix.
void TutorialControl::DrawPanelContent(const PersDialogMessage& msg)
{
    RenderDevice& device = GetRenderDevice();
    msg.avatarMesh->Draw();
    Point back = msg.pers == TUTORIAL_CONTROL_DRAW_LEFT_SPEAKER ? _braskAvatarBack : _velniAvatarBack;
    int textShift = SpeechPanelSteps::TextShift(msg, back.x, _avatarBack->GetRect().width);
    device.PushMatrix();
    device.Translate(float(textShift), 0.0f, 0.0f);
    SpeechPanelSteps::DrawPanelText(device, msg, msg.textLines);
    device.PopMatrix();
    // The buttons move away from the speaker, and nobody's to the left.
    float side = SideOf(msg);
    // The left speaker's buttons move by +PANEL_TEXT_SHIFT, all others by -PANEL_TEXT_SHIFT.
    // StepButtonsOrigin must use the same shift, or the mouse would miss the buttons where they
    // are seen.
    float buttonShift = side != 0.0f ? -side * float(PANEL_TEXT_SHIFT) : float(-PANEL_TEXT_SHIFT);
    device.PushMatrix();
    device.Translate(buttonShift, 0.0f, 0.0f);
    BaseButtonManager* buttons = StepButtons(msg);
    if (buttons != NULL)
        buttons->Draw();
    device.PopMatrix();
}

// Multiplies the step's alpha by the arrow's own: 0.5 and 0.5 give 0.25. The outgoing and the
// incoming step share the one arrow state and fade.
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
