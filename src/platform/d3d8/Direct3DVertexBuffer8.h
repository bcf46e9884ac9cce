#pragma once
#include "platform/d3d8/ComObject.h"
#include "platform/d3d8/D3d8Types.h"

#include <cstdint>
#include <vector>

namespace d3d8 {

class DeviceCore;

// Vertices kept in memory; drawing reads them as it reads user memory.
class IDirect3DVertexBuffer8 : public ComObject {
public:
    HRESULT Lock(UINT offset, UINT size, std::uint8_t** data, DWORD flags);
    HRESULT Unlock();

private:
    friend class DeviceCore;
    friend class IDirect3DDevice8;
    IDirect3DVertexBuffer8(DeviceCore* core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    ~IDirect3DVertexBuffer8() override;

    DeviceCore* _core;
    std::vector<std::uint8_t> _data;
    DWORD _usage, _fvf;
    D3DPOOL _pool;
    bool _locked = false;
};

} // namespace d3d8
