#include "../DeviceFixture.h"
#include "DeviceStateReads.h"
#include "support/RenderDeviceInside.h"

#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/Direct3DTexture8.h"

#include <cstdlib>
#include <string>

namespace CZ_TEST_FILE {

using namespace d3d8;
using devicestatereads::RenderState;
using devicestatereads::Transform;

// ---------------------------------------------------------------- device and modes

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
        {D3DERR_OUTOFVIDEOMEMORY, "Error: CreateDevice returned D3DERR_OUTOFVIDEOMEMORY: out of memory for the device"},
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

// The back buffer is shown stretched over the whole window: a window pixel's
// middle is taken to the back buffer pixel under it, whichever way the sizes differ.
TEST(RenderDeviceShownTest, WindowPointsFallOnTheBackBufferPixelsShownThere)
{
    struct Case {
        int x, y;
        int shownWidth, shownHeight, width, height;
        Point backBuffer;
    };
    const Case cases[] = {
        // One size: the point stays.
        {799, 0, 800, 600, 800, 600, Point(799, 0)},
        // A 640x480 screen showing the 800x600 scene: corners and middles.
        {0, 0, 640, 480, 800, 600, Point(0, 0)},
        {639, 479, 640, 480, 800, 600, Point(799, 599)},
        {320, 240, 640, 480, 800, 600, Point(400, 300)},
        {603, 48, 640, 480, 800, 600, Point(754, 60)},
        // A 1024x768 screen showing it enlarged.
        {1023, 767, 1024, 768, 800, 600, Point(799, 599)},
        {512, 384, 1024, 768, 800, 600, Point(400, 300)},
        // A wide back buffer shown in a smaller window of its shape.
        {960, 540, 1280, 720, 1920, 1080, Point(1440, 810)},
        // A pointer held past the window's edge stays past the back buffer's.
        {-1, 480, 640, 480, 800, 600, Point(-1, 600)},
        // A window of no size yet: nothing to take it to.
        {5, 6, 0, 0, 800, 600, Point(5, 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderDevice::ShownToBackBuffer(c.x, c.y, c.shownWidth, c.shownHeight, c.width, c.height),
                  c.backBuffer)
            << c.x << "," << c.y << " of " << c.shownWidth << "x" << c.shownHeight;
}

// Full screen on a desktop smaller than the scene keeps an 800x600 back
// buffer, shown over the whole window at whatever size the video system gave
// it: the window's corners and middle are the back buffer's. Back in a window
// of the back buffer's size, points stay as they are.
TEST_F(DeviceTest, WindowPointsAreReadInTheBackBufferAsTheWindowShowsIt)
{
    win32::OverrideDisplayResolution(640, 480);
    device.SetWindowed(false);
    ASSERT_EQ(device.GetPresentParameters().BackBufferWidth, 800u);
    int width = 0, height = 0;
    ASSERT_TRUE(win32::GetDrawableSize(Window().GetHandle(), width, height));
    EXPECT_EQ(device.WindowToBackBuffer(0, 0), Point(0, 0)) << width << "x" << height;
    EXPECT_EQ(device.WindowToBackBuffer(width - 1, height - 1), Point(799, 599)) << width << "x" << height;
    EXPECT_EQ(device.WindowToBackBuffer(width / 2, height / 2), Point(400, 300)) << width << "x" << height;
    device.SetWindowed(true);
    EXPECT_EQ(device.WindowToBackBuffer(799, 599), Point(799, 599));
    EXPECT_EQ(device.WindowToBackBuffer(123, 456), Point(123, 456));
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

} // namespace CZ_TEST_FILE
