#pragma once
// The device's inner state and its OpenGL side. Only the layer includes this.
#include "platform/d3d8/D3d8Types.h"
#include "platform/d3d8/GlApi.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace d3d8 {

class IDirect3DDevice8;
class IDirect3DTexture8;
class IDirect3DVertexBuffer8;

constexpr DWORD FVF_XYZ_DIFFUSE_TEX1 = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct SourceVertex {
    float x, y, z;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(SourceVertex) == 24, "the engine's vertex is 24 bytes");

// A vertex after the world and texture transforms, as the shader takes it.
struct GpuVertex {
    float x, y, z, w;
    D3DCOLOR color;
    float u, v;
};

// Where the shaders take each part of a GpuVertex.
enum VertexAttribute : GLuint { ATTRIBUTE_POSITION = 0, ATTRIBUTE_COLOR = 1, ATTRIBUTE_UV = 2 };

// A colour's channels as 0..1 floats in red, green, blue, alpha order.
void ColorFloats(D3DCOLOR c, float out[4]);

namespace testhooks {
struct CapsOverride;
enum class CreationFault;
// The failure the next creation is to meet (D3D_OK for none); taking it clears it.
HRESULT TakeCreateFailure();
// The step at which the next creation is to break; taking it clears it.
CreationFault TakeCreationFault();
// The capabilities a test stands in for the real ones; null when there are none.
const CapsOverride* OverriddenCaps();
// Whether a test keeps the back buffer off the window.
bool BackBufferKeptOffWindow();
// Counts one more device texture made.
void CountTextureMade();
} // namespace testhooks

class DeviceCore {
public:
    DeviceCore() = default;
    DeviceCore(const DeviceCore&) = delete;
    DeviceCore& operator=(const DeviceCore&) = delete;

    // Creation and reset.
    HRESULT Create(HWND window, const D3DPRESENT_PARAMETERS& params);
    HRESULT Reset(const D3DPRESENT_PARAMETERS& params);
    void DestroyGl();
    bool IsAlive() const { return _context != nullptr; }
    // Whether OpenGL may be called: the device is alive and the X display of
    // its window has not gone. Once it has, the driver's next look at the
    // window would take a size it never checks and draw past its buffers, and
    // the process is ending: nothing more goes to OpenGL (what it holds is
    // left to the process's end), and the engine's calls still succeed.
    bool GlReachable() const;
    void MakeCurrent();

    // Objects made by the device keep its core until they go.
    void AddChild() { ++_children; }
    void ReleaseChild();
    void PublicReleased();

    void Flush();
    void DiscardPending()
    {
        _pending.clear();
        DropBatchState();
    }

    // Frame.
    HRESULT Clear(DWORD flags, D3DCOLOR color, float z);
    HRESULT Present();
    // Frames presented that the driver may not have drawn yet.
    std::size_t FramesInFlight() const;
    HRESULT TestCooperativeLevel();
    void Lose(int lostAnswers);
    HRESULT BeginScene();
    HRESULT EndScene();
    static DeviceCore* CoreOf(IDirect3DDevice8* device);

    // State.
    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    DWORD GetRenderState(D3DRENDERSTATETYPE state) const { return _renderStates[state]; }
    void SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    DWORD GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const { return _stageStates[stage][type]; }
    void SetTexture(DWORD stage, IDirect3DTexture8* texture);
    IDirect3DTexture8* GetTexture(DWORD stage) const { return _textures[stage]; }
    bool SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix);
    D3DMATRIX* Transform(D3DTRANSFORMSTATETYPE state);
    void SetClipPlane(DWORD index, const float* plane);
    const float* GetClipPlane(DWORD index) const { return _clipPlanes[index]; }
    void SetStream(IDirect3DVertexBuffer8* buffer, UINT stride);
    DWORD _fvf = 0;
    IDirect3DVertexBuffer8* _stream = nullptr;
    UINT _streamStride = 0;

    // Drawing.
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const std::uint8_t* vertices, UINT stride);
    // Something is about to read or change what the frame's drawing so far
    // depends on (the back buffer, a texture): draws held back as the still
    // start of the frame are drawn first, and the frame is no longer matched.
    void ResolveStillStart();

    // Surfaces.
    HRESULT CopyBackBufferToTexture(IDirect3DTexture8* dest);
    HRESULT CopyTextureToTexture(IDirect3DTexture8* source, IDirect3DTexture8* dest);
    void ReadBackBuffer(std::vector<std::uint8_t>& pixels);
    bool DrawsOnWindow() const { return _drawsOnWindow; }
    int BackBufferWidth() const { return _backBufferWidth; }
    int BackBufferHeight() const { return _backBufferHeight; }
    D3DFORMAT BackBufferFormat() const { return _params.BackBufferFormat; }

    // Resources.
    unsigned CreateGlTexture(int width, int height, bool opaque);
    void DeleteGlTexture(unsigned name);
    void UploadTextureRows(unsigned name, int width, int top, int bottom, const std::uint8_t* rows);
    // Fills pixels with the whole top level; false, leaving them alone, without a device or texture.
    bool ReadTexture(unsigned name, std::uint8_t* pixels);
    std::uint64_t _textureBytes = 0;
    int _defaultPoolResources = 0;

    D3DCAPS8 Caps() const;

private:
    struct Program {
        GLuint name = 0;
        GLint viewProj = -1, pixel = -1, fogColor = -1, fogRange = -1, alphaRef = -1, textureFactor = -1, sampler = -1;
    };

    void SetDefaultStates();
    bool CreateBackBuffer(int width, int height, bool depth);
    // A framebuffer of the device's own, kept top row first; false when incomplete.
    bool CreateOwnFramebuffer(int width, int height, bool depth);
    void DeleteBackBuffer();
    // Waits, after a present, until at most MOST_FRAMES_IN_FLIGHT frames are
    // left for the driver to draw.
    void LimitFramesInFlight();
    void ForgetFramesInFlight();
    // The window's own back buffer serves as the device's when it has the
    // size and depth asked for and keeps its picture across a swap, as the
    // device's back buffer does (a screen copy taken between frames reads it).
    bool WindowCanHoldBackBuffer(int width, int height, bool depth);
    bool SwapKeepsPicture();
    // The framebuffer the frame is drawn into.
    GLuint FrameTarget() const { return _drawsOnWindow ? 0 : _backBufferFbo; }
    void ApplyWindowMode();
    // A host's window changes its size without telling: the size the back
    // buffer was made for is kept to compare.
    void RememberHostSize();
    bool HostSizeChanged() const;
    // The screen a full-screen frame is laid out for can change under it too:
    // full screen granted late by a window manager, or never. Its size is kept
    // as it was when the frame's size was chosen, before the mode is applied.
    void RememberScreenSize();
    bool ScreenSizeChanged() const;
    // An OpenGL context on the window, or null with SDL's reason; a test may
    // ask for a version that none gives.
    void* CreateContext(HWND window, bool unreachableVersion);
    std::uint32_t ProgramKey() const;
    Program& ProgramFor(std::uint32_t key);
    // A test may have the fragment source broken, to see a failing compile taken.
    bool CompileProgram(std::uint32_t key, Program& program, bool broken = false);
    void ApplyPipelineState();
    // What lets a batch skip work with the same picture: texels that land
    // exactly on pixels need no filtering, opaque pixels no blending.
    struct Shortcuts {
        bool nearestPossible = false;
        bool opaquePossible = false;
        // Triangles whose corners are all clear can be left out.
        bool clearSkippable = false;
        float textureWidth = 0, textureHeight = 0;
    };
    Shortcuts ShortcutsForDraw() const;
    bool LandsTexelOnPixel(const Shortcuts& shortcuts, const GpuVertex* v) const;
    // Draws a quad (a strip of two triangles) whose texels land on pixels
    // only over the part of its texture that is not clear, where its
    // blending leaves the picture as it was over clear texels; answers
    // false, drawing nothing, for a quad it cannot judge so.
    bool DrawVisibleTexelsOnly(const Shortcuts& shortcuts, const GpuVertex* strip);
    // Adds the triangle's share of the screen to the draw statistics (opaque: drawn without blending).
    void CountCovered(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, bool opaque) const;
    void AppendTriangle(const Shortcuts& shortcuts, const GpuVertex& a, const GpuVertex& b, const GpuVertex& c);
    void TransformVertex(const SourceVertex& in, GpuVertex& out) const;
    // The states a batch is drawn with.
    struct BatchState {
        DWORD renderStates[D3DRS_COUNT];
        DWORD stageStates[D3DTSS_COUNT];
        IDirect3DTexture8* texture;
        D3DMATRIX view, projection, viewProjection;
        float clipPlanes[D3DMAXUSERCLIPPLANES][4];
    };
    // A state the batch depends on is about to change. The batch is not drawn
    // yet: states are often changed and changed back between draws, and a
    // batch whose states are the same again when the next triangle comes
    // goes on. The batch's states are kept to draw it with otherwise.
    void BatchStateChanging();
    // Whether the states now are those the pending batch was made with.
    bool BatchStateIsCurrent() const;
    void SwapBatchState();
    void DropBatchState();
    void ComputeViewProjection();
    // The states a batch is drawn with as they stand now, the texture held.
    BatchState CurrentBatchState() const;
    void DrawTransformed(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t);

    // The still start of a frame. Frames of a scene often begin with the same
    // clear and the same draws (a back wall, far scenery): once two frames in
    // a row began alike, the picture after that start is kept, and a frame
    // that begins alike again gets the kept picture copied in instead of
    // drawing it. Each frame's records are matched as they come; a draw that
    // matches the kept start is held back (with its states, to be drawn after
    // all should a later one differ) until the whole start has matched.
    using StillKey = std::vector<std::uint8_t>;
    StillKey DrawKey(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t) const;
    // Matches the record; true when a draw is held back or stands in the kept picture.
    bool MatchStill(StillKey key, bool isDraw, bool matchable);
    // Takes the draw as part of the still start; false when it must be drawn now.
    bool TakeStillDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, const GpuVertex* t);
    void BeginStillFrame(DWORD flags, D3DCOLOR color, float z);
    void EndStillFrame();
    void KeepStillPicture(std::size_t records);
    void CopyStillPictureIn();
    void DrawHeldBack();
    void ForgetStill();
    struct HeldDraw {
        BatchState state;
        D3DPRIMITIVETYPE type;
        UINT primitiveCount;
        std::vector<GpuVertex> vertices;
    };
    std::vector<StillKey> _stillPrevious, _stillCurrent, _stillKept;
    std::vector<HeldDraw> _heldDraws;
    bool _stillMatching = false;
    bool _stillFrameBegun = false;
    bool _followsPrevious = false;
    bool _followsKept = false;
    // The records the kept picture stood in for in this frame.
    std::size_t _stillUsed = 0;
    GLuint _stillFbo = 0, _stillColor = 0;

    HWND _window = nullptr;
    void* _context = nullptr;
    bool _glLoaded = false;
    D3DPRESENT_PARAMETERS _params{};
    int _hostWidth = 0, _hostHeight = 0;
    int _screenWidth = 0, _screenHeight = 0;
    int _children = 0;
    bool _publicReleased = false;

    // The driver's limits, read at creation: a display that has gone answers nothing.
    GLint _clipPlaneLimit = 0, _textureSizeLimit = 0;
    GLuint _backBufferFbo = 0, _backBufferColor = 0, _backBufferDepth = 0, _readFbo = 0, _sampler = 0;
    int _backBufferWidth = 0, _backBufferHeight = 0;
    // Frames go straight into the window's back buffer (bottom row first, as
    // OpenGL keeps it) rather than into a framebuffer of the device's own (top
    // row first) that is copied onto the window at present.
    bool _drawsOnWindow = false;
    // Whether the window's back buffer keeps its picture across a swap, once known.
    enum class SwapBehaviour { UNKNOWN, KEEPS, LOSES } _swapBehaviour = SwapBehaviour::UNKNOWN;
    bool _hasDepth = false;

    DWORD _renderStates[D3DRS_COUNT]{};
    DWORD _stageStates[D3D_MAX_TEXTURE_STAGES][D3DTSS_COUNT]{};
    IDirect3DTexture8* _textures[D3D_MAX_TEXTURE_STAGES]{};
    D3DMATRIX _world{}, _view{}, _projection{}, _textureTransform[D3D_MAX_TEXTURE_STAGES]{};
    D3DMATRIX _viewProjection{};
    float _clipPlanes[D3DMAXUSERCLIPPLANES][4]{};

    bool _inScene = false;
    int _lostAnswers = 0;
    bool _needsReset = false;
    bool _depthWritten = false;
    float _clearedDepth = 1.0f;

    std::vector<GpuVertex> _pending;
    // The states of the pending batch once one has changed since it began.
    BatchState _batchState{};
    bool _batchStateKept = false;
    bool _pipelineDirty = true;
    int _drawsSinceFlush = 0;
    // One fence for each frame presented and not yet known drawn, oldest first.
    std::deque<GLsync> _framesInFlight;
    bool _batchNearest = false;
    bool _batchOpaque = false;
    std::map<std::uint32_t, Program> _programs;
    // The vertices of the draw being batched, kept to spare an allocation a quad.
    std::vector<GpuVertex> _transformed;
};

} // namespace d3d8
