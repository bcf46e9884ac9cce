/*
 * Makes, resets and releases the Direct3D device, and sets up each frame and its 2D scene. The
 * window mode and desktop size together decide the back buffer size, and the same test of width
 * decides the projection, the side strips and the screen area, so these agree. A creation or reset
 * therefore reads the desktop size first, then fills the present parameters, and sets the render
 * states once the device is ready. Within a frame the order is BeginFrame, Begin2D, drawing,
 * End2D, EndFrame, with the colour and alpha stacks back at their starting depth by the end.
 */
#include "game/media/render/RenderDevice.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Bool.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/media/particles/ParticleVertexBuffer.h"
#include "game/media/render/DrawnShapes.h"
#include "game/media/render/RenderSettingsKeys.h"
#include "game/media/textures/OldTexture.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/Direct3D8.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3dx/D3dxMath.h"
#include "platform/win32/process/PlatformLog.h"
#include "platform/win32/window/SystemWindow.h"

#include <cmath>
#include <cstring>

using namespace d3d8;
using namespace d3dx;

namespace {

// Render states are passed as DWORDs, so a float goes in as its bit pattern: 1.0f becomes
// 0x3F800000, where a plain conversion would give 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Built by a static initialiser, so it exists before the program entry runs.
RenderDevice& earlyRenderDevice = GetRenderDevice();

} // namespace

RenderDevice& GetRenderDevice()
{
    // Built on the first call, so a static initialiser in another source file can use it whatever
    // order the initialisers run in.
    static RenderDevice device;
    return device;
}

RenderDevice::RenderDevice()
{
    _worldMatrixStack.reserve(8);
    _textureMatrixStack.reserve(8);
    // This bottom entry stays for the whole run: BeginFrame and EndFrame assert that exactly one
    // alpha is left.
    _alphaStack.push_back(1.0f);
    _d3d = Direct3DCreate8(D3D_SDK_VERSION);
    _currentMatrixStack = &_worldMatrixStack;
    _matrixMode = MATRIX_WORLD;
    _color = 0xFFFFFFFFu;
    _currentTexture = nullptr;
    if (_d3d)
        _d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &_displayMode);
}

RenderDevice::~RenderDevice() = default;

void RenderDevice::ReadDesktopSize()
{
    int width = 0, height = 0;
    // When the query fails the last known size stays; before the first success it is 0 by 0, which
    // IsWideDesktop treats as not wide.
    if (win32::GetDisplayResolution(_hWnd, width, height)) {
        _desktopWidth = width;
        _desktopHeight = height;
    }
}

// 1920x1080 gives 1.78 and is wide; 1024x768 gives 1.33 and is not. The tests for zero also guard
// the division.
bool RenderDevice::IsWideDesktop() const
{
    // The ratio is compared against 1.4 as a single-precision constant: 7:5 counts as wide.
    return _desktopWidth != 0 && _desktopHeight != 0 && double(_desktopWidth) / double(_desktopHeight) > double(1.4f);
}

bool RenderDevice::IsWideViewport() const { return !_windowed && IsWideDesktop(); }

// Only a wide full screen gets a back buffer of the desktop's size; otherwise it is the scene's
// 800x600. Reads _windowed and the desktop size, so both must be up to date before the call.
void RenderDevice::SetupPresentParametersForMode()
{
    if (_windowed)
        SetupPresentParameters(1, SCENE_WIDTH, SCENE_HEIGHT);
    else if (IsWideDesktop())
        SetupPresentParameters(0, _desktopWidth, _desktopHeight);
    else
        SetupPresentParameters(0, SCENE_WIDTH, SCENE_HEIGHT);
}

void RenderDevice::CreateDevice(win32::WindowHandle window, bool fullScreen)
{
    // Why the platform fails to make the device goes into the log ahead of the report.
    win32::SetPlatformLogWriter(LogError);
    _hWnd = window;
    // After a release the device is made again from a new Direct3D object.
    if (!_d3d)
        _d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ReadDesktopSize();
    _windowed = fullScreen ? 0 : 1;
    SetupPresentParametersForMode();
    HRESULT result = _d3d ? _d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, _hWnd,
                                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &_presentParameters, &_d3dDevice)
                          : D3DERR_NOTAVAILABLE;
    // A failure returns before _deviceCreated is set and leaves _d3dDevice null, so a later Reset
    // has no device to touch.
    if (result != D3D_OK) {
        _d3dDevice = nullptr;
        if (result == D3DERR_INVALIDCALL)
            REPORT_ERROR("CreateDevice returned D3DERR_INVALIDCALL");
        else if (result == D3DERR_NOTAVAILABLE)
            REPORT_ERROR("CreateDevice returned D3DERR_NOTAVAILABLE");
        else if (result == D3DERR_OUTOFVIDEOMEMORY)
            // The log's line before says what ran out; a host that reads
            // standard error alone learns it here.
            REPORT_ERROR("CreateDevice returned D3DERR_OUTOFVIDEOMEMORY: out of memory for the device");
        else
            REPORT_ERROR("CreateDevice return code " + IntToString(result));
        return;
    }
    // The baseline for GetUsedTextureMemoryMb, taken before the program's own buffers and textures
    // use any memory.
    _initialTextureMemory = _d3dDevice->GetAvailableTextureMem();
    ApplyCapsAndStates();
    // The particles' one buffer belongs to the program's device: another
    // device made and let go (a preview, a test's own) must leave it alone.
    if (this == &GetRenderDevice())
        GetParticleVertexBuffer().Create();
    _deviceCreated = true;
}

void RenderDevice::SetupPresentParameters(int windowed, int width, int height)
{
    // Fields not set below must be zero; among them is the presentation interval, which Direct3D 8
    // requires to be the default, zero, for a windowed device.
    std::memset(&_presentParameters, 0, sizeof _presentParameters);
    _presentParameters.BackBufferWidth = UINT(width);
    _presentParameters.BackBufferHeight = UINT(height);
    _presentParameters.BackBufferFormat = _displayMode.Format;
    _presentParameters.hDeviceWindow = _hWnd;
    _presentParameters.Windowed = windowed;
    _presentParameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    _presentParameters.EnableAutoDepthStencil = TRUE;
    _presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
    if (!windowed)
        _presentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
}

// A device reset puts render states back to their defaults, so this runs after each reset as well
// as after creation. The calls that set the states stand inside ASSERT, so they take effect only
// where the macro evaluates its argument.
void RenderDevice::ApplyCapsAndStates()
{
    ASSERT(_d3dDevice != NULL);
    if (!_d3dDevice)
        return;
    D3DCAPS8 d3dCaps{};
    ASSERT(_d3dDevice->GetDeviceCaps(&d3dCaps) == D3D_OK);
    ASSERT(d3dCaps.MaxUserClipPlanes >= MAX_CLIP_PLANES);
    bool pow2 = (d3dCaps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    bool conditional = (d3dCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) != 0;
    GetLog().WriteLine("Textures pow2: " + BoolToString(pow2) + ". Conditional non-pow2: " + BoolToString(conditional));
    // A device with the conditional flag takes other sizes under some restrictions, so only one
    // without it needs powers of two. The stored setting below can turn this on, but not off.
    _pow2Textures = pow2 && !conditional;
    if (PermanentStorage::GetGlobalBoolOrDef(RenderSettingsKeys::FORCE_POW2, false) && !_pow2Textures) {
        GetLog().WriteLine("Forcing pow2 by Storage");
        _pow2Textures = true;
    }
    DWORD maxTextureWidth = d3dCaps.MaxTextureWidth, maxTextureHeight = d3dCaps.MaxTextureHeight;
    ASSERT(maxTextureWidth >= 1024 && maxTextureHeight >= 1024);

    ASSERT(_d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_LIGHTING, FALSE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_ZENABLE, TRUE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_WRAP0, 0) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_FOGENABLE, FALSE) == D3D_OK);
    float fogStart = 0.0f, fogEnd = 1.0f;
    ASSERT_TEXT(_d3dDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(fogStart)) == D3D_OK,
                "_d3dDevice->SetRenderState(D3DRS_FOGSTART, *(DWORD*)&fogStart) == D3D_OK");
    ASSERT_TEXT(_d3dDevice->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd)) == D3D_OK,
                "_d3dDevice->SetRenderState(D3DRS_FOGEND, *(DWORD*)&fogEnd) == D3D_OK");
    ASSERT(_d3dDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR) == D3D_OK);
    ASSERT(_d3dDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(1, 47, 141)) == D3D_OK);
}

// True only while the device cannot be reset yet. Once it reports that it can, the reset is tried
// here and the answer is false. Needs a created device.
bool RenderDevice::IsDeviceLost()
{
    HRESULT level = _d3dDevice->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST)
        return true;
    if (level == D3DERR_DEVICENOTRESET)
        Reset();
    return false;
}

void RenderDevice::ReleaseResetTextures()
{
    // A binding holds its texture: one from the default pool left bound would
    // fail every reset, and the reset unbinds everything anyway.
    if (_d3dDevice)
        _d3dDevice->SetTexture(0, NULL);
    // The textures stay registered; only their device textures go. A null _tex marks one already
    // let go, so a second call does not release it twice.
    for (OldTexture* texture : _resetTextures) {
        if (texture->_tex) {
            // The current texture must not outlive its device texture.
            if (_currentTexture == texture->_tex)
                _currentTexture = nullptr;
            texture->_tex->Release();
            texture->_tex = nullptr;
        }
    }
}

// The order matters: Direct3D 8 refuses a reset while default pool textures are alive, and the
// present parameters must hold the current desktop size. States and transforms come last because
// the reset wipes them.
void RenderDevice::Reset()
{
    if (!_deviceCreated)
        return;
    ReleaseResetTextures();
    ReadDesktopSize();
    SetupPresentParametersForMode();
    _d3dDevice->Reset(&_presentParameters);
    ApplyCapsAndStates();
    ClearTransforms();
}

void RenderDevice::SetWindowed(bool windowed)
{
    ReleaseResetTextures();
    // Set before the present parameters are filled, since their size and mode follow from it.
    _windowed = windowed ? 1 : 0;
    ReadDesktopSize();
    SetupPresentParametersForMode();
    if (_d3dDevice)
        _d3dDevice->Reset(&_presentParameters);
    ApplyCapsAndStates();
    if (!_d3dDevice)
        return;
    ClearTransforms();
}

void RenderDevice::ClearTransforms()
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    _d3dDevice->SetTransform(D3DTS_WORLD, &identity);
    _d3dDevice->SetTransform(D3DTS_PROJECTION, &identity);
    _d3dDevice->SetTransform(D3DTS_TEXTURE0, &identity);
}

// Lets go from the inside out: the particle buffer, then the device, then the Direct3D object that
// made it. CreateDevice can be called again afterwards.
void RenderDevice::Release()
{
    if (this == &GetRenderDevice())
        GetParticleVertexBuffer().Release();
    if (_d3dDevice) {
        _d3dDevice->Release();
        _d3dDevice = nullptr;
    }
    _currentTexture = nullptr;
    if (_d3d) {
        _d3d->Release();
        _d3d = nullptr;
    }
    // A released device is made again, not reset: Reset would reach the
    // device just let go.
    _deviceCreated = false;
}

void RenderDevice::BeginFrame()
{
    // A push without its pop in the frame before would shift the colour or alpha of everything
    // drawn from here on, so the depths are checked at both ends of a frame.
    ASSERT(_alphaStack.size() == 1);
    ASSERT(_colorStack.size() == 0);
    ASSERT(_alphaUseStack.size() == 0);
    // Clears to opaque black and to depth 1, the far plane, so that anything in range passes the
    // first depth test.
    _d3dDevice->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    _d3dDevice->BeginScene();
    DrawnShapes::StartFrame();
}

void RenderDevice::EndFrame()
{
    ASSERT(_alphaStack.size() == 1);
    ASSERT(_colorStack.size() == 0);
    ASSERT(_alphaUseStack.size() == 0);
    _d3dDevice->EndScene();
    _d3dDevice->Present(NULL, NULL, NULL, NULL);
}

void RenderDevice::Begin2D()
{
    ASSERT(!_isIn2DMode);
    float c = float(SCENE_WIDTH);
    // The scene units that span the screen's width when 600 span its height: at 1920x1080, 1920 *
    // 600 / 1080 = 1066.67.
    if (IsWideViewport())
        c = float(double(_desktopWidth) * SCENE_HEIGHT / _desktopHeight);
    // Half a unit of offset puts texel centres on pixel centres; z -1000..1000 gives depth 0..1.
    D3DMATRIX projection{};
    // Vectors are rows here, so _41 to _43 hold the shift. With c = 800, x = 0.5 lands on -1 and x
    // = 800.5 on 1. With a larger c, x = 400.5 still lands on 0, which keeps the scene centred.
    projection._11 = 2.0f / c;
    projection._22 = 1.0f / 300.0f;
    projection._33 = 0.0005f;
    projection._41 = -801.0f / c;
    projection._42 = -599.0f / 600.0f;
    projection._43 = 0.5f;
    projection._44 = 1.0f;
    _d3dDevice->SetTransform(D3DTS_PROJECTION, &projection);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    _d3dDevice->SetTransform(D3DTS_WORLD, &identity);
    _d3dDevice->SetTransform(D3DTS_VIEW, &identity);
    _isIn2DMode = true;
}

void RenderDevice::End2D()
{
    ASSERT(_isIn2DMode);
    _isIn2DMode = false;
    if (!IsWideViewport())
        return;
    // Unbound so that the strips come out plain black; the current texture is bound again at the
    // end. The strips still use the projection Begin2D set, which leaves room on both sides of the
    // scene.
    _d3dDevice->SetTexture(0, NULL);
    PushColor(Color(0, 0, 0, 255));
    // At 1920x1080 the spare width is 266.67, cut to 266 and halved to 133, while each side really
    // needs 133.33. The extra unit in the calls below covers what the rounding dropped.
    int e = int(double(_desktopWidth) * SCENE_HEIGHT / _desktopHeight - SCENE_WIDTH) / 2;
    DrawRect(-(e + 1), 0, e + 1, SCENE_HEIGHT);
    DrawRect(SCENE_WIDTH, 0, e + 1, SCENE_HEIGHT);
    PopColor();
    _d3dDevice->SetTexture(0, _currentTexture);
}

// The scene's place in back buffer pixels: at 1920x1080 it starts at 239, 1440 wide and 1080 high.
// In a window or on a narrower desktop it is the whole back buffer.
Rect RenderDevice::GetScreenArea() const
{
    if (IsWideViewport()) {
        // The single-precision 4/3 is a little above 4/3: 1920x1080 starts at 239, not 240.
        double width = double(_desktopHeight) * double(1.3333334f);
        return Rect(int(double(_desktopWidth) - width) / 2, 0, int(width), _desktopHeight);
    }
    return Rect(0, 0, SCENE_WIDTH, SCENE_HEIGHT);
}

Point RenderDevice::WindowToBackBuffer(int x, int y) const
{
    int shownWidth = 0, shownHeight = 0;
    // Without a device or a known drawable size the point comes back unscaled.
    if (!_d3dDevice || !win32::GetDrawableSize(_hWnd, shownWidth, shownHeight))
        return Point(x, y);
    return ShownToBackBuffer(x, y, shownWidth, shownHeight, int(_presentParameters.BackBufferWidth),
                             int(_presentParameters.BackBufferHeight));
}

Point RenderDevice::ShownToBackBuffer(int x, int y, int shownWidth, int shownHeight, int width, int height)
{
    // Sizes of zero or less would divide by zero or mirror the point, and equal sizes need no
    // scaling.
    if (shownWidth <= 0 || shownHeight <= 0 || width <= 0 || height <= 0 ||
        (shownWidth == width && shownHeight == height))
        return Point(x, y);
    // A pointer held outside the window (a drag past its edge) stays outside the back buffer.
    auto scale = [](int at, int shown, int size) {
        // Rounds down, not towards zero. With 1600 shown for 800, pixel 799 gives 399.75 and so
        // 399, while -1 gives -0.25 and so -1; a plain cast would make that 0, inside the buffer.
        return int(std::floor((double(at) + 0.5) * double(size) / double(shown)));
    };
    return Point(scale(x, shownWidth, width), scale(y, shownHeight, height));
}

int RenderDevice::GetUsedTextureMemoryMb()
{
    // The shift by 20 turns bytes into whole megabytes, dropping the rest. Needs a live device.
    return int((_initialTextureMemory - _d3dDevice->GetAvailableTextureMem()) >> 20);
}
