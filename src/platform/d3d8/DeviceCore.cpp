#include "platform/d3d8/DeviceCore.h"

#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DTexture8.h"
#include "platform/d3d8/Direct3DVertexBuffer8.h"
#include "platform/win32/SystemWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d8 {

namespace {

DeviceCore* currentCore = nullptr;
HRESULT pendingCreateFailure = D3D_OK;
bool capsOverridden = false;
testhooks::CapsOverride capsOverride;

// A batch never grows past this many vertices before it is drawn.
constexpr std::size_t MAX_PENDING_VERTICES = 3 * 16384;
constexpr int DRAWS_PER_FLUSH = 32;

SDL_Window* AsSdl(HWND window) { return static_cast<SDL_Window*>(window); }

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

float FloatOf(DWORD bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

GLenum BlendFactor(DWORD blend)
{
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
    }
}

GLenum CompareFunction(DWORD func)
{
    switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLint AddressMode(DWORD mode)
{
    switch (mode) {
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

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

// Program key fields.
constexpr std::uint32_t KEY_TEXTURE = 1u;
constexpr int KEY_COLOR_OP = 1, KEY_COLOR_ARG1 = 5, KEY_COLOR_ARG2 = 8, KEY_ALPHA_OP = 11, KEY_ALPHA_ARG1 = 15,
              KEY_ALPHA_ARG2 = 18, KEY_FOG = 21, KEY_ALPHA_FUNC = 22;

std::uint32_t Field(std::uint32_t key, int shift, std::uint32_t mask) { return (key >> shift) & mask; }

const char* VERTEX_SHADER = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
uniform mat4 u_viewProj;
uniform vec2 u_pixel;
varying vec4 v_color;
varying vec2 v_uv;
void main()
{
    vec4 c = u_viewProj * a_position;
    // Direct3D puts pixel centres on integer coordinates, OpenGL half a pixel
    // further on; the back buffer is kept top row first; depth runs 0..1.
    gl_Position = vec4(c.x + c.w * u_pixel.x, -c.y + c.w * u_pixel.y, 2.0 * c.z - c.w, c.w);
    gl_ClipVertex = a_position;
    v_color = a_color;
    v_uv = a_uv;
}
)";

std::string Argument(std::uint32_t arg)
{
    switch (arg) {
    case D3DTA_TEXTURE: return "tex";
    case D3DTA_TFACTOR: return "u_textureFactor";
    default: return "v_color";
    }
}

std::string Operation(std::uint32_t op, const std::string& a1, const std::string& a2, const std::string& part)
{
    std::string x = "(" + a1 + ")" + part, y = "(" + a2 + ")" + part;
    switch (op) {
    case D3DTOP_SELECTARG1: return x;
    case D3DTOP_SELECTARG2: return y;
    case D3DTOP_ADD: return "min(" + x + " + " + y + ", 1.0)";
    case D3DTOP_DISABLE: return "v_color" + part;
    default: return x + " * " + y;
    }
}

std::string FragmentShader(std::uint32_t key)
{
    std::string s = "#version 120\n"
                    "uniform sampler2D u_texture;\n"
                    "uniform vec4 u_fogColor;\n"
                    "uniform vec2 u_fogRange;\n"
                    "uniform float u_alphaRef;\n"
                    "uniform vec4 u_textureFactor;\n"
                    "varying vec4 v_color;\n"
                    "varying vec2 v_uv;\n"
                    "void main()\n{\n";
    if (key & KEY_TEXTURE) {
        s += "    vec4 tex = texture2D(u_texture, v_uv);\n";
        s += "    vec3 rgb = " +
             Operation(Field(key, KEY_COLOR_OP, 15), Argument(Field(key, KEY_COLOR_ARG1, 7)),
                       Argument(Field(key, KEY_COLOR_ARG2, 7)), ".rgb") +
             ";\n";
        s += "    float a = " +
             Operation(Field(key, KEY_ALPHA_OP, 15), Argument(Field(key, KEY_ALPHA_ARG1, 7)),
                       Argument(Field(key, KEY_ALPHA_ARG2, 7)), ".a") +
             ";\n";
    } else {
        s += "    vec3 rgb = v_color.rgb;\n    float a = v_color.a;\n";
    }
    std::uint32_t func = Field(key, KEY_ALPHA_FUNC, 15);
    if (func != 0) {
        static const char* const compare[] = {"", "false", "<", "==", "<=", ">", "!=", ">=", "true"};
        std::string op = func <= 8 ? compare[func] : "true";
        if (op == "false")
            s += "    discard;\n";
        else if (op != "true")
            s += "    if (!(floor(a * 255.0 + 0.5) " + op + " u_alphaRef)) discard;\n";
    }
    if (Field(key, KEY_FOG, 1))
        s += "    float f = clamp((u_fogRange.x - gl_FragCoord.z) * u_fogRange.y, 0.0, 1.0);\n"
             "    rgb = mix(u_fogColor.rgb, rgb, f);\n";
    s += "    gl_FragColor = vec4(rgb, a);\n}\n";
    return s;
}

GLuint CompileShader(GLenum type, const std::string& source, std::string& log)
{
    GLuint shader = gl.glCreateShader(type);
    const char* text = source.c_str();
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        gl.glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        log = buffer;
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void ColorFloats(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = ((c >> 24) & 0xFF) / 255.0f;
}

} // namespace

// ---------------------------------------------------------------- creation

HRESULT DeviceCore::Create(HWND window, const D3DPRESENT_PARAMETERS& requested)
{
    if (!window)
        return D3DERR_INVALIDCALL;
    if (pendingCreateFailure != D3D_OK) {
        HRESULT result = pendingCreateFailure;
        pendingCreateFailure = D3D_OK;
        return result;
    }
    D3DPRESENT_PARAMETERS params = requested;
    if (!CompleteParameters(window, params))
        return D3DERR_INVALIDCALL;

    _window = window;
    _params = params;
    ApplyWindowMode();

    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(AsSdl(window));
    if (!context)
        return D3DERR_NOTAVAILABLE;
    _context = context;
    currentCore = this;
    std::string missing;
    if (!gl.Load(missing)) {
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    GLint major = 0, minor = 0;
    gl.glGetIntegerv(GL_MAJOR_VERSION, &major);
    gl.glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    if (!CreateBackBuffer(int(params.BackBufferWidth), int(params.BackBufferHeight), params.EnableAutoDepthStencil)) {
        DestroyGl();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    gl.glGenFramebuffers(1, &_readFbo);
    gl.glGenSamplers(1, &_sampler);
    gl.glBindSampler(0, _sampler);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glEnableVertexAttribArray(0);
    gl.glEnableVertexAttribArray(1);
    gl.glEnableVertexAttribArray(2);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    SDL_GL_SetSwapInterval(params.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    SetDefaultStates();
    Program probe;
    if (!CompileProgram(0, probe)) {
        DestroyGl();
        return D3DERR_NOTAVAILABLE;
    }
    _programs[0] = probe;
    return D3D_OK;
}

void DeviceCore::ApplyWindowMode()
{
    bool fullScreen = !_params.Windowed;
    if (win32::IsWindowFullScreen(_window) != fullScreen)
        win32::SetWindowFullScreen(_window, fullScreen);
}

bool DeviceCore::CreateBackBuffer(int width, int height, bool depth)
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
    bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    _backBufferWidth = width;
    _backBufferHeight = height;
    gl.glViewport(0, 0, width, height);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    _pipelineDirty = true;
    if (!complete)
        DeleteBackBuffer();
    return complete;
}

void DeviceCore::DeleteBackBuffer()
{
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_backBufferFbo)
        gl.glDeleteFramebuffers(1, &_backBufferFbo);
    if (_backBufferColor)
        gl.glDeleteTextures(1, &_backBufferColor);
    if (_backBufferDepth)
        gl.glDeleteRenderbuffers(1, &_backBufferDepth);
    _backBufferFbo = _backBufferColor = _backBufferDepth = 0;
}

void DeviceCore::SetDefaultStates()
{
    std::fill(std::begin(_renderStates), std::end(_renderStates), 0u);
    _renderStates[D3DRS_ZENABLE] = _params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    _renderStates[D3DRS_ZWRITEENABLE] = TRUE;
    _renderStates[D3DRS_ALPHATESTENABLE] = FALSE;
    _renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    _renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    _renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    _renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    _renderStates[D3DRS_ALPHAREF] = 0;
    _renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    _renderStates[D3DRS_ALPHABLENDENABLE] = FALSE;
    _renderStates[D3DRS_FOGENABLE] = FALSE;
    _renderStates[D3DRS_FOGCOLOR] = 0;
    _renderStates[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
    float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 1.0f;
    std::memcpy(&_renderStates[D3DRS_FOGSTART], &fogStart, 4);
    std::memcpy(&_renderStates[D3DRS_FOGEND], &fogEnd, 4);
    std::memcpy(&_renderStates[D3DRS_FOGDENSITY], &fogDensity, 4);
    _renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    _renderStates[D3DRS_LIGHTING] = TRUE;
    _renderStates[D3DRS_CLIPPLANEENABLE] = 0;
    for (int stage = 0; stage < D3D_MAX_TEXTURE_STAGES; ++stage) {
        DWORD* s = _stageStates[stage];
        std::fill(s, s + D3DTSS_COUNT, 0u);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = DWORD(stage);
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        if (_textures[stage]) {
            _textures[stage]->Release();
            _textures[stage] = nullptr;
        }
        _textureTransform[stage] = Identity();
    }
    _world = _view = _projection = Identity();
    ComputeViewProjection();
    std::memset(_clipPlanes, 0, sizeof _clipPlanes);
    _fvf = 0;
    SetStream(nullptr, 0);
    _pipelineDirty = true;
}

HRESULT DeviceCore::Reset(const D3DPRESENT_PARAMETERS& requested)
{
    if (!IsAlive())
        return D3DERR_INVALIDCALL;
    if (_lostAnswers > 0)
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
    ApplyWindowMode();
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

void DeviceCore::MakeCurrent()
{
    if (currentCore != this && _context) {
        SDL_GL_MakeCurrent(AsSdl(_window), static_cast<SDL_GLContext>(_context));
        currentCore = this;
    }
}

void DeviceCore::DestroyGl()
{
    if (!_context)
        return;
    MakeCurrent();
    for (auto& entry : _programs)
        if (entry.second.name)
            gl.glDeleteProgram(entry.second.name);
    _programs.clear();
    DeleteBackBuffer();
    if (_readFbo)
        gl.glDeleteFramebuffers(1, &_readFbo);
    if (_sampler)
        gl.glDeleteSamplers(1, &_sampler);
    _readFbo = _sampler = 0;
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
    if (_lostAnswers > 0) {
        --_lostAnswers;
        return D3DERR_DEVICELOST;
    }
    return _needsReset ? D3DERR_DEVICENOTRESET : D3D_OK;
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
    Flush();
    MakeCurrent();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorFloats(color, c);
        gl.glClearColor(c[0], c[1], c[2], c[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && _backBufferDepth) {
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
    Flush();
    if (_lostAnswers > 0 || _needsReset)
        return D3DERR_DEVICELOST;
    MakeCurrent();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(AsSdl(_window), &width, &height);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = width == _backBufferWidth && height == _backBufferHeight;
    // The back buffer is kept top row first; the window wants bottom row first.
    gl.glBlitFramebuffer(0, 0, _backBufferWidth, _backBufferHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                         same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(AsSdl(_window));
    _drawsSinceFlush = 0;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, _backBufferFbo);
    return D3D_OK;
}

// ---------------------------------------------------------------- state

void DeviceCore::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (_renderStates[state] == value)
        return;
    // Lighting and the texture-wrap flags act on vertices before they are batched.
    if (state != D3DRS_LIGHTING && state != D3DRS_WRAP0) {
        Flush();
        _pipelineDirty = true;
    }
    _renderStates[state] = value;
}

void DeviceCore::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (_stageStates[stage][type] == value)
        return;
    if (stage == 0 && type != D3DTSS_TEXTURETRANSFORMFLAGS && type != D3DTSS_TEXCOORDINDEX) {
        Flush();
        _pipelineDirty = true;
    }
    _stageStates[stage][type] = value;
}

void DeviceCore::SetTexture(DWORD stage, IDirect3DTexture8* texture)
{
    if (_textures[stage] == texture)
        return;
    if (stage == 0) {
        Flush();
        _pipelineDirty = true;
    }
    if (texture)
        texture->AddRef();
    if (_textures[stage])
        _textures[stage]->Release();
    _textures[stage] = texture;
}

D3DMATRIX* DeviceCore::Transform(D3DTRANSFORMSTATETYPE state)
{
    switch (state) {
    case D3DTS_WORLD: return &_world;
    case D3DTS_VIEW: return &_view;
    case D3DTS_PROJECTION: return &_projection;
    default:
        if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + D3D_MAX_TEXTURE_STAGES)
            return &_textureTransform[state - D3DTS_TEXTURE0];
        return nullptr;
    }
}

bool DeviceCore::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix)
{
    D3DMATRIX* target = Transform(state);
    if (!target)
        return false;
    if (state == D3DTS_VIEW || state == D3DTS_PROJECTION) {
        if (std::memcmp(target, &matrix, sizeof matrix) == 0)
            return true;
        Flush();
        *target = matrix;
        ComputeViewProjection();
        _pipelineDirty = true;
        return true;
    }
    // World and texture transforms are applied as vertices are batched.
    *target = matrix;
    return true;
}

void DeviceCore::ComputeViewProjection() { _viewProjection = Multiply(_view, _projection); }

void DeviceCore::SetClipPlane(DWORD index, const float* plane)
{
    if (std::memcmp(_clipPlanes[index], plane, sizeof _clipPlanes[index]) == 0)
        return;
    Flush();
    std::memcpy(_clipPlanes[index], plane, sizeof _clipPlanes[index]);
    _pipelineDirty = true;
}

void DeviceCore::SetStream(IDirect3DVertexBuffer8* buffer, UINT stride)
{
    if (buffer)
        buffer->AddRef();
    if (_stream)
        _stream->Release();
    _stream = buffer;
    _streamStride = stride;
}

D3DCAPS8 DeviceCore::Caps() const
{
    D3DCAPS8 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.MaxTextureBlendStages = 1;
    caps.MaxSimultaneousTextures = 1;
    if (capsOverridden) {
        caps.TextureCaps = (capsOverride.pow2Only ? D3DPTEXTURECAPS_POW2 : 0) |
                           (capsOverride.nonPow2Conditional ? D3DPTEXTURECAPS_NONPOW2CONDITIONAL : 0);
        caps.Caps2 = capsOverride.dynamicTextures ? D3DCAPS2_DYNAMICTEXTURES : 0;
        caps.MaxUserClipPlanes = capsOverride.maxUserClipPlanes;
        caps.MaxTextureWidth = caps.MaxTextureHeight = capsOverride.maxTextureSize;
        return caps;
    }
    GLint clipPlanes = 0, textureSize = 0;
    if (IsAlive()) {
        gl.glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
        gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    }
    // Every size of texture works, and textures can be rewritten every frame.
    caps.TextureCaps = 0;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.MaxUserClipPlanes = DWORD(std::min(clipPlanes, D3DMAXUSERCLIPPLANES));
    caps.MaxTextureWidth = caps.MaxTextureHeight = DWORD(std::min(textureSize, 8192));
    return caps;
}

// ---------------------------------------------------------------- drawing

std::uint32_t DeviceCore::ProgramKey() const
{
    const DWORD* s = _stageStates[0];
    std::uint32_t key = 0;
    bool textured = _textures[0] != nullptr && s[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (textured) {
        key |= KEY_TEXTURE;
        key |= (s[D3DTSS_COLOROP] & 15u) << KEY_COLOR_OP;
        key |= (s[D3DTSS_COLORARG1] & 7u) << KEY_COLOR_ARG1;
        key |= (s[D3DTSS_COLORARG2] & 7u) << KEY_COLOR_ARG2;
        key |= (s[D3DTSS_ALPHAOP] & 15u) << KEY_ALPHA_OP;
        key |= (s[D3DTSS_ALPHAARG1] & 7u) << KEY_ALPHA_ARG1;
        key |= (s[D3DTSS_ALPHAARG2] & 7u) << KEY_ALPHA_ARG2;
    }
    if (_renderStates[D3DRS_FOGENABLE] && _renderStates[D3DRS_FOGTABLEMODE] == D3DFOG_LINEAR)
        key |= 1u << KEY_FOG;
    DWORD func = _renderStates[D3DRS_ALPHAFUNC];
    if (_renderStates[D3DRS_ALPHATESTENABLE] && func != D3DCMP_ALWAYS && func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS)
        key |= (func & 15u) << KEY_ALPHA_FUNC;
    return key;
}

bool DeviceCore::CompileProgram(std::uint32_t key, Program& program)
{
    std::string log;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER, log);
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, FragmentShader(key), log) : 0;
    if (!vs || !fs) {
        if (vs)
            gl.glDeleteShader(vs);
        SDL_Log("d3d8: shader: %s", log.c_str());
        return false;
    }
    GLuint name = gl.glCreateProgram();
    gl.glAttachShader(name, vs);
    gl.glAttachShader(name, fs);
    gl.glBindAttribLocation(name, 0, "a_position");
    gl.glBindAttribLocation(name, 1, "a_color");
    gl.glBindAttribLocation(name, 2, "a_uv");
    gl.glLinkProgram(name);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        gl.glGetProgramInfoLog(name, sizeof buffer - 1, nullptr, buffer);
        SDL_Log("d3d8: program: %s", buffer);
        gl.glDeleteProgram(name);
        return false;
    }
    program.name = name;
    program.viewProj = gl.glGetUniformLocation(name, "u_viewProj");
    program.pixel = gl.glGetUniformLocation(name, "u_pixel");
    program.fogColor = gl.glGetUniformLocation(name, "u_fogColor");
    program.fogRange = gl.glGetUniformLocation(name, "u_fogRange");
    program.alphaRef = gl.glGetUniformLocation(name, "u_alphaRef");
    program.textureFactor = gl.glGetUniformLocation(name, "u_textureFactor");
    program.sampler = gl.glGetUniformLocation(name, "u_texture");
    return true;
}

DeviceCore::Program& DeviceCore::ProgramFor(std::uint32_t key)
{
    auto found = _programs.find(key);
    if (found != _programs.end())
        return found->second;
    Program program;
    if (!CompileProgram(key, program))
        return _programs[0];
    return _programs[key] = program;
}

void DeviceCore::ApplyPipelineState()
{
    Program& program = ProgramFor(ProgramKey());
    gl.glUseProgram(program.name);
    gl.glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &_viewProjection.m[0][0]);
    gl.glUniform2f(program.pixel, 1.0f / float(_backBufferWidth), 1.0f / float(_backBufferHeight));
    if (program.fogColor >= 0) {
        float c[4];
        ColorFloats(_renderStates[D3DRS_FOGCOLOR], c);
        gl.glUniform4f(program.fogColor, c[0], c[1], c[2], c[3]);
        float start = FloatOf(_renderStates[D3DRS_FOGSTART]), end = FloatOf(_renderStates[D3DRS_FOGEND]);
        gl.glUniform2f(program.fogRange, end, end != start ? 1.0f / (end - start) : 0.0f);
    }
    if (program.alphaRef >= 0)
        gl.glUniform1f(program.alphaRef, float(_renderStates[D3DRS_ALPHAREF] & 0xFF));
    if (program.textureFactor >= 0) {
        float c[4];
        ColorFloats(_renderStates[D3DRS_TEXTUREFACTOR], c);
        gl.glUniform4f(program.textureFactor, c[0], c[1], c[2], c[3]);
    }
    if (program.sampler >= 0)
        gl.glUniform1i(program.sampler, 0);

    const DWORD* s = _stageStates[0];
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, _textures[0] ? _textures[0]->_glName : 0);
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_S, AddressMode(s[D3DTSS_ADDRESSU]));
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_WRAP_T, AddressMode(s[D3DTSS_ADDRESSV]));
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_MAG_FILTER,
                           s[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR && !_batchNearest ? GL_LINEAR : GL_NEAREST);
    gl.glSamplerParameteri(_sampler, GL_TEXTURE_MIN_FILTER,
                           s[D3DTSS_MINFILTER] == D3DTEXF_LINEAR && !_batchNearest ? GL_LINEAR : GL_NEAREST);

    if (_renderStates[D3DRS_ALPHABLENDENABLE] && !_batchOpaque) {
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(BlendFactor(_renderStates[D3DRS_SRCBLEND]), BlendFactor(_renderStates[D3DRS_DESTBLEND]));
    } else {
        gl.glDisable(GL_BLEND);
    }

    bool zEnable = _renderStates[D3DRS_ZENABLE] != D3DZB_FALSE && _backBufferDepth != 0;
    bool zWrite = zEnable && _renderStates[D3DRS_ZWRITEENABLE];
    DWORD zFunc = _renderStates[D3DRS_ZFUNC];
    // Nothing has written depth since the clear to the far plane: every fragment passes.
    bool passesAll = !zWrite && (zFunc == D3DCMP_ALWAYS ||
                                 (zFunc == D3DCMP_LESSEQUAL && !_depthWritten && _clearedDepth >= 1.0f));
    if (!zEnable || passesAll) {
        gl.glDisable(GL_DEPTH_TEST);
    } else {
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(CompareFunction(zFunc));
        gl.glDepthMask(zWrite ? GL_TRUE : GL_FALSE);
    }

    DWORD cull = _renderStates[D3DRS_CULLMODE];
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        // Rows are kept top first, so Direct3D's clockwise is OpenGL's counter-clockwise.
        gl.glEnable(GL_CULL_FACE);
        gl.glFrontFace(GL_CCW);
        gl.glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    } else {
        gl.glDisable(GL_CULL_FACE);
    }

    DWORD clipMask = _renderStates[D3DRS_CLIPPLANEENABLE];
    for (int i = 0; i < D3DMAXUSERCLIPPLANES; ++i) {
        if (clipMask & (1u << i)) {
            double plane[4] = {_clipPlanes[i][0], _clipPlanes[i][1], _clipPlanes[i][2], _clipPlanes[i][3]};
            gl.glClipPlane(GL_CLIP_PLANE0 + i, plane);
            gl.glEnable(GL_CLIP_PLANE0 + i);
        } else {
            gl.glDisable(GL_CLIP_PLANE0 + i);
        }
    }
    _pipelineDirty = false;
}

void DeviceCore::Flush()
{
    if (_pending.empty() || !IsAlive()) {
        _pending.clear();
        return;
    }
    MakeCurrent();
    if (_pipelineDirty)
        ApplyPipelineState();
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GpuVertex* v = _pending.data();
    gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), &v->x);
    gl.glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), &v->color);
    gl.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), &v->u);
    gl.glDrawArrays(GL_TRIANGLES, 0, GLsizei(_pending.size()));
    // Handing the driver work every few draws lets a software rasterizer draw
    // the frame so far while the rest is still being built.
    if (++_drawsSinceFlush >= DRAWS_PER_FLUSH) {
        gl.glFlush();
        _drawsSinceFlush = 0;
    }
    if (_renderStates[D3DRS_ZENABLE] && _renderStates[D3DRS_ZWRITEENABLE] && _backBufferDepth && !_depthWritten) {
        _depthWritten = true;
        _pipelineDirty = true;
    }
    _pending.clear();
}

void DeviceCore::TransformVertex(const SourceVertex& in, GpuVertex& out) const
{
    const D3DMATRIX& m = _world;
    out.x = in.x * m._11 + in.y * m._21 + in.z * m._31 + m._41;
    out.y = in.x * m._12 + in.y * m._22 + in.z * m._32 + m._42;
    out.z = in.x * m._13 + in.y * m._23 + in.z * m._33 + m._43;
    out.w = in.x * m._14 + in.y * m._24 + in.z * m._34 + m._44;
    out.color = _renderStates[D3DRS_LIGHTING] ? (in.diffuse & 0xFF000000u) : in.diffuse;
    if (_stageStates[0][D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE) {
        // Two coordinates enter as (u, v, 1, 0): the third row translates.
        const D3DMATRIX& t = _textureTransform[0];
        out.u = in.u * t._11 + in.v * t._21 + t._31;
        out.v = in.u * t._12 + in.v * t._22 + t._32;
    } else {
        out.u = in.u;
        out.v = in.v;
    }
}

DeviceCore::Shortcuts DeviceCore::ShortcutsForDraw() const
{
    Shortcuts shortcuts;
    const DWORD* stage = _stageStates[0];
    IDirect3DTexture8* texture = _textures[0];
    bool textured = texture != nullptr && stage[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    if (textured && (stage[D3DTSS_MAGFILTER] == D3DTEXF_LINEAR || stage[D3DTSS_MINFILTER] == D3DTEXF_LINEAR)) {
        shortcuts.nearestPossible = true;
        shortcuts.textureWidth = float(texture->_width);
        shortcuts.textureHeight = float(texture->_height);
    }
    shortcuts.opaquePossible = _renderStates[D3DRS_ALPHABLENDENABLE] && _renderStates[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                               _renderStates[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA &&
                               (_renderStates[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF && (!textured || texture->_opaque);
    return shortcuts;
}

bool DeviceCore::LandsTexelOnPixel(const Shortcuts& shortcuts, const GpuVertex* v) const
{
    // Screen position (pixel centres on integers) and texel position (texel
    // centres on integers) of each corner; the projection must be affine.
    float sx[3], sy[3], s[3], t[3];
    const D3DMATRIX& m = _viewProjection;
    for (int i = 0; i < 3; ++i) {
        const GpuVertex& p = v[i];
        float cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + p.w * m._41;
        float cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + p.w * m._42;
        float cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + p.w * m._44;
        if (cw != 1.0f)
            return false;
        sx[i] = (cx + 1.0f) * 0.5f * float(_backBufferWidth);
        sy[i] = (1.0f - cy) * 0.5f * float(_backBufferHeight);
        s[i] = p.u * shortcuts.textureWidth - 0.5f;
        t[i] = p.v * shortcuts.textureHeight - 0.5f;
    }
    float e1x = sx[1] - sx[0], e1y = sy[1] - sy[0], e2x = sx[2] - sx[0], e2y = sy[2] - sy[0];
    float det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-3f)
        return false;
    float dsdx = ((s[1] - s[0]) * e2y - (s[2] - s[0]) * e1y) / det;
    float dsdy = ((s[2] - s[0]) * e1x - (s[1] - s[0]) * e2x) / det;
    float dtdx = ((t[1] - t[0]) * e2y - (t[2] - t[0]) * e1y) / det;
    float dtdy = ((t[2] - t[0]) * e1x - (t[1] - t[0]) * e2x) / det;
    const float EPSILON = 1e-3f;
    auto near = [EPSILON](float value, float target) { return std::fabs(value - target) < EPSILON; };
    auto unit = [&near](float value) { return near(value, 1.0f) || near(value, -1.0f); };
    auto integral = [&near](float value) { return near(value, std::round(value)); };
    // One texel a pixel along the screen's axes (mirrored or turned by quarters is fine)...
    bool straight = unit(dsdx) && near(dsdy, 0) && near(dtdx, 0) && unit(dtdy);
    bool turned = near(dsdx, 0) && unit(dsdy) && unit(dtdx) && near(dtdy, 0);
    if (!straight && !turned)
        return false;
    // ...with texel centres on pixel centres.
    return integral(s[0] - dsdx * sx[0] - dsdy * sy[0]) && integral(t[0] - dtdx * sx[0] - dtdy * sy[0]);
}

void DeviceCore::AppendTriangle(const Shortcuts& shortcuts, const GpuVertex& a, const GpuVertex& b,
                                const GpuVertex& c)
{
    bool opaque = shortcuts.opaquePossible && (a.color >> 24) == 0xFF && (b.color >> 24) == 0xFF &&
                  (c.color >> 24) == 0xFF;
    bool nearest = false;
    if (shortcuts.nearestPossible) {
        GpuVertex corners[3] = {a, b, c};
        nearest = LandsTexelOnPixel(shortcuts, corners);
    }
    if (nearest != _batchNearest || opaque != _batchOpaque) {
        Flush();
        _batchNearest = nearest;
        _batchOpaque = opaque;
        _pipelineDirty = true;
    }
    _pending.push_back(a);
    _pending.push_back(b);
    _pending.push_back(c);
}

HRESULT DeviceCore::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertices, UINT stride)
{
    if (_fvf != FVF_XYZ_DIFFUSE_TEX1 || stride < sizeof(SourceVertex) || !vertices)
        return D3DERR_INVALIDCALL;
    std::size_t count;
    switch (type) {
    case D3DPT_TRIANGLELIST: count = std::size_t(primitiveCount) * 3; break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: count = primitiveCount ? std::size_t(primitiveCount) + 2 : 0; break;
    default: return D3DERR_INVALIDCALL;
    }
    if (!_inScene)
        return D3DERR_INVALIDCALL;
    if (count == 0 || !IsAlive())
        return D3D_OK;
    if (_pending.size() + std::size_t(primitiveCount) * 3 > MAX_PENDING_VERTICES)
        Flush();
    std::vector<GpuVertex>& transformed = _transformed;
    transformed.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        SourceVertex in;
        std::memcpy(&in, vertices + i * stride, sizeof in);
        TransformVertex(in, transformed[i]);
    }
    const GpuVertex* t = transformed.data();
    Shortcuts shortcuts = ShortcutsForDraw();
    switch (type) {
    case D3DPT_TRIANGLELIST:
        for (UINT i = 0; i < primitiveCount; ++i)
            AppendTriangle(shortcuts, t[3 * i], t[3 * i + 1], t[3 * i + 2]);
        break;
    case D3DPT_TRIANGLESTRIP:
        // Every other triangle swaps its first two vertices to keep its facing.
        for (UINT i = 0; i < primitiveCount; ++i) {
            if (i % 2 == 0)
                AppendTriangle(shortcuts, t[i], t[i + 1], t[i + 2]);
            else
                AppendTriangle(shortcuts, t[i + 1], t[i], t[i + 2]);
        }
        break;
    default:
        for (UINT i = 0; i < primitiveCount; ++i)
            AppendTriangle(shortcuts, t[0], t[i + 1], t[i + 2]);
        break;
    }
    return D3D_OK;
}

// ---------------------------------------------------------------- surfaces and textures

unsigned DeviceCore::CreateGlTexture(int width, int height, bool opaque)
{
    if (!IsAlive())
        return 0;
    Flush();
    MakeCurrent();
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (opaque)
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    while (gl.glGetError() != GL_NO_ERROR) {
    }
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &name);
        name = 0;
    }
    _pipelineDirty = true;
    return name;
}

void DeviceCore::DeleteGlTexture(unsigned name)
{
    if (!IsAlive() || !name)
        return;
    Flush();
    MakeCurrent();
    GLuint n = name;
    gl.glDeleteTextures(1, &n);
    _pipelineDirty = true;
}

void DeviceCore::UploadTextureRows(unsigned name, int width, int top, int bottom, const std::uint8_t* rows)
{
    if (!IsAlive() || !name || bottom <= top)
        return;
    Flush();
    MakeCurrent();
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, bottom - top, GL_BGRA, GL_UNSIGNED_BYTE,
                       rows + std::size_t(top) * width * 4);
    _pipelineDirty = true;
}

void DeviceCore::ReadTexture(unsigned name, std::uint8_t* pixels)
{
    if (!IsAlive() || !name)
        return;
    Flush();
    MakeCurrent();
    gl.glBindTexture(GL_TEXTURE_2D, name);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    _pipelineDirty = true;
}

void DeviceCore::ReadBackBuffer(std::vector<std::uint8_t>& pixels)
{
    pixels.assign(std::size_t(_backBufferWidth) * _backBufferHeight * 4, 0);
    if (!IsAlive())
        return;
    Flush();
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
    gl.glReadPixels(0, 0, _backBufferWidth, _backBufferHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
}

HRESULT DeviceCore::CopyBackBufferToTexture(IDirect3DTexture8* dest)
{
    if (!IsAlive() || !dest->_glName)
        return D3DERR_INVALIDCALL;
    if (UINT(_backBufferWidth) > dest->_width || UINT(_backBufferHeight) > dest->_height)
        return D3DERR_INVALIDCALL;
    Flush();
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
    gl.glBindTexture(GL_TEXTURE_2D, dest->_glName);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, _backBufferWidth, _backBufferHeight);
    dest->_shadowValid = false;
    dest->_opaque = dest->_format == D3DFMT_X8R8G8B8;
    _pipelineDirty = true;
    return D3D_OK;
}

HRESULT DeviceCore::CopyTextureToTexture(IDirect3DTexture8* source, IDirect3DTexture8* dest)
{
    if (!IsAlive() || !source->_glName || !dest->_glName)
        return D3DERR_INVALIDCALL;
    if (source->_width > dest->_width || source->_height > dest->_height)
        return D3DERR_INVALIDCALL;
    Flush();
    MakeCurrent();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _readFbo);
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source->_glName, 0);
    gl.glBindTexture(GL_TEXTURE_2D, dest->_glName);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(source->_width), GLsizei(source->_height));
    gl.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, _backBufferFbo);
    dest->_shadowValid = false;
    dest->_opaque = dest->_format == D3DFMT_X8R8G8B8 ||
                    (source->_opaque && source->_width == dest->_width && source->_height == dest->_height);
    _pipelineDirty = true;
    return D3D_OK;
}

// ---------------------------------------------------------------- test hooks

namespace testhooks {

void FailNextCreateDevice(HRESULT result) { pendingCreateFailure = result; }

void OverrideCaps(const CapsOverride& caps)
{
    capsOverride = caps;
    capsOverridden = true;
}

void ClearOverrides()
{
    capsOverridden = false;
    pendingCreateFailure = D3D_OK;
}

} // namespace testhooks

} // namespace d3d8
