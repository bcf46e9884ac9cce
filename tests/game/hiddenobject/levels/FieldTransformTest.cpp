/*
 * Checks the mapping between field pixels and texels against the picture the device really draws,
 * and then against itself. One test draws a four-coloured texture under several placements and
 * compares the drawn pixels with the texels FieldTransform names for them. Another sends points
 * through ToField and ToTexture and expects them back. The last, independent of the others, holds
 * VectorAngle::AngleOf to the half-open range from 0 to one full turn.
 */
#include "game/hiddenobject/levels/FieldTransform.h"
#include "game/hiddenobject/levels/VectorAngle.h"
#include "game/media/TextureFixture.h"
#include "game/core/geometry/Angles.h"
#include "game/core/objects/UsingPointer.h"

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// Four blocks of 8 x 4 texels, one colour each, so that where every texel
// lands shows in the frame.
constexpr int BLOCK_W = 8;
constexpr int BLOCK_H = 4;
const std::uint32_t BLOCKS[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};

// Integer division picks the block: texel (9, 3) gives row 3 / 4 = 0 and column 9 / 8 = 1, the
// second colour of the first row.
std::uint32_t Block(int x, int y) { return BLOCKS[y / BLOCK_H][x / BLOCK_W]; }

struct Placement {
    float x, y, angle, xZoom, yZoom;
};

class FieldTransformTest : public TextureTest {};

} // namespace

TEST_F(FieldTransformTest, TheTexelUnderAFieldPixelIsTheOneDrawnThere)
{
    std::string path = WritePicture("blocks.png", 2 * BLOCK_W, 2 * BLOCK_H, Block);
    ObjectSmartPointer<Texture> texture =
        TextureFactory(Description({{"path", path}, {"upload", "refcount"}, {"storage", "disk-onquery"}}));
    UsingPointer<Texture> use(texture);
    const int width = 2 * BLOCK_W, height = 2 * BLOCK_H;

    const Placement placements[] = {
        {400, 300, 0, 1, 1},   {400, 300, 90, 3, 1},     {401, 299, 30, 4, 2},
        {350, 250, -50, 2, 5}, {420, 310, 200, 1.5f, 6},
    };
    for (const Placement& p : placements) {
        // As a level picture draws itself: moved, stretched, turned, then its
        // texture at minus its half size.
        StartFrame();
        // Stretching and turning do not commute when the two zooms differ, so this order is part
        // of what the transform has to match. The push and pop keep one placement from carrying
        // over into the next.
        device.PushMatrix();
        device.Translate(p.x, p.y, 0);
        device.Scale(p.xZoom, p.yZoom, 1);
        device.Rotate(Vector3(0, 0, 1), p.angle);
        texture->Draw(-width / 2, -height / 2);
        device.PopMatrix();
        Frame frame = FinishFrame();

        FieldTransform transform(FPoint(p.x, p.y), p.angle, p.xZoom, p.yZoom, width, height);
        int compared = 0;
        for (int y = 200; y < 400; ++y)
            for (int x = 300; x < 500; ++x) {
                // The half moves from the pixel's corner to its centre; TexelAtPixel below takes
                // the whole pixel numbers instead.
                FPoint t = transform.ToTexture(FPoint(x + 0.5f, y + 0.5f));
                // Only well inside a block: its edges are where the filter blends.
                float inX = std::fmod(t._x, float(BLOCK_W)), inY = std::fmod(t._y, float(BLOCK_H));
                // The bounds also keep Block inside its 2 x 2 table: a texel x of 17 would give
                // column 2.
                if (t._x < 0 || t._y < 0 || t._x >= width || t._y >= height || inX < 1 || inX > BLOCK_W - 1 ||
                    inY < 1 || inY > BLOCK_H - 1)
                    continue;
                Point texel = transform.TexelAtPixel(x, y);
                // The mask drops the alpha byte, leaving the 24 colour bits to compare.
                ASSERT_EQ(frame.Scene(x, y), Block(texel.x, texel.y) & 0xFFFFFFu)
                    << "angle " << p.angle << " zoom " << p.xZoom << "x" << p.yZoom << " at " << x << "," << y;
                ++compared;
            }
        // Guards against a loop that skipped every pixel and so proved nothing. The unturned,
        // unzoomed placement leaves 6 x 2 pixels in each block, 48 in all.
        EXPECT_GT(compared, 20) << "angle " << p.angle;
    }
}

TEST_F(FieldTransformTest, ATexelAndItsPlaceOnTheFieldLeadToEachOther)
{
    const Placement placements[] = {{0, 0, 0, 1, 1}, {100, 50, 33, 2, 0.5f}, {-20, 700, -170, 0.25f, 3}};
    for (const Placement& p : placements) {
        FieldTransform transform(FPoint(p.x, p.y), p.angle, p.xZoom, p.yZoom, 31, 17);
        // The last point lies outside the 31 x 17 texture, so the mapping must not clamp.
        for (FPoint texel : {FPoint(0, 0), FPoint(15.5f, 8.5f), FPoint(30, 16), FPoint(-3, 40)}) {
            FPoint back = transform.ToTexture(transform.ToField(texel));
            EXPECT_NEAR(back._x, texel._x, 1e-3) << p.angle;
            EXPECT_NEAR(back._y, texel._y, 1e-3) << p.angle;
        }
        // The texture's middle (its integer half size) is the position.
        FPoint middle = transform.ToField(FPoint(15, 8));
        EXPECT_NEAR(middle._x, p.x, 1e-3);
        EXPECT_NEAR(middle._y, p.y, 1e-3);
    }
}

TEST(VectorAngleTest, AnglesStayInOneTurnAlsoWhenATinyNegativeAngleRoundsUp)
{
    const float turn = Math::PI * 2;
    const std::pair<FPoint, float> cases[] = {
        {FPoint(1.0f, 0.0f), 0.0f},
        {FPoint(0.0f, 1.0f), Math::PI / 2},
        {FPoint(-1.0f, 0.0f), std::atan2(0.0f, -1.0f)},
        {FPoint(0.0f, -1.0f), turn - Math::PI / 2},
        // atan2 gives about -1e-8, and -1e-8 + 2 pi is 2 pi in floats: the direction 0.
        {FPoint(1.0f, -1e-8f), 0.0f},
        {FPoint(100.0f, -1e-6f), 0.0f},
    };
    for (const auto& c : cases) {
        float angle = VectorAngle::AngleOf(c.first);
        EXPECT_GE(angle, 0.0f) << c.first._x << "," << c.first._y;
        // Strictly less: a full turn itself must come out as 0.
        EXPECT_LT(angle, turn) << c.first._x << "," << c.first._y;
        EXPECT_NEAR(angle, c.second, 1e-6) << c.first._x << "," << c.first._y;
    }
}

} // namespace CZ_TEST_FILE
