/*
 * Records where a frame's texts and quads land in the scene, and how opaquely later pictures cover
 * earlier texts. Positions go through the device's world transform at the moment of the call, so a
 * shape has to be added while the transform and texture it is drawn with are still set. The
 * shapes, the indices of the texts among them and the clip stack are shared static state.
 * StartFrame empties them while recording is on, and the indices hold only as long as the shape
 * list is cleared together with them.
 */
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

// Only StartFrame acts on this flag. AddQuad, AddText and the clip functions record regardless, so
// asking IsKept first is up to the caller.
bool kept = false;

// Stands for "no clip": it reaches from -100000 to 100000 both ways.
const Rect WHOLE_SCENE(-100000, -100000, 200000, 200000);

std::vector<Rect>& Clips()
{
    static std::vector<Rect> clips;
    return clips;
}

// Where the frame's texts stand among its shapes: a picture drawn later is
// matched against these alone.
std::vector<std::size_t>& TextIndices()
{
    static std::vector<std::size_t> texts;
    return texts;
}

// The top entry is enough, since PushClip has already met it with those below.
Rect Clip() { return Clips().empty() ? WHOLE_SCENE : Clips().back(); }

// Rectangles that do not overlap give a size of 0, never a negative one: 0..10 and 20..30 across
// give left 20, right 10 and width 0.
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
        // Points are row vectors here, so the translation sits in _41 and _42.
        float x = corners[i]._x * m._11 + corners[i]._y * m._21 + m._41;
        float y = corners[i]._x * m._12 + corners[i]._y * m._22 + m._42;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        bottom = i == 0 ? y : std::min(bottom, y);
        top = i == 0 ? y : std::max(top, y);
    }
    // Rounded outwards so that the box holds the whole shape: 1.2 to 3.5 becomes x 1 and width 3.
    int x0 = int(std::floor(left)), y0 = int(std::floor(bottom));
    return Rect(x0, y0, int(std::ceil(right)) - x0, int(std::ceil(top)) - y0);
}

// Touching edges count as inside, so a box lies inside itself.
bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The most opaque texel of a quad's picture under a box of the scene, 0 to
// 1. The quad is drawn upright (the engine turns no picture that frames a
// text), so a texture coordinate follows the scene's x or y alone.
float MostOpaqueUnder(IDirect3DDevice8& device, IDirect3DTexture8& texture, const DeviceVertex* vertices,
                      const Rect& box)
{
    // A picture whose texels cannot be examined counts as fully opaque. The byte arithmetic below
    // holds for 32-bit A8R8G8B8 alone.
    D3DSURFACE_DESC desc{};
    if (texture.GetLevelDesc(0, &desc) != D3D_OK || desc.Format != D3DFMT_A8R8G8B8 || desc.Width == 0 ||
        desc.Height == 0)
        return 1;
    D3DMATRIX m{};
    device.GetTransform(D3DTS_WORLD, &m);
    // The corners with the least and the most x and y in the scene, and
    // their texture coordinates.
    float xLow = 0, xHigh = 0, yLow = 0, yHigh = 0, uLow = 0, uHigh = 0, vLow = 0, vHigh = 0;
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        float x = vertices[i].x * m._11 + vertices[i].y * m._21 + m._41;
        float y = vertices[i].x * m._12 + vertices[i].y * m._22 + m._42;
        if (i == 0 || x < xLow)
            xLow = x, uLow = vertices[i].u;
        if (i == 0 || x > xHigh)
            xHigh = x, uHigh = vertices[i].u;
        if (i == 0 || y < yLow)
            yLow = y, vLow = vertices[i].v;
        if (i == 0 || y > yHigh)
            yHigh = y, vHigh = vertices[i].v;
    }
    // A quad without extent would divide by zero in the interpolation below.
    if (xHigh <= xLow || yHigh <= yLow)
        return 1;
    // Interpolates between the edges: with x from 100 to 200 and u from 0 to 1, a box edge at 150
    // gives u 0.5, which is texel 128 of a picture 256 wide.
    auto u = [&](float x) { return uLow + (x - xLow) / (xHigh - xLow) * (uHigh - uLow); };
    auto v = [&](float y) { return vLow + (y - yLow) / (yHigh - yLow) * (vHigh - vLow); };
    float u0 = u(float(box.x)), u1 = u(float(box.x + box.width));
    float v0 = v(float(box.y)), v1 = v(float(box.y + box.height));
    auto texel = [](float t, UINT size) { return long(std::clamp(t * float(size), 0.0f, float(size))); };
    // A picture may be mirrored, with u or v falling as x or y grows; the smaller and larger ends
    // are sorted out here because the lock needs an ordered rectangle.
    RECT texels{texel(std::min(u0, u1), desc.Width), texel(std::min(v0, v1), desc.Height),
                texel(std::max(u0, u1), desc.Width), texel(std::max(v0, v1), desc.Height)};
    // With no whole step between the texel edges there is nothing to sample, and the picture
    // counts as clear.
    if (texels.right <= texels.left || texels.bottom <= texels.top)
        return 0;
    D3DLOCKED_RECT locked{};
    if (texture.LockRect(0, &locked, &texels, D3DLOCK_READONLY) != D3D_OK)
        return 1;
    const int alphaByte = 3;
    std::uint8_t most = 0;
    // pBits points at the first texel of the locked rectangle, so the loops start from 0. Pitch is
    // the distance in bytes between rows and can exceed the width times 4.
    const auto* rows = static_cast<const std::uint8_t*>(locked.pBits);
    for (long y = 0; y < texels.bottom - texels.top; ++y)
        for (long x = 0; x < texels.right - texels.left; ++x)
            most = std::max(most, rows[y * locked.Pitch + x * 4 + alphaByte]);
    texture.UnlockRect(0);
    return float(most) / ALPHA_BYTE;
}

} // namespace

namespace DrawnShapes {

void Keep(bool keep)
{
    // Switching either way drops the recorded shapes, but leaves the clip stack alone, so clips in
    // force stay matched with their pops.
    kept = keep;
    Shapes().clear();
    TextIndices().clear();
}

bool IsKept() { return kept; }

const std::vector<DrawnShape>& Get() { return Shapes(); }

void StartFrame()
{
    if (kept) {
        Shapes().clear();
        TextIndices().clear();
        Clips().clear();
    }
}

void PushClip(IDirect3DDevice8& device, const Rect& window)
{
    // The window is given in the coordinates of the current transform. It is turned into scene
    // coordinates now, as the transform may differ by the time a shape is added.
    const FPoint corners[QUAD_CORNERS] = {FPoint(float(window.x), float(window.y)),
                                          FPoint(float(window.x + window.width), float(window.y)),
                                          FPoint(float(window.x), float(window.y + window.height)),
                                          FPoint(float(window.x + window.width), float(window.y + window.height))};
    Clips().push_back(Meet(Clip(), SceneBounds(device, corners, QUAD_CORNERS)));
}

void PopClip()
{
    // A pop without a push is ignored; it can occur once StartFrame has emptied the stack.
    if (!Clips().empty())
        Clips().pop_back();
}

void AddQuad(IDirect3DDevice8& device, const DeviceVertex* vertices)
{
    FPoint corners[QUAD_CORNERS];
    for (int i = 0; i < QUAD_CORNERS; ++i)
        corners[i] = FPoint(vertices[i].x, vertices[i].y);
    IDirect3DTexture8* texture = nullptr;
    // GetTexture adds a reference, which the Release below gives back. The address kept in the
    // shape merely identifies the picture and must not be used to reach it.
    device.GetTexture(0, &texture);
    DrawnShape shape;
    shape.rect = SceneBounds(device, corners, QUAD_CORNERS);
    shape.clip = Clip();
    shape.textured = texture != nullptr;
    shape.texture = reinterpret_cast<std::uintptr_t>(texture);
    // The first corner's alpha stands for the whole quad: a byte of 0x80 gives about 0.5.
    shape.alpha = float(vertices[0].diffuse >> 24) / ALPHA_BYTE;
    if (texture != nullptr) {
        // The indices name texts added earlier, so a quad is matched with what it was drawn over.
        // Just the part of the text within its clip is sampled. A quad alpha of 0.5 over a most
        // opaque texel of 0.8 records 0.4.
        for (std::size_t i : TextIndices()) {
            const DrawnShape& text = Shapes()[i];
            if (text.isText && Inside(text.rect, shape.rect))
                shape.overTexts.push_back(
                    {i, shape.alpha * MostOpaqueUnder(device, *texture, vertices, Meet(text.rect, text.clip))});
        }
        texture->Release();
    }
    Shapes().push_back(shape);
}

void AddText(IDirect3DDevice8& device, const std::string& text, const std::string& font, int width, int height,
             float alpha)
{
    // The box starts at the origin, so the text's place comes from the world transform alone.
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
    // Taken before the push, the size is the index the new shape will get. An index stays valid
    // when the vector grows, where a pointer would not.
    TextIndices().push_back(Shapes().size());
    Shapes().push_back(shape);
}

} // namespace DrawnShapes
