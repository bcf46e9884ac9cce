/*
 * Checks that triangle meshes are read from ASE text, kept in a binary cache beside the model, and
 * drawn. The first load parses the text and writes the cache; later loads read the cache alone,
 * even when the text has changed or gone. A test that reuses a file name must therefore remove the
 * cache or rely on a failed load having left none. Failures are collected with FailureOf and
 * matched by the file name and the fault they report.
 */
#include "../DeviceFixture.h"

#include "game/core/objects/ObjectSmartPointer.h"
#include "game/media/render/LoadedVertexBuffer.h"
#include "game/media/render/MeshCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The hand-made model: a square of two faces from (100, 100) to (200, 200),
// with blocks the reader must skip and a vertex line out of place.
std::string Fixture()
{
    // Without the variable the path is relative, so the tests must then run from the directory
    // that holds tests/data. A std::string cannot be built from a null pointer, hence the check.
    const char* data = std::getenv("CZ_TEST_DATA");
    return TempDir::Read(std::string(data != nullptr ? data : "tests/data") + "/media/quad.ase");
}

// The vertices as text, so that a difference shows which vertex and value.
std::string Describe(const std::vector<DeviceVertex>& vertices)
{
    std::string text;
    for (const DeviceVertex& v : vertices) {
        char line[160];
        // %g keeps six significant digits, so vertices that differ only beyond them compare equal.
        std::snprintf(line, sizeof line, "(%g %g %g #%08X %g %g)\n", double(v.x), double(v.y), double(v.z),
                      unsigned(v.diffuse), double(v.u), double(v.v));
        text += line;
    }
    return text;
}

// A model text of one mesh with the given lists inside its *MESH block.
std::string Model(const std::string& lists)
{
    return "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n\t*NODE_NAME \"m\"\n\t*MESH {\n" + lists + "\t}\n}\n";
}

const char* const THREE_VERTICES = "*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 10 0 0\n"
                                   "*MESH_VERTEX 2 0 10 0\n}\n";
const char* const ONE_FACE = "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1\n}\n";

} // namespace

class LoadedVertexBufferTest : public DeviceTest {
protected:
    // Writes the text as the model and loads a new buffer from path.
    ObjectSmartPointer<LoadedVertexBuffer> Load(const std::string& path)
    {
        ObjectSmartPointer<LoadedVertexBuffer> buffer(new LoadedVertexBuffer());
        buffer->ReadAse(path);
        return buffer;
    }

    std::string WriteModel(const std::string& name, const std::string& text)
    {
        std::string path = folder.File(name);
        TempDir::Write(path, text);
        return path;
    }

    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
};

TEST_F(LoadedVertexBufferTest, AModelLoadsWritesItsCacheAndTheCacheGivesTheSameVertices)
{
    std::string model = WriteModel("quad.ase", Fixture());
    auto first = Load(model);
    // Corners are not shared: two faces of three corners give 6 vertices, though the square has
    // only 4.
    ASSERT_EQ(first->GetCount(), 6);
    const std::vector<DeviceVertex> expected = {
        {100, 100, 0, 0xFFFFFFFFu, 0, 0}, {200, 100, 0, 0xFFFFFFFFu, 1, 0},     {100, 200, 0, 0xFFFFFFFFu, 0, 1},
        {200, 100, 0, 0xFFFFFFFFu, 1, 0}, {200, 200, -0.5f, 0xFFFFFFFFu, 1, 1}, {100, 200, 0, 0xFFFFFFFFu, 0, 1},
    };
    EXPECT_EQ(Describe(first->GetVertices()), Describe(expected));

    // 4 + 12V + 4 + 12T + 4 + 36F bytes, beside the model, nothing else left there.
    std::string cache = folder.File("quad.bin");
    EXPECT_EQ(TempDir::Read(cache).size(), 4u + 12 * 4 + 4 + 12 * 4 + 4 + 2 * 36);
    EXPECT_FALSE(Exists(cache + ".new"));

    // Later loads read only the cache: the text may change, or go.
    TempDir::Write(model, "*GEOMOBJECT {\n");
    EXPECT_EQ(Describe(Load(model)->GetVertices()), Describe(expected));
    std::filesystem::remove(model);
    EXPECT_EQ(Describe(Load(model)->GetVertices()), Describe(expected));
    EXPECT_EQ(Describe(Load(cache)->GetVertices()), Describe(expected)) << "a path ending in bin reads itself";
}

TEST_F(LoadedVertexBufferTest, TheBufferDrawsItsTrianglesThroughTheDevice)
{
    auto buffer = Load(WriteModel("quad.ase", Fixture()));
    StartFrame();
    device.EnableTexture(false);
    buffer->Draw();
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(101, 101), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(198, 198), 0xFFFFFFu) << "both triangles";
    EXPECT_EQ(frame.Scene(150, 205), 0u);
    EXPECT_EQ(frame.Scene(95, 150), 0u);
}

TEST_F(LoadedVertexBufferTest, FacesWithoutTextureFacesTakeTheFirstTextureVertex)
{
    struct Case {
        const char* textureVertices;
        float u, v;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"*MESH_TVERTLIST {\n*MESH_TVERT 0 0.25 0.75 0\n*MESH_TVERT 1 1 1 0\n}\n", 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        std::string text = Model(std::string(THREE_VERTICES) + ONE_FACE + c.textureVertices);
        std::string failure;
        ObjectSmartPointer<LoadedVertexBuffer> buffer;
        std::string path = WriteModel("plain.ase", text);
        // Both cases use one file name, and without this the second would be served from the cache
        // of the first. On the first pass there is nothing to remove, which is no error.
        std::filesystem::remove(folder.File("plain.bin"));
        EXPECT_EQ(FailureOf([&] { buffer = Load(path); }), "");
        ASSERT_EQ(buffer->GetCount(), 3);
        for (const DeviceVertex& vertex : buffer->GetVertices()) {
            EXPECT_EQ(vertex.u, c.u);
            EXPECT_EQ(vertex.v, c.v);
        }
    }
}

TEST_F(LoadedVertexBufferTest, ABrokenModelIsReportedWithItsNameAndLeavesNoCache)
{
    struct Case {
        std::string lists;
        const char* failure;
    };
    const std::string tverts = "*MESH_TVERTLIST {\n*MESH_TVERT 0 0 0 0\n}\n";
    // Indexes count from 0, so with three vertices 3 is the first that fails. 99999999999 does not
    // fit an int and is reported as the largest one, 2147483647, rather than wrapping to some
    // number that might pass.
    const Case cases[] = {
        {std::string(THREE_VERTICES) + "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 1 C: 3\n}\n",
         "face 0 uses vertex 3 of 3"},
        {std::string(THREE_VERTICES) + "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: -1 C: 2\n}\n",
         "face 0 uses vertex -1 of 3"},
        {std::string(THREE_VERTICES) + "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B: 99999999999 C: 2\n}\n",
         "face 0 uses vertex 2147483647 of 3"},
        {std::string(THREE_VERTICES) + ONE_FACE + tverts + "*MESH_TFACELIST {\n*MESH_TFACE 0 0 1 0\n}\n",
         "face 0 uses texture vertex 1 of 1"},
        {std::string(THREE_VERTICES) + ONE_FACE + tverts + "*MESH_TFACELIST {\n*MESH_TFACE 1 0 0 0\n}\n",
         "line 17: texture face 1 of 1 faces"},
        {std::string(THREE_VERTICES) + "*MESH_FACE_LIST {\n*MESH_FACE 0: A: 0 B:\n}\n", "line 11: a face needs"},
        {"*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 1.5\n}\n", "line 6: a point needs"},
        {"*MESH_TVERTLIST {\n*MESH_TVERT\n}\n", "line 6: a point needs"},
    };
    for (const Case& c : cases) {
        std::string path = WriteModel("broken.ase", Model(c.lists));
        ObjectSmartPointer<LoadedVertexBuffer> buffer;
        std::string failure = FailureOf([&] { buffer = Load(path); });
        EXPECT_NE(failure.find("Broken mesh file \"" + path + "\""), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        // This also keeps the cases apart: a cache left by one would be read by the next, which
        // writes its text under the same name.
        EXPECT_FALSE(Exists(folder.File("broken.bin"))) << c.failure;
    }
}

TEST_F(LoadedVertexBufferTest, ABrokenCacheIsReportedWithItsNameAndKept)
{
    std::string model = WriteModel("quad.ase", Fixture());
    Load(model);
    std::string cache = folder.File("quad.bin");
    const std::string good = TempDir::Read(cache);
    // Gives a copy of the good cache with the four bytes at the offset replaced by a count or an
    // index.
    auto withCount = [&](std::size_t at, std::int32_t count) {
        std::string bytes = good;
        std::memcpy(&bytes[at], &count, sizeof count);
        return bytes;
    };
    // Each list has a 4-byte count in front, so 4 + 4 * 12 + 4 + 4 * 12 = 104 bytes lie before the
    // face count. A face takes 36 bytes, with its first vertex index at the start and its first
    // texture index 12 bytes on.
    const std::size_t facesAt = 4 + 48 + 4 + 48;
    struct Case {
        std::string bytes;
        const char* failure;
    };
    // The cut at 35 bytes lacks one byte of even the first face. 0x7FFFFFFF times 12 bytes exceeds
    // 32 bits, so a size computed in an int would overflow. Three faces need 108 bytes where 72
    // are left.
    const Case cases[] = {
        {"", "the vertices count is missing"},
        {good.substr(0, 2), "the vertices count is missing"},
        {good.substr(0, 4 + 48), "the texture vertices count is missing"},
        {good.substr(0, facesAt + 4 + 35), "2 faces do not fit"},
        {withCount(0, -1), "-1 vertices do not fit"},
        {withCount(0, 0x7FFFFFFF), "2147483647 vertices do not fit"},
        {withCount(facesAt, 3), "3 faces do not fit"},
        // Counts that read but name vertices past the lists.
        {withCount(facesAt + 4, 7), "face 0 uses vertex 7 of 4"},
        {withCount(facesAt + 4 + 12, 4), "face 0 uses texture vertex 4 of 4"},
    };
    for (const Case& c : cases) {
        TempDir::Write(cache, c.bytes);
        ObjectSmartPointer<LoadedVertexBuffer> buffer;
        std::string failure = FailureOf([&] { buffer = Load(model); });
        // The model is asked for, but the report names the cache, the file that was read. There is
        // no falling back to the model's text, though it is still there.
        EXPECT_NE(failure.find("\"" + cache + "\""), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        EXPECT_EQ(TempDir::Read(cache), c.bytes) << "the file stays for whoever looks into it";
    }
}

TEST_F(LoadedVertexBufferTest, AModelThatCannotBeOpenedLeavesAnEmptyBuffer)
{
    ObjectSmartPointer<LoadedVertexBuffer> buffer;
    // A missing model is no failure, unlike a broken one: the load returns with no vertices, and
    // Draw must cope with a count of zero.
    EXPECT_EQ(FailureOf([&] { buffer = Load(folder.File("missing.ase")); }), "");
    EXPECT_EQ(buffer->GetCount(), 0);
    StartFrame();
    buffer->Draw();
    FinishFrame();
}

TEST_F(LoadedVertexBufferTest, TheCacheNameReplacesTheLastThreeCharacters)
{
    // The folder part stays as it is, and the ending becomes bin whatever its case. A name already
    // ending in bin maps to itself, which lets a cache path be loaded directly.
    EXPECT_EQ(MeshCache::NameFor("models\\book.ase"), "models\\book.bin");
    EXPECT_EQ(MeshCache::NameFor("book.ASE"), "book.bin");
    EXPECT_EQ(MeshCache::NameFor("book.bin"), "book.bin");
}

} // namespace CZ_TEST_FILE
