// The window a desktop's screensaver hands over, on a private X server.
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/win32/window/HostWindow.h"
#include "platform/win32/window/SystemWindow.h"
#include "support/ChildGroups.h"
#include "support/ScopedEnv.h"
#include "support/XvfbServer.h"

#include <gtest/gtest.h>
// Last: Xlib's macros would break the names above.
#include "support/XHostWindow.h"
#include "support/XTopWindows.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

constexpr int SAMPLE_SPACING = 8;

// Set for the run of this program that draws into the host's window.
constexpr const char* CHILD_VARIABLE = "CZ_HOST_WINDOW_CHILD";
// The drawing part takes seconds; a hang fails the test within this.
constexpr auto CHILD_LIMIT = std::chrono::seconds(120);

D3DPRESENT_PARAMETERS FullScreenParameters(HWND window, int width, int height)
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = UINT(width);
    params.BackBufferHeight = UINT(height);
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = FALSE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    params.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return params;
}

void DrawFrame(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080u, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

} // namespace

// The video system must start on X for this, which the other tests of this
// program keep off: the test runs this program again for the part below.
TEST(HostWindowTest, TheHostsWindowIsDrawnIntoAtItsSizeAndLetGo)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    // The child's environment is made before the fork: this program draws,
    // so the graphics driver's threads are part of it, and its copy may only
    // call what is safe after a fork before it execs.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        std::string entry = *variable;
        for (const char* replaced : {"DISPLAY=", "SDL_VIDEODRIVER=", "ASAN_OPTIONS=", "CZ_HOST_WINDOW_CHILD"})
            if (entry.rfind(replaced, 0) == 0)
                entry.clear();
        if (!entry.empty())
            environment.push_back(entry);
    }
    environment.push_back("DISPLAY=" + server.Display());
    environment.push_back(std::string(CHILD_VARIABLE) + "=1");
    // A full-screen window on X has the video system start D-Bus, whose
    // library keeps what it allocates to the end of the program.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment.push_back("ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") +
                          (sanitizer && *sanitizer ? ":" : "") + "detect_leaks=0");
    std::vector<char*> env;
    for (std::string& entry : environment)
        env.push_back(entry.data());
    env.push_back(nullptr);
    ChildGroups children;
    pid_t child = fork();
    if (child == 0) {
        ChildGroups::LeadOwnGroupInChild();
        char program[] = "/proc/self/exe";
        char filter[] = "--gtest_filter=HostWindowChild.*";
        char* argv[] = {program, filter, nullptr};
        execve(program, argv, env.data());
        _exit(127);
    }
    children.Adopt(child);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + CHILD_LIMIT;
    pid_t waited = 0;
    while ((waited = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(waited, child) << "the drawing program did not end; the stacks of its threads:\n"
                             << ChildGroups::EndHungGroup(child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks above failed";
}

TEST(HostWindowChild, DrawsIntoTheHostsWindow)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "runs only inside the test above";
    XHostWindow host(std::getenv("DISPLAY"), 640, 480);
    ASSERT_TRUE(host.IsOpen());

    ScopedEnv missingWindow(win32::HOST_WINDOW_VARIABLE, "0x7654321");
    win32::SystemWindow missing;
    EXPECT_FALSE(missing.Create("test", false)) << "a window id that names no window is refused";
    EXPECT_EQ(missing.GetLastError(), "the host's window does not exist");

    ScopedEnv hostWindow(win32::HOST_WINDOW_VARIABLE, host.Id().c_str());
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create("test", false)) << window.GetLastError();
    HWND handle = window.GetHandle();
    EXPECT_TRUE(win32::IsHostWindow(handle));
    EXPECT_TRUE(window.IsFullScreen()) << "the host's window is the program's whole screen";
    window.SetFullScreen(false);
    int w = 0, h = 0;
    window.GetSize(w, h);
    EXPECT_EQ(w, 640) << "the host's size stays";
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(win32::GetDisplayResolution(handle, w, h));
    EXPECT_EQ(w, 640) << "the host's size is the desktop's";
    EXPECT_EQ(h, 480);

    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS params = FullScreenParameters(handle, 800, 600);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, handle, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &params, &device),
              D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    DrawFrame(device);
    EXPECT_EQ(host.UndrawnSamples(SAMPLE_SPACING), 0) << "the 800x600 frame fills the 640x480 window";

    host.Resize(960, 400);
    // The resize cleared the window to its background. A frame made for the
    // old size is not shown: stretched, it would fill a wider window without
    // its side strips.
    int undrawnAfterResize = host.UndrawnSamples(SAMPLE_SPACING);
    EXPECT_GT(undrawnAfterResize, 0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080u, 1.0f, 0);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(host.UndrawnSamples(SAMPLE_SPACING), undrawnAfterResize) << "the old frame stays off the window";
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "a new size asks for a reset";
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "until the reset comes";
    EXPECT_TRUE(win32::GetDisplayResolution(handle, w, h));
    EXPECT_EQ(w, 960) << "the desktop size follows";
    EXPECT_EQ(h, 400);
    params = FullScreenParameters(handle, 960, 400);
    EXPECT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    DrawFrame(device);
    EXPECT_EQ(host.UndrawnSamples(SAMPLE_SPACING), 0) << "the frame fills the resized window";

    device->Release();
    d3d->Release();
    window.Destroy();
    EXPECT_FALSE(win32::IsHostWindow(handle));
    // Still there with its picture for its host: reading a window that is
    // gone would be an X error.
    EXPECT_EQ(host.UndrawnSamples(SAMPLE_SPACING), 0);
}

namespace {

struct Vertex {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};

// A black frame whose right half is white: where the window shows the split
// tells how the frame was fitted to it.
void DrawHalfWhiteFrame(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const DWORD white = 0xFFFFFFFFu;
    Vertex quad[4] = {{0, -1, 0, white, 0, 0}, {1, -1, 0, white, 1, 0}, {0, 1, 0, white, 0, 1}, {1, 1, 0, white, 1, 1}};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    device->EndScene();
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// The samples along the middle row of the X server's top-level window with
// the title whose colour is not what its half of the frame should show.
int MisplacedSamples(const char* display, const char* title, int spacing)
{
    Display* x = XOpenDisplay(display);
    if (!x)
        return -1;
    int misplaced = -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count && misplaced < 0; ++i) {
        char* name = nullptr;
        bool named = XFetchName(x, children[i], &name) && name && std::string(name) == title;
        if (name)
            XFree(name);
        XWindowAttributes attributes;
        if (!named || !XGetWindowAttributes(x, children[i], &attributes))
            continue;
        XImage* image = XGetImage(x, children[i], 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            break;
        misplaced = 0;
        const int edge = 2;
        for (int column = edge; column < attributes.width - edge; column += spacing) {
            unsigned long expected = column < attributes.width / 2 ? 0x000000 : 0xFFFFFF;
            if ((XGetPixel(image, column, attributes.height / 2) & 0xFFFFFF) != expected)
                ++misplaced;
        }
        XDestroyImage(image);
    }
    if (children)
        XFree(children);
    XCloseDisplay(x);
    return misplaced;
}

} // namespace

// With no window manager on the server, nothing makes a full-screen window
// as big as the desktop, though the video system takes it to be: the frame
// must still fill the window as it is, not come out bigger and cropped.
TEST(HostWindowChild, AFullScreenWindowLeftSmallerShowsTheWholeFrame)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "runs only inside the test above";
    unsetenv(win32::HOST_WINDOW_VARIABLE);
    const char* title = "full screen test";
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create(title, true)) << window.GetLastError();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS params = FullScreenParameters(window.GetHandle(), 800, 600);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.GetHandle(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
              D3D_OK);
    DrawHalfWhiteFrame(device);
    EXPECT_EQ(MisplacedSamples(std::getenv("DISPLAY"), title, SAMPLE_SPACING), 0);
    device->Release();
    d3d->Release();
    window.Destroy();
}

// Full screen asked for and not granted (no window manager), then granted
// late: the screen the frame is laid out for is the window as it is, and a
// change of it asks for a reset, as a host's window does.
TEST(HostWindowChild, AFullScreenWindowIsAScreenOfTheSizeItHas)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "runs only inside the test above";
    unsetenv(win32::HOST_WINDOW_VARIABLE);
    const char* title = "late full screen test";
    win32::SystemWindow window;
    ASSERT_TRUE(window.Create(title, true)) << window.GetLastError();
    int w = 0, h = 0;
    ASSERT_TRUE(window.GetDesktopSize(w, h));
    EXPECT_EQ(w, 1024) << "the server's screen";
    EXPECT_EQ(h, 768);
    ASSERT_TRUE(win32::GetDisplayResolution(window.GetHandle(), w, h));
    EXPECT_EQ(w, 800) << "full screen was not granted";
    EXPECT_EQ(h, 600);

    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = nullptr;
    D3DPRESENT_PARAMETERS params = FullScreenParameters(window.GetHandle(), 800, 600);
    ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.GetHandle(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
              D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    ASSERT_EQ(XTopWindows::ResizeNamed(std::getenv("DISPLAY"), title, 1024, 768), 1);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "the screen has another size now";
    ASSERT_TRUE(win32::GetDisplayResolution(window.GetHandle(), w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    params = FullScreenParameters(window.GetHandle(), 1024, 768);
    EXPECT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // The driver learns the window's new size at a swap: the first frame
    // after the change may still be cut to the old one.
    DrawHalfWhiteFrame(device);
    DrawHalfWhiteFrame(device);
    EXPECT_EQ(MisplacedSamples(std::getenv("DISPLAY"), title, SAMPLE_SPACING), 0);
    device->Release();
    d3d->Release();
    window.Destroy();
}

} // namespace CZ_TEST_FILE
