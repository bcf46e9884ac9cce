/*
 * Builds particle quads in a CPU array and copies the filled part to a device vertex buffer for
 * one draw call. The order is SetQuad for slots 0 upwards, SetCount with the number of vertices,
 * Upload, then Draw. Without a device buffer, or with a count of 0, Upload and Draw do nothing.
 */
#include "game/media/particles/ParticleVertexBuffer.h"

#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cmath>
#include <cstring>

void ParticleVertexBuffer::Create()
{
    // A repeated Create gives back the old buffer first, which would otherwise leak.
    Release();
    GetRenderDevice().CreateVertexBuffer(&_buffer, VERTEX_COUNT);
}

void ParticleVertexBuffer::Release()
{
    if (_buffer) {
        _buffer->Release();
        _buffer = nullptr;
    }
}

void ParticleVertexBuffer::SetQuad(int k, float x, float y, float width, float height, float angle, std::uint32_t color,
                                   float u0, float u1, float vLow, float vHigh)
{
    float c = std::cos(angle), s = std::sin(angle);
    float halfWidth = width / 2, halfHeight = height / 2;
    auto corner = [&](float dx, float dy, float u, float v) {
        // Turns the corner about the centre: at a quarter turn, the offset (1, 0) lands at (x, y +
        // 1).
        return ParticleVertex{x + c * dx - s * dy, y + s * dx + c * dy, 0, color, u, v};
    };
    ParticleVertex lowLeft = corner(-halfWidth, -halfHeight, u0, vLow);
    ParticleVertex lowRight = corner(halfWidth, -halfHeight, u1, vLow);
    ParticleVertex highLeft = corner(-halfWidth, halfHeight, u0, vHigh);
    ParticleVertex highRight = corner(halfWidth, halfHeight, u1, vHigh);
    // k has to stay below MAX_PARTICLES, the number of slots the array has room for.
    ParticleVertex* quad = _vertices + k * VERTICES_PER_QUAD;
    // A triangle list has no shared vertices, so the two on the diagonal, lowRight and highLeft,
    // are written twice.
    quad[0] = lowLeft;
    quad[1] = lowRight;
    quad[2] = highLeft;
    quad[3] = lowRight;
    quad[4] = highLeft;
    quad[5] = highRight;
}

void ParticleVertexBuffer::SetQuad(int k, float x, float y, float width, float height, float angle, std::uint8_t blue,
                                   std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
{
    std::uint32_t color = std::uint32_t(alpha) << 24 | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
    SetQuad(k, x, y, width, height, angle, color, 0, 1, 0, 1);
}

void ParticleVertexBuffer::Upload()
{
    if (!_buffer || _count <= 0)
        return;
    std::uint8_t* data = nullptr;
    // Just the filled part is copied: 2 quads are 12 vertices of 24 bytes, 288 bytes.
    d3d8::UINT bytes = d3d8::UINT(_count) * d3d8::UINT(sizeof(ParticleVertex));
    if (_buffer->Lock(0, bytes, &data, 0) != d3d8::D3D_OK)
        return;
    std::memcpy(data, _vertices, bytes);
    _buffer->Unlock();
}

void ParticleVertexBuffer::Draw()
{
    if (_buffer && _count > 0)
        GetRenderDevice().DrawVertexBuffer(_buffer, _count);
}

ParticleVertexBuffer& GetParticleVertexBuffer()
{
    static ParticleVertexBuffer buffer;
    return buffer;
}
