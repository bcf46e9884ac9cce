#include "LayerFixture.h"

#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cmath>
#include <cstring>

namespace CZ_TEST_FILE {

namespace {

D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

D3DMATRIX Scaling(float x, float y, float z)
{
    D3DMATRIX m{};
    m._11 = x;
    m._22 = y;
    m._33 = z;
    m._44 = 1.0f;
    return m;
}

int Channel(std::uint32_t color, int shift) { return int((color >> shift) & 0xFF); }

} // namespace

INSTANTIATE_TEST_SUITE_P(BackBuffers, LayerTest, ::testing::Values(BackBuffer::ON_WINDOW, BackBuffer::OFF_WINDOW),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                             return info.param == BackBuffer::ON_WINDOW ? "OnWindow" : "OffWindow";
                         });

TEST_P(LayerTest, ClearFillsTheWholeBackBuffer)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030u, 1.0f, 0);
    Frame frame = Read();
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    EXPECT_EQ(frame.Rgb(0, 0), 0x102030u);
    EXPECT_EQ(frame.Rgb(799, 599), 0x102030u);
}

TEST_P(LayerTest, TextureDrawnOneToOneLandsTexelOnPixel)
{
    // Both filters must give the texels back unchanged: pixel centres sit on texel centres.
    for (DWORD filter : {DWORD(D3DTEXF_POINT), DWORD(D3DTEXF_LINEAR)}) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        IDirect3DTexture8* texture = MakeTexture(64, 32, Checker);
        device->SetTexture(0, texture);
        SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, filter);
        ASSERT_EQ(Quad(100, 200, 64, 32), D3D_OK);
        Frame frame = Read();
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += frame.Scene(100 + x, 200 + y) != (Checker(x, y) & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << "filter " << filter;
        // Nothing spills over the edges.
        EXPECT_EQ(frame.Scene(99, 200), 0u);
        EXPECT_EQ(frame.Scene(164, 200), 0u);
        EXPECT_EQ(frame.Scene(100, 199), 0u);
        EXPECT_EQ(frame.Scene(100, 232), 0u);
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_P(LayerTest, MultiplyTransformPutsTheNewMatrixFirst)
{
    D3DMATRIX translate = Translation(100, 50, 0), scale = Scaling(2, 3, 1);
    device->SetTransform(D3DTS_WORLD, &translate);
    device->MultiplyTransform(D3DTS_WORLD, &scale);
    D3DMATRIX world{};
    device->GetTransform(D3DTS_WORLD, &world);
    // Scaling acts first, in the frame the translation set up.
    EXPECT_FLOAT_EQ(world._11, 2);
    EXPECT_FLOAT_EQ(world._22, 3);
    EXPECT_FLOAT_EQ(world._41, 100);
    EXPECT_FLOAT_EQ(world._42, 50);
    Quad(0, 0, 10, 10);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(100, 50), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(119, 79), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(120, 50), 0u);
    EXPECT_EQ(frame.Scene(100, 80), 0u);
    EXPECT_EQ(frame.Scene(99, 50), 0u);
}

TEST_P(LayerTest, ChangingTheWorldBetweenQuadsMovesOnlyTheLaterOnes)
{
    D3DMATRIX first = Translation(10, 10, 0), second = Translation(300, 10, 0);
    device->SetTransform(D3DTS_WORLD, &first);
    Quad(0, 0, 20, 20, 0xFFFF0000u);
    device->SetTransform(D3DTS_WORLD, &second);
    Quad(0, 0, 20, 20, 0xFF00FF00u);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(15, 15), 0xFF0000u);
    EXPECT_EQ(frame.Scene(305, 15), 0x00FF00u);
}

TEST_P(LayerTest, BlendModesComposeAsDirect3DDoes)
{
    struct Case {
        DWORD source, dest;
        std::uint32_t expected;
    };
    // Background (128, 96, 64), quad (200, 100, 50) at alpha 0x40 (0.251).
    const Case cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x92613Cu}, // src * a + dst * (1 - a)
        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0x64260Du},       // src * dst
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xB2794Du},         // src * a + dst
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF806040u, 1.0f, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, c.source);
        device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        Quad(0, 0, 50, 50, 0x40C86432u);
        Frame frame = Read();
        EXPECT_TRUE(Near(frame.Scene(25, 25), c.expected)) << std::hex << frame.Scene(25, 25) << " vs " << c.expected;
    }
}

TEST_P(LayerTest, ClipPlanesLiveInWorldSpaceAndFollowTheEnableMask)
{
    float keepRightOf50[4] = {1, 0, 0, -50};
    float keepBelow30[4] = {0, -1, 0, 30};
    device->SetClipPlane(0, keepRightOf50);
    device->SetClipPlane(1, keepBelow30);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    // The world transform moves the quad, not the plane.
    D3DMATRIX world = Translation(20, 0, 0);
    device->SetTransform(D3DTS_WORLD, &world);
    Quad(0, 0, 100, 100);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(49, 50), 0u);
    EXPECT_EQ(frame.Scene(50, 50), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(119, 99), 0xFFFFFFu);

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 3);
    Quad(0, 0, 100, 100);
    frame = Read();
    EXPECT_EQ(frame.Scene(60, 29), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(60, 30), 0u);
    EXPECT_EQ(frame.Scene(49, 10), 0u);
    float read[4] = {};
    device->GetClipPlane(1, read);
    EXPECT_EQ(std::memcmp(read, keepBelow30, sizeof read), 0);
}

TEST_P(LayerTest, LinearTableFogBlendsByDepthTowardsTheFogColor)
{
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
    // The 2D projection maps z -500 to depth 0.25 and z 500 to depth 0.75.
    Quad(0, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, -500);
    Quad(100, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, 500);
    Quad(200, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, -999);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    Quad(300, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, 500);
    Frame frame = Read();
    EXPECT_TRUE(Near(frame.Scene(25, 25), 0xBFBFFFu)) << std::hex << frame.Scene(25, 25);
    EXPECT_TRUE(Near(frame.Scene(125, 25), 0x4040FFu)) << std::hex << frame.Scene(125, 25);
    EXPECT_TRUE(Near(frame.Scene(225, 25), 0xFFFFFFu)) << std::hex << frame.Scene(225, 25);
    EXPECT_EQ(frame.Scene(325, 25), 0xFFFFFFu);
}

TEST_P(LayerTest, StageOperationsModulateAddAndSelect)
{
    IDirect3DTexture8* texture = MakeTexture(4, 4, [](int, int) { return 0x80643200u; });
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(0, 0, 10, 10, 0xFF808080u);
    SetStage(D3DTOP_ADD, D3DTOP_SELECTARG2, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(20, 0, 10, 10, 0x40141414u);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Alpha from the vertex alone (0x40), colour texture + vertex.
    Quad(40, 0, 10, 10, 0x40141414u);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    // Alpha 0x80 x 0xFF from texture and vertex: half of the texture's colour.
    Quad(60, 0, 10, 10, 0xFFFFFFFFu);
    Frame frame = Read();
    EXPECT_TRUE(Near(frame.Scene(5, 5), 0x321900u)) << std::hex << frame.Scene(5, 5);
    EXPECT_TRUE(Near(frame.Scene(25, 5), 0x784614u)) << std::hex << frame.Scene(25, 5);
    EXPECT_TRUE(Near(frame.Scene(45, 5), 0x1E1205u)) << std::hex << frame.Scene(45, 5);
    EXPECT_TRUE(Near(frame.Scene(65, 5), 0x321900u)) << std::hex << frame.Scene(65, 5);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, WithoutATextureTheVertexColourDrawsAlone)
{
    SetStage(D3DTOP_ADD, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(0, 0, 10, 10, 0xFF336699u);
    EXPECT_EQ(Read().Scene(5, 5), 0x336699u);
}

TEST_P(LayerTest, OpaqueFormatReadsAlphaAsOne)
{
    IDirect3DTexture8* texture = MakeTexture(
        2, 2, [](int, int) { return 0x00FF8040u; }, D3DFMT_X8R8G8B8);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 10, 10);
    EXPECT_EQ(Read().Scene(5, 5), 0xFF8040u);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, TextureTransformOfTwoCoordinatesTranslatesByTheThirdRow)
{
    IDirect3DTexture8* texture = MakeTexture(16, 16, Checker);
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    D3DMATRIX shift{};
    shift._11 = shift._22 = shift._33 = 1.0f;
    shift._31 = 0.25f; // four texels to the right
    shift._32 = 0.5f;  // eight texels up
    device->SetTransform(D3DTS_TEXTURE0, &shift);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    Quad(0, 0, 16, 16);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    Quad(32, 0, 16, 16);
    Frame frame = Read();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            wrong += frame.Scene(x, y) != (Checker((x + 4) % 16, (y + 8) % 16) & 0xFFFFFFu);
            wrong += frame.Scene(32 + x, y) != (Checker(x, y) & 0xFFFFFFu);
        }
    EXPECT_EQ(wrong, 0);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, WrapRepeatsAndClampHoldsTheEdgeTexel)
{
    IDirect3DTexture8* texture = MakeTexture(8, 8, Checker);
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(0, 0, 16, 8, 0xFFFFFFFFu, 0, 2, 0, 1);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_POINT);
    Quad(32, 0, 16, 8, 0xFFFFFFFFu, 0, 2, 0, 1);
    Frame frame = Read();
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(frame.Scene(x, 3), Checker(x % 8, 3) & 0xFFFFFFu) << x;
        EXPECT_EQ(frame.Scene(32 + x, 3), Checker(x < 8 ? x : 7, 3) & 0xFFFFFFu) << x;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, PointFilterStepsAndLinearFilterBlends)
{
    IDirect3DTexture8* texture = MakeTexture(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_POINT);
    Quad(0, 0, 8, 4);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_LINEAR);
    Quad(0, 10, 8, 4);
    Frame frame = Read();
    const int linear[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Channel(frame.Scene(x, 2), 0), x < 4 ? 0 : 255) << x;
        EXPECT_NEAR(Channel(frame.Scene(x, 12), 0), linear[x], 2) << x;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, StripsListsAndVertexBuffersDrawTheSamePicture)
{
    IDirect3DTexture8* texture = MakeTexture(16, 16, Checker);
    device->SetTexture(0, texture);
    Quad(0, 0, 16, 16);
    Vertex list[6] = {{100, 0, 0, 0xFFFFFFFFu, 0, 0}, {116, 0, 0, 0xFFFFFFFFu, 1, 0},  {100, 16, 0, 0xFFFFFFFFu, 0, 1},
                      {116, 0, 0, 0xFFFFFFFFu, 1, 0}, {100, 16, 0, 0xFFFFFFFFu, 0, 1}, {116, 16, 0, 0xFFFFFFFFu, 1, 1}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(Vertex)), D3D_OK);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(sizeof list, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED, &buffer),
        D3D_OK);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    for (Vertex& v : list)
        v.x += 100;
    std::memcpy(data, list, sizeof list);
    buffer->Unlock();
    device->SetStreamSource(0, buffer, sizeof(Vertex));
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // A buffer too short for the call is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    device->SetStreamSource(0, nullptr, 0);
    buffer->Release();
    Frame frame = Read();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint32_t expected = Checker(x, y) & 0xFFFFFFu;
            wrong += (frame.Scene(x, y) != expected) + (frame.Scene(100 + x, y) != expected) +
                     (frame.Scene(200 + x, y) != expected);
        }
    EXPECT_EQ(wrong, 0);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, LaterQuadsCoverEarlierOnesAcrossTextureChanges)
{
    IDirect3DTexture8* red = MakeTexture(2, 2, [](int, int) { return 0xFFFF0000u; });
    IDirect3DTexture8* blue = MakeTexture(2, 2, [](int, int) { return 0xFF0000FFu; });
    for (int i = 0; i < 10; ++i) {
        device->SetTexture(0, i % 2 ? blue : red);
        Quad(float(i * 10), 0, 20, 20);
    }
    Frame frame = Read();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(frame.Scene(i * 10 + 5, 5), i % 2 ? 0x0000FFu : 0xFF0000u) << i;
    device->SetTexture(0, nullptr);
    red->Release();
    blue->Release();
}

TEST_P(LayerTest, DepthTestWithoutWritesLetsEveryQuadThrough)
{
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    Quad(0, 0, 20, 20, 0xFFFF0000u, 0, 1, 0, 1, -500);
    Quad(0, 0, 20, 20, 0xFF00FF00u, 0, 1, 0, 1, 500);
    EXPECT_EQ(Read().Scene(5, 5), 0x00FF00u);
    // With writes on, the farther quad drawn later stays hidden.
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    Quad(100, 0, 20, 20, 0xFFFF0000u, 0, 1, 0, 1, -500);
    Quad(100, 0, 20, 20, 0xFF00FF00u, 0, 1, 0, 1, 500);
    EXPECT_EQ(Read().Scene(105, 5), 0xFF0000u);
}

TEST_P(LayerTest, AlphaTestOnlyRejectsWhenAskedTo)
{
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    Quad(0, 0, 10, 10, 0x00FFFFFFu);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 128);
    Quad(20, 0, 10, 10, 0x64FFFFFFu);
    Quad(40, 0, 10, 10, 0x81FFFFFFu);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(5, 5), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(25, 5), 0u);
    EXPECT_EQ(frame.Scene(45, 5), 0xFFFFFFu);
}

TEST_P(LayerTest, LightingWithoutLightsDrawsBlack)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    Quad(0, 0, 10, 10, 0xFFFFFFFFu);
    EXPECT_EQ(Read().Scene(5, 5), 0u);
}

TEST_P(LayerTest, DrawingNeedsTheSceneBracketAndTheEngineVertexFormat)
{
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(Quad(0, 0, 10, 10), D3DERR_INVALIDCALL);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Quad(0, 0, 10, 10), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    device->BeginScene();
    EXPECT_EQ(Read().Scene(5, 5), 0u);
}

TEST_P(LayerTest, TexturesLockWithPitchOfWidthTimesFourAndKeepTheirPixels)
{
    IDirect3DTexture8* texture = MakeTexture(100, 3, Checker);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(locked.Pitch, 400);
    auto* rows = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(rows[0], Checker(0, 0));
    EXPECT_EQ(rows[2 * 100 + 99], Checker(99, 2));
    texture->UnlockRect(0);
    // A second lock while locked is refused.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    texture->UnlockRect(0);
    texture->Release();

    IDirect3DTexture8* chain = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 16, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain), D3D_OK);
    EXPECT_EQ(chain->GetLevelCount(), 7u);
    chain->Release();
}

// A lock that discards the pixels hands out a known picture (all zero), never
// what the memory held before, and a lock that keeps them reads them all.
TEST_P(LayerTest, LocksHandOutTheTexturesPixelsOrZerosNeverOldMemory)
{
    constexpr int WIDTH = 8, HEIGHT = 4;
    for (int round = 0; round < 2; ++round) {
        IDirect3DTexture8* texture = MakeTexture(WIDTH, HEIGHT, Checker);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
        auto* pixels = static_cast<std::uint32_t*>(locked.pBits);
        int nonZero = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            nonZero += pixels[i] != 0;
        EXPECT_EQ(nonZero, 0);
        // Written whole, then read back whole by a lock that keeps the pixels.
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            pixels[i] = Checker(i % WIDTH, i / WIDTH) ^ 0x00FFFFFFu;
        texture->UnlockRect(0);
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        pixels = static_cast<std::uint32_t*>(locked.pBits);
        int differing = 0;
        for (int i = 0; i < WIDTH * HEIGHT; ++i)
            differing += pixels[i] != (Checker(i % WIDTH, i / WIDTH) ^ 0x00FFFFFFu);
        EXPECT_EQ(differing, 0);
        texture->UnlockRect(0);
        texture->Release();
    }
}

// A texture no pixel was ever put in holds zeros, and a lock hands them out
// without asking the driver; once written or copied into, a lock that keeps
// the pixels reads them back, one that discards them does not.
TEST_P(LayerTest, OnlyTexturesWrittenBeforeAreReadBackByALock)
{
    constexpr int WIDTH = 8, HEIGHT = 4;
    enum class Made { NEW, WRITTEN, COPIED };
    struct Case {
        const char* name;
        Made made;
        DWORD flags;
        std::uint64_t readBacks;
    } cases[] = {
        {"new, kept", Made::NEW, 0, 0},
        {"new, read only", Made::NEW, D3DLOCK_READONLY, 0},
        {"written, kept", Made::WRITTEN, 0, 1},
        {"written, discarded", Made::WRITTEN, D3DLOCK_DISCARD, 0},
        {"copied into, read only", Made::COPIED, D3DLOCK_READONLY, 1},
    };
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture8* texture = nullptr;
        switch (c.made) {
        case Made::NEW:
            ASSERT_EQ(device->CreateTexture(WIDTH, HEIGHT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
            break;
        case Made::WRITTEN: texture = MakeTexture(WIDTH, HEIGHT, Checker); break;
        case Made::COPIED: texture = CopyOfBackBuffer(); break;
        }
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        d3d8::TakeDrawStatistics();
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, c.flags), D3D_OK);
        EXPECT_EQ(d3d8::TakeDrawStatistics().textureReadBacks, c.readBacks);
        auto* pixels = static_cast<const std::uint32_t*>(locked.pBits);
        int wrong = 0;
        for (int i = 0; i < int(desc.Width * desc.Height); ++i) {
            int x = i % int(desc.Width), y = i / int(desc.Width);
            std::uint32_t expected = 0;
            if (c.made == Made::WRITTEN && c.flags != D3DLOCK_DISCARD)
                expected = Checker(x, y);
            else if (c.made == Made::COPIED)
                expected = 0x336699u;
            wrong += (c.made == Made::COPIED ? pixels[i] & 0xFFFFFFu : pixels[i]) != expected;
        }
        EXPECT_EQ(wrong, 0);
        texture->UnlockRect(0);
        texture->Release();
    }
}

TEST_P(LayerTest, DynamicTexturesLiveInTheDefaultPoolOnlyWhereSupported)
{
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    std::memset(locked.pBits, 0x7F, 16 * 16 * 4);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    Quad(0, 0, 16, 16);
    EXPECT_EQ(Read().Scene(3, 3), 0x7F7F7Fu);
    device->SetTexture(0, nullptr);
    texture->Release();

    D3DCAPS8 caps{};
    device->GetDeviceCaps(&caps);
    EXPECT_TRUE(caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES);
    EXPECT_GE(caps.MaxUserClipPlanes, 6u);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    testhooks::CapsOverride without;
    without.dynamicTextures = false;
    testhooks::OverrideCaps(without);
    EXPECT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture),
              D3DERR_INVALIDCALL);
}

TEST_P(LayerTest, TextureMemoryShrinksWhileTexturesLive)
{
    UINT before = device->GetAvailableTextureMem();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(before - device->GetAvailableTextureMem(), 512u * 512u * 4u);
    texture->Release();
    EXPECT_EQ(device->GetAvailableTextureMem(), before);
}

TEST_P(LayerTest, BackBufferAndTexturesCopyIntoTextures)
{
    IDirect3DTexture8* source = MakeTexture(32, 32, Checker);
    device->SetTexture(0, source);
    Quad(0, 0, 32, 32);
    device->SetTexture(0, nullptr);
    Quad(400, 300, 100, 100, 0xFF00FF00u);
    Frame before = Read();

    // The copy holds the frame row for row, top row first.
    IDirect3DTexture8* screen = CopyOfBackBuffer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TexelsOffTheFrame(screen, before, 3, 7), 0);

    // Drawn back over a cleared frame, its first row at the top, it gives the same picture.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetTexture(0, screen);
    Quad(0, 0, 800, 600, 0xFFFFFFFFu, 0, 1, 1, 0);
    EXPECT_EQ(PixelsApart(Read(), before), 0);

    // A texture copies into another of the same size.
    IDirect3DTexture8* copy = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &copy), D3D_OK);
    IDirect3DSurface8 *from = nullptr, *to = nullptr;
    source->GetSurfaceLevel(0, &from);
    copy->GetSurfaceLevel(0, &to);
    EXPECT_EQ(device->CopyRects(from, nullptr, 0, to, nullptr), D3D_OK);
    // The back buffer does not fit into a smaller texture.
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(device->GetRenderTarget(&backBuffer), D3D_OK);
    EXPECT_EQ(device->CopyRects(backBuffer, nullptr, 0, to, nullptr), D3DERR_INVALIDCALL);
    backBuffer->Release();
    from->Release();
    to->Release();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[5 * 32 + 9], Checker(9, 5));
    copy->UnlockRect(0);

    device->SetTexture(0, nullptr);
    copy->Release();
    screen->Release();
    source->Release();
}

TEST_P(LayerTest, LostDeviceResetsOnlyAfterTheDefaultPoolIsEmpty)
{
    IDirect3DTexture8* managed = MakeTexture(8, 8, Checker);
    IDirect3DTexture8* inDefault = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &inDefault), D3D_OK);
    device->EndScene();

    testhooks::LoseDevice(device, 2);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(LayerDevice::Get().window.GetHandle());
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    inDefault->Release();
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // The reset brought every state back to its default; the managed texture survived.
    DWORD lighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, DWORD(TRUE));
    SetUp();
    device->SetTexture(0, managed);
    Quad(0, 0, 8, 8);
    Frame frame = Read();
    EXPECT_EQ(frame.Scene(3, 4), Checker(3, 4) & 0xFFFFFFu);
    device->SetTexture(0, nullptr);
    managed->Release();
}

TEST_P(LayerTest, OneToOneShortcutsKeepThePicture)
{
    // Linear filtering with blending on, as the engine draws: a mirrored 1:1 quad
    // still shows every texel exactly; half a pixel off, neighbours blend.
    IDirect3DTexture8* texture = MakeTexture(16, 16, Checker);
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 16, 16, 0xFFFFFFFFu, 1, 0, 0, 1);
    Quad(40.5f, 0, 16, 16);
    Frame frame = Read();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            wrong += frame.Scene(x, y) != (Checker(15 - x, y) & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    std::uint32_t left = Checker(4, 5), right = Checker(5, 5), blended = frame.Scene(45, 5);
    for (int shift : {0, 8, 16}) {
        int a = Channel(left, shift), b = Channel(right, shift), c = Channel(blended, shift);
        EXPECT_NEAR(c, (a + b) / 2, 2) << shift;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, TranslucentTexelsBlendAfterEveryUpload)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);
    IDirect3DTexture8* texture =
        MakeTexture(4, 4, [](int x, int y) { return x == 1 && y == 2 ? 0x800000FFu : 0xFF0000FFu; });
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 4, 4);
    // Opaque now, then one row turns translucent through a partial lock.
    device->EndScene();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 16; ++i)
        static_cast<std::uint32_t*>(locked.pBits)[i] = 0xFF0000FFu;
    texture->UnlockRect(0);
    RECT row{0, 3, 4, 4};
    ASSERT_EQ(texture->LockRect(0, &locked, &row, 0), D3D_OK);
    static_cast<std::uint32_t*>(locked.pBits)[2] = 0x400000FFu;
    texture->UnlockRect(0);
    device->BeginScene();
    Quad(10, 0, 4, 4);
    Frame frame = Read();
    EXPECT_TRUE(Near(frame.Scene(1, 2), 0x7F0080u)) << std::hex << frame.Scene(1, 2);
    EXPECT_EQ(frame.Scene(0, 0), 0x0000FFu);
    EXPECT_TRUE(Near(frame.Scene(12, 3), 0xBF0040u)) << std::hex << frame.Scene(12, 3);
    EXPECT_EQ(frame.Scene(11, 3), 0x0000FFu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_P(LayerTest, PixelCentresOnAnEdgeGoToTheTopAndLeftEdgesOnly)
{
    // Scene rows and columns have their centres on half units: this quad's
    // edges run through the centres of rows 10 and 20 and columns 30 and 40.
    ASSERT_EQ(Quad(30.5f, 10.5f, 10, 10, 0xFF00FF00u), D3D_OK);
    Frame frame = Read();
    // Scene y is up: row 20 is the top edge, row 10 the bottom one.
    EXPECT_EQ(frame.Scene(35, 20), 0x00FF00u) << "top edge";
    EXPECT_EQ(frame.Scene(35, 10), 0u) << "bottom edge";
    EXPECT_EQ(frame.Scene(30, 15), 0x00FF00u) << "left edge";
    EXPECT_EQ(frame.Scene(40, 15), 0u) << "right edge";
    EXPECT_EQ(frame.Scene(35, 11), 0x00FF00u);
    EXPECT_EQ(frame.Scene(39, 15), 0x00FF00u);
}

TEST_P(LayerTest, CullModesDropTrianglesByTheirTurnOnTheScreen)
{
    // Seen on the screen (scene y up) the first goes round clockwise, the second counter-clockwise.
    const Vertex clockwise[3] = {
        {100, 100, 0, 0xFFFF0000u, 0, 0}, {100, 200, 0, 0xFFFF0000u, 0, 0}, {200, 100, 0, 0xFFFF0000u, 0, 0}};
    const Vertex counterClockwise[3] = {
        {300, 100, 0, 0xFF0000FFu, 0, 0}, {400, 100, 0, 0xFF0000FFu, 0, 0}, {300, 200, 0, 0xFF0000FFu, 0, 0}};
    struct Case {
        DWORD cull;
        bool clockwiseShown, counterClockwiseShown;
    };
    const Case cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(Vertex)), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counterClockwise, sizeof(Vertex)), D3D_OK);
        Frame frame = Read();
        EXPECT_EQ(frame.Scene(130, 130), c.clockwiseShown ? 0xFF0000u : 0u) << "cull mode " << c.cull;
        EXPECT_EQ(frame.Scene(330, 130), c.counterClockwiseShown ? 0x0000FFu : 0u) << "cull mode " << c.cull;
    }
}

// A screen copy is taken between frames: after the present, before the next
// clear, the back buffer still holds the frame that was shown.
TEST_P(LayerTest, TheBackBufferKeepsThePresentedFrameUntilTheNextClear)
{
    ASSERT_EQ(Quad(100, 100, 200, 100, 0xFF00FF00u), D3D_OK);
    ASSERT_EQ(Quad(500, 300, 50, 250, 0xFFFF00FFu), D3D_OK);
    Frame shown = Read();
    ASSERT_EQ(device->EndScene(), D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    EXPECT_EQ(PixelsApart(Read(), shown), 0);

    IDirect3DTexture8* screen = CopyOfBackBuffer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TexelsOffTheFrame(screen, shown, 5, 5), 0);
    screen->Release();
    ASSERT_EQ(device->BeginScene(), D3D_OK);
}

} // namespace CZ_TEST_FILE
