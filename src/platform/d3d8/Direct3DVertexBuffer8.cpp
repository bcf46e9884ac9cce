/*
 * Holds vertices in plain memory, zeroed at creation, and lends out a pointer to them between Lock
 * and Unlock. Nothing is uploaded on Unlock; DrawPrimitive reads the bytes when it draws and
 * refuses a locked buffer.
 */
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include "platform/d3d8/DeviceCore.h"

namespace d3d8 {

IDirect3DVertexBuffer8::IDirect3DVertexBuffer8(DeviceCore* core, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : _core(core), _data(length, 0), _usage(usage), _fvf(fvf), _pool(pool)
{
    _core->AddChild();
    if (_pool == D3DPOOL_DEFAULT)
        ++_core->_defaultPoolResources;
}

IDirect3DVertexBuffer8::~IDirect3DVertexBuffer8()
{
    if (_pool == D3DPOOL_DEFAULT)
        --_core->_defaultPoolResources;
    _core->ReleaseChild();
}

HRESULT IDirect3DVertexBuffer8::Lock(UINT offset, UINT size, std::uint8_t** data, DWORD)
{
    // Subtracting the offset avoids the wrap that offset + size could have: offset 100 of 192
    // bytes leaves 92, so size 100 is refused. Size 0 skips that check.
    if (!data || _locked || offset > _data.size() || (size != 0 && size > _data.size() - offset))
        return D3DERR_INVALIDCALL;
    // Vertices already batched were copied; the buffer may change under them.
    _locked = true;
    *data = _data.data() + offset;
    return D3D_OK;
}

HRESULT IDirect3DVertexBuffer8::Unlock()
{
    if (!_locked)
        return D3DERR_INVALIDCALL;
    _locked = false;
    return D3D_OK;
}

} // namespace d3d8
