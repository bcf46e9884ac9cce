#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/textures/composite/ShowingTexture.h"

class XmlElement;

// A picture (the inner texture, owned) placed inside a larger whole that is
// otherwise transparent: it reports the whole's size, draws the inner picture
// at its place and answers hit tests for the whole. Only whole-picture drawing
// makes sense for it; free geometry is refused.
class TransparentExtensionTexture : public ShowingTexture {
public:
    // "x", "y", "wholeWidth", "wholeHeight", "innerWidth", "innerHeight" and a
    // "texture" child describing the inner picture.
    explicit TransparentExtensionTexture(ObjectWeakPointer<XmlElement> description);
    // The whole must start at (0, 0).
    TransparentExtensionTexture(ObjectSmartPointer<Texture> base, const Rect& innerRect, const Rect& wholeRect);

    Rect GetRect() override { return Rect(0, 0, _wholeWidth, _wholeHeight); }
    Rect GetInnerRect() override { return Rect(_x, _y, _innerWidth, _innerHeight); }

    void DrawTriangle(FPoint p1, FPoint p2, FPoint p3, FPoint t1, FPoint t2, FPoint t3) override;
    void DrawQuadColored(FPoint p1, Color c1, FPoint p2, Color c2, FPoint p3, Color c3, FPoint p4, Color c4,
                         const TextureWindow& window) override;
    void DrawQuad(FPoint p1, FPoint p2, FPoint p3, FPoint p4, const TextureWindow& window) override;
    void DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow& window) override;
    void DrawPart(const Rect& rect, const TextureWindow& window) override;
    void DrawAtF(float x, float y) override;
    void Draw(int x, int y) override;
    void DrawPartSilhouette(const Rect& rect, const TextureWindow& window) override;
    void DrawSilhouette(int x, int y) override;

    bool IsOpaquePixel(int x, int y) override;
    bool IsTransparentPixel(int x, int y) override;

protected:
    ObjectWeakPointer<Texture> Base() const override { return _base; }

private:
    ObjectSmartPointer<Texture> _base;
    int _x = 0;
    int _y = 0;
    int _wholeWidth = 0;
    int _wholeHeight = 0;
    int _innerWidth = 0;
    int _innerHeight = 0;
};
