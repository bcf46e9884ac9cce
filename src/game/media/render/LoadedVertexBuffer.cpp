/*
 * Turns a model file into device vertices, taking the binary cache when it can be read and the
 * text otherwise. Both paths end in Build, which checks the indices before it expands the faces,
 * because the expansion looks them up without checks of its own.
 */
#include "game/media/render/LoadedVertexBuffer.h"

#include "game/media/render/AseReader.h"
#include "game/media/render/MeshCache.h"
#include "game/media/render/MeshData.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/files/SafeSave.h"

void LoadedVertexBuffer::ReadAse(const std::string& path)
{
    std::string cacheName = MeshCache::NameFor(path);
    std::string bytes;
    if (win32::ReadWholeFile(cacheName, bytes)) {
        MeshData mesh;
        if (MeshCache::Parse(cacheName, bytes, mesh))
            Build(mesh, cacheName);
        return;
    }
    std::string text;
    if (!win32::ReadWholeFile(path, text))
        return;
    // The cache is written only for a mesh that Build accepted, so one with bad indices is
    // reported again on each load.
    AseReader reader(path, [&](const MeshData& mesh) {
        if (!Build(mesh, path))
            return;
        // The cache is replaced whole or not at all: a cut-off cache would
        // stop every later start.
        win32::WriteFileSafely(cacheName, MeshCache::Compose(mesh));
    });
    reader.Read(text);
}

bool LoadedVertexBuffer::Build(const MeshData& mesh, const std::string& fileName)
{
    if (!mesh.CheckIndices(fileName)) {
        Create(0);
        return false;
    }
    std::vector<DeviceVertex> list = mesh.TriangleList();
    Create(int(list.size()));
    GetVertices() = list;
    Fill();
    return true;
}
