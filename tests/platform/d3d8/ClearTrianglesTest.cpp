#include "LayerFixture.h"

#include "platform/d3d8/DrawStatistics.h"

#include <functional>
#include <string>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t BACKGROUND = 0xFF204060u;
constexpr std::uint32_t CLEAR_RED = 0x00FF0000u;
// A texture of opaque green texels: where its alpha counts, a clear vertex
// colour does not make the quad clear.
constexpr std::uint32_t OPAQUE_GREEN = 0xFF00FF00u;

// The scene's pixel centres lie half a unit in from the screen's edges: a
// shape that meets an edge loses up to a column and a row of its share.
constexpr double EDGE_SHARE = (800.0 + 600.0) / (800.0 * 600.0);

// A clear quad drawn over the background under one set of states.
struct ClearQuadCase {
    const char* name;
    DWORD srcBlend;
    DWORD destBlend;
    bool textured;
    DWORD alphaOp;
    DWORD alphaArg1;
    bool writesDepth;
    // Left out by the device: nothing is handed to the driver.
    bool skipped;
    // The background shows unchanged where the quad lies.
    bool pictureKept;
};

const ClearQuadCase CLEAR_QUAD_CASES[] = {
    {"blended over", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, false, true, true},
    {"added, texture times colour", D3DBLEND_SRCALPHA, D3DBLEND_ONE, true, D3DTOP_MODULATE, D3DTA_TEXTURE, false, true,
     true},
    {"alpha of the colour alone", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
     false, true, true},
    {"alpha of the texture alone", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
     false, false, false},
    {"texture added to the colour", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true, D3DTOP_ADD, D3DTA_TEXTURE, false,
     false, false},
    {"source taken whole", D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, false, false,
     false},
    {"destination scaled by the source colour", D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR, false, D3DTOP_MODULATE,
     D3DTA_TEXTURE, false, false, false},
    // The colour stays, but the depth it writes hides what comes after.
    {"writing depth", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, false, D3DTOP_MODULATE, D3DTA_TEXTURE, true, false,
     true},
};

class ClearTrianglesTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        TakeDrawStatistics();
    }

    // A quad in the middle of the scene, then the back buffer read.
    Frame DrawQuad(std::uint32_t color)
    {
        Quad(100, 100, 200, 100, color);
        return Read();
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BackBuffers, ClearTrianglesTest,
                         ::testing::Values(BackBuffer::ON_WINDOW, BackBuffer::OFF_WINDOW),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                             return info.param == BackBuffer::ON_WINDOW ? "OnWindow" : "OffWindow";
                         });

// Triangles whose corners are all clear are left out only where they could
// change no pixel and no depth; the picture is the same either way.
TEST_P(ClearTrianglesTest, ClearTrianglesAreLeftOutOnlyWhereTheyChangeNothing)
{
    IDirect3DTexture8* texture = MakeTexture(4, 4, [](int, int) { return OPAQUE_GREEN; });
    for (const ClearQuadCase& c : CLEAR_QUAD_CASES) {
        SCOPED_TRACE(c.name);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
        device->SetTexture(0, c.textured ? texture : nullptr);
        SetStage(D3DTOP_MODULATE, c.alphaOp, D3DTADDRESS_CLAMP, D3DTEXF_POINT);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, c.srcBlend);
        device->SetRenderState(D3DRS_DESTBLEND, c.destBlend);
        device->SetRenderState(D3DRS_ZWRITEENABLE, c.writesDepth ? TRUE : FALSE);
        TakeDrawStatistics();
        Frame frame = DrawQuad(CLEAR_RED);
        DrawStatistics drawn = TakeDrawStatistics();
        EXPECT_EQ(drawn.drawCalls == 0, c.skipped);
        EXPECT_EQ(frame.Scene(150, 150) == (BACKGROUND & 0xFFFFFFu), c.pictureKept)
            << std::hex << frame.Scene(150, 150);
        if (c.writesDepth) {
            // A quad further back, drawn after, stays hidden under the clear one.
            device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            device->SetTexture(0, nullptr);
            constexpr float FURTHER_BACK = 100.0f;
            Quad(100, 100, 200, 100, 0xFFFFFFFFu, 0, 1, 0, 1, FURTHER_BACK);
            EXPECT_EQ(Read().Scene(150, 150), BACKGROUND & 0xFFFFFFu);
        }
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Each triangle of a strip is judged alone: one with any visible corner is
// drawn whole.
TEST_P(ClearTrianglesTest, OnlyTheClearTrianglesOfADrawAreLeftOut)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, nullptr);
    constexpr std::uint32_t RED = 0xFFFF0000u;
    // The strip's triangles are (bottom left, bottom right, top left) and
    // (bottom right, top left, top right), each half the screen.
    struct StripCase {
        std::uint32_t bottomLeft, bottomRight, topLeft, topRight;
        double covered;
    };
    const StripCase cases[] = {
        {CLEAR_RED, CLEAR_RED, RED, RED, 1.0},
        {RED, CLEAR_RED, CLEAR_RED, CLEAR_RED, 0.5},
        {CLEAR_RED, CLEAR_RED, CLEAR_RED, RED, 0.5},
        {CLEAR_RED, CLEAR_RED, CLEAR_RED, CLEAR_RED, 0.0},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.covered);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, BACKGROUND, 1.0f, 0);
        Vertex v[4] = {{0, 0, 0, c.bottomLeft, 0, 0},
                       {800, 0, 0, c.bottomRight, 0, 0},
                       {0, 600, 0, c.topLeft, 0, 0},
                       {800, 600, 0, c.topRight, 0, 0}};
        TakeDrawStatistics();
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
        Frame frame = Read();
        EXPECT_NEAR(TakeDrawStatistics().coveredScreens, c.covered, EDGE_SHARE);
        // The corner where an opaque vertex lies shows nearly its full red.
        constexpr std::uint32_t NEARLY_FULL = 0xE0u;
        if (c.topRight == RED) {
            EXPECT_GT(frame.Scene(799, 599) >> 16, NEARLY_FULL);
        }
        if (c.bottomLeft == RED) {
            EXPECT_GT(frame.Scene(0, 0) >> 16, NEARLY_FULL);
        }
    }
}

// The statistics count what reaches the driver: one call for quads that
// share their states, one more at each texture change, and the area drawn
// within the screen.
TEST_P(ClearTrianglesTest, StatisticsCountDrawCallsAndTheAreaOnTheScreen)
{
    IDirect3DTexture8* red = MakeTexture(4, 4, [](int, int) { return 0xFFFF0000u; });
    IDirect3DTexture8* blue = MakeTexture(4, 4, [](int, int) { return 0xFF0000FFu; });
    device->SetTexture(0, red);
    Quad(0, 0, 400, 300);
    Quad(400, 300, 400, 300);
    Read();
    DrawStatistics drawn = TakeDrawStatistics();
    EXPECT_EQ(drawn.drawCalls, 1u);
    EXPECT_NEAR(drawn.coveredScreens, 0.5, EDGE_SHARE);
    device->SetTexture(0, blue);
    Quad(0, 0, 10, 10);
    device->SetTexture(0, red);
    // Half of it lies left of the screen.
    Quad(-400, 0, 800, 600);
    Read();
    drawn = TakeDrawStatistics();
    EXPECT_EQ(drawn.drawCalls, 2u);
    EXPECT_NEAR(drawn.coveredScreens, 0.5 + 100.0 / (800 * 600), EDGE_SHARE);
    device->SetTexture(0, nullptr);
    red->Release();
    blue->Release();
}

// States changed and changed back between two draws leave them in one batch;
// a state that differs at the next draw ends the batch, which is drawn with
// the states it was made with, its texture kept for it even when let go.
TEST_P(ClearTrianglesTest, StatesChangedBackBetweenDrawsKeepOneBatch)
{
    IDirect3DTexture8* red = MakeTexture(4, 4, [](int, int) { return 0xFFFF0000u; });
    IDirect3DTexture8* blue = MakeTexture(4, 4, [](int, int) { return 0xFF0000FFu; });
    const float plane[4] = {1, 0, 0, 0};
    const float noPlane[4] = {0, 0, 0, 0};
    struct Case {
        const char* name;
        std::function<void()> between;
        std::uint64_t drawCalls;
    } cases[] = {
        {"fog on and off",
         [&] {
             device->SetRenderState(D3DRS_FOGENABLE, TRUE);
             device->SetRenderState(D3DRS_FOGENABLE, FALSE);
         },
         1},
        {"another texture and back",
         [&] {
             device->SetTexture(0, blue);
             device->SetTexture(0, red);
         },
         1},
        {"a clip plane set and cleared",
         [&] {
             device->SetClipPlane(0, plane);
             device->SetClipPlane(0, noPlane);
         },
         1},
        {"another filter", [&] { device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR); }, 2},
        {"lighting, applied to the vertices", [&] { device->SetRenderState(D3DRS_LIGHTING, TRUE); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        device->SetTexture(0, red);
        TakeDrawStatistics();
        Quad(0, 0, 10, 10);
        c.between();
        Quad(20, 0, 10, 10);
        Read();
        EXPECT_EQ(TakeDrawStatistics().drawCalls, c.drawCalls);
    }
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    // A texture let go by everything but the pending batch still draws it.
    IDirect3DTexture8* green = MakeTexture(4, 4, [](int, int) { return 0xFF00FF00u; });
    device->SetTexture(0, green);
    Quad(0, 100, 10, 10);
    device->SetTexture(0, blue);
    green->Release();
    Quad(20, 100, 10, 10);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(5, 105), 0x00FF00u);
    EXPECT_EQ(frame.Scene(25, 105), 0x0000FFu);
    device->SetTexture(0, nullptr);
    red->Release();
    blue->Release();
}

} // namespace CZ_TEST_FILE
