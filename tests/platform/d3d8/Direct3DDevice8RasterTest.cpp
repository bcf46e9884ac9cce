#include "LayerFixture.h"

namespace CZ_TEST_FILE {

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
