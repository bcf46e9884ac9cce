#pragma once
#include "game/core/objects/Interface.h"
#include "game/media/render/DeviceVertex.h"

#include <vector>

namespace d3d8 {
class IDirect3DVertexBuffer8;
}

// A static triangle list in a device vertex buffer of the managed pool, which
// survives a device reset, so a mesh is built once. A copy of the vertices
// stays in memory for whoever fills or reads them.
class VertexBuffer : public virtual Interface {
public:
    VertexBuffer() = default;
    ~VertexBuffer() noexcept(false) override;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    // Room for count vertices in memory and on the device; what was there goes.
    void Create(int count);
    // The vertices in memory into the device buffer.
    void Fill();
    // count / 3 triangles; the caller has set the matrices, texture and states.
    void Draw();

    int GetCount() const { return _count; }
    std::vector<DeviceVertex>& GetVertices() { return _vertices; }
    const std::vector<DeviceVertex>& GetVertices() const { return _vertices; }

private:
    void ReleaseDeviceBuffer();

    d3d8::IDirect3DVertexBuffer8* _buffer = nullptr;
    int _count = 0;
    std::vector<DeviceVertex> _vertices;
};
