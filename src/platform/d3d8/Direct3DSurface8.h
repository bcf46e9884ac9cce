#pragma once
#include "platform/d3d8/ComObject.h"
#include "platform/d3d8/D3d8Types.h"

#include <cstdint>
#include <vector>

namespace d3d8 {

class DeviceCore;
class IDirect3DTexture8;

// Level 0 of a texture, or the device's back buffer. A lock of the back buffer
// reads the frame drawn so far (rows top first, blue-green-red-x bytes).
class IDirect3DSurface8 : public ComObject {
public:
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT UnlockRect();

private:
    friend class DeviceCore;
    friend class IDirect3DDevice8;
    friend class IDirect3DTexture8;
    explicit IDirect3DSurface8(IDirect3DTexture8* texture);
    explicit IDirect3DSurface8(DeviceCore* backBufferOf);
    ~IDirect3DSurface8() override;

    IDirect3DTexture8* _texture = nullptr;
    DeviceCore* _core = nullptr;
    std::vector<std::uint8_t> _pixels;
    bool _locked = false;
};

} // namespace d3d8
