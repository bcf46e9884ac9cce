#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/textures/composite/ShowingTexture.h"

class XmlElement;

// A rectangle of a base texture seen as a picture of its own: its own size and
// its own 0..1 texture coordinates. Frames cut from one sheet are such textures.
class PartialTexture : public ShowingTexture {
public:
    // "x", "y", "width", "height" and the id "base" of a registered texture.
    explicit PartialTexture(ObjectWeakPointer<XmlElement> description);
    PartialTexture(ObjectWeakPointer<Texture> base, const Rect& rect);

    Rect GetRect() override { return Rect(0, 0, _width, _height); }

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

    // A window of this picture as a window of the base.
    TextureWindow MapWindow(const TextureWindow& src);
    FPoint MapPoint(float u, float v);

protected:
    ObjectWeakPointer<Texture> Base() const override { return _base; }

private:
    void CheckGeometry();

    ObjectWeakPointer<Texture> _base;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
};
