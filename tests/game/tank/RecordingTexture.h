#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/media/SizedTexture.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "support/RenderDeviceInside.h"

#include <string>
#include <vector>

// One picture drawn: its corners in the order lower-left, lower-right,
// upper-left, upper-right (in the coordinates it was drawn in), the corner
// opacities, the part of the picture, and the device's state at the time.
struct DrawnPicture {
    std::string name;
    FPoint corners[4];
    int alphas[4];
    TextureWindow window;
    float deviceAlpha;
    int blendMode;
    // Where the world transform moves the origin and the x axis, and how far
    // the texture transform moves the picture up.
    FPoint origin;
    FPoint axis;
    float scroll;
    // Where it moves the y axis: with the others, a corner's place in the scene.
    FPoint yAxis;

    FPoint InScene(int corner) const
    {
        const FPoint& c = corners[corner];
        return FPoint(origin._x + c._x * axis._x + c._y * yAxis._x, origin._y + c._x * axis._y + c._y * yAxis._y);
    }
};

// A picture of a given size with no device texture behind it: it draws
// nothing and writes down each draw into a log that the test owns.
class RecordingTexture : public SizedTexture {
public:
    RecordingTexture(const std::string& name, int width, int height, std::vector<DrawnPicture>& log)
        : SizedTexture(width, height), _name(name), _log(log)
    {
    }

    void DrawQuadColored(FPoint p1, Color c1, FPoint p2, Color c2, FPoint p3, Color c3, FPoint p4, Color c4,
                         const TextureWindow& window) override
    {
        Record({p1, p2, p3, p4}, {c1.alpha, c2.alpha, c3.alpha, c4.alpha}, window);
    }
    void Draw(int x, int y) override
    {
        Rect size = GetRect();
        float left = float(x), bottom = float(y), right = left + float(size.width), top = bottom + float(size.height);
        Record({FPoint(left, bottom), FPoint(right, bottom), FPoint(left, top), FPoint(right, top)},
               {255, 255, 255, 255}, TextureWindow::Whole());
    }

private:
    void Record(std::vector<FPoint> corners, std::vector<int> alphas, const TextureWindow& window)
    {
        RenderDevice& device = GetRenderDevice();
        DrawnPicture drawn{
            _name,
            {},
            {},
            window,
            RenderDeviceInside::AlphaStack(device).empty() ? 1.0f : RenderDeviceInside::AlphaStack(device).back(),
            device.GetBlendMode(),
            FPoint(),
            FPoint(),
            0,
            FPoint()};
        for (int k = 0; k < 4; ++k) {
            drawn.corners[k] = corners[std::size_t(k)];
            drawn.alphas[k] = alphas[std::size_t(k)];
        }
        d3d8::D3DMATRIX world{}, texture{};
        device.GetD3dDevice()->GetTransform(d3d8::D3DTS_WORLD, &world);
        device.GetD3dDevice()->GetTransform(d3d8::D3DTS_TEXTURE0, &texture);
        drawn.origin = FPoint(world._41, world._42);
        drawn.axis = FPoint(world._11, world._12);
        drawn.yAxis = FPoint(world._21, world._22);
        drawn.scroll = texture._32;
        _log.push_back(drawn);
    }

    std::string _name;
    std::vector<DrawnPicture>& _log;
};
