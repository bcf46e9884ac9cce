/*
 * Checks how the Direct3D object and its devices are made, how creation fails, and whether devices
 * keep to their own drawing. Apart from the version check, the tests borrow the one device, window
 * and Direct3D object that LayerDevice::Get returns, and add windows and devices of their own
 * beside it. Failures are either provoked with bad arguments or armed through testhooks just
 * before the CreateDevice call that should meet them. Three of the tests finish by reading the
 * shared device's frame, since a leftover of the extra device, window or renderer would show there
 * as a wrong colour.
 */
#include "LayerFixture.h"

#include "platform/d3d8/SdlRendererPeer.h"
#include "platform/win32/process/PlatformLog.h"

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

std::vector<std::string> platformLog;

// The writer receives nothing but the line, so the lines are gathered in a variable at namespace
// scope that the test can read and empty.
void KeepPlatformLine(const std::string& line) { platformLog.push_back(line); }

} // namespace

TEST(Direct3D8, OnlyTheKnownVersionMakesTheObject)
{
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION - 1), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE mode{};
    EXPECT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    // The default adapter is number 0, so 1 is the first index past it and must be refused,
    // however many monitors the machine has.
    EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
    d3d->Release();
}

TEST(Direct3D8, CreationFailsWithTheResultItMet)
{
    LayerDevice& shared = LayerDevice::Get();
    ASSERT_NE(shared.device, nullptr);
    D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(shared.window.GetHandle());
    // Starts as a non-null dummy, so that the null check after the call proves that a failed
    // creation overwrites the pointer.
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                       &params, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    // The flags are 0 here: a device needs one of the vertex processing flags, so naming none is
    // an invalid call.
    EXPECT_EQ(
        shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, shared.window.GetHandle(), 0, &params, &device),
        D3DERR_INVALIDCALL);
    // A colour format cannot serve as a depth buffer. The parameters are built afresh afterwards,
    // so that the failures below come from the hook and not from this format.
    params.AutoDepthStencilFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, shared.window.GetHandle(),
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
              D3DERR_INVALIDCALL);
    params = LayerDevice::WindowedParameters(shared.window.GetHandle());
    for (HRESULT failure : {D3DERR_NOTAVAILABLE, D3DERR_OUTOFVIDEOMEMORY, E_OUTOFMEMORY}) {
        testhooks::FailNextCreateDevice(failure);
        EXPECT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, shared.window.GetHandle(),
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                  failure);
    }
    testhooks::ClearOverrides();
}

TEST(Direct3D8, ASecondDeviceDrawsOnItsOwnAndGoesCleanly)
{
    LayerDevice& shared = LayerDevice::Get();
    ASSERT_NE(shared.device, nullptr);
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create("second", false));
    D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(window.GetHandle());
    // An unusual size, so that the width of 64 read back below can only be this device's back
    // buffer.
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 32;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.GetHandle(),
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
              D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    device->SetTexture(0, texture);
    Frame frame = ReadFrame(device);
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.Rgb(10, 10), 0x00FF00u);
    // The shared device is untouched by the other one.
    shared.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x0000FFu);
    // Read after the shared device was cleared to blue and read: green here means that switching
    // between the devices mixed up neither frame.
    EXPECT_EQ(ReadFrame(device).Rgb(10, 10), 0x00FF00u);
    // A texture may outlive its device; the bound one goes with it.
    device->Release();
    texture->Release();
    window.Destroy();
    // Nothing was cleared since the blue above, so this also shows that the shared frame outlived
    // the second device and its window.
    EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x0000FFu);
}

TEST(Direct3D8, EachWayCreationFailsLogsItsCause)
{
    LayerDevice& shared = LayerDevice::Get();
    ASSERT_NE(shared.device, nullptr);
    // The cause must open the logged line. The detail is "?" where some further text must follow
    // but depends on the machine, empty where nothing more is checked, and otherwise a text to be
    // found in the line.
    struct Case {
        testhooks::CreationFault fault;
        std::string cause;
        // What the platform adds: SDL's reason, the driver's version, the compiler's log.
        std::string detail;
    };
    const Case cases[] = {
        {testhooks::CreationFault::NO_CONTEXT, "Direct3D device: no OpenGL context for the window: ", "?"},
        {testhooks::CreationFault::MISSING_ENTRY_POINT,
         "Direct3D device: the OpenGL entry point glBlitFramebuffer is missing", ""},
        {testhooks::CreationFault::OLD_VERSION, "Direct3D device: OpenGL 99.3 is needed; the driver gives ", "?"},
        {testhooks::CreationFault::BROKEN_SHADER,
         "Direct3D device: the fragment shader for key 0 does not compile: ", "broken on purpose"},
    };
    win32::SetPlatformLogWriter(KeepPlatformLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Emptied for each case, because the successful creation at the end of the previous one
        // may have logged too, and exactly one line is expected below.
        platformLog.clear();
        win32::SystemWindow window;
        ASSERT_TRUE(window.Create("broken", false)) << window.GetLastError();
        D3DPRESENT_PARAMETERS params = LayerDevice::WindowedParameters(window.GetHandle());
        IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
        testhooks::BreakNextCreateDevice(c.fault);
        EXPECT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.GetHandle(),
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                  D3DERR_NOTAVAILABLE);
        EXPECT_EQ(device, nullptr);
        // An assertion rather than an expectation, since the next statement takes the first
        // element.
        ASSERT_EQ(platformLog.size(), 1u);
        const std::string& line = platformLog[0];
        // A line shorter than the cause gives a shorter substr and so a plain mismatch, not an
        // exception.
        EXPECT_EQ(line.substr(0, c.cause.size()), c.cause) << line;
        if (c.detail == "?") {
            EXPECT_GT(line.size(), c.cause.size()) << line;
        } else if (!c.detail.empty()) {
            EXPECT_NE(line.find(c.detail), std::string::npos) << line;
        }
        // The fault was for one creation only.
        ASSERT_EQ(shared.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.GetHandle(),
                                           D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                  D3D_OK);
        // The device goes before the window it draws on. Creating it with the same window and
        // parameters showed that the failed attempt left both usable.
        device->Release();
        window.Destroy();
    }
    win32::SetPlatformLogWriter(nullptr);
    // The shared device draws on as before.
    shared.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x00FF00u);
}

TEST(Direct3D8, DrawsIntoItsOwnContextAfterAnotherRendererTookTheThread)
{
    LayerDevice& shared = LayerDevice::Get();
    ASSERT_NE(shared.device, nullptr);
    shared.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
    EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x0000FFu);
    // SDL's own renderer makes its context current on another window.
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create("other renderer", false)) << window.GetLastError();
    {
        // The inner scope ends the other renderer before its window is destroyed.
        SdlRendererPeer other;
        std::string error;
        ASSERT_TRUE(other.Create(window.GetHandle(), error)) << error;
        other.Clear(0xFFFF0000u);
        other.Finish();
        // Three colours tell the outcomes apart: blue is the shared device's old frame, red the
        // other renderer's, and green can only come from this clear reaching the right context.
        shared.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
        EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x00FF00u);
    }
    window.Destroy();
    // Read without a new clear, once the other renderer and its window are gone: the green frame
    // must still be there.
    EXPECT_EQ(ReadFrame(shared.device).Rgb(10, 10), 0x00FF00u);
}

} // namespace CZ_TEST_FILE
