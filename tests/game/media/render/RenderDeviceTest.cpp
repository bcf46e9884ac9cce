#include "../DeviceFixture.h"
#include "support/RenderDeviceInside.h"

#include "game/media/render/DeviceVertex.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

int AlphaByte(const RenderDevice& device) { return int(device.GetCurrentColor() >> 24); }

D3DMATRIX Transform(RenderDevice& device, D3DTRANSFORMSTATETYPE state)
{
    D3DMATRIX m{};
    device.GetD3dDevice()->GetTransform(state, &m);
    return m;
}

DWORD RenderState(RenderDevice& device, D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    device.GetD3dDevice()->GetRenderState(state, &value);
    return value;
}

} // namespace

// ---------------------------------------------------------------- device, modes and frames

TEST(RenderDeviceAtStart, IsBuiltBeforeTheProgramWithoutVideoOrADevice)
{
    // The child starts the test program afresh, so it sees the device as the
    // static initialiser left it.
    std::string style = ::testing::FLAGS_gtest_death_test_style;
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            const RenderDevice& device = GetRenderDevice();
            // Video was not started for it: the desktop size is still unread.
            bool untouched =
                RenderDeviceInside::D3d(device) != nullptr && device.GetD3dDevice() == nullptr &&
                !device.IsDeviceCreated() && RenderDeviceInside::DisplayMode(device).Format == D3DFMT_X8R8G8B8 &&
                RenderDeviceInside::DisplayMode(device).Width == 0 &&
                RenderDeviceInside::AlphaStack(device).size() == 1 && device.GetCurrentColor() == 0xFFFFFFFFu &&
                RenderDeviceInside::CurrentMatrixStack(device) == &RenderDeviceInside::WorldMatrixStack(device) &&
                RenderDeviceInside::WorldMatrixStack(device).capacity() >= 8 &&
                RenderDeviceInside::TextureMatrixStack(device).capacity() >= 8;
            std::_Exit(untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::testing::FLAGS_gtest_death_test_style = style;
}

TEST_F(DeviceTest, CreationSetsTheFixedStatesAndLogsTheTextureCaps)
{
    // A device of its own, so that the creation log lands in this test's folder.
    RenderDevice own;
    own.CreateDevice(Window().GetHandle(), false);
    ASSERT_TRUE(own.IsDeviceCreated());
    EXPECT_EQ(own.GetPresentParameters().BackBufferWidth, 800u);
    EXPECT_EQ(own.GetPresentParameters().BackBufferHeight, 600u);
    EXPECT_EQ(own.GetPresentParameters().Windowed, 1);
    EXPECT_EQ(own.GetPresentParameters().AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(own.GetPresentParameters().FullScreen_PresentationInterval, 0u);
    EXPECT_EQ(RenderState(own, D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(RenderState(own, D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(RenderState(own, D3DRS_ZENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(own, D3DRS_ZWRITEENABLE), DWORD(FALSE));
    EXPECT_EQ(RenderState(own, D3DRS_ALPHATESTENABLE), DWORD(TRUE));
    EXPECT_EQ(RenderState(own, D3DRS_ALPHAFUNC), DWORD(D3DCMP_ALWAYS));
    EXPECT_EQ(RenderState(own, D3DRS_FOGTABLEMODE), DWORD(D3DFOG_LINEAR));
    EXPECT_EQ(RenderState(own, D3DRS_FOGCOLOR), 0xFF012F8Du);
    EXPECT_EQ(RenderState(own, D3DRS_FOGEND), 0x3F800000u);
    EXPECT_FALSE(RenderDeviceInside::Pow2Textures(own));
    EXPECT_EQ(own.GetUsedTextureMemoryMb(), 0);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(own.GetD3dDevice()->CreateTexture(1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(own.GetUsedTextureMemoryMb(), 4);
    texture->Release();
    EXPECT_EQ(CountOf(LogText(), "Textures pow2: false. Conditional non-pow2: false"), 1);
    own.Release();
    EXPECT_EQ(own.GetD3dDevice(), nullptr);
}

TEST_F(DeviceTest, CreationFailuresNameTheirResult)
{
    struct Case {
        HRESULT result;
        std::string message;
    };
    const Case cases[] = {
        {D3DERR_INVALIDCALL, "Error: CreateDevice returned D3DERR_INVALIDCALL"},
        {D3DERR_NOTAVAILABLE, "Error: CreateDevice returned D3DERR_NOTAVAILABLE"},
        {D3DERR_OUTOFVIDEOMEMORY, "Error: CreateDevice returned D3DERR_OUTOFVIDEOMEMORY"},
        {E_OUTOFMEMORY, "Error: CreateDevice return code -2147024882"},
    };
    for (const Case& c : cases) {
        RenderDevice own;
        testhooks::FailNextCreateDevice(c.result);
        EXPECT_EQ(Refusal([&] { own.CreateDevice(Window().GetHandle(), false); }), c.message);
        EXPECT_FALSE(own.IsDeviceCreated());
        // A reset of a device that was never made does nothing.
        own.Reset();
        own.Release();
    }
    // What the platform knows of the cause goes into the log before the report.
    RenderDevice own;
    testhooks::BreakNextCreateDevice(testhooks::CreationFault::MISSING_ENTRY_POINT);
    {
        AssertionThrowScope scope;
        EXPECT_THROW(own.CreateDevice(Window().GetHandle(), false), AssertionFailedException);
    }
    std::string log = LogText();
    std::size_t cause = log.find("Direct3D device: the OpenGL entry point glBlitFramebuffer is missing");
    std::size_t report = log.find("CreateDevice returned D3DERR_NOTAVAILABLE");
    ASSERT_NE(cause, std::string::npos) << log;
    ASSERT_NE(report, std::string::npos) << log;
    EXPECT_LT(cause, report) << log;
    own.Release();
}

TEST_F(DeviceTest, CapabilityChecksFailTheDevice)
{
    testhooks::CapsOverride caps;
    caps.maxUserClipPlanes = 5;
    testhooks::OverrideCaps(caps);
    EXPECT_EQ(Refusal([&] { device.Reset(); }), "Assertion failed in RenderDevice.cpp");
    caps.maxUserClipPlanes = 6;
    caps.maxTextureSize = 512;
    testhooks::OverrideCaps(caps);
    EXPECT_EQ(Refusal([&] { device.Reset(); }), "Assertion failed in RenderDevice.cpp");
}

TEST_F(DeviceTest, PowerOfTwoTexturesFollowTheCaps)
{
    testhooks::CapsOverride caps;
    caps.pow2Only = true;
    testhooks::OverrideCaps(caps);
    device.Reset();
    EXPECT_TRUE(RenderDeviceInside::Pow2Textures(device));
    caps.nonPow2Conditional = true;
    testhooks::OverrideCaps(caps);
    device.Reset();
    EXPECT_FALSE(RenderDeviceInside::Pow2Textures(device));
    // Each reset logs the caps again.
    EXPECT_EQ(CountOf(LogText(), "Textures pow2: true. Conditional non-pow2: false"), 1);
    EXPECT_EQ(CountOf(LogText(), "Textures pow2: true. Conditional non-pow2: true"), 1);
}

TEST_F(DeviceTest, TheStoreCanForcePowerOfTwoTextures)
{
    PermanentStorage::UndefGlobalName("force pow2");
    device.Reset();
    EXPECT_FALSE(RenderDeviceInside::Pow2Textures(device));
    // Reading the switch defines it.
    EXPECT_TRUE(PermanentStorage::IsGlobalNameDefined("force pow2"));
    PermanentStorage::SetGlobalBool("force pow2", true);
    device.Reset();
    EXPECT_TRUE(RenderDeviceInside::Pow2Textures(device));
    EXPECT_EQ(CountOf(LogText(), "Forcing pow2 by Storage"), 1);
    // A device that needs powers of two anyway is not forced.
    testhooks::CapsOverride caps;
    caps.pow2Only = true;
    testhooks::OverrideCaps(caps);
    device.Reset();
    EXPECT_TRUE(RenderDeviceInside::Pow2Textures(device));
    EXPECT_EQ(CountOf(LogText(), "Forcing pow2 by Storage"), 1);
    PermanentStorage::SetGlobalBool("force pow2", false);
}

TEST_F(DeviceTest, AWindowIsAlwaysEightHundredBySixHundred)
{
    win32::OverrideDisplayResolution(1920, 1080);
    device.SetWindowed(true);
    // A mode switch checks the caps again.
    EXPECT_EQ(CountOf(LogText(), "Textures pow2: false. Conditional non-pow2: false"), 1);
    EXPECT_EQ(device.GetDesktopWidth(), 1920);
    EXPECT_EQ(device.GetPresentParameters().BackBufferWidth, 800u);
    EXPECT_EQ(device.GetPresentParameters().BackBufferHeight, 600u);
    EXPECT_FALSE(device.IsWideViewport());
    EXPECT_EQ(device.GetScreenArea(), Rect(0, 0, 800, 600));
    StartFrame();
    device.PushColor(Color(255, 255, 255));
    device.DrawRect(-200, 0, 1200, 600);
    device.PopColor();
    // No strips: the whole window shows the quad.
    Frame frame = FinishFrame();
    ASSERT_EQ(frame.width, 800);
    EXPECT_EQ(frame.Rgb(0, 300), 0xFFFFFFu);
    EXPECT_EQ(frame.Rgb(799, 300), 0xFFFFFFu);
}

TEST_F(DeviceTest, WideFullScreenCentresTheSceneBetweenBlackStrips)
{
    win32::OverrideDisplayResolution(1920, 1080);
    device.SetWindowed(false);
    EXPECT_TRUE(Window().IsFullScreen());
    EXPECT_TRUE(device.IsWideViewport());
    EXPECT_EQ(device.GetPresentParameters().BackBufferWidth, 1920u);
    EXPECT_EQ(device.GetPresentParameters().BackBufferHeight, 1080u);
    EXPECT_EQ(device.GetPresentParameters().FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(device.GetScreenArea(), Rect(239, 0, 1440, 1080));
    StartFrame();
    D3DMATRIX projection = Transform(device, D3DTS_PROJECTION);
    EXPECT_FLOAT_EQ(projection._11, 2.0f / 1066.6666f);
    device.PushColor(Color(255, 255, 255));
    device.DrawRect(-200, 0, 1200, 600);
    device.PopColor();
    device.End2D();
    // A screen copy takes the whole desktop-sized back buffer, strips included.
    OldTexture copy;
    device.CopyToDynamicTexture(&copy, nullptr);
    Frame frame = ReadFrame(device.GetD3dDevice());
    device.EndFrame();
    D3DSURFACE_DESC desc{};
    copy.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 1920u);
    EXPECT_EQ(desc.Height, 1080u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(copy.GetDeviceTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto* copied = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(copied[540 * 1920 + 100] & 0xFFFFFFu, 0u);
    EXPECT_EQ(copied[540 * 1920 + 960] & 0xFFFFFFu, 0xFFFFFFu);
    copy.GetDeviceTexture()->UnlockRect(0);
    device.ReleaseTexture(&copy);
    device.UnregisterTexture(&copy);
    ASSERT_EQ(frame.width, 1920);
    ASSERT_EQ(frame.height, 1080);
    // Unit x lands on pixel 1.8 x + 239.1 (pixel centres on integers): the scene
    // fills pixels 240 to 1679, one right of where the screen area says it starts.
    for (int row : {0, 540, 1079}) {
        EXPECT_EQ(frame.Rgb(0, row), 0u);
        EXPECT_EQ(frame.Rgb(239, row), 0u);
        EXPECT_EQ(frame.Rgb(240, row), 0xFFFFFFu);
        EXPECT_EQ(frame.Rgb(960, row), 0xFFFFFFu);
        EXPECT_EQ(frame.Rgb(1679, row), 0xFFFFFFu);
        EXPECT_EQ(frame.Rgb(1680, row), 0u);
        EXPECT_EQ(frame.Rgb(1919, row), 0u);
    }
    device.SetWindowed(true);
    EXPECT_FALSE(Window().IsFullScreen());
    int width = 0, height = 0;
    Window().GetSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(device.GetPresentParameters().BackBufferWidth, 800u);
}

TEST_F(DeviceTest, WideTestAndScreenAreaOnOtherDesktops)
{
    struct Case {
        int width, height;
        bool wide;
        Rect area;
    };
    const Case cases[] = {
        {1024, 768, false, Rect(0, 0, 800, 600)},
        {1280, 800, true, Rect(106, 0, 1066, 800)},
        {1400, 1000, true, Rect(33, 0, 1333, 1000)},
        {1280, 1024, false, Rect(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        win32::OverrideDisplayResolution(c.width, c.height);
        device.SetWindowed(false);
        EXPECT_EQ(device.IsWideViewport(), c.wide) << c.width;
        EXPECT_EQ(device.GetScreenArea(), c.area) << c.width;
        EXPECT_EQ(device.GetPresentParameters().BackBufferWidth, c.wide ? UINT(c.width) : 800u) << c.width;
    }
    // 1280x800: the projection is 960 units wide and the strips are 81 units each.
    win32::OverrideDisplayResolution(1280, 800);
    device.SetWindowed(false);
    StartFrame();
    EXPECT_FLOAT_EQ(Transform(device, D3DTS_PROJECTION)._11, 2.0f / 960.0f);
    device.PushColor(Color(255, 255, 255));
    device.DrawRect(-100, 0, 1000, 600);
    device.PopColor();
    Frame frame = FinishFrame();
    // One unit is 4/3 pixel: the scene runs from pixel 106 to 1172.7.
    EXPECT_EQ(frame.Rgb(0, 400), 0u);
    EXPECT_EQ(frame.Rgb(105, 400), 0u);
    EXPECT_EQ(frame.Rgb(107, 400), 0xFFFFFFu);
    EXPECT_EQ(frame.Rgb(1172, 400), 0xFFFFFFu);
    EXPECT_EQ(frame.Rgb(1173, 400), 0u);
    EXPECT_EQ(frame.Rgb(1279, 400), 0u);
}

TEST_F(DeviceTest, End2DLeavesTheCurrentTextureBound)
{
    OldTexture texture;
    Upload(texture, 4, 4, [](int, int) { return 0xFF00FF00u; });
    win32::OverrideDisplayResolution(1920, 1080);
    device.SetWindowed(false);
    StartFrame();
    texture.Bind();
    device.End2D();
    IDirect3DTexture8* bound = nullptr;
    device.GetD3dDevice()->GetTexture(0, &bound);
    EXPECT_EQ(bound, texture.GetDeviceTexture());
    if (bound)
        bound->Release();
    device.EndFrame();
    texture.Release();
}

TEST_F(DeviceTest, FrameChecksCatchUnbalancedPushesAndTwoDModes)
{
    device.PushColor(Color(255, 0, 0));
    EXPECT_EQ(Refusal([&] { device.BeginFrame(); }), "Assertion failed in RenderDevice.cpp");
    device.PopColor();
    device.PushAlpha(0.5f);
    EXPECT_EQ(Refusal([&] { device.EndFrame(); }), "Assertion failed in RenderDevice.cpp");
    device.PopAlpha();
    StartFrame();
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
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&copy), 1u);
    // The copy is still bound when the device goes: the binding must not keep it from the reset.
    copy.Bind();
    device.DrawRect(0, 0, 10, 10);
    FinishFrame();

    testhooks::LoseDevice(device.GetD3dDevice(), 2);
    EXPECT_TRUE(device.IsDeviceLost());
    EXPECT_TRUE(device.IsDeviceLost());
    // The device can be reset now: the test resets it and drawing goes on.
    EXPECT_FALSE(device.IsDeviceLost());
    EXPECT_EQ(copy.GetDeviceTexture(), nullptr);
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&copy), 1u);
    EXPECT_NE(managed.GetDeviceTexture(), nullptr);
    EXPECT_FALSE(device.IsDeviceLost());
    EXPECT_EQ(device.GetD3dDevice()->TestCooperativeLevel(), D3D_OK);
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
    EXPECT_EQ(frame.Scene(13, 14), Checker(3, 4) & 0xFFFFFFu);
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
    copy.SetClamped(true);
    copy.SetLinearFilter(false);
    copy.Bind();
    device.DrawRectUV(Rect(0, 0, 800, 600), 0, 1, 1, 0);
    Frame after = FinishFrame();
    int wrong = 0;
    for (std::size_t i = 0; i < after.pixels.size(); ++i)
        wrong += (after.pixels[i] & 0xFFFFFFu) != (before.pixels[i] & 0xFFFFFFu);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(after.Scene(420, 320), 0x0AC81Eu);

    // A second copy into the same target gives the first one back to the device.
    StartFrame();
    device.CopyToDynamicTexture(&copy, &picture);
    FinishFrame();
    copy.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 32u);
    device.ReleaseTexture(&copy);
    device.UnregisterTexture(&copy);
    EXPECT_EQ(Refusal([&] {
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
    EXPECT_EQ(AlphaByte(device), 127);
    device.PushColor(Color(255, 0, 0, 128));
    EXPECT_NEAR(RenderDeviceInside::AlphaStack(device).back(), 0.2509804f, 1e-6f);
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
    EXPECT_EQ(RenderDeviceInside::AlphaUseStack(device).back(), false);
    EXPECT_EQ(device.GetCurrentColor(), 0xFF010203u);
    device.PopColor();
    EXPECT_EQ(RenderDeviceInside::AlphaStack(device).size(), 1u);
    EXPECT_EQ(device.GetCurrentColor(), 0xFFFFFFFFu);

    EXPECT_EQ(Refusal([&] { device.PopAlpha(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    RenderDeviceInside::AlphaStack(device).push_back(1.0f);
    EXPECT_EQ(Refusal([&] { device.PopColor(); }), "Assertion failed in RenderDeviceDrawing.cpp");

    // A colour set with its own alpha and then pushed upon breaks the stack's agreement.
    RenderDeviceInside::Color(device) = 0x80FFFFFFu;
    EXPECT_EQ(Refusal([&] { device.PushAlpha(1.0f); }), "Assertion failed in RenderDeviceDrawing.cpp");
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
    device.GetD3dDevice()->SetRenderState(D3DRS_FOGENABLE, TRUE);
    // z -500 lies at depth 0.25: a quarter of the fog colour.
    device.PushMatrix();
    device.Translate(0, 0, -500);
    device.DrawRect(0, 0, 20, 20);
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(0, 0, 999.9f * 0.5f);
    device.DrawRect(40, 0, 20, 20);
    device.PopMatrix();
    device.GetD3dDevice()->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device.DrawRect(80, 0, 20, 20);
    Frame frame = FinishFrame();
    EXPECT_TRUE(Near(frame.Scene(10, 10), 0xBFBFFFu)) << std::hex << frame.Scene(10, 10);
    EXPECT_TRUE(Near(frame.Scene(50, 10), 0x4040FFu)) << std::hex << frame.Scene(50, 10);
    EXPECT_EQ(frame.Scene(90, 10), 0xFFFFFFu);
    device.SetFogColor(Color(1, 47, 141));
}

// ---------------------------------------------------------------- transforms

TEST_F(DeviceTest, TransformsActInsideWhatWasSetBefore)
{
    StartFrame();
    device.PushMatrix();
    device.Translate(100, 100, 0);
    device.Rotate(Vector3(0, 0, 1), 90);
    device.Scale(2, 1, 1);
    // (10, 5) scales to (20, 5), turns to (-5, 20) and moves to (95, 120).
    D3DMATRIX world = Transform(device, D3DTS_WORLD);
    EXPECT_NEAR(10 * world._11 + 5 * world._21 + world._41, 95, 1e-4);
    EXPECT_NEAR(10 * world._12 + 5 * world._22 + world._42, 120, 1e-4);
    device.DrawRect(0, 0, 10, 5);
    device.PopMatrix();
    device.PushMatrix();
    device.ScaleUniform(2);
    device.DrawRect(200, 10, 5, 5);
    device.PopMatrix();
    EXPECT_EQ(Transform(device, D3DTS_WORLD)._41, 0);
    Frame frame = FinishFrame();
    // The quad now covers x 95..100 and y 100..120.
    EXPECT_EQ(frame.Scene(97, 110), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(102, 110), 0u);
    EXPECT_EQ(frame.Scene(97, 121), 0u);
    EXPECT_EQ(frame.Scene(405, 25), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(411, 25), 0u);
    EXPECT_EQ(Refusal([&] { device.PopMatrix(); }), "Assertion failed in RenderDeviceDrawing.cpp");
}

TEST_F(DeviceTest, TextureModeTranslatesAndScalesTheCoordinates)
{
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.Scale(2, 2, 1);
    device.Translate(0.25f, 0.5f, 0);
    D3DMATRIX m = Transform(device, D3DTS_TEXTURE0);
    // Translate replaces the scale.
    EXPECT_EQ(m._11, 1);
    EXPECT_EQ(m._31, 0.25f);
    EXPECT_EQ(m._32, 0.5f);
    EXPECT_EQ(m._33, 1);
    device.ScaleUniform(0.5f);
    m = Transform(device, D3DTS_TEXTURE0);
    // ScaleUniform keeps the offset.
    EXPECT_EQ(m._11, 0.5f);
    EXPECT_EQ(m._22, 0.5f);
    EXPECT_EQ(m._44, 0.5f);
    EXPECT_EQ(m._31, 0.25f);
    EXPECT_EQ(m._32, 0.5f);

    OldTexture texture;
    Upload(texture, 16, 16, Checker);
    texture.SetClamped(false);
    texture.SetLinearFilter(false);
    StartFrame();
    texture.Bind();
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.Translate(0.25f, 0.5f, 0);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(0, 0, 16, 16);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(32, 0, 16, 16);
    // Half scale with the offset kept: each texel covers two pixels each way.
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.Translate(0.25f, 0, 0);
    device.ScaleUniform(0.5f);
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.DrawRect(64, 0, 16, 16);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.LoadIdentity();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    Frame frame = FinishFrame();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            wrong += frame.Scene(x, y) != (Checker((x + 4) % 16, (y + 8) % 16) & 0xFFFFFFu);
            wrong += frame.Scene(32 + x, y) != (Checker(x, y) & 0xFFFFFFu);
            wrong += frame.Scene(64 + x, y) != (Checker(x / 2 + 4, y / 2) & 0xFFFFFFu);
        }
    EXPECT_EQ(wrong, 0);
    texture.Release();

    device.SetMatrixMode(5);
    EXPECT_EQ(Refusal([&] { device.LoadIdentity(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
}

// ---------------------------------------------------------------- clipping

TEST_F(DeviceTest, ClipRectanglesClipAlsoNestedRotatedAndMirrored)
{
    StartFrame();
    device.PushClipRect(Rect(100, 100, 200, 100), ClipSides::ALL);
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 4);
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 15u);
    device.PushClipRect(Rect(150, 0, 50, 600), ClipSides::LEFT_RIGHT);
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 6);
    device.DrawRect(0, 0, 800, 600);
    device.PopClipRect();
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 15u);
    device.PopClipRect();
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 0u);

    // Only the chosen sides clip.
    device.PushClipRect(Rect(400, 100, 50, 50), ClipSides::BOTTOM);
    device.DrawRect(400, 0, 20, 300);
    device.PopClipRect();

    // Under a rotation by 90 degrees about (600, 100) the rectangle turns with the scene.
    device.PushMatrix();
    device.Translate(600, 100, 0);
    device.Rotate(Vector3(0, 0, 1), 90);
    device.PushClipRect(Rect(0, 0, 100, 20), ClipSides::ALL);
    device.DrawRect(-200, -200, 400, 400);
    device.PopClipRect();
    device.PopMatrix();

    // Turned by 45 degrees about (300, 400), the 100x100 square clips along its diagonals.
    device.PushMatrix();
    device.Translate(300, 400, 0);
    device.Rotate(Vector3(0, 0, 1), 45);
    device.PushClipRect(Rect(-50, -50, 100, 100), ClipSides::ALL);
    device.DrawRect(-200, -200, 400, 400);
    device.PopClipRect();
    device.PopMatrix();

    // A mirroring world transform still keeps the inside.
    device.PushMatrix();
    device.Translate(750, 300, 0);
    device.Scale(-1, 1, 1);
    device.PushClipRect(Rect(0, 0, 30, 30), ClipSides::ALL);
    device.DrawRect(-100, -100, 300, 300);
    device.PopClipRect();
    device.PopMatrix();
    Frame frame = FinishFrame();

    EXPECT_EQ(frame.Scene(175, 150), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(149, 150), 0u);
    EXPECT_EQ(frame.Scene(200, 150), 0u);
    EXPECT_EQ(frame.Scene(175, 99), 0u);
    EXPECT_EQ(frame.Scene(175, 200), 0u);

    EXPECT_EQ(frame.Scene(410, 99), 0u);
    EXPECT_EQ(frame.Scene(410, 100), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(410, 299), 0xFFFFFFu);

    // Turned, the 100x20 rectangle covers x 580..600 and y 100..200.
    EXPECT_EQ(frame.Scene(590, 150), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(579, 150), 0u);
    EXPECT_EQ(frame.Scene(600, 150), 0u);
    EXPECT_EQ(frame.Scene(590, 99), 0u);
    EXPECT_EQ(frame.Scene(590, 200), 0u);

    // A point is inside the turned square where |dx| + |dy| is below 70.7.
    EXPECT_EQ(frame.Scene(300, 400), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(300, 466), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(366, 400), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(300, 474), 0u);
    EXPECT_EQ(frame.Scene(340, 440), 0u);
    EXPECT_EQ(frame.Scene(260, 360), 0u);

    // Mirrored, the 30x30 rectangle covers x 720..750 and y 300..330.
    EXPECT_EQ(frame.Scene(735, 315), 0xFFFFFFu);
    EXPECT_EQ(frame.Scene(719, 315), 0u);
    EXPECT_EQ(frame.Scene(750, 315), 0u);
    EXPECT_EQ(frame.Scene(735, 299), 0u);
    EXPECT_EQ(frame.Scene(735, 330), 0u);
}

TEST_F(DeviceTest, TheSeventhClipPlaneFails)
{
    device.PushClipRect(Rect(0, 0, 100, 100), ClipSides::ALL);
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(10, 10, 50, 50), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 6);
    device.PopClipRect();
    device.PopClipRect();
    EXPECT_EQ(RenderDeviceInside::NClipPlanes(device), 0);
    EXPECT_EQ(RenderState(device, D3DRS_CLIPPLANEENABLE), 0u);
}

TEST_F(DeviceTest, ClipRectangleChecks)
{
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 0, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    while (!RenderDeviceInside::ClipPlanesStack(device).empty())
        RenderDeviceInside::ClipPlanesStack(device).pop();
    RenderDeviceInside::NClipPlanes(device) = 0;
    EXPECT_EQ(Refusal([&] {
                  device.PushClipRect(Rect(0, 0, 10, 10), ClipSides{false, false, false, false});
              }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    RenderDeviceInside::ClipPlanesStack(device).pop();
    EXPECT_EQ(Refusal([&] { device.PopClipRect(); }), "Assertion failed in RenderDeviceDrawing.cpp");
    // A collapsed rectangle has no inside.
    device.PushMatrix();
    device.Scale(0, 1, 1);
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 10, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    device.PopMatrix();
    while (!RenderDeviceInside::ClipPlanesStack(device).empty())
        RenderDeviceInside::ClipPlanesStack(device).pop();
    RenderDeviceInside::NClipPlanes(device) = 0;
    D3DMATRIX view{};
    view._11 = view._22 = view._33 = view._44 = 1;
    view._41 = 5;
    device.GetD3dDevice()->SetTransform(D3DTS_VIEW, &view);
    EXPECT_EQ(Refusal([&] { device.PushClipRect(Rect(0, 0, 10, 10), ClipSides::ALL); }),
              "Assertion failed in RenderDeviceDrawing.cpp");
    view._41 = 0;
    device.GetD3dDevice()->SetTransform(D3DTS_VIEW, &view);
}

// ---------------------------------------------------------------- primitives and textures

TEST_F(DeviceTest, ATextureDrawnOneToOneLandsTexelOnPixel)
{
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
    Upload(stripes, 2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    StartFrame();
    stripes.SetClamped(false);
    stripes.SetLinearFilter(false);
    stripes.Bind();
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
    Upload(
        texture, 4, 4, [](int, int) { return 0x00643200u; }, false);
    D3DSURFACE_DESC desc{};
    texture.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    StartFrame();
    texture.Bind();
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
    EXPECT_TRUE(Near(frame.Scene(25, 5), 0x000063u)) << std::hex << frame.Scene(25, 5);
}

TEST_F(DeviceTest, VertexBuffersDrawTriangleLists)
{
    IDirect3DVertexBuffer8* buffer = nullptr;
    device.CreateVertexBuffer(&buffer, 7);
    ASSERT_NE(buffer, nullptr);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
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
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&dynamic), 1u);
    Upload(dynamic, 8, 8, Checker);
    D3DSURFACE_DESC desc{};
    dynamic.GetDeviceTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_TRUE(dynamic.IsDynamic());
    dynamic.Release();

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
    dynamic.SetDynamic(false);
    EXPECT_EQ(RenderDeviceInside::ResetTextures(device).count(&dynamic), 0u);
}

TEST_F(DeviceTest, ReleasingTheCurrentTextureLeavesNothingToRebind)
{
    OldTexture texture;
    Upload(texture, 4, 4, [](int, int) { return 0xFF0000FFu; });
    StartFrame();
    texture.Bind();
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
