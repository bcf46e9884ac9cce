/*
 * Converts a mesh to and from a flat run of bytes. Compose and Parse walk the same fields in the
 * same order, and nothing in the bytes names a field or a version, so a change to one must be made
 * in the other, and caches already on disk would then be misread. Parse checks each count against
 * the bytes left before it sizes a list or reads a record.
 */
#include "game/media/render/MeshCache.h"

#include "game/core/failure/Assert.h"

#include <cstdint>
#include <cstring>

namespace {

const char CACHE_ENDING[] = "bin";
// The array's size includes the closing zero, hence the minus one: 3 characters.
constexpr std::size_t ENDING_LENGTH = sizeof CACHE_ENDING - 1;
constexpr std::size_t VALUE_BYTES = 4;
constexpr std::size_t POINT_BYTES = 3 * VALUE_BYTES;
constexpr std::size_t COLOR_BYTES = 4;
// Six indices of 4 bytes and three colours of 4 bytes: 24 + 12 = 36 bytes a face.
constexpr std::size_t FACE_BYTES = 2 * MeshData::CORNERS * VALUE_BYTES + MeshData::CORNERS * COLOR_BYTES;

// The format is little-endian, as is every machine the program runs on.
static_assert(sizeof(float) == VALUE_BYTES, "the cache stores 32-bit floats");

// A cursor over the file's bytes. It holds only a reference, so the string must outlive it, and
// Value checks no bounds: the caller makes sure through Left that enough bytes remain.
class Reader {
public:
    explicit Reader(const std::string& bytes) : _bytes(bytes) {}

    std::size_t Left() const { return _bytes.size() - _at; }

    template <class T>
    T Value()
    {
        T value{};
        // Copied rather than read through a cast pointer, since the position need not be aligned
        // for the type.
        std::memcpy(&value, _bytes.data() + _at, sizeof value);
        _at += sizeof value;
        return value;
    }

private:
    const std::string& _bytes;
    std::size_t _at = 0;
};

// Writes the value's bytes as they lie in memory, so the type passed decides the width in the
// file; hence the explicit int32 casts on list sizes in Compose.
template <class T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

std::string MeshCache::NameFor(const std::string& modelPath)
{
    // "tank.ase" keeps its first 5 characters and becomes "tank.bin"; a name shorter than three
    // characters keeps none and becomes "bin".
    std::size_t keep = modelPath.size() >= ENDING_LENGTH ? modelPath.size() - ENDING_LENGTH : 0;
    return modelPath.substr(0, keep) + CACHE_ENDING;
}

bool MeshCache::Parse(const std::string& fileName, const std::string& bytes, MeshData& mesh)
{
    Reader reader(bytes);
    // A count is read only where four bytes remain, and its records only where
    // the rest of the file holds them all.
    auto count = [&](const char* what, std::size_t recordBytes, std::int32_t& value) {
        if (reader.Left() < VALUE_BYTES) {
            REPORT_ERROR("Broken mesh cache \"" + fileName + "\": the " + what + " count is missing");
            return false;
        }
        value = reader.Value<std::int32_t>();
        // Dividing the bytes left, instead of multiplying the count, cannot overflow. With 100
        // bytes left and 36 a face, 2 faces fit and a count of 3 is refused.
        if (value < 0 || std::size_t(value) > reader.Left() / recordBytes) {
            REPORT_ERROR("Broken mesh cache \"" + fileName + "\": " + std::to_string(value) + " " + what +
                         " do not fit in the file");
            return false;
        }
        return true;
    };
    auto points = [&](const char* what, std::vector<Vector3>& list) {
        std::int32_t n = 0;
        if (!count(what, POINT_BYTES, n))
            return false;
        list.resize(std::size_t(n));
        for (Vector3& point : list) {
            point.x = reader.Value<float>();
            point.y = reader.Value<float>();
            point.z = reader.Value<float>();
        }
        return true;
    };

    // Starts from an empty mesh so that nothing from an earlier use survives. After a failure the
    // lists read so far stay in it, so a caller must not use the mesh when the answer is false.
    mesh = MeshData();
    std::int32_t faces = 0;
    if (!points("vertices", mesh.vertices) || !points("texture vertices", mesh.textureVertices) ||
        !count("faces", FACE_BYTES, faces))
        return false;
    mesh.faces.resize(std::size_t(faces));
    for (MeshData::Face& face : mesh.faces) {
        for (std::int32_t& index : face.vertex)
            index = reader.Value<std::int32_t>();
        for (std::int32_t& index : face.textureVertex)
            index = reader.Value<std::int32_t>();
        for (Color& color : face.color) {
            color.red = reader.Value<std::uint8_t>();
            color.green = reader.Value<std::uint8_t>();
            color.blue = reader.Value<std::uint8_t>();
            color.alpha = reader.Value<std::uint8_t>();
        }
    }
    return true;
}

std::string MeshCache::Compose(const MeshData& mesh)
{
    std::string bytes;
    auto points = [&](const std::vector<Vector3>& list) {
        Append(bytes, std::int32_t(list.size()));
        for (const Vector3& point : list) {
            Append(bytes, point.x);
            Append(bytes, point.y);
            Append(bytes, point.z);
        }
    };
    points(mesh.vertices);
    points(mesh.textureVertices);
    Append(bytes, std::int32_t(mesh.faces.size()));
    for (const MeshData::Face& face : mesh.faces) {
        for (std::int32_t index : face.vertex)
            Append(bytes, index);
        for (std::int32_t index : face.textureVertex)
            Append(bytes, index);
        for (const Color& color : face.color) {
            Append(bytes, color.red);
            Append(bytes, color.green);
            Append(bytes, color.blue);
            Append(bytes, color.alpha);
        }
    }
    return bytes;
}
