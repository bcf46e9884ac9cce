#include "LayerFixture.h"

#include "platform/d3d8/DrawStatistics.h"

#include <string>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t BACKGROUND = 0xFF204060u;
constexpr std::uint32_t HALF_RED = 0x80FF0000u;
constexpr std::uint32_t CLEAR = 0x00000000u;

// A picture of 64x32 texels, clear but for a box of half-clear red texels
// at columns [16, 40) and rows [8, 21), as a sprite with wide clear margins.
constexpr int TEXTURE_W = 64, TEXTURE_H = 32;
constexpr int BOX_LEFT = 16, BOX_RIGHT = 40, BOX_TOP = 8, BOX_BOTTOM = 21;
std::uint32_t BoxTexel(int x, int y)
{
    return x >= BOX_LEFT && x < BOX_RIGHT && y >= BOX_TOP && y < BOX_BOTTOM ? HALF_RED : CLEAR;
}

constexpr double SCREEN = 800.0 * 600.0;
constexpr double WHOLE_QUAD = TEXTURE_W * TEXTURE_H / SCREEN;
constexpr double BOX_ONLY = (BOX_RIGHT - BOX_LEFT) * (BOX_BOTTOM - BOX_TOP) / SCREEN;
// Covered areas are counted from the corners; a pixel's worth of slack.
constexpr double SLACK = 0.5 / SCREEN;

// One way to draw the picture as a quad, and the area the device hands on.
struct QuadCase {
    const char* name;
    DWORD alphaOp;
    DWORD alphaArg1;
    DWORD destBlend;
    // The quad's size on the screen, texels to pixels.
    float scale;
    // The texture coordinates' extent: past 1 the picture repeats.
    float uvExtent;
    double covered;
};

const QuadCase QUAD_CASES[] = {
    {"blended over, one texel a pixel", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DBLEND_INVSRCALPHA, 1, 1, BOX_ONLY},
    {"added, one texel a pixel", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DBLEND_ONE, 1, 1, BOX_ONLY},
    {"alpha of the texture alone", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DBLEND_INVSRCALPHA, 1, 1, BOX_ONLY},
    // Clear texels are not clear fragments: the whole quad is drawn.
    {"alpha of the colour alone", D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DBLEND_INVSRCALPHA, 1, 1, WHOLE_QUAD},
    {"destination scaled by the source colour", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DBLEND_SRCCOLOR, 1, 1, WHOLE_QUAD},
    // Filtered texels are not one a pixel: the whole quad is drawn.
    {"stretched", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DBLEND_INVSRCALPHA, 2, 1, 4 * WHOLE_QUAD},
    // The box holds only within the picture, not on its repeats.
    {"repeated", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DBLEND_INVSRCALPHA, 2, 2, 4 * WHOLE_QUAD},
};

class VisibleTexelsTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        TakeDrawStatistics();
    }

    // The quad at (x, y) drawn as the engine draws one (a strip), and the
    // same quad as a list of two triangles, which the device always draws
    // whole, each over the background; answers the strip's frame and area.
    Frame DrawBothWays(float x, float y, float w, float h, float uv, double* covered, int* pixelsApart)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0);
        TakeDrawStatistics();
        Quad(x, y, w, h, 0xFFFFFFFFu, 0, uv, 0, uv);
        Frame strip = Read();
        *covered = TakeDrawStatistics().coveredScreens;
        device->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0);
        Vertex v[6] = {{x, y, 0, 0xFFFFFFFFu, 0, 0},           {x + w, y, 0, 0xFFFFFFFFu, uv, 0},
                       {x, y + h, 0, 0xFFFFFFFFu, 0, uv},      {x + w, y, 0, 0xFFFFFFFFu, uv, 0},
                       {x + w, y + h, 0, 0xFFFFFFFFu, uv, uv}, {x, y + h, 0, 0xFFFFFFFFu, 0, uv}};
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex));
        *pixelsApart = PixelsApart(strip, Read());
        TakeDrawStatistics();
        return strip;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BackBuffers, VisibleTexelsTest,
                         ::testing::Values(BackBuffer::ON_WINDOW, BackBuffer::OFF_WINDOW),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                             return info.param == BackBuffer::ON_WINDOW ? "OnWindow" : "OffWindow";
                         });

// A quad is handed on only over its picture's visible texels where the clear
// ones could change no pixel, and the picture is the same pixel for pixel as
// when the whole quad is drawn.
TEST_P(VisibleTexelsTest, QuadsAreDrawnOverTheirVisibleTexelsOnly)
{
    IDirect3DTexture8* texture = MakeTexture(TEXTURE_W, TEXTURE_H, BoxTexel);
    device->SetTexture(0, texture);
    for (const QuadCase& c : QUAD_CASES) {
        SCOPED_TRACE(c.name);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        device->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        double covered = 0;
        int apart = -1;
        Frame frame = DrawBothWays(100, 100, TEXTURE_W * c.scale, TEXTURE_H * c.scale, c.uvExtent, &covered, &apart);
        EXPECT_NEAR(covered, c.covered, SLACK);
        EXPECT_EQ(apart, 0);
        // The drawing is there at all: the box's middle is no longer the background.
        if (c.scale == 1 && c.uvExtent == 1) {
            EXPECT_NE(frame.Scene(100 + (BOX_LEFT + BOX_RIGHT) / 2, 100 + (BOX_TOP + BOX_BOTTOM) / 2),
                      BACKGROUND & 0xFFFFFFu);
        }
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Texels made visible later by a lock of some rows are drawn, and a picture
// that is clear throughout hands nothing on.
TEST_P(VisibleTexelsTest, TheVisibleTexelsFollowTheTexturesWrites)
{
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    IDirect3DTexture8* texture = MakeTexture(TEXTURE_W, TEXTURE_H, [](int, int) { return CLEAR; });
    device->SetTexture(0, texture);
    double covered = 0;
    int apart = -1;
    DrawBothWays(100, 100, TEXTURE_W, TEXTURE_H, 1, &covered, &apart);
    EXPECT_EQ(covered, 0.0);
    EXPECT_EQ(apart, 0);

    // Rows [2, 4) of the top-left corner's columns painted, outside any box found before.
    constexpr int PAINTED_TOP = 2, PAINTED_BOTTOM = 4, PAINTED_RIGHT = 8;
    RECT rows{0, PAINTED_TOP, TEXTURE_W, PAINTED_BOTTOM};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &rows, 0), D3D_OK);
    for (int y = 0; y < PAINTED_BOTTOM - PAINTED_TOP; ++y)
        for (int x = 0; x < PAINTED_RIGHT; ++x)
            static_cast<std::uint32_t*>(locked.pBits)[y * TEXTURE_W + x] = HALF_RED;
    texture->UnlockRect(0);
    Frame frame = DrawBothWays(100, 100, TEXTURE_W, TEXTURE_H, 1, &covered, &apart);
    EXPECT_EQ(apart, 0);
    EXPECT_GE(covered, PAINTED_RIGHT * (PAINTED_BOTTOM - PAINTED_TOP) / SCREEN - SLACK);
    // Row 2 of the texture lies at scene row 100 + 2 (the fixture's texture rows run upwards).
    EXPECT_NE(frame.Scene(100 + 1, 100 + PAINTED_TOP), BACKGROUND & 0xFFFFFFu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

} // namespace CZ_TEST_FILE
