// Model reader on arbitrary bytes, read both as a model text and as its binary
// cache, then turned into the triangle list a vertex buffer would receive.
#include "FuzzSupport.h"

#include "game/media/render/AseReader.h"
#include "game/media/render/MeshCache.h"
#include "game/media/render/MeshData.h"

#include <string>

namespace {

void Build(const MeshData& mesh, const std::string& fileName)
{
    if (mesh.CheckIndices(fileName))
        mesh.TriangleList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RunDecode([&] {
        AseReader reader("fuzz.ase", [](const MeshData& mesh) { Build(mesh, "fuzz.ase"); });
        reader.Read(bytes);
    });
    RunDecode([&] {
        MeshData mesh;
        if (MeshCache::Parse("fuzz.bin", bytes, mesh))
            Build(mesh, "fuzz.bin");
    });
    return 0;
}
