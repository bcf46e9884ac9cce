/*
 * Draws a picture from a Direct3D 8 texture, using parts chosen by name from its description. The
 * storage gets the loader at construction and answers for loading, size and hit tests, while
 * drawing binds through the loader. A drawing call binds, applies the sampling parts, turns
 * picture coordinates into device coordinates, draws and unbinds. The two variants at the end
 * differ in their loader, in the factors they give and in how they draw the whole picture.
 */
#include "game/media/textures/native/NativeTexture.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/DeviceVertex.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/native/AsIsNativeTexture.h"
#include "game/media/textures/sampling/NativeTextureAddColorOp.h"
#include "game/media/textures/sampling/NativeTextureClampAddress.h"
#include "game/media/textures/native/NativeTextureIdentityLoader.h"
#include "game/media/textures/sampling/NativeTextureLinearFilter.h"
#include "game/media/textures/sampling/NativeTextureModulateColorOp.h"
#include "game/media/textures/sampling/NativeTextureNoAlphaColorOp.h"
#include "game/media/textures/native/NativeTextureOnQueryDiskStorage.h"
#include "game/media/textures/sampling/NativeTexturePointFilter.h"
#include "game/media/textures/native/NativeTexturePower2Loader.h"
#include "game/media/textures/native/NativeTexturePreloadDiskStorage.h"
#include "game/media/textures/sampling/NativeTextureWrapAddress.h"
#include "game/media/textures/native/Pow2NativeTexture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/d3d8/Direct3DDevice8.h"

using namespace d3d8;

namespace {

// Must match the layout of DeviceVertex: position, diffuse colour, one pair of texture
// coordinates. D3DFVF_XYZ means untransformed positions, so the device's matrices still apply to
// them.
const DWORD VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The render device's device of the moment, for the textures' parts to ask.
d3d8::IDirect3DDevice8* CurrentDevice() { return GetRenderDevice().GetD3dDevice(); }

// Hands over the function itself, not its result, so the parts ask for the device when they need
// it and hold no pointer that could go stale.
NativeTextureDevice DeviceQuery() { return CurrentDevice; }

// Names are compared exactly, so "Linear" counts as unknown. An unknown name is reported with the
// accepted ones and gives an empty pointer; the three makers below follow the same pattern.
ObjectSmartPointer<NativeTextureFilter> MakeFilter(const std::string& name, ObjectWeakPointer<XmlElement> description)
{
    if (name == "linear" || name == "bilinear")
        return ObjectSmartPointer<NativeTextureFilter>(new NativeTextureLinearFilter(DeviceQuery()));
    if (name == "point" || name == "nearest")
        return ObjectSmartPointer<NativeTextureFilter>(new NativeTexturePointFilter(DeviceQuery()));
    description->ReportBadValue("filter", name, "linear, bilinear, point or nearest");
    return ObjectSmartPointer<NativeTextureFilter>();
}

ObjectSmartPointer<NativeTextureAddress> MakeAddress(const std::string& name, ObjectWeakPointer<XmlElement> description)
{
    if (name == "clamp")
        return ObjectSmartPointer<NativeTextureAddress>(new NativeTextureClampAddress(DeviceQuery()));
    if (name == "repeat" || name == "wrap")
        return ObjectSmartPointer<NativeTextureAddress>(new NativeTextureWrapAddress(DeviceQuery()));
    description->ReportBadValue("address", name, "clamp, repeat or wrap");
    return ObjectSmartPointer<NativeTextureAddress>();
}

ObjectSmartPointer<NativeTextureColorOp> MakeColorOp(const std::string& name, ObjectWeakPointer<XmlElement> description)
{
    if (name == "modulate")
        return ObjectSmartPointer<NativeTextureColorOp>(new NativeTextureModulateColorOp(DeviceQuery()));
    if (name == "add")
        return ObjectSmartPointer<NativeTextureColorOp>(new NativeTextureAddColorOp(DeviceQuery()));
    if (name == "noalpha")
        return ObjectSmartPointer<NativeTextureColorOp>(new NativeTextureNoAlphaColorOp(DeviceQuery()));
    description->ReportBadValue("colorOp", name, "modulate, add or noalpha");
    return ObjectSmartPointer<NativeTextureColorOp>();
}

ObjectSmartPointer<NativeTextureStorage> MakeStorage(const std::string& name, ObjectWeakPointer<XmlElement> description,
                                                     ObjectWeakPointer<NativeTextureLoader> loader, bool wrap)
{
    // These three names select the same class; only "disk-onquery" gives a different storage.
    if (name == "memory-reverse" || name == "memory-keeping" || name == "disk-preload")
        return ObjectSmartPointer<NativeTextureStorage>(new NativeTexturePreloadDiskStorage(description, loader, wrap));
    if (name == "disk-onquery")
        return ObjectSmartPointer<NativeTextureStorage>(new NativeTextureOnQueryDiskStorage(description, loader, wrap));
    description->ReportBadValue("storage", name, "memory-reverse, memory-keeping, disk-preload or disk-onquery");
    return ObjectSmartPointer<NativeTextureStorage>();
}

// Flat drawing: the corners lie in the plane z = 0.
Vector3 At(FPoint p) { return Vector3(p._x, p._y, 0.0f); }

} // namespace

NativeTexture::NativeTexture(ObjectWeakPointer<XmlElement> description, ObjectSmartPointer<NativeTextureLoader> loader)
    : _loader(loader)
{
    // Filter, address and colour operation have defaults, so a description may omit them;
    // "storage" is read without one.
    _filter = MakeFilter(description->GetStringAttributeOrDef("filter", "linear"), description);
    _address = MakeAddress(description->GetStringAttributeOrDef("address", "clamp"), description);
    _colorOp = MakeColorOp(description->GetStringAttributeOrDef("colorOp", "modulate"), description);
    // The storage needs to know about wrapping, so the address must be made first. The NULL test
    // covers an address name that MakeAddress did not know.
    bool wrap = _address != NULL && _address.IsKindOf<NativeTextureWrapAddress>();
    _storage = MakeStorage(description->GetStringAttribute("storage"), description, _loader, wrap);
}

NativeTexture::~NativeTexture() noexcept(false)
{
    // The loader goes first: it checks that its device texture was released.
    _loader = ObjectSmartPointer<NativeTextureLoader>();
    // The rest goes in reverse order of declaration, and stays in that order even if the members
    // are rearranged in the header.
    _storage = ObjectSmartPointer<NativeTextureStorage>();
    _colorOp = ObjectSmartPointer<NativeTextureColorOp>();
    _address = ObjectSmartPointer<NativeTextureAddress>();
    _filter = ObjectSmartPointer<NativeTextureFilter>();
}

void NativeTexture::Load() { _storage->Load(); }

void NativeTexture::Unload() { _storage->Unload(); }

Rect NativeTexture::GetRect() { return _storage->GetRect(); }

bool NativeTexture::IsOpaquePixel(int x, int y) { return _storage->IsOpaquePixel(x, y); }

bool NativeTexture::IsTransparentPixel(int x, int y) { return _storage->IsTransparentPixel(x, y); }

// The silhouette differs only in the loader's bind call. Filter, addressing and colour operation
// are state of the device's texture stage, not of the texture, so they are applied at each bind;
// otherwise the settings of the texture drawn before would remain.
void NativeTexture::BindWith(bool silhouette)
{
    if (silhouette)
        _loader->BindTextureSilhouette();
    else
        _loader->BindTexture();
    _filter->Apply();
    _address->Apply();
    _colorOp->Apply();
}

void NativeTexture::Bind() { BindWith(false); }

void NativeTexture::BindSilhouette() { BindWith(true); }

// Direct3D holds a reference to a bound texture, so clearing the stage also lets go of it.
void NativeTexture::Unbind() { CurrentDevice()->SetTexture(0, NULL); }

// Two opposite corners are enough, because the other two combine the same u and v values. The
// check takes the caller's picture coordinates, before DeviceWindow scales them.
void NativeTexture::CheckWindow(const TextureWindow& window)
{
    _address->CheckCoordinates(window.xStart, window.yStart);
    _address->CheckCoordinates(window.xEnd, window.yEnd);
}

TextureWindow NativeTexture::DeviceWindow(const TextureWindow& window)
{
    float factorX = 1.0f, factorY = 1.0f;
    GetDeviceFactors(factorX, factorY);
    return TextureWindow{window.xStart * factorX, window.xEnd * factorX, window.yStart * factorY,
                         window.yEnd * factorY};
}

void NativeTexture::DrawTriangle(FPoint p1, FPoint p2, FPoint p3, FPoint t1, FPoint t2, FPoint t3)
{
    BindWith(false);
    // Checked unscaled, as in CheckWindow; the factors are applied only when the vertices are
    // filled in.
    _address->CheckCoordinates(t1._x, t1._y);
    _address->CheckCoordinates(t2._x, t2._y);
    _address->CheckCoordinates(t3._x, t3._y);
    float factorX = 1.0f, factorY = 1.0f;
    GetDeviceFactors(factorX, factorY);
    // The three corners share the render device's current colour; DrawQuadColored is the operation
    // that takes a colour per corner.
    std::uint32_t color = GetRenderDevice().GetCurrentColor();
    DeviceVertex v[3] = {{p1._x, p1._y, 0, color, t1._x * factorX, t1._y * factorY},
                         {p2._x, p2._y, 0, color, t2._x * factorX, t2._y * factorY},
                         {p3._x, p3._y, 0, color, t3._x * factorX, t3._y * factorY}};
    // In Direct3D 8 a vertex format code passed here selects the fixed-function pipeline with that
    // layout.
    CurrentDevice()->SetVertexShader(VERTEX_FORMAT);
    // The count is of primitives, not vertices: a strip of one triangle reads three. The vertices
    // are consumed during the call, so an array on the stack will do.
    CurrentDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 1, v, sizeof(DeviceVertex));
    Unbind();
}

void NativeTexture::DrawQuadColored(FPoint p1, Color c1, FPoint p2, Color c2, FPoint p3, Color c3, FPoint p4, Color c4,
                                    const TextureWindow& window)
{
    BindWith(false);
    CheckWindow(window);
    TextureWindow w = DeviceWindow(window);
    GetRenderDevice().DrawQuad3D(At(p1), At(p2), At(p3), At(p4), c1, c2, c3, c4, w.xStart, w.xEnd, w.yStart, w.yEnd);
    Unbind();
}

void NativeTexture::DrawQuad(FPoint p1, FPoint p2, FPoint p3, FPoint p4, const TextureWindow& window)
{
    BindWith(false);
    CheckWindow(window);
    TextureWindow w = DeviceWindow(window);
    GetRenderDevice().DrawQuadUV(At(p1), At(p2), At(p3), At(p4), w.xStart, w.xEnd, w.yStart, w.yEnd);
    Unbind();
}

void NativeTexture::DrawRectF(float xStart, float xEnd, float yStart, float yEnd, const TextureWindow& window)
{
    BindWith(false);
    CheckWindow(window);
    TextureWindow w = DeviceWindow(window);
    // The corners go row by row, not around the outline: both x edges at yStart, then both at
    // yEnd. Another order would twist the quad.
    GetRenderDevice().DrawQuadUV(Vector3(xStart, yStart, 0), Vector3(xEnd, yStart, 0), Vector3(xStart, yEnd, 0),
                                 Vector3(xEnd, yEnd, 0), w.xStart, w.xEnd, w.yStart, w.yEnd);
    Unbind();
}

// Common body of DrawPart and DrawPartSilhouette; the flag only reaches BindWith, so both cover
// the same pixels with the same window.
void NativeTexture::DrawPartWith(bool silhouette, const Rect& rect, const TextureWindow& window)
{
    BindWith(silhouette);
    CheckWindow(window);
    TextureWindow w = DeviceWindow(window);
    GetRenderDevice().DrawRectUV(rect, w.xStart, w.xEnd, w.yStart, w.yEnd);
    Unbind();
}

void NativeTexture::DrawPart(const Rect& rect, const TextureWindow& window) { DrawPartWith(false, rect, window); }

void NativeTexture::DrawPartSilhouette(const Rect& rect, const TextureWindow& window)
{
    DrawPartWith(true, rect, window);
}

void NativeTexture::DrawAtF(float x, float y)
{
    BindWith(false);
    Rect size = GetRect();
    float w = float(size.width), h = float(size.height);
    // The whole window still has to be scaled, since the picture may fill only part of the device
    // texture. A 64 by 32 picture at (10.5, 20) spans x to 74.5 and y to 52.
    TextureWindow d = DeviceWindow(TextureWindow::Whole());
    GetRenderDevice().DrawQuadUV(Vector3(x, y, 0), Vector3(x + w, y, 0), Vector3(x, y + h, 0), Vector3(x + w, y + h, 0),
                                 d.xStart, d.xEnd, d.yStart, d.yEnd);
    Unbind();
}

// DrawWhole is the variant's own step and neither binds nor unbinds, so it relies on being called
// between the two.
void NativeTexture::DrawWholeWith(bool silhouette, int x, int y)
{
    BindWith(silhouette);
    DrawWhole(x, y);
    Unbind();
}

void NativeTexture::Draw(int x, int y) { DrawWholeWith(false, x, y); }

void NativeTexture::DrawSilhouette(int x, int y) { DrawWholeWith(true, x, y); }

// The new loader passes straight into the base class, which owns it. The variant reaches it later
// through GetLoader.
Pow2NativeTexture::Pow2NativeTexture(ObjectWeakPointer<XmlElement> description)
    : NativeTexture(description, ObjectSmartPointer<NativeTextureLoader>(new NativeTexturePower2Loader(DeviceQuery())))
{
}

void Pow2NativeTexture::GetDeviceFactors(float& factorX, float& factorY)
{
    // Asked of the loader each time: its factors follow the last picture it took.
    GetLoader()->GetFactors(factorX, factorY);
}

void Pow2NativeTexture::DrawWhole(int x, int y)
{
    Rect size = GetRect();
    float factorX = 1.0f, factorY = 1.0f;
    GetDeviceFactors(factorX, factorY);
    // Width and height are the picture's, so the size on screen is not affected; the factors go
    // along separately for the texture coordinates.
    GetRenderDevice().DrawRectScaled(x, y, size.width, size.height, factorX, factorY);
}

AsIsNativeTexture::AsIsNativeTexture(ObjectWeakPointer<XmlElement> description)
    : NativeTexture(description,
                    ObjectSmartPointer<NativeTextureLoader>(new NativeTextureIdentityLoader(DeviceQuery())))
{
}

// Picture and device coordinates are the same here, so 0.5 stays 0.5.
void AsIsNativeTexture::GetDeviceFactors(float& factorX, float& factorY)
{
    factorX = 1.0f;
    factorY = 1.0f;
}

// No factors are passed on, because the picture fills its device texture.
void AsIsNativeTexture::DrawWhole(int x, int y)
{
    Rect size = GetRect();
    GetRenderDevice().DrawRect(x, y, size.width, size.height);
}
