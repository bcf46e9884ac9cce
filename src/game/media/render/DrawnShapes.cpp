#include "game/media/render/DrawnShapes.h"

#include "game/core/geometry/FPoint.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <algorithm>
#include <cmath>

using namespace d3d8;

namespace {

const int QUAD_CORNERS = 4;
const float ALPHA_BYTE = 255;

bool kept = false;

const Rect WHOLE_SCENE(-100000, -100000, 200000, 200000);

std::vector<Rect>& Clips()
{
    static std::vector<Rect> clips;
    return clips;
}

Rect Clip() { return Clips().empty() ? WHOLE_SCENE : Clips().back(); }

Rect Meet(const Rect& a, const Rect& b)
{
    int left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    int right = std::min(a.x + a.width, b.x + b.width), top = std::min(a.y + a.height, b.y + b.height);
    return Rect(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
}

std::vector<DrawnShape>& Shapes()
{
    static std::vector<DrawnShape> shapes;
    return shapes;
}

// The scene's rectangle round the corners under the device's world transform.
Rect SceneBounds(IDirect3DDevice8& device, const FPoint* corners, int count)
{
    D3DMATRIX m{};
    device.GetTransform(D3DTS_WORLD, &m);
    float left = 0, right = 0, bottom = 0, top = 0;
    for (int i = 0; i < count; ++i) {
        float x = corners[i]._x * m._11 + corners[i]._y * m._21 + m._41;
        float y = corners[i]._x * m._12 + corners[i]._y * m._22 + m._42;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::min(bottom, y);
        top = i == 0 ? y : std::max(top, y);
    }
    int x0 = int(std::floor(left)), y0 = int(std::floor(bottom));
    return Rect(x0, y0, int(std::ceil(right)) - x0, int(std::ceil(top)) - y0);
}

} // namespace

namespace DrawnShapes {

void Keep(bool keep)
{
    kept = keep;
    Shapes().clear();
}

bool IsKept() { return kept; }

const std::vector<DrawnShape>& Get() { return Shapes(); }

void StartFrame()
{
    if (kept) {
        Shapes().clear();
        Clips().clear();
    }
}

void PushClip(IDirect3DDevice8& device, const Rect& window)
{
    const FPoint corners[QUAD_CORNERS] = {FPoint(float(window.x), float(window.y)),
                                          FPoint(float(window.x + window.width), float(window.y)),
                                          FPoint(float(window.x), float(window.y + window.height)),
                                          FPoint(float(window.x + window.width), float(window.y + window.height))};
    Clips().push_back(Meet(Clip(), SceneBounds(device, corners, QUAD_CORNERS)));
}

void PopClip()
{
    if (!Clips().empty())
        Clips().pop_back();
}

void AddQuad(IDirect3DDevice8& device, const DeviceVertex* vertices)
{
    FPoint corners[QUAD_CORNERS];
    for (int i = 0; i < QUAD_CORNERS; ++i)
        corners[i] = FPoint(vertices[i].x, vertices[i].y);
    IDirect3DTexture8* texture = nullptr;
    device.GetTexture(0, &texture);
    DrawnShape shape;
    shape.rect = SceneBounds(device, corners, QUAD_CORNERS);
    shape.clip = Clip();
    shape.textured = texture != nullptr;
    shape.texture = reinterpret_cast<std::uintptr_t>(texture);
    shape.alpha = float(vertices[0].diffuse >> 24) / ALPHA_BYTE;
    if (texture != nullptr)
        texture->Release();
    Shapes().push_back(shape);
}

void AddText(IDirect3DDevice8& device, const std::string& text, const std::string& font, int width, int height,
             float alpha)
{
    const FPoint corners[QUAD_CORNERS] = {FPoint(0.0f, 0.0f), FPoint(float(width), 0.0f), FPoint(0.0f, float(height)),
                                          FPoint(float(width), float(height))};
    DrawnShape shape;
    shape.text = text;
    shape.font = font;
    shape.rect = SceneBounds(device, corners, QUAD_CORNERS);
    shape.clip = Clip();
    shape.isText = true;
    shape.textured = true;
    shape.alpha = alpha;
    Shapes().push_back(shape);
}

} // namespace DrawnShapes
