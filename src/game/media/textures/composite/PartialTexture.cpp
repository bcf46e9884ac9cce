/*
 * Shows a rectangle of a base texture by translating coordinates and passing the call on to the
 * base. Screen positions go through unchanged; texture coordinates are mapped by MapWindow, or by
 * MapPoint for triangles. Whole-picture drawing goes through this class's own part-drawing methods
 * with the whole window, because the base's Draw would show the entire sheet. Hit tests need the
 * texture to be in use, which AddReference brings about.
 */
#include "game/media/textures/composite/PartialTexture.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

PartialTexture::PartialTexture(ObjectWeakPointer<XmlElement> description)
{
    _x = description->GetIntAttribute("x");
    _y = description->GetIntAttribute("y");
    _width = description->GetIntAttribute("width");
    _height = description->GetIntAttribute("height");
    CheckGeometry();
    // The id is resolved once, here, so the base must be registered before this description is
    // built. An empty result is caught by the assertion in ShowingTexture::Load.
    _base = FindTexture(description->GetStringAttribute("base"));
}

PartialTexture::PartialTexture(ObjectWeakPointer<Texture> base, const Rect& rect)
    : _base(base), _x(rect.x), _y(rect.y), _width(rect.width), _height(rect.height)
{
    CheckGeometry();
    ASSERT(_base != NULL);
}

// A zero offset is valid, a zero size is not.
void PartialTexture::CheckGeometry()
{
    ASSERT(_x >= 0);
    ASSERT(_y >= 0);
    ASSERT(_width > 0);
    ASSERT(_height > 0);
}

// Scales to pixels of the rectangle, adds its offset and divides by the base's size. With _x 64,
// _width 32 and a base 256 wide, u 0..1 becomes 64/256 = 0.25 to 96/256 = 0.375.
TextureWindow PartialTexture::MapWindow(const TextureWindow& src)
{
    // The window must be ordered and stay within 0..1; beyond that it would reach the neighbouring
    // frames of the sheet, so a frame cannot be tiled or mirrored this way.
    ASSERT(0.0f <= src.xStart && src.xStart <= src.xEnd && src.xEnd <= 1.0f);
    ASSERT(0.0f <= src.yStart && src.yStart <= src.yEnd && src.yEnd <= 1.0f);
    Rect whole = _base->GetRect();
    float w = float(whole.width), h = float(whole.height);
    return TextureWindow{(src.xStart * _width + _x) / w, (_x + src.xEnd * _width) / w, (src.yStart * _height + _y) / h,
                         (_y + src.yEnd * _height) / h};
}

// The mapping of MapWindow for one triangle corner: with the same numbers u 0.5 gives 80/256 =
// 0.3125.
FPoint PartialTexture::MapPoint(float u, float v)
{
    Rect whole = _base->GetRect();
    return FPoint((_width * u + _x) / float(whole.width), (_height * v + _y) / float(whole.height));
}

void PartialTexture::DrawTriangle(FPoint p1, FPoint p2, FPoint p3, FPoint t1, FPoint t2, FPoint t3)
{
    _base->DrawTriangle(p1, p2, p3, MapPoint(t1._x, t1._y), MapPoint(t2._x, t2._y), MapPoint(t3._x, t3._y));
}

void PartialTexture::DrawQuadColored(FPoint p1, Color c1, FPoint p2, Color c2, FPoint p3, Color c3, FPoint p4, Color c4,
                                     const TextureWindow& window)
{
    _base->DrawQuadColored(p1, c1, p2, c2, p3, c3, p4, c4, MapWindow(window));
}

void PartialTexture::DrawQuad(FPoint p1, FPoint p2, FPoint p3, FPoint p4, const TextureWindow& window)
{
    _base->DrawQuad(p1, p2, p3, p4, MapWindow(window));
}

void PartialTexture::DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow& window)
{
    _base->DrawRectF(xStart, xEnd, yStart, yEnd, MapWindow(window));
}

void PartialTexture::DrawPart(const Rect& rect, const TextureWindow& window)
{
    _base->DrawPart(rect, MapWindow(window));
}

void PartialTexture::DrawPartSilhouette(const Rect& rect, const TextureWindow& window)
{
    _base->DrawPartSilhouette(rect, MapWindow(window));
}

void PartialTexture::DrawAtF(float x, float y)
{
    DrawRectF(x, x + float(_width), y, y + float(_height), TextureWindow::Whole());
}

void PartialTexture::Draw(int x, int y) { DrawPart(Rect(x, y, _width, _height), TextureWindow::Whole()); }

void PartialTexture::DrawSilhouette(int x, int y)
{
    DrawPartSilhouette(Rect(x, y, _width, _height), TextureWindow::Whole());
}

bool PartialTexture::IsOpaquePixel(int x, int y)
{
    CheckLoaded();
    // Without this test a point beside the frame would be answered from its neighbour on the
    // sheet. Both hit tests give false outside, so a false from one does not imply a true from the
    // other.
    if (!GetRect().Contains(x, y))
        return false;
    return _base->IsOpaquePixel(x + _x, y + _y);
}

bool PartialTexture::IsTransparentPixel(int x, int y)
{
    CheckLoaded();
    if (!GetRect().Contains(x, y))
        return false;
    return _base->IsTransparentPixel(x + _x, y + _y);
}
