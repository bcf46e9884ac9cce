#include "game/controls/status/ProgressBarControl.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

// The marker at the end of the solid part stands this far above the bar's foot.
constexpr int MARKER_Y = 2;

bool IsOpaqueAt(const UsingPointer<Texture>& texture, Point p)
{
    return texture != NULL && texture->IsOpaquePixel(p.x, p.y);
}

} // namespace

void ProgressBarControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    if (e->IsMouseHandled())
        return;
    Point p = e->GetMousePos() - GetScreenPos();
    if (IsOpaqueAt(_backgroundTexture, p) || IsOpaqueAt(_megaTexture, p - _megaPos))
        e->SetMouseHandled();
}

void ProgressBarControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetScreenPos();
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0.0f);

    int staticRange = ValueToWidth(_staticValue);
    int flashRange = std::max(staticRange, ValueToWidth(_flashValue));
    ASSERT(0 <= staticRange && staticRange <= flashRange);
    DrawCup();
    if (_backgroundTexture != NULL)
        _backgroundTexture->Draw(0, 0);
    _filling.Draw(_indPos, flashRange);
    if (staticRange < flashRange)
        DrawFlash(staticRange, flashRange);
    DrawFull();
    _effects.Draw();

    device.PopMatrix();
}

// The cup of the second stage; on its entrance it fades in with a flash that
// peaks halfway.
void ProgressBarControl::DrawCup()
{
    if (_megaTexture == NULL)
        return;
    if (_overcupTimer == NULL) {
        if (_cup != NO_CUP)
            _megaTexture->Draw(_megaPos.x, _megaPos.y);
        return;
    }
    float timer = _overcupTimer->GetTimer();
    if (timer <= 0 || timer > _overcupTimer->GetFlareLife())
        return;
    float p = _overcupTimer->GetFlarePhase();
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(std::min(2 * p, 1.0f));
    _megaTexture->Draw(_megaPos.x, _megaPos.y);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(1 - 4 * (p - 0.5f) * (p - 0.5f));
    _megaTexture->Draw(_megaPos.x, _megaPos.y);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

// The part between the solid end and the flashing end pulses in the flash
// colour, added onto the filling.
void ProgressBarControl::DrawFlash(int staticWidth, int flashWidth)
{
    RenderDevice& device = GetRenderDevice();
    float pulse = 0.5f - 0.5f * std::cos(Math::TWO_PI * _flashCycle.GetPhase());
    device.PushAlpha(pulse * _flashMaxAlpha);
    device.PushColor(_flashColor);
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    int height = _fillingTexture == NULL ? 0 : _fillingTexture->GetRect().height;
    if (height > 0) {
        device.PushClipRect(Rect(staticWidth, 0, flashWidth - staticWidth, height), ClipSides::ALL);
        _filling.Draw(_indPos, flashWidth);
        device.PopClipRect();
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopColor();
    device.PopAlpha();
    if (_verticalLineTexture == NULL)
        return;
    int markerWidth = _verticalLineTexture->GetRect().width;
    if (staticWidth >= _verticalLineStartOffset && flashWidth >= staticWidth + markerWidth + _verticalLineFlashOffset)
        _verticalLineTexture->Draw(staticWidth, MARKER_Y);
}

// The 100 % picture, due after a celebration or for a bar built full, fades
// in once its timer is down to the fade time.
void ProgressBarControl::DrawFull()
{
    if (!_isFull || ValueToWidth(_value) != _fillWidth || _fullTexture == NULL)
        return;
    if (_fullTimer < 0) {
        _fullTexture->Draw(_fullTexturePos.x, _fullTexturePos.y);
    } else if (_fullTimer < _fullFadeTime) {
        RenderDevice& device = GetRenderDevice();
        device.PushAlpha((_fullFadeTime - _fullTimer) / _fullFadeTime);
        _fullTexture->Draw(_fullTexturePos.x, _fullTexturePos.y);
        device.PopAlpha();
    }
}
