#pragma once
#include "game/media/render/MeshData.h"

#include <functional>
#include <string>
#include <vector>

// Reads the text of an ASCII Scene Export model: the vertices, texture
// vertices and faces of its *MESH blocks, inside *GEOMOBJECT blocks. Blocks
// and keywords it does not know are skipped whole. Vertices and faces of every
// mesh accumulate; at the end of each *MESH block the mesh so far is handed on.
class AseReader {
public:
    using MeshEnded = std::function<void(const MeshData&)>;

    // fileName names the text in reports.
    AseReader(std::string fileName, MeshEnded meshEnded);

    // The whole text; false when a line could not be read (reported with the
    // file name and line number).
    bool Read(const std::string& text);

private:
    enum State {
        OUTSIDE = 0,
        GEOMETRY_OBJECT = 1,
        MESH = 5,
        VERTEX_LIST = 6,
        FACE_LIST = 7,
        TEXTURE_VERTEX_LIST = 8,
        TEXTURE_FACE_LIST = 9,
        NORMALS = 10,
        UNKNOWN_BLOCK = 11,
    };

    bool ReadLine(const std::string& line);
    // The keywords of a state; false when the line matched none.
    bool ReadKeyword(State state, const char* line, bool& broken);
    bool ReadPoint(const char* rest, std::vector<Vector3>& points);
    bool ReadFace(const char* rest);
    bool ReadTextureFace(const char* rest);
    bool Broken(const std::string& why);

    std::string _fileName;
    MeshEnded _meshEnded;
    std::vector<State> _states;
    MeshData _mesh;
    int _lineNumber = 0;
};
