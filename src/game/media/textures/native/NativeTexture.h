#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/textures/native/NativeTextureLoader.h"
#include "game/media/textures/sampling/NativeTextureAddress.h"
#include "game/media/textures/sampling/NativeTextureColorOp.h"
#include "game/media/textures/sampling/NativeTextureFilter.h"
#include "game/media/textures/native/NativeTextureStorage.h"
#include "game/media/textures/Texture.h"

class XmlElement;

// A texture drawn straight from a device texture, assembled from five policies
// read from its description: filter, addressing, colour operation, storage and
// loader. Every drawing operation binds, applies the policies, checks the
// caller's texture coordinates, draws, and clears stage 0 again. When it loads
// is left to its kind.
class NativeTexture : public Texture {
public:
    NativeTexture(ObjectWeakPointer<XmlElement> description, ObjectSmartPointer<NativeTextureLoader> loader);
    ~NativeTexture() noexcept(false) override;

    void Load() override;
    void Unload() override;
    Rect GetRect() override;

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
    void Bind() override;
    void BindSilhouette() override;
    void Unbind() override;

    bool IsOpaquePixel(int x, int y) override;
    bool IsTransparentPixel(int x, int y) override;

    // The device texture exists.

protected:
    // Picture coordinates to device-texture coordinates: (u * factorX, v * factorY).
    virtual void GetDeviceFactors(float& factorX, float& factorY) = 0;
    // The whole picture at its own size with its lower-left corner at (x, y).
    virtual void DrawWhole(int x, int y) = 0;

    ObjectWeakPointer<NativeTextureLoader> GetLoader() const { return _loader; }

private:
    void BindWith(bool silhouette);
    void CheckWindow(const TextureWindow& window);
    TextureWindow DeviceWindow(const TextureWindow& window);
    void DrawPartWith(bool silhouette, const Rect& rect, const TextureWindow& window);
    void DrawWholeWith(bool silhouette, int x, int y);

    ObjectSmartPointer<NativeTextureFilter> _filter;
    ObjectSmartPointer<NativeTextureAddress> _address;
    ObjectSmartPointer<NativeTextureColorOp> _colorOp;
    ObjectSmartPointer<NativeTextureStorage> _storage;
    ObjectSmartPointer<NativeTextureLoader> _loader;
};
