#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/DeviceVertex.h"

#include <cstdint>
#include <string>
#include <vector>

// A triangle mesh as a model file gives it: vertices, texture vertices and
// faces that point into both lists by index. Lives only while a model loads.
class MeshData {
public:
    static constexpr int CORNERS = 3;

    struct Face {
        std::int32_t vertex[CORNERS] = {0, 0, 0};
        // Zero until the file names them, so a face without texture corners
        // still points somewhere known.
        std::int32_t textureVertex[CORNERS] = {0, 0, 0};
        Color color[CORNERS];
    };

    std::vector<Vector3> vertices;
    // u, v, w: only u and v reach the device.
    std::vector<Vector3> textureVertices;
    std::vector<Face> faces;

    // Every corner of every face names a vertex that exists, and a texture
    // vertex that exists when the mesh has any (without any, corners take
    // (0, 0)). The first bad corner is reported with the file name.
    bool CheckIndices(const std::string& fileName) const;
    // Three device vertices a face, in face order. The indices must have passed
    // CheckIndices.
    std::vector<DeviceVertex> TriangleList() const;
};
