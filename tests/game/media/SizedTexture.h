#pragma once
#include "game/core/geometry/Rect.h"
#include "game/media/textures/Texture.h"
#include "game/media/textures/TextureWindow.h"

// A picture of a given size with no device behind it: it loads, binds and
// draws nothing, and no pixel of it is opaque. Enough for controls that lay
// out by their pictures' sizes; fakes that must record some of it build on it.
class SizedTexture : public Texture {
public:
    SizedTexture(int width, int height) : _width(width), _height(height) {}

    void AddReference() override {}
    void RemoveReference() override {}
    void Load() override {}
    void Unload() override {}
    Rect GetRect() override { return Rect(0, 0, _width, _height); }
    void DrawTriangle(FPoint, FPoint, FPoint, FPoint, FPoint, FPoint) override {}
    void DrawQuadColored(FPoint, Color, FPoint, Color, FPoint, Color, FPoint, Color, const TextureWindow&) override {}
    void DrawQuad(FPoint, FPoint, FPoint, FPoint, const TextureWindow&) override {}
    void DrawRectF(float, float, float, float, const TextureWindow&) override {}
    void DrawPart(const Rect&, const TextureWindow&) override {}
    void DrawAtF(float, float) override {}
    void Draw(int, int) override {}
    void DrawPartSilhouette(const Rect&, const TextureWindow&) override {}
    void DrawSilhouette(int, int) override {}
    void Bind() override {}
    void BindSilhouette() override {}
    void Unbind() override {}
    bool IsOpaquePixel(int, int) override { return false; }
    bool IsTransparentPixel(int, int) override { return false; }

private:
    int _width;
    int _height;
};
