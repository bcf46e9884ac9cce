/*
 * Checks a Direct3D 8 device by drawing small quads and comparing the pixels read back with values
 * worked out by hand, for transforms, blending, clip planes, fog, texture stages, filtering, depth
 * and alpha tests, and for calls the device must refuse. A test sets the states it needs on the
 * fixture's device, draws, then copies the picture with Read and looks pixels up in the Frame.
 * Scene coordinates count y upward and one unit is one pixel, so a quad at x 100 of width 64 fills
 * columns 100 to 163. Near and EXPECT_NEAR leave room for rounding in blended results.
 */
#include "LayerFixture.h"

#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cmath>
#include <cstring>

namespace CZ_TEST_FILE {

namespace {

// Direct3D multiplies a row vector by the matrix, so the offset belongs in the fourth row; in the
// fourth column it would change w instead of moving the point.
D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

// _44 stays 1 so that w is untouched and a translation multiplied in later keeps its full length.
D3DMATRIX Scaling(float x, float y, float z)
{
    D3DMATRIX m{};
    m._11 = x;
    m._22 = y;
    m._33 = z;
    m._44 = 1.0f;
    return m;
}

} // namespace

// Runs the tests of the suite once per back buffer kind. The lambda replaces the numeric suffix in
// the test name, and its results must differ from each other and hold only characters googletest
// accepts in a name.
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
    // Opposite corners are compared, so a clear that stops one row or column short of either end
    // is noticed. Rgb leaves the alpha byte out of the comparison.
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
        // With 64 texels over 64 pixels, the centre of pixel x samples at (x + 0.5) / 64, the very
        // centre of texel x, where a linear filter gives the neighbours no weight.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += frame.Scene(100 + x, 200 + y) != (Checker(x, y) & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << "filter " << filter;
        // Nothing spills over the edges.
        EXPECT_EQ(frame.Scene(99, 200), 0u);
        // The quad covers columns 100 to 163 and rows 200 to 231, so 164 and 232 are the first
        // ones past it, as 99 and 199 are the last ones before it.
        EXPECT_EQ(frame.Scene(164, 200), 0u);
        EXPECT_EQ(frame.Scene(100, 199), 0u);
        EXPECT_EQ(frame.Scene(100, 232), 0u);
        // A device in Direct3D holds its own reference to a bound texture, so the texture is
        // unbound before the test gives up its reference.
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// The product must be scale * translate. In the other order the offset would be scaled too, giving
// _41 = 200 and _42 = 150 instead of 100 and 50.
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
    // The quad's far corner (10, 10) goes to (10 * 2 + 100, 10 * 3 + 50) = (120, 80), so pixel
    // (119, 79) is the last one inside.
    EXPECT_EQ(frame.Scene(100, 50), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(119, 79), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(120, 50), 0u);
    EXPECT_EQ(frame.Scene(100, 80), 0u);
    EXPECT_EQ(frame.Scene(99, 50), 0u);
}

// Each quad must be drawn with the world matrix in force at its own call. If drawing were put off
// and used the matrix set last, both quads would land at x 300 and pixel (15, 15) would stay
// black.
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

// The expected colours are worked out per channel. Red of the first case is 200 * 0.251 + 128 *
// 0.749 = 146 (0x92), of the second 200 * 128 / 255 = 100 (0x64), of the third 50 + 128 = 178
// (0xB2).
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
        // Some channels fall close to halfway between two values, such as blue of the first case
        // at about 60.5, so an exact comparison would depend on how the driver rounds.
        EXPECT_TRUE(Near(frame.Scene(25, 25), c.expected)) << std::hex << frame.Scene(25, 25) << " vs " << c.expected;
    }
}

// A plane (a, b, c, d) keeps the points where a * x + b * y + c * z + d is not negative. The first
// therefore keeps x >= 50, the second y <= 30.
TEST_P(LayerTest, ClipPlanesLiveInWorldSpaceAndFollowTheEnableMask)
{
    float keepRightOf50[4] = {1, 0, 0, -50};
    float keepBelow30[4] = {0, -1, 0, 30};
    device->SetClipPlane(0, keepRightOf50);
    device->SetClipPlane(1, keepBelow30);
    // The mask has one bit per plane: 1 turns on plane 0 alone, 3 turns on both. Plane 1 is
    // already set here and must have no effect yet.
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    // The world transform moves the quad, not the plane.
    D3DMATRIX world = Translation(20, 0, 0);
    device->SetTransform(D3DTS_WORLD, &world);
    Quad(0, 0, 100, 100);
    Frame frame = Read();
    // The moved quad spans x 20 to 120. A plane applied before the world transform would cut it at
    // 70, and pixel (50, 50) would be black.
    EXPECT_EQ(frame.Scene(49, 50), 0u);
    EXPECT_EQ(frame.Scene(50, 50), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(119, 99), 0xFFFFFFu);

    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 3);
    Quad(0, 0, 100, 100);
    frame = Read();
    // Row 29 has its centre at y 29.5 and is kept, row 30 at 30.5 and is cut. Column 49 shows that
    // plane 0 still works beside plane 1.
    EXPECT_EQ(frame.Scene(60, 29), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(60, 30), 0u);
    EXPECT_EQ(frame.Scene(49, 10), 0u);
    // The plane must come back bit for bit as it was set, even after draws have used it, hence the
    // byte comparison.
    float read[4] = {};
    device->GetClipPlane(1, read);
    EXPECT_EQ(std::memcmp(read, keepBelow30, sizeof read), 0);
}

// Expected values follow from fog running linearly over depths 0 to 1. At depth 0.25 a quarter of
// the white gives way to blue, leaving red and green at 255 * 0.75 = 191 (0xBF); at 0.75 they fall
// to 64 (0x40). At z -999 the depth is 0.0005, too little to see.
TEST_P(LayerTest, LinearTableFogBlendsByDepthTowardsTheFogColor)
{
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
    // The 2D projection maps z -500 to depth 0.25 and z 500 to depth 0.75.
    Quad(0, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, -500);
    Quad(100, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, 500);
    Quad(200, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, -999);
    // The last quad has the same depth as the second, so its pure white can come only from fog
    // being off. The three before it must keep their fog although the state changes before the
    // frame is read.
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    Quad(300, 0, 50, 50, 0xFFFFFFFFu, 0, 1, 0, 1, 500);
    Frame frame = Read();
    EXPECT_TRUE(Near(frame.Scene(25, 25), 0xBFBFFFu)) << std::hex << frame.Scene(25, 25);
    EXPECT_TRUE(Near(frame.Scene(125, 25), 0x4040FFu)) << std::hex << frame.Scene(125, 25);
    EXPECT_TRUE(Near(frame.Scene(225, 25), 0xFFFFFFu)) << std::hex << frame.Scene(225, 25);
    EXPECT_EQ(frame.Scene(325, 25), 0xFFFFFFu);
}

// The texel colour is (100, 50, 0) with alpha 0x80. Modulating by 0x80 halves it to (50, 25, 0);
// adding the vertex colour (20, 20, 20) gives (120, 70, 20).
TEST_P(LayerTest, StageOperationsModulateAddAndSelect)
{
    IDirect3DTexture8* texture = MakeTexture(4, 4, [](int, int) { return 0x80643200u; });
    device->SetTexture(0, texture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(0, 0, 10, 10, 0xFF808080u);
    SetStage(D3DTOP_ADD, D3DTOP_SELECTARG2, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(20, 0, 10, 10, 0x40141414u);
    // The first two quads are drawn before blending is on, so their alpha has no say in the
    // picture. From here on, alpha scales the colour over black: 120 * 0.251 = 30 (0x1E) for the
    // third quad.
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

// The colour operation is an addition on purpose: a missing texture read as white would push the
// sum to full white instead of leaving the vertex colour.
TEST_P(LayerTest, WithoutATextureTheVertexColourDrawsAlone)
{
    SetStage(D3DTOP_ADD, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_POINT);
    Quad(0, 0, 10, 10, 0xFF336699u);
    EXPECT_EQ(Read().Scene(5, 5), 0x336699u);
}

// The texels carry zero in the unused top byte. Taken as alpha, it would make the blended quad
// vanish, so the full colour shows that the byte is ignored.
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

// Two coordinates enter the matrix as the row (u, v, 1), which is why the third row holds the
// offset. Pixel (13, 9) shows texel ((13 + 4) % 16, (9 + 8) % 16) = (1, 1).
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
    // The matrix stays set for the second quad; the flag alone must switch it off.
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

// u runs from 0 to 2 over 16 pixels, so one pixel is still one of the 8 texels. At x 10 wrapping
// shows texel 2, while clamping shows texel 7.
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
    // Two texels stretch over eight pixels. Pixel 3 samples at 3.5 / 8 * 2 = 0.875 texels, which
    // is 0.375 of the way from the first texel's centre to the second's: 255 * 0.375 = 96. Pixels
    // before the first centre or past the second are clamped to 0 and 255.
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
    // The two triangles turn opposite ways, so the list draws a whole square only while culling is
    // off.
    Vertex list[6] = {{100, 0, 0, 0xFFFFFFFFu, 0, 0}, {116, 0, 0, 0xFFFFFFFFu, 1, 0},  {100, 16, 0, 0xFFFFFFFFu, 0, 1},
                      {116, 0, 0, 0xFFFFFFFFu, 1, 0}, {100, 16, 0, 0xFFFFFFFFu, 0, 1}, {116, 16, 0, 0xFFFFFFFFu, 1, 1}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, sizeof(Vertex)), D3D_OK);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(sizeof list, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED, &buffer),
        D3D_OK);
    std::uint8_t* data = nullptr;
    // In Direct3D 8 an offset and size of zero lock the entire buffer.
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    // Moves the buffer's copy to x 200. The array was already drawn from, and the picture at x 100
    // must not follow this change.
    for (Vertex& v : list)
        v.x += 100;
    std::memcpy(data, list, sizeof list);
    buffer->Unlock();
    device->SetStreamSource(0, buffer, sizeof(Vertex));
    // Two triangles from vertex 0 use up all six vertices. Starting at vertex 1 they would need a
    // seventh.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    // A buffer too short for the call is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);
    // The buffer is let go before the frame is read, so the draw must not depend on it afterwards.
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

// The quads are 20 wide but only 10 apart, so from the second on, pixel i * 10 + 5 lies in quads i
// - 1 and i, and the later must win. Grouping the draws by texture would break that order.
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

// Without writes the first quad leaves no depth behind, so the second passes although it lies
// farther away (depth 0.75 against 0.25). The second pair sits at x 100, clear of the first.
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

// Enabling the test alone must reject nothing, since the default comparison passes every alpha.
// With GREATER and 128, alpha 0x64 (100) fails and 0x81 (129) passes.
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
    // A grey background lets a black quad be told from one that was not drawn.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    Quad(0, 0, 10, 10, 0xFFFFFFFFu);
    EXPECT_EQ(Read().Scene(5, 5), 0u);
}

// The fixture has already begun a scene, so beginning another is an error. The final read proves
// that the refused draws left no pixels.
TEST_P(LayerTest, DrawingNeedsTheSceneBracketAndTheEngineVertexFormat)
{
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(Quad(0, 0, 10, 10), D3DERR_INVALIDCALL);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_EQ(Quad(0, 0, 10, 10), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    // Opens the scene again, leaving the device in the state the test started with.
    device->BeginScene();
    EXPECT_EQ(Read().Scene(5, 5), 0u);
}

} // namespace CZ_TEST_FILE
