/*
 * Parses a model text line by line with a stack of open blocks, whose top decides which keywords
 * count. Opening keywords push a state, a closing brace pops it, and entry lines inside the list
 * blocks append to one mesh or fill in its faces. Leaving a mesh block hands that mesh to the
 * callback without emptying it. A malformed entry is reported through Broken, whose false travels
 * up through ReadKeyword and ReadLine and ends Read.
 */
#include "game/media/render/AseReader.h"

#include "game/core/failure/Assert.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Matches a prefix, not a whole word: "*MESH" also fits "*MESH_VERTEX_LIST". The state checked
// beside it is what keeps such keywords apart.
bool StartsWith(const char* line, const char* keyword)
{
    return std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

// Made for whole numbers: a decimal point ends the run, so coordinates are read with strtof
// instead.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

const char* SkipNumber(const char* p)
{
    while (*p != '\0' && IsNumberChar(*p))
        ++p;
    return p;
}

const char* SkipToNumber(const char* p)
{
    while (*p != '\0' && !IsNumberChar(*p))
        ++p;
    return p;
}

// Reads an integer as "%i" does (decimal, octal or hexadecimal by its
// prefix); values beyond 32 bits saturate, so they fail the index checks.
bool ParseIndex(const char* p, const char** end, std::int32_t& value)
{
    char* stop = nullptr;
    long long read = std::strtoll(p, &stop, 0);
    if (stop == p)
        return false;
    // Clamped before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a negative
    // index.
    value = std::int32_t(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, read)));
    *end = stop;
    return true;
}

// One index at p, after skipping to it; nullptr when there is none. Answers
// where the number starts, for the next skip.
const char* ReadIndex(const char* p, std::int32_t& value)
{
    p = SkipToNumber(p);
    const char* end = nullptr;
    // A lone sign counts as a number character but parses to nothing, so it fails here too.
    if (*p == '\0' || !ParseIndex(p, &end, value))
        return nullptr;
    return p;
}

// The next corner of a face line: past the number read last, to the next one.
const char* ReadNextIndex(const char* p, std::int32_t& value) { return ReadIndex(SkipNumber(p), value); }

} // namespace

AseReader::AseReader(std::string fileName, MeshEnded meshEnded)
    : _fileName(std::move(fileName)), _meshEnded(std::move(meshEnded))
{
}

bool AseReader::Read(const std::string& text)
{
    std::string line;
    line.reserve(512);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text.
        if (end == std::string::npos)
            end = text.size();
        line.assign(text, start, end - start);
        start = end + 1;
        // Counted before the line is read, so reports number lines from 1.
        ++_lineNumber;
        if (!ReadLine(line))
            return false;
    }
    return true;
}

// The result is false in every case, so a reader can report and fail in one return statement.
bool AseReader::Broken(const std::string& why)
{
    REPORT_ERROR("Broken mesh file \"" + _fileName + "\", line " + std::to_string(_lineNumber) + ": " + why);
    return false;
}

bool AseReader::ReadLine(const std::string& text)
{
    // A zero byte would end the line for the C reads below before its end:
    // the line is read up to it, as a C reader of the text would.
    const char* line = text.c_str();
    while (*line == ' ' || *line == '\t')
        ++line;
    if (*line == '}') {
        // A closing brace with no open block is ignored.
        if (!_states.empty()) {
            State popped = _states.back();
            _states.pop_back();
            if (popped == MESH && _meshEnded)
                _meshEnded(_mesh);
        }
        return true;
    }
    State state = _states.empty() ? OUTSIDE : _states.back();
    bool broken = false;
    // The return value says whether the keyword was known, broken whether its entry failed; an
    // unknown line is no error.
    if (ReadKeyword(state, line, broken))
        return !broken;
    // Trailing blanks and the '\r' of a CRLF file would hide the brace. An unknown block needs its
    // own state so that its closing brace pops that and not the block around it; no keyword is
    // listed for this state, so its contents are passed over.
    std::size_t length = std::strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t'))
        --length;
    if (length > 0 && line[length - 1] == '{')
        _states.push_back(UNKNOWN_BLOCK);
    return true;
}

bool AseReader::ReadKeyword(State state, const char* line, bool& broken)
{
    struct Opening {
        State state;
        const char* keyword;
        State opens;
    };
    static const Opening OPENINGS[] = {
        {OUTSIDE, "*GEOMOBJECT", GEOMETRY_OBJECT},
        {GEOMETRY_OBJECT, "*MESH", MESH},
        {MESH, "*MESH_VERTEX_LIST", VERTEX_LIST},
        {MESH, "*MESH_FACE_LIST", FACE_LIST},
        {MESH, "*MESH_TVERTLIST", TEXTURE_VERTEX_LIST},
        {MESH, "*MESH_TFACELIST", TEXTURE_FACE_LIST},
        {MESH, "*MESH_NORMALS", NORMALS},
    };
    // The keyword alone pushes the state; the brace is not checked. NORMALS has no entries of its
    // own, so its lines are skipped until the block closes.
    for (const Opening& opening : OPENINGS)
        if (opening.state == state && StartsWith(line, opening.keyword)) {
            _states.push_back(opening.opens);
            return true;
        }

    struct Entry {
        State state;
        const char* keyword;
    };
    static const Entry ENTRIES[] = {
        {VERTEX_LIST, "*MESH_VERTEX"},
        {FACE_LIST, "*MESH_FACE"},
        {TEXTURE_VERTEX_LIST, "*MESH_TVERT"},
        {TEXTURE_FACE_LIST, "*MESH_TFACE"},
    };
    for (const Entry& entry : ENTRIES) {
        if (entry.state != state || !StartsWith(line, entry.keyword))
            continue;
        const char* rest = line + std::strlen(entry.keyword);
        switch (state) {
        case VERTEX_LIST: broken = !ReadPoint(rest, _mesh.vertices); break;
        case TEXTURE_VERTEX_LIST: broken = !ReadPoint(rest, _mesh.textureVertices); break;
        case FACE_LIST: broken = !ReadFace(rest); break;
        default: broken = !ReadTextureFace(rest); break;
        }
        return true;
    }
    return false;
}

bool AseReader::ReadPoint(const char* rest, std::vector<Vector3>& points)
{
    // The index in front of the numbers says nothing: points keep file order.
    std::int32_t index = 0;
    const char* p = SkipToNumber(rest);
    float coordinates[3] = {0, 0, 0};
    // On success p moves past the index, to where the first coordinate is looked for. In " 3 1.0
    // 2.0 0.5" the index is 3 and the point (1, 2, 0.5).
    bool read = *p != '\0' && ParseIndex(p, &p, index);
    for (float& coordinate : coordinates) {
        char* end = nullptr;
        if (read)
            coordinate = std::strtof(p, &end);
        // After a failure p becomes null, but read stays false, so strtof is not called with it.
        read = read && end != p;
        p = end;
    }
    if (!read)
        return Broken("a point needs an index and three numbers");
    points.push_back(Vector3(coordinates[0], coordinates[1], coordinates[2]));
    return true;
}

bool AseReader::ReadFace(const char* rest)
{
    MeshData::Face face;
    std::int32_t number = 0;
    const char* p = ReadIndex(rest, number);
    // p stays at the start of the number read last, and ReadNextIndex steps over it. "0: A: 4 B: 5
    // C: 6" gives number 0 and corners 4, 5, 6; whatever follows on the line is left unread. The
    // number itself is not used, as faces keep file order.
    for (int k = 0; p != nullptr && k < MeshData::CORNERS; ++k)
        p = ReadNextIndex(p, face.vertex[k]);
    if (p == nullptr)
        return Broken("a face needs a number and three corners");
    _mesh.faces.push_back(face);
    return true;
}

bool AseReader::ReadTextureFace(const char* rest)
{
    std::int32_t number = 0;
    // Collected apart from the mesh, so a line that fails leaves the faces untouched.
    std::int32_t corners[MeshData::CORNERS] = {0, 0, 0};
    const char* p = ReadIndex(rest, number);
    for (int k = 0; p != nullptr && k < MeshData::CORNERS; ++k)
        p = ReadNextIndex(p, corners[k]);
    if (p == nullptr)
        return Broken("a texture face needs a number and three corners");
    // Unlike a face, a texture face is placed by its number, so the face it belongs to must have
    // been read before. With 12 faces, 0 to 11 are accepted.
    if (number < 0 || std::size_t(number) >= _mesh.faces.size())
        return Broken("texture face " + std::to_string(number) + " of " + std::to_string(_mesh.faces.size()) +
                      " faces");
    for (int k = 0; k < MeshData::CORNERS; ++k)
        _mesh.faces[std::size_t(number)].textureVertex[k] = corners[k];
    return true;
}
