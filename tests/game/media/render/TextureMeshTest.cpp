/*
 * Lays pictures out as a grid of cells and checks where the vertices stand and how opaque they
 * are, then draws through the mesh and probes the pixels. The geometry follows from the picture's
 * size and the window of it that is shown, so the grid tests get by with SizedTexture objects,
 * while the drawing tests load a two-coloured PNG through TextureFactory. Vertices are edited
 * through references that the mesh hands out, and Draw works with the edited values. The test's
 * own smart pointer keeps the picture, so it is declared before the mesh and destroyed after it.
 */
#include "../SizedTexture.h"
#include "../TextureFixture.h"

#include "game/core/objects/UsingPointer.h"
#include "game/media/render/TextureMesh.h"

namespace CZ_TEST_FILE {

namespace {

// Puts the new picture into the caller's holder and returns a UsingPointer made from it, so one
// expression can both create the picture and pass it to a mesh. The holder must outlive whatever
// uses the result.
UsingPointer<Texture> Sized(ObjectSmartPointer<Texture>& holder, int width, int height)
{
    holder = ObjectSmartPointer<Texture>(new SizedTexture(width, height));
    return UsingPointer<Texture>(holder);
}

} // namespace

// ---------------------------------------------------------------- geometry

TEST(TextureMeshGrid, TheGridCoversTheWindowsShareOfThePictureAtItsOwnSize)
{
    struct Case {
        // These are shares of the picture from 0 to 1, in the order in which the long constructor
        // takes them.
        float uStart, uEnd, vStart, vEnd;
        int columns, rows;
        FPoint farCorner;
        // Bounds are in whole pixels: 0.3 * 64 = 19.2 becomes 19, and 0.7 * 32 = 22.4 becomes 22.
        Rect bounds;
    };
    const Case cases[] = {
        {0, 1, 0, 1, 1, 1, FPoint(64, 32), Rect(0, 0, 64, 32)},
        {0, 0.5f, 0, 1, 1, 1, FPoint(32, 32), Rect(0, 0, 32, 32)},
        {0.25f, 0.75f, 0.5f, 1, 4, 2, FPoint(32, 16), Rect(0, 0, 32, 16)},
        // A share that is not a whole number of pixels is cut, not rounded.
        {0, 0.3f, 0, 0.7f, 3, 3, FPoint(19.2f, 22.4f), Rect(0, 0, 19, 22)},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Texture> picture;
        TextureMesh mesh(Sized(picture, 64, 32), c.columns, c.rows, c.uStart, c.uEnd, c.vStart, c.vEnd);
        // The grid begins at the origin even if the window does not: u from 0.25 to 0.75 of 64
        // pixels gives x from 0 to 32.
        EXPECT_EQ(mesh.GetPoint(0, 0), FPoint(0, 0));
        // There is one more vertex than there are cells in each direction, so the cell counts are
        // themselves valid indices.
        FPoint corner = mesh.GetPoint(c.columns, c.rows);
        EXPECT_NEAR(corner._x, c.farCorner._x, 1e-4) << c.uEnd;
        EXPECT_NEAR(corner._y, c.farCorner._y, 1e-4) << c.vEnd;
        EXPECT_EQ(mesh.GetRect(), c.bounds) << c.uEnd;
        // Vertices stand evenly spaced.
        EXPECT_NEAR(mesh.GetPoint(1, 0)._x * float(c.columns), c.farCorner._x, 1e-3);
        EXPECT_NEAR(mesh.GetPoint(0, 1)._y * float(c.rows), c.farCorner._y, 1e-3);
    }
    ObjectSmartPointer<Texture> picture;
    // The short form takes just the ends of the window: 0.5 * 64 = 32 and 1 * 32 = 32.
    TextureMesh shortForm(Sized(picture, 64, 32), 1, 1, 0.5f, 1);
    EXPECT_EQ(shortForm.GetPoint(1, 1), FPoint(32, 32)) << "the window starts at (0, 0)";
}

TEST(TextureMeshGrid, VerticesMoveAndFadeOneByOneAndResetToTheGrid)
{
    ObjectSmartPointer<Texture> picture;
    TextureMesh mesh(Sized(picture, 40, 20), 2, 2, 1, 1);
    // Writing through the reference moves this one vertex, while GetGridPoint keeps answering with
    // its place in the even grid, 40 / 2 and 20 / 2.
    mesh.GetPoint(1, 1) = FPoint(-5, 7);
    mesh.GetAlpha(1, 1) = 10;
    EXPECT_EQ(mesh.GetPoint(1, 1), FPoint(-5, 7));
    EXPECT_EQ(mesh.GetPoint(1, 0), FPoint(20, 0));
    EXPECT_EQ(mesh.GetGridPoint(1, 1), FPoint(20, 10));
    EXPECT_EQ(mesh.GetAlpha(1, 2), 255);
    mesh.ResetVertices();
    EXPECT_EQ(mesh.GetPoint(1, 1), FPoint(20, 10));
    EXPECT_EQ(mesh.GetAlpha(1, 1), 10) << "opacities stay";
    mesh.SetAllAlphas(77);
    // Two cells each way have three vertices each way, hence the inclusive bounds.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            EXPECT_EQ(mesh.GetAlpha(i, j), 77);
}

TEST(TextureMeshGrid, AccessOutsideTheGridAndBadSizesFailTheirChecks)
{
    // The pictures outlive the mesh that uses them.
    ObjectSmartPointer<Texture> picture, same, other;
    UsingPointer<Texture> texture = Sized(picture, 16, 16);
    TextureMesh mesh(texture, 3, 2, 1, 1);
    const char* grid = "Assertion failed in TextureMesh.cpp";
    // With 3 columns and 2 rows the valid indices are 0..3 and 0..2, so these three calls are each
    // one step outside.
    EXPECT_EQ(Refusal([&] { mesh.GetPoint(4, 0); }), grid);
    EXPECT_EQ(Refusal([&] { mesh.GetAlpha(0, 3); }), grid);
    EXPECT_EQ(Refusal([&] { mesh.GetGridPoint(-1, 0); }), grid);
    EXPECT_EQ(FailureOf([&] { mesh.GetPoint(3, 2); }), "") << "the far corner is a vertex";
    for (int size : {0, -1}) {
        EXPECT_EQ(Refusal([&] { TextureMesh(texture, size, 1, 1, 1); }), "Assertion failed in TextureMesh.cpp");
        EXPECT_EQ(Refusal([&] { TextureMesh(texture, 1, size, 1, 1); }), "Assertion failed in TextureMesh.cpp");
    }

    // A different picture of equal size may take over; an empty string from FailureOf means that
    // no check failed.
    EXPECT_EQ(FailureOf([&] { mesh.SetTexture(Sized(same, 16, 16)); }), "");
    EXPECT_EQ(mesh.GetTexture().GetPointer().operator->(), same.operator->());
    // One pixel more in height is refused, since the vertices were laid out for 16x16.
    EXPECT_EQ(Refusal([&] { mesh.SetTexture(Sized(other, 16, 17)); }), "Assertion failed in TextureMesh.cpp");
}

// ---------------------------------------------------------------- drawing

class TextureMeshDrawingTest : public TextureTest {
protected:
    // Left half red, right half green, 20 x 10.
    static std::uint32_t Halves(int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; }

    // Point filtering keeps the border between the halves sharp, so a sampled pixel is red or
    // green and not a mix.
    ObjectSmartPointer<Texture> Picture()
    {
        std::string path = WritePicture("halves.png", 20, 10, Halves);
        return TextureFactory(
            Description({{"path", path}, {"upload", "always"}, {"storage", "disk-preload"}, {"filter", "point"}}));
    }

    // The mesh draws from its own origin, so a world translation puts it at (x, y). Each call
    // renders a complete frame of its own.
    Frame DrawAt(TextureMesh& mesh, float x, float y)
    {
        StartFrame();
        device.PushMatrix();
        device.Translate(x, y, 0);
        mesh.Draw();
        device.PopMatrix();
        return FinishFrame();
    }
};

TEST_F(TextureMeshDrawingTest, EachCellShowsItsShareOfTheWindowWithItsCornerOpacities)
{
    ObjectSmartPointer<Texture> picture = Picture();
    // Two cells of 10 pixels each put the cell border exactly on the colour border: the first cell
    // is red, the second green.
    TextureMesh mesh(UsingPointer<Texture>(picture), 2, 1, 1, 1);
    Frame whole = DrawAt(mesh, 100, 100);
    // Corner colours lose one step of alpha on their way through the current alpha.
    EXPECT_TRUE(Near(whole.Scene(101, 105), 0xFF0000u, 2)) << std::hex << whole.Scene(101, 105);
    EXPECT_TRUE(Near(whole.Scene(118, 105), 0x00FF00u, 2)) << std::hex << whole.Scene(118, 105);
    EXPECT_EQ(whole.Scene(121, 105), 0u) << "nothing past the grid";

    // Vertex (0, 0) faded out darkens only the first cell, towards its corner.
    mesh.GetAlpha(0, 0) = 0;
    Frame faded = DrawAt(mesh, 100, 100);
    // Shifting by 16 leaves the red byte, which should be low beside the faded vertex and almost
    // full beside the opposite corner.
    std::uint32_t corner = faded.Scene(100, 100), farCorner = faded.Scene(109, 109);
    EXPECT_LT(corner >> 16, 0x40u) << std::hex << corner;
    EXPECT_GT(farCorner >> 16, 0xC0u) << std::hex << farCorner;
    for (int y = 100; y < 110; ++y)
        for (int x = 110; x < 120; ++x)
            ASSERT_TRUE(Near(faded.Scene(x, y), 0x00FF00u, 2)) << x << "," << y;

    // A moved vertex stretches its cells; the window (0, 0)-(0.5, 1) shows only the left half.
    TextureMesh left(UsingPointer<Texture>(picture), 1, 1, 0.5f, 1);
    EXPECT_EQ(left.GetRect(), Rect(0, 0, 10, 10));
    // Both right-hand vertices move from x 10 to x 30, so the red half is drawn three times as
    // wide. The share of the picture shown stays the same, and no green may appear.
    left.GetPoint(1, 0) = FPoint(30, 0);
    left.GetPoint(1, 1) = FPoint(30, 10);
    Frame stretched = DrawAt(left, 200, 100);
    for (int x = 200; x < 230; ++x)
        ASSERT_TRUE(Near(stretched.Scene(x, 105), 0xFF0000u, 2)) << x;
}

TEST_F(TextureMeshDrawingTest, TheMeshFadesWithTheCurrentAlpha)
{
    ObjectSmartPointer<Texture> picture = Picture();
    TextureMesh mesh(UsingPointer<Texture>(picture), 1, 1, 1, 1);
    StartFrame();
    // At 0.5 the red of 255 drops to about half, and the tolerance of 2 below takes in the step of
    // alpha that is lost on the way.
    device.PushAlpha(0.5f);
    device.PushMatrix();
    device.Translate(100, 100, 0);
    mesh.Draw();
    device.PopMatrix();
    device.PopAlpha();
    Frame frame = FinishFrame();
    EXPECT_TRUE(Near(frame.Scene(102, 105), 0x800000u, 2)) << std::hex << frame.Scene(102, 105);
}

} // namespace CZ_TEST_FILE
