#pragma once
#include "game/media/render/MeshData.h"

#include <string>

// The binary form of a model kept beside its text, so that later runs need not
// parse the text: little-endian, no header. A count of vertices and their x, y,
// z floats; a count of texture vertices and their u, v, w; a count of faces,
// each as six int32 indices (three vertices, three texture vertices) and three
// corner colours as red, green, blue, alpha bytes.
class MeshCache {
public:
    // The model's name with its last three characters replaced by "bin"
    // (a model that ends in "bin" is its own cache).
    static std::string NameFor(const std::string& modelPath);

    // False, with a report naming the file, when a count is negative or more
    // than the bytes left hold.
    static bool Parse(const std::string& fileName, const std::string& bytes, MeshData& mesh);
    static std::string Compose(const MeshData& mesh);
};
