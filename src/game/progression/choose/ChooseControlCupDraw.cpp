// The cup's drawing: in its place with shadow and glow, as a ghost, in flight
// over the darkened screen, the mega cup's rising reveal, and the message.
#include "game/progression/choose/ChooseControlCup.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Rect.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureWindow.h"

namespace {

const char* const MESSAGE_FONT = "boom";
// Multiplied by the glow, so the ghost is invisible until the pointer has been over it and reaches
// 0.3 after a second.
constexpr float GHOST_ALPHA = 0.3f;
// The soft lower edge of the mega cup's reveal, in shares of its height.
constexpr float REVEAL_EDGE = 0.1f;
constexpr float ALPHA_BYTE = 255.0f;
const Vector3 CHOOSE_CONTROL_CUP_DRAW_Z_AXIS(0, 0, 1);

// Alpha with the device's present colour.
Color CurrentColorWithAlpha(float alpha)
{
    // Takes the colour bytes out of the packed ARGB value and drops its alpha. The given alpha
    // must lie within 0 to 1 to fit a byte, which DrawBand ensures by clamping; 0.5 becomes 127.
    std::uint32_t argb = GetRenderDevice().GetCurrentColor();
    return Color(std::uint8_t((argb >> 16) & 0xFFu), std::uint8_t((argb >> 8) & 0xFFu), std::uint8_t(argb & 0xFFu),
                 std::uint8_t(alpha * ALPHA_BYTE));
}

} // namespace

void ChooseControlCup::Draw()
{
    if (_mega)
        DrawMegaCup();
    else
        DrawTankCup();
}

// The backdrop goes first so that the cup stays bright above the darkened screen. Running timers
// are tested before _placed, which is already true when the show ends before the flight.
void ChooseControlCup::DrawTankCup()
{
    DrawBackdrop();
    DrawAnotherEffect();
    if (IsRunning(_showTimer) || IsRunning(_flightTimer)) {
        DrawMoving();
    } else if (_placed) {
        RenderDevice& device = GetRenderDevice();
        if (_shadow != NULL) {
            // Blending and its mode are not on a stack like matrix and alpha, so they are saved
            // here and put back by hand, or the multiply mode would carry over to the picture
            // drawn next.
            bool blending = device.IsAlphaBlending();
            int mode = device.GetBlendMode();
            device.PushMatrix();
            device.Translate(float(_shadowDisplacement.x), float(_shadowDisplacement.y), 0);
            device.SetAlphaBlending(true);
            device.SetBlendMode(RenderDevice::BLEND_MULTIPLY);
            device.PushAlpha(IsFlaring(_shadowTimer) ? _shadowTimer->GetFlarePhase() : 1.0f);
            _shadow->DrawAtF(_x, _y);
            device.PopAlpha();
            device.SetBlendMode(mode);
            device.SetAlphaBlending(blending);
            device.PopMatrix();
        }
        _picture->DrawAtF(_x, _y);
        DrawGlow();
        DrawIdleEffect();
    } else {
        DrawGhost();
    }
    DrawMessage();
}

// The fireworks lie behind the cup. During the presentation the reveal line decides how much of
// the picture shows; afterwards it is no longer consulted.
void ChooseControlCup::DrawMegaCup()
{
    RenderDevice& device = GetRenderDevice();
    if (_fireworks.Count() != 0)
        _fireworks.Draw();
    if (IsRunning(_showTimer) || IsRunning(_flightTimer)) {
        device.PushMatrix();
        device.Translate(_x, _y, 0);
        device.ScaleUniform(_scale);
        float line = _revealLine;
        if (line < 1 && line + REVEAL_EDGE > 0) {
            if (line > 0)
                DrawBand(0, line, _alpha, _alpha);
            DrawBand(line, line + REVEAL_EDGE, _alpha, 0);
        } else if (line > 1) {
            device.PushAlpha(_alpha);
            _picture->Draw(0, 0);
            device.PopAlpha();
        }
        device.PopMatrix();
    } else if (_placed) {
        _picture->DrawAtF(_x, _y);
        DrawGlow();
        if (_shadow != NULL) {
            device.PushAlpha(IsFlaring(_shadowTimer) ? _shadowTimer->GetFlarePhase() : 1.0f);
            _shadow->DrawAtF(_x, _y);
            device.PopAlpha();
        }
    } else {
        DrawGhost();
    }
    DrawAnotherEffect();
    if (_placed)
        DrawIdleEffect();
    DrawMessage();
}

// Needs key frames and a child, so a cup without either shows no darkening.
void ChooseControlCup::DrawBackdrop()
{
    if (!_hasKeys || _child == NULL || !(IsRunning(_showTimer) || IsRunning(_darkenIn) || IsRunning(_darkenOut)))
        return;
    // The child is drawn up to the darkest moment and left out while the screen clears, so that
    // the change of view is hidden behind the black.
    if (!IsRunning(_darkenOut))
        _child->Draw();
    // Stays 0 during the show and the fade's start delay, follows the first timer up to 1, then
    // runs back down: a phase of 0.25 in the second half gives 0.75.
    float darkness = 0;
    if (IsFlaring(_darkenIn))
        darkness = _darkenIn->GetFlarePhase();
    else if (IsFlaring(_darkenOut))
        darkness = 1 - _darkenOut->GetFlarePhase();
    if (_pathEffect != NULL)
        _pathEffect->Draw();
    RenderDevice& device = GetRenderDevice();
    // The rectangle is plain colour, so texturing is off for it and must come on again for the
    // pictures that follow.
    device.EnableTexture(false);
    device.PushColor(Color(0, 0, 0));
    device.PushAlpha(darkness);
    device.DrawRect(0, 0, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
    device.PopAlpha();
    device.PopColor();
    device.EnableTexture(true);
}

void ChooseControlCup::DrawAnotherEffect()
{
    if (_anotherEffect.Count() == 0)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_x, _y, 0);
    device.ScaleUniform(_scale);
    // Moved after the scaling, so the point is in the picture's own units and stays on the same
    // spot of the cup: 40 across at scale 0.5 lies 20 from _x.
    device.Translate(float(_anotherEffectPoint.x), float(_anotherEffectPoint.y), 0);
    _anotherEffect.Draw();
    device.PopMatrix();
}

void ChooseControlCup::DrawMoving()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_x, _y, 0);
    device.ScaleUniform(_scale);
    device.PushAlpha(_alpha);
    _picture->Draw(0, 0);
    device.PopAlpha();
    device.PopMatrix();
}

void ChooseControlCup::DrawGlow()
{
    if (_glowAlpha <= 0 || _aura == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_glowAlpha);
    _aura->Draw(int(_x) + _auraDisplacement.x, int(_y) + _auraDisplacement.y);
    device.PopAlpha();
}

void ChooseControlCup::DrawGhost()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_x, _y, 0);
    device.PushAlpha(GHOST_ALPHA * _glowAlpha);
    _ghost->Draw();
    device.PopAlpha();
    device.PopMatrix();
}

// Unlike the other effect's point, this offset is not scaled, as it is meant for the cup at rest.
void ChooseControlCup::DrawIdleEffect()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_x + _idleDx, _y + _idleDy, 0);
    _idleEffect.Draw();
    device.PopMatrix();
}

void ChooseControlCup::DrawMessage()
{
    if (!_messageRunning || _messageText.empty())
        return;
    float clock = _messageClock;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(_messageX.GetValue(clock), _messageY.GetValue(clock), 0);
    device.Rotate(CHOOSE_CONTROL_CUP_DRAW_Z_AXIS, _messageRotation.GetValue(clock));
    device.SetFont(MESSAGE_FONT);
    device.PushAlpha(Math::Clamp(0.0f, 1.0f, _messageAlpha.GetValue(clock)));
    device.ScaleUniform(_messageScale.GetValue(clock));
    // Shifting by half the text width after the scaling keeps the text centred as it grows: 200
    // wide at scale 0.8, it reaches 80 to each side.
    device.Translate(-0.5f * float(device.GetTextWidth(MESSAGE_FONT, _messageText)), 0, 0);
    device.DrawString(0, 0, _messageText, 1.0f, 0, false);
    device.PopAlpha();
    device.PopMatrix();
}

// Needs end greater than start, since both cuts divide by the difference. A band from -0.05 to
// 0.05 with alphas 1 to 0 loses its lower half: startAlpha becomes 1 - 0.05 / 0.1 = 0.5 and start
// becomes 0.
void ChooseControlCup::DrawBand(float start, float end, float startAlpha, float endAlpha)
{
    if (start < 0) {
        startAlpha += -start * (endAlpha - startAlpha) / (end - start);
        start = 0;
    }
    if (end > 1) {
        // Works with the start as already cut. The alpha runs in a straight line, so the slope is
        // still the same: 0.95 to 1.05 with alphas 1 to 0 ends at 1 with 0.5.
        endAlpha -= (endAlpha - startAlpha) * (end - 1) / (end - start);
        end = 1;
    }
    ASSERT_TEXT(startAlpha <= 1.f && startAlpha >= .0f, "alpha1 <= 1.f && alpha1 >= .0f");
    ASSERT_TEXT(endAlpha <= 1.f && endAlpha >= .0f, "alpha2 <= 1.f && alpha2 >= .0f");
    startAlpha = Math::Clamp(0.0f, 1.0f, startAlpha);
    endAlpha = Math::Clamp(0.0f, 1.0f, endAlpha);
    Rect picture = _picture->GetRect();
    float width = float(picture.width);
    float bottom = float(picture.height) * start;
    float top = float(picture.height) * end;
    Color low = CurrentColorWithAlpha(startAlpha);
    Color high = CurrentColorWithAlpha(endAlpha);
    // The texture window uses the same shares as the corners, so the band shows its own part of
    // the picture unstretched.
    _picture->DrawQuadColored(FPoint(0.0f, bottom), low, FPoint(width, bottom), low, FPoint(0.0f, top), high,
                              FPoint(width, top), high, TextureWindow{0.0f, 1.0f, start, end});
}
