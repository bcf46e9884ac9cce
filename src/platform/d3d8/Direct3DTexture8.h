#pragma once
#include "platform/d3d8/ComObject.h"
#include "platform/d3d8/D3d8Types.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace d3d8 {

class DeviceCore;
class IDirect3DSurface8;

// A 32-bit texture. Only level 0 holds pixels (the engine never filters between
// levels); a lock hands out rows of exactly width x 4 bytes, top row first.
class IDirect3DTexture8 : public ComObject {
public:
    DWORD GetLevelCount() const { return _levels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect(UINT level);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface);

private:
    friend class DeviceCore;
    friend class IDirect3DDevice8;
    friend class IDirect3DSurface8;
    IDirect3DTexture8(DeviceCore* core, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                      D3DPOOL pool);
    ~IDirect3DTexture8() override;
    std::size_t ByteSize() const { return std::size_t(_width) * _height * 4; }

    DeviceCore* _core;
    unsigned _glName = 0;
    UINT _width, _height, _levels;
    DWORD _usage;
    D3DFORMAT _format;
    D3DPOOL _pool;
    // The pixels while locked (and between the locks of a dynamic texture).
    // A lock fills it whole, from the texture or with zeros; zeros come with
    // the memory (a large block is fresh pages), not from a fill of it.
    struct FreeMemory {
        void operator()(std::uint8_t* block) const { std::free(block); }
    };
    std::unique_ptr<std::uint8_t[], FreeMemory> _shadow;
    bool _shadowValid = false;
    // Pixels were ever put in: until then the texture is all zeros, and a
    // lock hands out zeros without reading them back from the driver, which
    // a software driver does at the cost of a copy of the whole picture.
    bool _written = false;
    // Every texel's alpha is full (always so without an alpha channel).
    bool _opaque = false;
    // The texels outside this box, rows [top, bottom) and columns [left,
    // right), are known to be clear: a draw that blends by their alpha
    // changes no pixel there. The whole texture unless a lock of all of it
    // showed otherwise.
    struct TexelBox {
        UINT left, top, right, bottom;
    };
    TexelBox _visible;
    void FindVisibleTexels();
    // Changes whenever the pixels may have, and no two textures share one: a
    // draw remembered by its texture's version is drawn again the same only
    // while the version stands.
    std::uint64_t _version = 0;
    void ContentChanged();
    bool _locked = false;
    DWORD _lockFlags = 0;
    long _lockTop = 0, _lockBottom = 0;
};

} // namespace d3d8
