/*
 * Checks a loaded mesh and flattens it into the vertex list the device draws. Shared vertices are
 * repeated for each face corner, since position, colour and texture coordinates come from
 * different lists and meet only there.
 */
#include "game/media/render/MeshData.h"

#include "game/core/failure/Assert.h"

namespace {

// Packs the colour as the device's ARGB: opaque red (255, 0, 0, 255) becomes 0xFFFF0000.
std::uint32_t DeviceColor(const Color& color)
{
    return (std::uint32_t(color.alpha) << 24) | (std::uint32_t(color.red) << 16) | (std::uint32_t(color.green) << 8) |
           std::uint32_t(color.blue);
}

// The sign is tested before the cast, which would turn -1 into a huge unsigned number.
bool Inside(std::int32_t index, std::size_t size) { return index >= 0 && std::size_t(index) < size; }

} // namespace

bool MeshData::CheckIndices(const std::string& fileName) const
{
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (int k = 0; k < CORNERS; ++k) {
            const Face& face = faces[f];
            std::string broken;
            if (!Inside(face.vertex[k], vertices.size()))
                broken = "vertex " + std::to_string(face.vertex[k]) + " of " + std::to_string(vertices.size());
            else if (!textureVertices.empty() && !Inside(face.textureVertex[k], textureVertices.size()))
                broken = "texture vertex " + std::to_string(face.textureVertex[k]) + " of " +
                         std::to_string(textureVertices.size());
            // Stops at the first bad corner, so a badly broken file gives one report and not
            // thousands.
            if (!broken.empty()) {
                REPORT_ERROR("Broken mesh file \"" + fileName + "\": face " + std::to_string(f) + " uses " + broken);
                return false;
            }
        }
    return true;
}

std::vector<DeviceVertex> MeshData::TriangleList() const
{
    std::vector<DeviceVertex> list;
    // Two faces give 6 vertices; reserving them at once spares the regrowth.
    list.reserve(faces.size() * CORNERS);
    for (const Face& face : faces)
        for (int k = 0; k < CORNERS; ++k) {
            const Vector3& position = vertices[std::size_t(face.vertex[k])];
            Vector3 texture = textureVertices.empty() ? Vector3() : textureVertices[std::size_t(face.textureVertex[k])];
            list.push_back(
                DeviceVertex{position.x, position.y, position.z, DeviceColor(face.color[k]), texture.x, texture.y});
        }
    return list;
}
