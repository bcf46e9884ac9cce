/*
 * Places an owned picture inside a larger transparent whole. Drawing shifts the position by the
 * inner offset and leaves the border undrawn, while hit tests shift the point the other way before
 * asking the base. Only Draw, DrawAtF and DrawSilhouette work; the operations taking a window or
 * free corners assert. Hit tests also need a reference held, as ShowingTexture checks.
 */
#include "game/media/textures/composite/TransparentExtensionTexture.h"

#include "game/core/failure/Assert.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

TransparentExtensionTexture::TransparentExtensionTexture(ObjectWeakPointer<XmlElement> description)
{
    _x = description->GetIntAttribute("x");
    _y = description->GetIntAttribute("y");
    _wholeWidth = description->GetIntAttribute("wholeWidth");
    _wholeHeight = description->GetIntAttribute("wholeHeight");
    _innerWidth = description->GetIntAttribute("innerWidth");
    _innerHeight = description->GetIntAttribute("innerHeight");
    ASSERT(_x >= 0);
    ASSERT(_y >= 0);
    ASSERT(_wholeWidth > 0);
    ASSERT(_wholeHeight > 0);
    ASSERT(_innerWidth > 0);
    ASSERT(_innerHeight > 0);
    // Touching the far edge is allowed: _x 10 and _innerWidth 20 fit a _wholeWidth of 30.
    ASSERT(_x + _innerWidth <= _wholeWidth);
    ASSERT(_y + _innerHeight <= _wholeHeight);
    ObjectWeakPointer<XmlElement> inner = description->GetFirstChildElement("texture");
    ASSERT(inner != NULL);
    // The child goes through the factory again, so the inner picture may be of any kind, even
    // another composite. This object owns the result, unlike a partial texture, which refers to a
    // registered one.
    if (inner != NULL)
        _base = TextureFactory(inner);
}

TransparentExtensionTexture::TransparentExtensionTexture(ObjectSmartPointer<Texture> base, const Rect& innerRect,
                                                         const Rect& wholeRect)
    : _base(base), _x(innerRect.x), _y(innerRect.y), _wholeWidth(wholeRect.width), _wholeHeight(wholeRect.height),
      _innerWidth(innerRect.width), _innerHeight(innerRect.height)
{
    ASSERT(_x >= 0);
    ASSERT(_y >= 0);
    ASSERT(_innerWidth > 0);
    ASSERT(_innerHeight > 0);
    ASSERT(_wholeWidth > 0);
    ASSERT(_wholeHeight > 0);
    // Only the size of wholeRect is stored, so an origin other than zero would be lost.
    ASSERT(wholeRect.x == 0);
    ASSERT(wholeRect.y == 0);
    ASSERT(_base != NULL);
}

// A window of the whole can take in border that has no pixels in the base, so this and the next
// five operations have nothing to pass on.
void TransparentExtensionTexture::DrawTriangle(FPoint, FPoint, FPoint, FPoint, FPoint, FPoint) { ASSERT(false); }

void TransparentExtensionTexture::DrawQuadColored(FPoint, Color, FPoint, Color, FPoint, Color, FPoint, Color,
                                                  const TextureWindow&)
{
    ASSERT(false);
}

void TransparentExtensionTexture::DrawQuad(FPoint, FPoint, FPoint, FPoint, const TextureWindow&) { ASSERT(false); }

void TransparentExtensionTexture::DrawRectF(float, float, float, float, const TextureWindow&) { ASSERT(false); }

void TransparentExtensionTexture::DrawPart(const Rect&, const TextureWindow&) { ASSERT(false); }

void TransparentExtensionTexture::DrawPartSilhouette(const Rect&, const TextureWindow&) { ASSERT(false); }

// With _x 10 and _y 5, drawing the whole at (100, 50) puts the inner picture at (110, 55).
void TransparentExtensionTexture::DrawAtF(float x, float y) { _base->DrawAtF(x + float(_x), y + float(_y)); }

void TransparentExtensionTexture::Draw(int x, int y) { _base->Draw(x + _x, y + _y); }

void TransparentExtensionTexture::DrawSilhouette(int x, int y) { _base->DrawSilhouette(x + _x, y + _y); }

bool TransparentExtensionTexture::IsOpaquePixel(int x, int y)
{
    CheckLoaded();
    // Both rectangles are in the whole's coordinates, so they are tested before the shift. The
    // border counts as not opaque.
    if (!GetRect().Contains(x, y) || !GetInnerRect().Contains(x, y))
        return false;
    // The base counts from its own corner: x 12 with _x 10 asks for its column 2.
    return _base->IsOpaquePixel(x - _x, y - _y);
}

bool TransparentExtensionTexture::IsTransparentPixel(int x, int y)
{
    CheckLoaded();
    if (!GetRect().Contains(x, y))
        return false;
    // Here the border differs from the outside: a point in the whole but not in the inner picture
    // is transparent, while a point outside the whole gave false above.
    if (!GetInnerRect().Contains(x, y))
        return true;
    return _base->IsTransparentPixel(x - _x, y - _y);
}
