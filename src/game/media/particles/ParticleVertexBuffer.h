#pragma once
#include "game/media/particles/ParticleSystem.h"
#include "game/media/render/DeviceVertex.h"

#include <cstdint>

namespace d3d8 {
class IDirect3DVertexBuffer8;
}

// A particle quad's vertex: the device's one 2D vertex format.
using ParticleVertex = DeviceVertex;

// The one vertex buffer that every particle system fills and draws in a single
// call: six vertices for each of a system's particles. Made with the device, in
// the managed pool, so it outlives device resets.
class ParticleVertexBuffer {
public:
    static constexpr int VERTICES_PER_QUAD = 6;
    static constexpr int VERTEX_COUNT = ParticleSystem::MAX_PARTICLES * VERTICES_PER_QUAD;

    void Create();
    void Release();

    // The quad of slot k: centre (x, y), turned by angle radians, texture
    // window u0..u1 across and vLow..vHigh from its lower to its upper edge.
    void SetQuad(int k, float x, float y, float width, float height, float angle, std::uint32_t color, float u0,
                 float u1, float vLow, float vHigh);
    // The whole texture, with the colour given as its blue, green, red and alpha bytes.
    void SetQuad(int k, float x, float y, float width, float height, float angle, std::uint8_t blue, std::uint8_t green,
                 std::uint8_t red, std::uint8_t alpha);
    void SetCount(int count) { _count = count; }
    // Copies the first count vertices into the device buffer.
    void Upload();
    // Draws the uploaded vertices as a triangle list.
    void Draw();

    const ParticleVertex* Vertices() const { return _vertices; }

private:
    d3d8::IDirect3DVertexBuffer8* _buffer = nullptr;
    ParticleVertex _vertices[VERTEX_COUNT]{};
    int _count = 0;
};

ParticleVertexBuffer& GetParticleVertexBuffer();
