#pragma once
#include "game/media/render/VertexBuffer.h"

#include <string>

class MeshData;

// A vertex buffer filled from a model file: an ASCII Scene Export text, or
// the binary cache beside it. Made empty by the resource manager's model loader.
class LoadedVertexBuffer : public VertexBuffer {
public:
    // Reads the cache when it exists; otherwise parses the text and writes the
    // cache. A text that cannot be opened leaves the buffer empty; a broken
    // file is reported with its name, and leaves the buffer empty too.
    void ReadAse(const std::string& path);

private:
    // False (reported) when a face points past the lists; the buffer is then empty.
    bool Build(const MeshData& mesh, const std::string& fileName);
};
