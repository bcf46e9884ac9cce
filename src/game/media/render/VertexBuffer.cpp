/*
 * Keeps a triangle list in memory and a matching device buffer. Callers use Create, write the
 * vertices, then call Fill before Draw.
 */
#include "game/media/render/VertexBuffer.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cstdint>
#include <cstring>

VertexBuffer::~VertexBuffer() noexcept(false) { ReleaseDeviceBuffer(); }

void VertexBuffer::ReleaseDeviceBuffer()
{
    if (_buffer != nullptr) {
        _buffer->Release();
        _buffer = nullptr;
    }
}

void VertexBuffer::Create(int count)
{
    ASSERT(count >= 0);
    // The old buffer must go before the pointer is reused; with a count of zero it stays null,
    // which makes Fill and Draw do nothing.
    ReleaseDeviceBuffer();
    _count = count < 0 ? 0 : count;
    _vertices.assign(std::size_t(_count), DeviceVertex{});
    // An empty mesh has nothing to keep on the device.
    if (_count > 0)
        GetRenderDevice().CreateVertexBuffer(&_buffer, _count);
}

void VertexBuffer::Fill()
{
    if (_buffer == nullptr)
        return;
    std::uint8_t* data = nullptr;
    // The size comes from the vector, so callers must not grow it past the created count.
    std::size_t bytes = _vertices.size() * sizeof(DeviceVertex);
    if (_buffer->Lock(0, unsigned(bytes), &data, 0) != d3d8::D3D_OK || data == nullptr)
        return;
    std::memcpy(data, _vertices.data(), bytes);
    _buffer->Unlock();
}

void VertexBuffer::Draw()
{
    if (_buffer == nullptr)
        return;
    GetRenderDevice().DrawVertexBuffer(_buffer, _count);
}
