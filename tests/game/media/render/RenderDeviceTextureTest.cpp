/*
 * Uploads small computed pictures, draws them through the render device between StartFrame and
 * FinishFrame, and compares the finished pixels with values worked out by hand or taken from the
 * same picture function. Some tests also look at the Direct3D objects and states behind the
 * drawing, such as surface format, memory pool and colour operation. A changed texture setting is
 * followed by a new Bind before the next draw, because binding carries the settings to the device.
 * A caps override has to be in place before the upload it is meant to influence.
 */
#include "../DeviceFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/media/render/DeviceVertex.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

namespace CZ_TEST_FILE {

using namespace d3d8;

// ---------------------------------------------------------------- primitives and textures

TEST_F(DeviceTest, ATextureDrawnOneToOneLandsTexelOnPixel)
{
    // Both filters must give identical pixels: at one texel per pixel the samples fall on texel
    // centres, and a shift of half a pixel would show as blended neighbours under linear
    // filtering.
    for (int filter : {0, 1}) {
        OldTexture texture;
        Upload(texture, 64, 32, Checker);
        texture.SetLinearFilter(filter != 0);
        StartFrame();
        texture.Bind();
        device.DrawRect(101, 203, 64, 32);
        Frame frame = FinishFrame();
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                wrong += frame.Scene(101 + x, 203 + y) != (Checker(x, y) & 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << "filter " << filter;
        // The rectangle covers x 101..164 and y 203..234, so these four probes sit one pixel
        // outside its edges.
        EXPECT_EQ(frame.Scene(100, 203), 0u);
        EXPECT_EQ(frame.Scene(165, 203), 0u);
        EXPECT_EQ(frame.Scene(101, 202), 0u);
        EXPECT_EQ(frame.Scene(101, 235), 0u);
        texture.Release();
    }
}

TEST_F(DeviceTest, TextureStatesComeWithTheBinding)
{
    // Wrap repeats, clamp holds the edge; point steps, linear blends.
    OldTexture stripes;
    // Texel 0 is black and texel 1 white, so the blue byte alone tells which one was sampled.
    Upload(stripes, 2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    StartFrame();
    stripes.SetClamped(false);
    stripes.SetLinearFilter(false);
    stripes.Bind();
    // u runs from 0 to 2 over 8 pixels, so pixel x samples u = (x + 0.5) / 4. Pixel 4 gives 1.125,
    // which wraps round to black but clamps to white.
    device.DrawRectUV(Rect(0, 0, 8, 4), 0, 2, 0, 1);
    stripes.SetClamped(true);
    stripes.Bind();
    device.DrawRectUV(Rect(0, 10, 8, 4), 0, 2, 0, 1);
    stripes.SetLinearFilter(true);
    stripes.Bind();
    device.DrawRect(0, 20, 8, 4);
    Frame frame = FinishFrame();
    const int wrap[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    const int clamp[8] = {0, 0, 255, 255, 255, 255, 255, 255};
    // With u from 0 to 1, pixel x falls at texel position (x + 0.5) / 4 - 0.5. Pixel 3 gives
    // 0.375, and 0.375 * 255 is about 96.
    const int linear[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(int(frame.Scene(x, 2) & 0xFF), wrap[x]) << x;
        EXPECT_EQ(int(frame.Scene(x, 12) & 0xFF), clamp[x]) << x;
        EXPECT_NEAR(int(frame.Scene(x, 22) & 0xFF), linear[x], 2) << x;
    }
    stripes.Release();
}

TEST_F(DeviceTest, PicturesWithoutAlphaAreOpaqueAndAddModeAdds)
{
    OldTexture texture;
    // The alpha byte of this picture is 0, so the rectangles would vanish under blending if the
    // format kept it.
    Upload(
        texture, 4, 4, [](int, int) { return 0x00643200u; }, false);
    D3DSURFACE_DESC desc{};
    texture.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    StartFrame();
    texture.Bind();
    // Modulating gives 100 * 128 / 255 = 0x32 and 50 * 128 / 255 = 0x19. Adding gives 100 + 128 =
    // 0xE4, 50 + 128 = 0xB2 and 0 + 128 = 0x80.
    device.PushColor(Color(128, 128, 128));
    device.DrawRect(0, 0, 10, 10);
    texture.SetModulated(false);
    texture.Bind();
    device.DrawRect(20, 0, 10, 10);
    device.PopColor();
    // No texture, then the same texture again with its states unchanged.
    device.EnableTexture(false);
    device.DrawRect(40, 0, 10, 10);
    device.EnableTexture(true);
    DWORD colorOp = 0;
    // White plus the texture saturates to white, just like an untextured rectangle, so the pixel
    // at x 65 cannot prove the add mode by itself.
    device.GetD3dDevice()->GetTextureStageState(0, D3DTSS_COLOROP, &colorOp);
    EXPECT_EQ(colorOp, DWORD(D3DTOP_ADD));
    device.DrawRect(60, 0, 10, 10);
    Frame frame = FinishFrame();
    EXPECT_TRUE(Near(frame.Scene(5, 5), 0x321900u)) << std::hex << frame.Scene(5, 5);
    EXPECT_EQ(frame.Scene(25, 5), 0xE4B280u);
    EXPECT_EQ(frame.Scene(45, 5), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(65, 5), 0xFFFFFFu);
    texture.Release();
}

TEST_F(DeviceTest, QuadCornersScaleTheirAlphaByTheCurrentAlpha)
{
    StartFrame();
    // Over the black scene, additive blending leaves the colour times its alpha, which makes the
    // corner alpha readable from the pixel.
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.DrawQuad3D(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 10, 0), Vector3(10, 10, 0), Color(255, 255, 255),
                      Color(255, 255, 255), Color(255, 255, 255), Color(255, 255, 255), 0, 1, 0, 1);
    device.PushAlpha(0.5f);
    device.DrawQuad3D(Vector3(20, 0, 0), Vector3(30, 0, 0), Vector3(20, 10, 0), Vector3(30, 10, 0), Color(0, 0, 200),
                      Color(0, 0, 200), Color(0, 0, 200), Color(0, 0, 200), 0, 1, 0, 1);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    Frame frame = FinishFrame();
    // Corner alpha 255 under 255 becomes 254; under 127 it becomes 126.
    EXPECT_EQ(frame.Scene(5, 5), 0xFEFEFEu);
    // 200 * 126 / 255 is about 99, or 0x63.
    EXPECT_TRUE(Near(frame.Scene(25, 5), 0x000063u)) << std::hex << frame.Scene(25, 5);
}

TEST_F(DeviceTest, VertexBuffersDrawTriangleLists)
{
    IDirect3DVertexBuffer8* buffer = nullptr;
    device.CreateVertexBuffer(&buffer, 7);
    ASSERT_NE(buffer, nullptr);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    // The first six vertices make two triangles with opposite winding, so culling by winding would
    // lose one of them. The seventh completes no triangle, and its red must not disturb the draw.
    DeviceVertex v[7] = {{0, 0, 0, 0xFF00FF00u, 0, 0},  {20, 0, 0, 0xFF00FF00u, 0, 0}, {0, 20, 0, 0xFF00FF00u, 0, 0},
                         {20, 0, 0, 0xFF00FF00u, 0, 0}, {0, 20, 0, 0xFF00FF00u, 0, 0}, {20, 20, 0, 0xFF00FF00u, 0, 0},
                         {0, 0, 0, 0xFFFF0000u, 0, 0}};
    std::memcpy(data, v, sizeof v);
    buffer->Unlock();
    StartFrame();
    device.DrawVertexBuffer(buffer, 7);
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(3, 3), 0x00FF00u);
    EXPECT_EQ(frame.Scene(17, 17), 0x00FF00u);
    buffer->Release();
}

TEST_F(DeviceTest, DynamicTexturesFallBackToManagedWithoutSupport)
{
    OldTexture dynamic;
    dynamic.SetDynamic(true);
    // Registration goes by address and happens as soon as the texture is made dynamic, before it
    // has a device texture.
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&dynamic), 1u);
    Upload(dynamic, 8, 8, Checker);
    D3DSURFACE_DESC desc{};
    dynamic.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_TRUE(dynamic.IsDynamic());
    dynamic.Release();

    // The same object is uploaded again, now without support: the upload picks the managed pool
    // and clears the dynamic flag.
    testhooks::CapsOverride caps;
    caps.dynamicTextures = false;
    testhooks::OverrideCaps(caps);
    Upload(dynamic, 8, 8, Checker);
    dynamic.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_FALSE(dynamic.IsDynamic());
    // Its later uploads still reach the texture.
    auto* words = reinterpret_cast<std::uint32_t*>(ImageBuffer::Data());
    for (int i = 0; i < 64; ++i)
        words[i] = 0xFF555555u;
    OldTexture::CopyImageBufferToTexture(&dynamic);
    StartFrame();
    dynamic.Bind();
    device.DrawRect(0, 0, 8, 8);
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(4, 4), 0x555555u);
    dynamic.Release();
    // The registration still has to go, although the fallback has already made IsDynamic false.
    dynamic.SetDynamic(false);
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&dynamic), 0u);
}

TEST_F(DeviceTest, ReleasingTheCurrentTextureLeavesNothingToRebind)
{
    OldTexture texture;
    Upload(texture, 4, 4, [](int, int) { return 0xFF0000FFu; });
    StartFrame();
    texture.Bind();
    // While texturing is off the device still remembers the texture for the next
    // EnableTexture(true), so Release has to clear that pointer. A leftover binding would draw
    // blue instead of white.
    device.EnableTexture(false);
    texture.Release();
    EXPECT_EQ(texture.GetDeviceTexture(), nullptr);
    EXPECT_EQ(RenderDeviceInside::CurrentTexture(device), nullptr);
    device.EnableTexture(true);
    device.DrawRect(0, 0, 10, 10);
    // Nothing is left to fill either.
    OldTexture::CopyImageBufferToTexture(&texture);
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(5, 5), 0xFFFFFFu);
}

TEST_F(DeviceTest, UploadNeedsPowerOfTwoSides)
{
    OldTexture texture;
    texture.GetImage().width = 12;
    texture.GetImage().height = 16;
    texture.GetImage().components = 4;
    // One side of 12 is enough for a refusal although the other is 16; widening it to 16 lets the
    // same image through.
    EXPECT_EQ(Refusal([&] { texture.Upload(); }), "Assertion failed in OldTexture.cpp");
    texture.GetImage().width = 16;
    texture.GetImage().ownsData = true;
    texture.GetImage().data = new unsigned char[16];
    texture.Upload();
    EXPECT_NE(texture.GetDeviceTexture(), nullptr);
    EXPECT_EQ(texture.GetImage().data, nullptr);
    texture.Release();
}

} // namespace CZ_TEST_FILE
