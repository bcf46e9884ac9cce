#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Rect.h"
#include "game/media/SizedTexture.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/TextureWindow.h"

// A picture of one plain colour: whatever part of it is asked for covers the
// target rectangle, so that the frame shows where each piece went; drawn
// whole, it covers its own size.
class PlainTexture : public SizedTexture {
public:
    PlainTexture(int width, int height, Color color) : SizedTexture(width, height), _color(color) {}

    void DrawPart(const Rect& rect, const TextureWindow&) override
    {
        RenderDevice& device = GetRenderDevice();
        device.EnableTexture(false);
        device.PushColor(_color);
        device.DrawRect(rect);
        device.PopColor();
        device.EnableTexture(true);
    }
    void Draw(int x, int y) override { DrawPart(GetRect().MovedTo(x, y), TextureWindow::Whole()); }
    bool IsOpaquePixel(int, int) override { return true; }

private:
    Color _color;
};
