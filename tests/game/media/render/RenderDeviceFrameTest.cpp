/*
 * Draws small scenes through the fixture's device and judges them by pixels read back, by Direct3D
 * render states and by the device's own colour and alpha stacks. StartFrame enters the frame and
 * its 2D mode, and FinishFrame hands back the picture. Tests that must look at the device between
 * those steps call End2D and EndFrame themselves, in that order. Colour, alpha, blend mode and fog
 * colour outlast a frame, so the tests put them back after use. Refusal runs a call that must
 * assert and gives the message, which names only a source file.
 */
#include "../DeviceFixture.h"
#include "DeviceStateReads.h"
#include "support/RenderDeviceInside.h"

#include "platform/d3d8/Direct3DTexture8.h"

namespace CZ_TEST_FILE {

using namespace d3d8;
using devicestatereads::RenderState;

namespace {

// The current colour is packed as ARGB, so the alpha is the top byte: 0x7FFFFFFF gives 127.
int AlphaByte(const RenderDevice& device) { return int(device.GetCurrentColor() >> 24); }

} // namespace

// ---------------------------------------------------------------- frames

TEST_F(DeviceTest, End2DLeavesTheCurrentTextureBound)
{
    OldTexture texture;
    Upload(texture, 4, 4, [](int, int) { return 0xFF00FF00u; });
    // A full-screen 1920x1080 desktop gives the wide viewport with strips beside the scene, so the
    // binding is checked after End2D in that layout.
    win32::OverrideDisplayResolution(1920, 1080);
    device.SetWindowed(false);
    StartFrame();
    texture.Bind();
    device.End2D();
    IDirect3DTexture8* bound = nullptr;
    device.GetD3dDevice()->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture.GetDeviceTexture());
    // GetTexture adds a reference to the texture it returns, which must be given back or the
    // texture would outlive its release below.
    if (bound)
        bound->Release();
    device.EndFrame();
    texture.Release();
}

TEST_F(DeviceTest, FrameChecksCatchUnbalancedPushesAndTwoDModes)
{
    device.PushColor(Color(255, 0, 0));
    // Each case undoes its own imbalance before the next one, since the message alone cannot tell
    // which check refused.
    EXPECT_EQ(Refusal([&] { device.BeginFrame(); }), "Assertion failed in RenderDevice.cpp");
    device.PopColor();
    device.PushAlpha(0.5f);
    EXPECT_EQ(Refusal([&] { device.EndFrame(); }), "Assertion failed in RenderDevice.cpp");
    device.PopAlpha();
    StartFrame();
    // StartFrame has already entered 2D mode, so a second Begin2D is refused; likewise the second
    // End2D, once the first has left it.
    EXPECT_EQ(Refusal([&] { device.Begin2D(); }), "Assertion failed in RenderDevice.cpp");
    device.End2D();
    EXPECT_EQ(Refusal([&] { device.End2D(); }), "Assertion failed in RenderDevice.cpp");
    device.EndFrame();
}

TEST_F(DeviceTest, ALostDeviceSkipsFramesThenResetsWithoutItsDefaultPoolTextures)
{
    OldTexture managed, copy;
    Upload(managed, 8, 8, Checker);
    StartFrame();
    device.PushColor(Color(0, 0, 255));
    device.DrawRect(0, 0, 800, 600);
    device.PopColor();
    device.CopyToDynamicTexture(&copy, nullptr);
    ASSERT_NE(copy.GetDeviceTexture(), nullptr);
    // Copying registers the target with the device, which is how the reset finds the default-pool
    // textures it has to drop.
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&copy), 1u);
    // The copy is still bound when the device goes: the binding must not keep it from the reset.
    copy.Bind();
    device.DrawRect(0, 0, 10, 10);
    FinishFrame();

    // The 2 makes the next two IsDeviceLost calls answer true; the third resets the device and
    // answers false.
    testhooks::LoseDevice(device.GetD3dDevice(), 2);
    EXPECT_TRUE(device.IsDeviceLost());
    EXPECT_TRUE(device.IsDeviceLost());
    // The device can be reset now: the test resets it and drawing goes on.
    EXPECT_FALSE(device.IsDeviceLost());
    EXPECT_EQ(copy.GetDeviceTexture(), nullptr);
    // The reset drops only the device texture. The registration stays until UnregisterTexture, so
    // it has to be removed before the local object goes.
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&copy), 1u);
    EXPECT_NE(managed.GetDeviceTexture(), nullptr);
    EXPECT_FALSE(device.IsDeviceLost());
    EXPECT_EQ(device.GetD3dDevice()->TestCooperativeLevel(), D3D_OK);
    // Every reset logs the caps, so one line shows that four IsDeviceLost calls led to a single
    // reset.
    EXPECT_EQ(CountOf(LogText(), "Textures pow2: false"), 1);

    StartFrame();
    managed.Bind();
    device.DrawRect(10, 10, 8, 8);
    // A registered texture without its device texture binds no texture at all.
    copy.Bind();
    device.PushColor(Color(255, 0, 0));
    device.DrawRect(100, 10, 8, 8);
    device.PopColor();
    Frame frame = FinishFrame();
    // The quad starts at (10, 10) and is drawn at the texture's own size, so pixel (13, 14) shows
    // texel (3, 4).
    EXPECT_EQ(frame.Scene(13, 14), Checker(3, 4) & 0xFFFFFFu);
    // Pure red shows that the managed texture bound for the previous quad did not stay in use.
    EXPECT_EQ(frame.Scene(104, 14), 0xFF0000u);
    device.UnregisterTexture(&copy);
    managed.Release();
}

TEST_F(DeviceTest, ScreenCopyHoldsTheFrame)
{
    OldTexture picture, copy;
    Upload(picture, 32, 32, Checker);
    StartFrame();
    picture.Bind();
    device.DrawRect(50, 60, 32, 32);
    device.EnableTexture(false);
    device.PushColor(Color(10, 200, 30));
    device.DrawRect(400, 300, 100, 50);
    device.PopColor();
    device.CopyToDynamicTexture(&copy, nullptr);
    // Read at the same moment as the copy, before End2D, so both hold the same picture.
    Frame before = ReadFrame(device.GetD3dDevice());
    device.End2D();
    device.EndFrame();

    D3DSURFACE_DESC desc{};
    copy.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(desc.Height, 600u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);

    // Drawn over the whole scene, first row at the top, it gives the frame back.
    StartFrame();
    // Clamping and unfiltered sampling keep neighbouring or opposite-edge texels from mixing in,
    // so the comparison can be exact.
    copy.SetClamped(true);
    copy.SetLinearFilter(false);
    copy.Bind();
    device.DrawRectUV(Rect(0, 0, 800, 600), 0, 1, 1, 0);
    Frame after = FinishFrame();
    int wrong = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
        wrong += (after.pixels[i] & 0xFFFFFFu) != (before.pixels[i] & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    // The point lies inside the plain rectangle, and (10, 200, 30) is 0x0AC81E. This rules out two
    // equally empty frames passing as a match.
    EXPECT_EQ(after.Scene(420, 320), 0x0AC81Eu);

    // A second copy into the same target gives the first one back to the device.
    StartFrame();
    // With a source texture given, the target takes that texture's size, 32 instead of the
    // screen's 800.
    device.CopyToDynamicTexture(&copy, &picture);
    FinishFrame();
    copy.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 32u);
    device.ReleaseTexture(&copy);
    device.UnregisterTexture(&copy);
    EXPECT_EQ(Refusal([&] {
                  // A target already marked dynamic is refused, even after its texture was
                  // released and unregistered.
                  copy.SetDynamic(true);
                  device.CopyToDynamicTexture(&copy, nullptr);
              }),
              "Assertion failed in RenderDeviceTextures.cpp");
    copy.SetDynamic(false);
    device.ReleaseTexture(&copy);
    device.UnregisterTexture(&copy);
    picture.Release();
}

// ---------------------------------------------------------------- colour and alpha

TEST_F(DeviceTest, PushedColourMultipliesItsAlphaWithThePushedAlphaAndPopsRestoreBoth)
{
    device.PushAlpha(0.5f);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(AlphaByte(device), 127);
    device.PushColor(Color(255, 0, 0, 128));
    // 0.5 * 128 / 255 is 0.2509804, which makes an alpha byte of 64, or 0x40.
    EXPECT_NEAR(RenderDeviceInside::AlphaStack(device).back(), 0.2509804f, 1e-6f);
    // The saved colour is the earlier white but already with the new alpha, so PopColor has to
    // take the alpha from the entry below to get back to 0x7F.
    EXPECT_EQ(RenderDeviceInside::ColorStack(device).back(), 0x40FFFFFFu);
    EXPECT_EQ(device.GetCurrentColor(), 0x40FF0000u);
    device.PopColor();
    EXPECT_EQ(device.GetCurrentColor(), 0x7FFFFFFFu);
    device.PopAlpha();
    EXPECT_EQ(device.GetCurrentColor(), 0xFFFFFFFFu);
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).size(), 1u);

    // The composed colour is what the quad draws with.
    StartFrame();
    device.PushAlpha(0.5f);
    device.PushColor(Color(255, 0, 0, 128));
    device.DrawRect(0, 0, 10, 10);
    device.PopColor();
    device.PopAlpha();
    Frame frame = FinishFrame();
    // Red at alpha 64 over black leaves 255 * 64 / 255 = 64, or 0x40.
    EXPECT_TRUE(Near(frame.Scene(5, 5), 0x400000u)) << std::hex << frame.Scene(5, 5);
}

TEST_F(DeviceTest, AlphaClampsTruncatesAndKeepsItsBottomEntry)
{
    device.PushAlpha(1.5f);
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).back(), 1.0f);
    EXPECT_EQ(AlphaByte(device), 255);
    device.PushAlpha(-1.0f);
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).back(), 0.0f);
    EXPECT_EQ(AlphaByte(device), 0);
    device.PopAlpha();
    device.PopAlpha();
    // An opaque colour leaves the alpha stack alone.
    device.PushColor(Color(1, 2, 3));
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).size(), 1u);
    // The false entry notes that this colour pushed no alpha, so PopColor must not pop one.
    EXPECT_EQ(RenderDeviceInside::AlphaUseStack(device).back(), false);
    EXPECT_EQ(device.GetCurrentColor(), 0xFF010203u);
    device.PopColor();
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).size(), 1u);
    EXPECT_EQ(device.GetCurrentColor(), 0xFFFFFFFFu);

    EXPECT_EQ(Refusal([&] { device.PopAlpha(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    // The extra entry gives the alpha stack one to spare, yet PopColor still refuses because no
    // colour was pushed.
    RenderDeviceInside::AlphaStack(device).push_back(1.0f);
    EXPECT_EQ(Refusal([&] { device.PopColor(); }), "Assertion failed in RenderDeviceDrawing.cpp");

    // A colour set with its own alpha and then pushed upon breaks the stack's agreement.
    RenderDeviceInside::Color(device) = 0x80FFFFFFu;
    // The top alpha of 1.0 stands for byte 255 while the colour holds 128, so PushAlpha refuses.
    EXPECT_EQ(Refusal([&] { device.PushAlpha(1.0f); }), "Assertion failed in RenderDeviceDrawing.cpp");
    // Cuts the stack back to its bottom entry, because SetGlobalColor refuses while an alpha is
    // pushed.
    RenderDeviceInside::AlphaStack(device).resize(1);
    device.SetGlobalColor(Color(245, 164, 7));
    EXPECT_EQ(device.GetCurrentColor(), 0xFFF5A407u);
    device.PushAlpha(0.5f);
    EXPECT_EQ(Refusal([&] { device.SetGlobalColor(Color(0, 0, 0)); }), "Assertion failed in RenderDeviceDrawing.cpp");
    device.PopAlpha();
    device.SetGlobalColor(Color(255, 255, 255));
}

// ---------------------------------------------------------------- blending and fog

TEST_F(DeviceTest, BlendModesGiveTheirValuesWithinOnePerChannel)
{
    struct Case {
        int mode;
        std::uint32_t expected;
    };
    // Background (128, 96, 64); quad (200, 100, 50) at alpha 64.
    const Case cases[] = {{RenderDevice::BLEND_NORMAL, 0x92613Cu},
                          {RenderDevice::BLEND_MULTIPLY, 0x64260Du},
                          {RenderDevice::BLEND_ADDITIVE, 0xB2794Du}};
    // Red channel by mode: normal gives 200 * 64/255 + 128 * 191/255 = 146 (0x92); multiply gives
    // 128 * 200/255 = 100 (0x64), with no part for alpha; additive gives 128 + 200 * 64/255 = 178
    // (0xB2).
    for (const Case& c : cases) {
        StartFrame();
        device.PushColor(Color(128, 96, 64));
        device.DrawRect(0, 0, 50, 50);
        device.PopColor();
        device.SetBlendMode(c.mode);
        device.PushColor(Color(200, 100, 50, 64));
        device.DrawRect(0, 0, 50, 50);
        device.PopColor();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        Frame frame = FinishFrame();
        EXPECT_TRUE(Near(frame.Scene(25, 25), c.expected)) << c.mode << ": " << std::hex << frame.Scene(25, 25);
    }
    // An unknown mode is kept but changes no state.
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.SetBlendMode(3);
    EXPECT_EQ(device.GetBlendMode(), 3);
    // ONE is left from the additive mode; normal blending would have put INVSRCALPHA here.
    EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_ONE));
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    EXPECT_EQ(RenderState(device, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
}

TEST_F(DeviceTest, LinearFogOnDepthTakesTheFogColour)
{
    device.SetFogColor(Color(0, 0, 255));
    EXPECT_EQ(RenderState(device, D3DRS_FOGCOLOR), 0xFF0000FFu);
    EXPECT_EQ(device.GetFogColor(), Color(0, 0, 255));
    StartFrame();
    // Fog is switched directly on the Direct3D device and must be off again before the last quad,
    // which serves as the unfogged control.
    device.GetD3dDevice()->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // z -500 lies at depth 0.25: a quarter of the fog colour.
    device.PushMatrix();
    device.Translate(0, 0, -500);
    device.DrawRect(0, 0, 20, 20);
    device.PopMatrix();
    device.PushMatrix();
    // This lies at depth 0.75, so white keeps a quarter of its red and green (0x40), against three
    // quarters (0xBF) at depth 0.25. Blue stays full because the fog is blue too.
    device.Translate(0, 0, 999.9f * 0.5f);
    device.DrawRect(40, 0, 20, 20);
    device.PopMatrix();
    device.GetD3dDevice()->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device.DrawRect(80, 0, 20, 20);
    Frame frame = FinishFrame();
    EXPECT_TRUE(Near(frame.Scene(10, 10), 0xBFBFFFu)) << std::hex << frame.Scene(10, 10);
    EXPECT_TRUE(Near(frame.Scene(50, 10), 0x4040FFu)) << std::hex << frame.Scene(50, 10);
    EXPECT_EQ(frame.Scene(90, 10), 0xFFFFFFu);
    // Puts back 0x012F8D, the fog colour a newly created device starts with.
    device.SetFogColor(Color(1, 47, 141));
}

} // namespace CZ_TEST_FILE
