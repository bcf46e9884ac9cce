// The device core's creation, reset, context and lifetime, and its frame: clear and present.
#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/DriverLibraries.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/win32/window/HostWindow.h"
#include "platform/win32/process/MemoryShortage.h"
#include "platform/win32/process/PlatformLog.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/window/X11DisplayLoss.h"

#include <SDL.h>

#include <algorithm>

namespace d3d8 {

namespace {

// The core whose context is current: contexts switch only when another core draws.
DeviceCore* currentCore = nullptr;

// The OpenGL version whose entry points and shading language the device uses.
constexpr int NEEDED_GL_MAJOR = 3, NEEDED_GL_MINOR = 3;
// The depth the engine asks for (D3DFMT_D16); a window with less is not drawn into directly.
constexpr GLint MIN_DEPTH_BITS = 16;
// A major version no driver gives, for the tests that break creation on purpose.
constexpr int UNREACHABLE_GL_MAJOR = 99;
// Frames the driver may still be drawing when the next one begins, as a swap
// chain of three buffers allows. A software rasterizer that falls behind
// would otherwise queue every frame the engine sends, each holding its
// vertices and commands, and the queue (and the memory) grow without end.
constexpr std::size_t MOST_FRAMES_IN_FLIGHT = 2;
// How long a frame is waited for: a driver that never signals its fence costs
// one frame this long, not a hang.
constexpr GLuint64 FRAME_WAIT_NANOSECONDS = 1000000000ull;
// The entry point those tests take as missing.
constexpr const char* HIDDEN_ENTRY_POINT = "glBlitFramebuffer";

// Met inside an X call, wherever the device is: its OpenGL is cut off there,
// before another call can reach the driver.
void DisconnectGl() { gl.Disconnect(); }

SDL_Window* AsSdl(HWND window) { return static_cast<SDL_Window*>(window); }

bool ValidFormat(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8; }

// A window's back buffer may leave its size (the window's) and format (the
// desktop's) to the device. False for parameters no device can take.
bool CompleteParameters(HWND window, D3DPRESENT_PARAMETERS& params)
{
    if (params.Windowed && (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(AsSdl(window), &w, &h);
        params.BackBufferWidth = params.BackBufferWidth ? params.BackBufferWidth : UINT(w);
        params.BackBufferHeight = params.BackBufferHeight ? params.BackBufferHeight : UINT(h);
    }
    if (params.BackBufferFormat == D3DFMT_UNKNOWN && params.Windowed)
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
    return params.BackBufferWidth != 0 && params.BackBufferHeight != 0 && ValidFormat(params.BackBufferFormat) &&
           (!params.EnableAutoDepthStencil || params.AutoDepthStencilFormat == D3DFMT_D16);
}

} // namespace

// ---------------------------------------------------------------- creation

HRESULT DeviceCore::Create(HWND window, const D3DPRESENT_PARAMETERS& requested)
{
    if (!window)
        return D3DERR_INVALIDCALL;
    testhooks::CreationFault fault = testhooks::TakeCreationFault();
    HRESULT injected = testhooks::TakeCreateFailure();
    if (injected != D3D_OK)
        return injected;
    D3DPRESENT_PARAMETERS params = requested;
    if (!CompleteParameters(window, params))
        return D3DERR_INVALIDCALL;

    _window = window;
    _params = params;
    RememberScreenSize();
    ApplyWindowMode();
    RememberHostSize();

    // The four ways creation fails on a machine all answer D3DERR_NOTAVAILABLE;
    // the log says which one it was.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = CreateContext(window, fault == testhooks::CreationFault::NO_CONTEXT);
    if (!context) {
        // A driver that could not load for want of memory says only that it
        // found none: the lack of memory is said first, and answered as such.
        std::string shortage = win32::DescribeMemoryShortage();
        std::string reason = SDL_GetError();
        win32::WritePlatformLog("Direct3D device: no OpenGL context for the window: " +
                                (shortage.empty() ? reason : shortage + " (" + reason + ")"));
        return shortage.empty() ? D3DERR_NOTAVAILABLE : D3DERR_OUTOFVIDEOMEMORY;
    }
    _context = context;
    currentCore = this;
    std::string missing;
    if (!gl.Load(missing, fault == testhooks::CreationFault::MISSING_ENTRY_POINT ? HIDDEN_ENTRY_POINT : nullptr)) {
        win32::WritePlatformLog("Direct3D device: the OpenGL entry point " + missing + " is missing");
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    _glLoaded = true;
    win32::SetDisplayLossListener(&DisconnectGl);
    int neededMajor = fault == testhooks::CreationFault::OLD_VERSION ? UNREACHABLE_GL_MAJOR : NEEDED_GL_MAJOR;
    GLint major = 0, minor = 0;
    // A context older than 3.0 knows neither query and leaves both at 0.
    gl.glGetIntegerv(GL_MAJOR_VERSION, &major);
    gl.glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < neededMajor || (major == neededMajor && minor < NEEDED_GL_MINOR)) {
        const GLubyte* version = gl.glGetString(GL_VERSION);
        win32::WritePlatformLog("Direct3D device: OpenGL " + std::to_string(neededMajor) + "." +
                                std::to_string(NEEDED_GL_MINOR) + " is needed; the driver gives " +
                                (version ? reinterpret_cast<const char*>(version) : "no version"));
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    gl.glGetIntegerv(GL_MAX_CLIP_PLANES, &_clipPlaneLimit);
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_textureSizeLimit);
    if (!CreateBackBuffer(int(params.BackBufferWidth), int(params.BackBufferHeight), params.EnableAutoDepthStencil)) {
        win32::WritePlatformLog("Direct3D device: no " + std::to_string(params.BackBufferWidth) + "x" +
                                std::to_string(params.BackBufferHeight) + " back buffer");
        DestroyGl();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    gl.glGenFramebuffers(1, &_readFbo);
    gl.glGenSamplers(1, &_sampler);
    gl.glBindSampler(0, _sampler);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glEnableVertexAttribArray(ATTRIBUTE_POSITION);
    gl.glEnableVertexAttribArray(ATTRIBUTE_COLOR);
    gl.glEnableVertexAttribArray(ATTRIBUTE_UV);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    SDL_GL_SetSwapInterval(params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    SetDefaultStates();
    Program probe;
    if (!CompileProgram(0, probe, fault == testhooks::CreationFault::BROKEN_SHADER)) {
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    _programs[0] = probe;
    return D3D_OK;
}

void* DeviceCore::CreateContext(HWND window, bool unreachableVersion)
{
    if (!unreachableVersion) {
        SDL_GLContext context = SDL_GL_CreateContext(AsSdl(window));
        if (context)
            KeepGraphicsDriverLoaded();
        return context;
    }
    int major = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, UNREACHABLE_GL_MAJOR);
    SDL_GLContext context = SDL_GL_CreateContext(AsSdl(window));
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    return context;
}

void DeviceCore::RememberHostSize()
{
    _hostWidth = _hostHeight = 0;
    win32::GetHostWindowSize(_window, _hostWidth, _hostHeight);
}

bool DeviceCore::HostSizeChanged() const
{
    int width = 0, height = 0;
    return win32::GetHostWindowSize(_window, width, height) && (width != _hostWidth || height != _hostHeight);
}

void DeviceCore::RememberScreenSize()
{
    _screenWidth = _screenHeight = 0;
    win32::GetDisplayResolution(_window, _screenWidth, _screenHeight);
}

bool DeviceCore::ScreenSizeChanged() const
{
    if (_params.Windowed || win32::IsHostWindow(_window))
        return false;
    int width = 0, height = 0;
    return win32::GetDisplayResolution(_window, width, height) && (width != _screenWidth || height != _screenHeight);
}

void DeviceCore::ApplyWindowMode()
{
    bool fullScreen = !_params.Windowed;
    if (win32::IsWindowFullScreen(_window) != fullScreen)
        win32::SetWindowFullScreen(_window, fullScreen);
}

bool DeviceCore::SwapKeepsPicture()
{
    if (_swapBehaviour == SwapBehaviour::UNKNOWN) {
        // Some windows swap by copying and keep the back buffer as it was;
        // others hand a different buffer back. A black frame with one
        // near-black pixel shows which, and shows nothing to the eye.
        const GLubyte MARK[4] = {1, 2, 3, 255};
        const GLint AT = 1;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glEnable(GL_SCISSOR_TEST);
        gl.glScissor(AT, AT, 1, 1);
        gl.glClearColor(MARK[0] / 255.0f, MARK[1] / 255.0f, MARK[2] / 255.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        gl.glDisable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(AsSdl(_window));
        GLubyte read[4] = {};
        gl.glReadPixels(AT, AT, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, read);
        bool kept = read[0] == MARK[0] && read[1] == MARK[1] && read[2] == MARK[2];
        _swapBehaviour = kept ? SwapBehaviour::KEEPS : SwapBehaviour::LOSES;
    }
    return _swapBehaviour == SwapBehaviour::KEEPS;
}

bool DeviceCore::WindowCanHoldBackBuffer(int width, int height, bool depth)
{
    // Without clip control the window's rows could only be turned over in the
    // shader, and pixel centres on a triangle's edge would fall to the other side.
    if (testhooks::BackBufferKeptOffWindow() || !gl.glClipControl)
        return false;
    int drawableWidth = 0, drawableHeight = 0;
    if (!win32::GetDrawableSize(_window, drawableWidth, drawableHeight) || drawableWidth != width ||
        drawableHeight != height)
        return false;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (depth) {
        GLint type = GL_NONE, bits = 0;
        gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                                 &type);
        if (type != GL_NONE)
            gl.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                     &bits);
        if (bits < MIN_DEPTH_BITS)
            return false;
    }
    return SwapKeepsPicture();
}

bool DeviceCore::CreateBackBuffer(int width, int height, bool depth)
{
    // Drawing straight into the window spares a copy of every frame. Its rows,
    // bottom first, are then taken top first, as in a framebuffer of the
    // device's own: the shaders and the rules for edges stay the same.
    _drawsOnWindow = WindowCanHoldBackBuffer(width, height, depth);
    if (gl.glClipControl)
        gl.glClipControl(_drawsOnWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    bool complete = _drawsOnWindow || CreateOwnFramebuffer(width, height, depth);
    _hasDepth = depth;
    _backBufferWidth = width;
    _backBufferHeight = height;
    gl.glViewport(0, 0, width, height);
    _pipelineDirty = true;
    if (!complete)
        DeleteBackBuffer();
    return complete;
}

bool DeviceCore::CreateOwnFramebuffer(int width, int height, bool depth)
{
    gl.glGenTextures(1, &_backBufferColor);
    gl.glBindTexture(GL_TEXTURE_2D, _backBufferColor);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl.glGenFramebuffers(1, &_backBufferFbo);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, _backBufferFbo);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _backBufferColor, 0);
    if (depth) {
        gl.glGenRenderbuffers(1, &_backBufferDepth);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, _backBufferDepth);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _backBufferDepth);
    }
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void DeviceCore::DeleteBackBuffer()
{
    // The kept picture has the old back buffer's size.
    ForgetStill();
    if (GlReachable()) {
        gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (_backBufferFbo)
            gl.glDeleteFramebuffers(1, &_backBufferFbo);
        if (_backBufferColor)
            gl.glDeleteTextures(1, &_backBufferColor);
        if (_backBufferDepth)
            gl.glDeleteRenderbuffers(1, &_backBufferDepth);
    }
    _backBufferFbo = _backBufferColor = _backBufferDepth = 0;
    _drawsOnWindow = _hasDepth = false;
}

HRESULT DeviceCore::Reset(const D3DPRESENT_PARAMETERS& requested)
{
    if (!IsAlive())
        return D3DERR_INVALIDCALL;
    if (_lostAnswers > 0 || win32::IsDisplayLost())
        return D3DERR_DEVICELOST;
    // As on the real device, what lives in the default pool must go first.
    if (_defaultPoolResources > 0)
        return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS params = requested;
    if (!CompleteParameters(_window, params))
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    DiscardPending();
    _params = params;
    RememberScreenSize();
    ApplyWindowMode();
    RememberHostSize();
    DeleteBackBuffer();
    if (!CreateBackBuffer(int(params.BackBufferWidth), int(params.BackBufferHeight), params.EnableAutoDepthStencil))
        return D3DERR_OUTOFVIDEOMEMORY;
    SDL_GL_SetSwapInterval(params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    SetDefaultStates();
    _depthWritten = false;
    _needsReset = false;
    _inScene = false;
    return D3D_OK;
}

bool DeviceCore::GlReachable() const { return IsAlive() && !win32::IsDisplayLost(); }

void DeviceCore::MakeCurrent()
{
    // Another user of OpenGL on the thread (SDL's own renderer, say) may have
    // made its context current since. Made current on a display that has
    // gone, the window would be looked at again.
    if (GlReachable() && (currentCore != this || SDL_GL_GetCurrentContext() != _context)) {
        SDL_GL_MakeCurrent(AsSdl(_window), static_cast<SDL_GLContext>(_context));
        currentCore = this;
    }
}

void DeviceCore::DestroyGl()
{
    if (!_context)
        return;
    if (win32::IsDisplayLost()) {
        // Nothing is deleted, not even the context (the video system would
        // reach the display for it): the process is ending.
        _programs.clear();
        ForgetFramesInFlight();
        DeleteBackBuffer();
        _readFbo = _sampler = 0;
        _glLoaded = false;
        _context = nullptr;
        if (currentCore == this)
            currentCore = nullptr;
        return;
    }
    MakeCurrent();
    // Without its entry points the context holds nothing of the device's yet.
    if (_glLoaded) {
        for (auto& entry : _programs)
            if (entry.second.name)
                gl.glDeleteProgram(entry.second.name);
        _programs.clear();
        ForgetFramesInFlight();
        DeleteBackBuffer();
        if (_readFbo)
            gl.glDeleteFramebuffers(1, &_readFbo);
        if (_sampler)
            gl.glDeleteSamplers(1, &_sampler);
        _readFbo = _sampler = 0;
        _glLoaded = false;
    }
    SDL_GL_MakeCurrent(AsSdl(_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    _context = nullptr;
    if (currentCore == this)
        currentCore = nullptr;
}

void DeviceCore::PublicReleased()
{
    // Bindings hold references of their own; dropping them may end children.
    ++_children;
    for (auto& texture : _textures)
        if (texture) {
            texture->Release();
            texture = nullptr;
        }
    SetStream(nullptr, 0);
    DiscardPending();
    DestroyGl();
    _publicReleased = true;
    ReleaseChild();
}

void DeviceCore::ReleaseChild()
{
    if (--_children == 0 && _publicReleased)
        delete this;
}

DeviceCore* DeviceCore::CoreOf(IDirect3DDevice8* device) { return device->_core; }

// ---------------------------------------------------------------- frame

HRESULT DeviceCore::TestCooperativeLevel()
{
    // A display that has gone takes no frame any more, and reading its window
    // would give the driver sizes it never checks: lost for good.
    if (win32::CheckForDisplayLoss())
        return D3DERR_DEVICELOST;
    if (_lostAnswers > 0) {
        --_lostAnswers;
        return D3DERR_DEVICELOST;
    }
    // A host window that changed its size is a display that changed its
    // mode, and so is a full-screen window that got another size than the one
    // its frame was laid out for: the back buffer is made again for it.
    return _needsReset || HostSizeChanged() || ScreenSizeChanged() ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT DeviceCore::BeginScene()
{
    if (_inScene)
        return D3DERR_INVALIDCALL;
    _inScene = true;
    return D3D_OK;
}

HRESULT DeviceCore::EndScene()
{
    if (!_inScene)
        return D3DERR_INVALIDCALL;
    _inScene = false;
    return D3D_OK;
}

void DeviceCore::Lose(int lostAnswers)
{
    _lostAnswers = std::max(0, lostAnswers);
    _needsReset = true;
}

HRESULT DeviceCore::Clear(DWORD flags, D3DCOLOR color, float z)
{
    // Each frame begins here. Clearing the window is the driver's first look
    // at it since the last present, through an X call whose failure it never
    // checks: the connection is looked at first, so that a display that has
    // gone is found by the device (and then kept from the driver) rather than
    // by the driver itself.
    if (win32::CheckForDisplayLoss()) {
        DiscardPending();
        return D3D_OK;
    }
    if (IsAlive())
        BeginStillFrame(flags, color, z);
    Flush();
    MakeCurrent();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorFloats(color, c);
        gl.glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && _hasDepth) {
        gl.glDepthMask(GL_TRUE);
        gl.glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
        _clearedDepth = z;
        _depthWritten = false;
    }
    if (mask)
        gl.glClear(mask);
    _pipelineDirty = true;
    return D3D_OK;
}

HRESULT DeviceCore::Present()
{
    EndStillFrame();
    Flush();
    // A host window that changed its size since the frame began has a back
    // buffer of the old size and shape: stretched over the new window it would
    // show no strips on a wider one. The frame is dropped; the next one resets
    // first. A display that has gone takes no frame at all: its connection is
    // looked at once the frame is drawn, just before the window is reached.
    if (_lostAnswers > 0 || _needsReset || win32::CheckForDisplayLoss())
        return D3DERR_DEVICELOST;
    // The size is read once: read again for the blit, it could be the new one.
    int width = 0, height = 0;
    win32::GetDrawableSize(_window, width, height);
    if (_hostWidth != 0 && (width != _hostWidth || height != _hostHeight))
        return D3DERR_DEVICELOST;
    MakeCurrent();
    if (_drawsOnWindow) {
        // The frame was drawn for the window's size at the last reset: a window
        // of another size gets no frame until the device is reset for it.
        if (width != _backBufferWidth || height != _backBufferHeight) {
            _needsReset = true;
            return D3DERR_DEVICELOST;
        }
        SDL_GL_SwapWindow(AsSdl(_window));
        statistics::CountFrame();
        LimitFramesInFlight();
        return D3D_OK;
    }
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = width == _backBufferWidth && height == _backBufferHeight;
    // The back buffer is kept top row first; the window wants bottom row first.
    gl.glBlitFramebuffer(0, 0, _backBufferWidth, _backBufferHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(AsSdl(_window));
    statistics::CountFrame();
    _drawsSinceFlush = 0;
    LimitFramesInFlight();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, _backBufferFbo);
    return D3D_OK;
}

void DeviceCore::LimitFramesInFlight()
{
    if (GLsync fence = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
        _framesInFlight.push_back(fence);
    while (_framesInFlight.size() > MOST_FRAMES_IN_FLIGHT) {
        gl.glClientWaitSync(_framesInFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_WAIT_NANOSECONDS);
        gl.glDeleteSync(_framesInFlight.front());
        _framesInFlight.pop_front();
    }
}

void DeviceCore::ForgetFramesInFlight()
{
    if (GlReachable())
        for (GLsync fence : _framesInFlight)
            gl.glDeleteSync(fence);
    _framesInFlight.clear();
}

std::size_t DeviceCore::FramesInFlight() const { return _framesInFlight.size(); }

} // namespace d3d8
