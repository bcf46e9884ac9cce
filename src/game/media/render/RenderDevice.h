#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/fonts/DeviceFont.h"
#include "game/media/render/ClipSides.h"
#include "game/media/render/DeviceVertex.h"
#include "platform/d3d8/D3d8Types.h"
#include "platform/win32/messagebox/MessageBox.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <stack>
#include <string>
#include <vector>

namespace d3d8 {
class IDirect3D8;
class IDirect3DDevice8;
class IDirect3DTexture8;
class IDirect3DVertexBuffer8;
} // namespace d3d8

class BitmapFont;
class OldTexture;

// The program's one drawing device. Every screen is laid out in an 800x600
// scene with y up; on a display wider than 1.4:1 the full screen keeps the
// desktop size, the scene fills its height centred and black strips fill the
// sides. The device holds the drawing state that pushes and pops compose down
// the control tree: colour, alpha, transforms, clip rectangles, blend mode and
// the current texture.
class RenderDevice {
public:
    static const int MAX_CLIP_PLANES = 6;
    static const int SCENE_WIDTH = 800;
    static const int SCENE_HEIGHT = 600;
    static const int MIN_TEXTURE_SIZE = 1024;
    // Vertices of the text buffer: six a glyph.
    static const int STRING_BUFFER_SIZE = 2000;

    // Touches nothing of the platform's window or drawing: runs before the program.
    RenderDevice();
    // Frees only its own containers; the device goes with Release.
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Device, modes and frames.
    void CreateDevice(win32::WindowHandle window, bool fullScreen);
    void SetupPresentParameters(int windowed, int width, int height);
    void ApplyCapsAndStates();
    bool IsDeviceLost();
    bool IsDeviceCreated() const { return _deviceCreated; }
    void Reset();
    void SetWindowed(bool windowed);
    void Release();
    void BeginFrame();
    void EndFrame();
    void Begin2D();
    void End2D();
    Rect GetScreenArea() const;
    bool IsWideViewport() const;
    // Where a pixel of the window lies in the back buffer. The back buffer is
    // shown stretched over the whole window, which full screen on a desktop of
    // another shape, or a screen too small for the scene, makes another size
    // than the back buffer: a pointer read as if they were one size misses
    // what is drawn under it.
    Point WindowToBackBuffer(int x, int y) const;
    // The same for a window shown at one size and a back buffer of another;
    // the point is taken at its pixel's middle.
    static Point ShownToBackBuffer(int x, int y, int shownWidth, int shownHeight, int width, int height);
    int GetUsedTextureMemoryMb();

    // Colour and alpha.
    void PushAlpha(float alpha);
    void PopAlpha();
    void PushColor(Color color);
    void PopColor();
    void SetGlobalColor(Color color);
    void SetFogColor(Color color);
    // The fog colour in force, so that a fogged item can put it back.
    Color GetFogColor();
    // Keeps _fogEnabled in step with the device's fog switch.
    void SetFogEnabled(bool on);

    // Blend modes: over what is there, multiplied with it, added to it.
    static constexpr int BLEND_NORMAL = 0;
    static constexpr int BLEND_MULTIPLY = 1;
    static constexpr int BLEND_ADDITIVE = 2;
    void SetAlphaBlending(bool enabled);
    bool IsAlphaBlending() const { return _alphaBlending; }
    void SetBlendMode(int mode);

    // Matrix modes: the transforms act on the world or on the texture
    // coordinates of stage 0. Each operation acts first, inside what was set before.
    static constexpr int MATRIX_WORLD = 0;
    static constexpr int MATRIX_TEXTURE = 1;
    void SetMatrixMode(int mode);
    void LoadIdentity();
    void PushMatrix();
    void PopMatrix();
    void Translate(float x, float y, float z);
    void Rotate(const Vector3& axis, float degrees);
    void Scale(float x, float y, float z);
    void ScaleUniform(float s);

    // Clip rectangles in the scene, under the current world transform; nested ones intersect.
    void PushClipRect(Rect window, ClipSides sides);
    void PopClipRect();
    void OrientClipPlane(float* plane, float x, float y, float z);

    // Quads with the current colour and whatever texture is bound.
    void DrawRect(int x, int y, int width, int height);
    void DrawRect(const Rect& rect);
    void DrawRectUV(const Rect& rect, float uLeft, float uRight, float vBottom, float vTop);
    void DrawQuad3D(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, const Color& c1,
                    const Color& c2, const Color& c3, const Color& c4, float uLeft, float uRight, float vBottom,
                    float vTop);
    // Two-triangle strips in the current colour for the native textures: the
    // picture's used part of a padded texture, and a quad of four free corners.
    void DrawRectScaled(int x, int y, int width, int height, float uEnd, float vEnd);
    void DrawQuadUV(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, float xStart,
                    float xEnd, float yStart, float yEnd);
    // A quad from (x, y) spanning width and height, either of which may be
    // negative to mirror it, with texture coordinates inset by the same amount
    // from every edge; texture row 0 lies along y.
    void DrawRectInset(float x, float y, float width, float height, float inset);
    void CreateVertexBuffer(d3d8::IDirect3DVertexBuffer8** target, int count);

    // 3D drawing inside the 2D frame: a drawing saves the projection in force,
    // sets its own, and puts the saved one back, so the 2D scene after it is
    // laid out as before. Depth is tested and written only while asked for;
    // the 2D default tests it and writes nothing.
    d3d8::D3DMATRIX GetProjection();
    void SetProjection(const d3d8::D3DMATRIX& projection);
    void SetDepthTest(bool test, bool write);
    // Clockwise faces (as they land on the screen) are left out while on.
    void SetCullClockwise(bool cull);
    // Depth back to the far plane, so a 3D drawing leaves nothing that hides later ones.
    void ClearDepth();
    // A triangle list of the buffer's first count vertices.
    void DrawVertexBuffer(d3d8::IDirect3DVertexBuffer8* buffer, int count);

    // Device textures.
    void SetTexture(OldTexture* texture);
    void EnableTexture(bool enabled);
    void CreateTexture(OldTexture* texture);
    void ReleaseTexture(OldTexture* texture);
    void RegisterTexture(OldTexture* texture);
    void UnregisterTexture(OldTexture* texture);
    void CopyToDynamicTexture(OldTexture* target, OldTexture* source);

    // Fonts, registered for the whole run, and UTF-8 text in the current font.
    // The text box runs from y = 0 (the descenders' bottom) to the font's height.
    void AddFont(const BitmapFont& font);
    void AddFontAlias(std::string newName, std::string oldName);
    // Makes the font current and binds its picture.
    OldTexture* SetFont(const std::string& fontName);
    int GetFontHeight(const std::string& fontName);
    int GetTextWidth(const std::string& fontName, const std::string& text);
    // The whole text's width, and the first bufferful of its glyphs: a text
    // longer than the buffer is drawn in pieces.
    void BuildTextVertices(const std::string& text);
    // align: 0 left, 1 right (the text ends at x), 2 centred. centerVertically
    // puts the box's middle on y.
    void DrawString(FPoint position, const std::string& text, float scale, int align, bool centerVertically);
    void DrawString(int x, int y, const std::string& text, float scale, int align, bool centerVertically);
    void DrawString(Point position, const std::string& text, float scale, int align, bool centerVertically);

    // What the texture, particle and text code reads of the drawing state.
    d3d8::IDirect3DDevice8* GetD3dDevice() const { return _d3dDevice; }
    const d3d8::D3DPRESENT_PARAMETERS& GetPresentParameters() const { return _presentParameters; }
    // Textures are made in powers of two when the device asks for them.
    bool UsesPow2Textures() const { return _pow2Textures; }
    // The colour in force with its alpha byte, and the alpha factor on top of the stack.
    std::uint32_t GetCurrentColor() const { return _color; }
    float GetCurrentAlpha() const { return _alphaStack.empty() ? 1.0f : _alphaStack.back(); }
    int GetBlendMode() const { return _blendMode; }
    bool IsFogEnabled() const { return _fogEnabled; }
    int GetDesktopWidth() const { return _desktopWidth; }
    int GetDesktopHeight() const { return _desktopHeight; }
    bool HasFont(const std::string& fontName) const { return _fonts.count(fontName) != 0; }
    // nullptr for a font that is not registered.
    DeviceFont* FindFont(const std::string& fontName);
    // The font SetFont made current; nullptr before the first.
    DeviceFont* GetCurrentFont() const { return _currentFont; }

private:
    // Tests look inside through this one door (tests/support/RenderDeviceInside.h).
    friend class RenderDeviceInside;

    d3d8::IDirect3D8* _d3d = nullptr;
    d3d8::D3DDISPLAYMODE _displayMode{};
    int _windowed = 0;
    d3d8::D3DPRESENT_PARAMETERS _presentParameters{};
    d3d8::IDirect3DDevice8* _d3dDevice = nullptr;
    int _glyphCount = 0;
    int _textWidth = 0;
    DeviceVertex _stringBufferData[STRING_BUFFER_SIZE]{};
    std::map<std::string, DeviceFont> _fonts;
    DeviceFont* _currentFont = nullptr;
    bool _deviceCreated = false;
    win32::WindowHandle _hWnd = nullptr;
    bool _alphaBlending = false;
    int _blendMode = BLEND_NORMAL;
    int _desktopWidth = 0;
    int _desktopHeight = 0;
    unsigned _initialTextureMemory = 0;
    std::vector<d3d8::D3DMATRIX> _worldMatrixStack;
    std::vector<d3d8::D3DMATRIX> _textureMatrixStack;
    std::vector<d3d8::D3DMATRIX>* _currentMatrixStack = nullptr;
    int _matrixMode = MATRIX_WORLD;
    std::uint32_t _color = 0xFFFFFFFFu;
    d3d8::IDirect3DTexture8* _currentTexture = nullptr;
    std::deque<float> _alphaStack;
    std::deque<std::uint32_t> _colorStack;
    std::deque<bool> _alphaUseStack;
    bool _isIn2DMode = false;
    int _nClipPlanes = 0;
    std::stack<int, std::deque<int>> _clipPlanesStack;
    bool _pow2Textures = false;
    std::set<OldTexture*> _resetTextures;
    bool _fogEnabled = false;

    void ReadDesktopSize();
    bool IsWideDesktop() const;
    void SetupPresentParametersForMode();
    void ReleaseResetTextures();
    // World, projection and texture transforms back to identity after a reset.
    void ClearTransforms();
    d3d8::D3DTRANSFORMSTATETYPE CurrentTransformState();
    void SetAlphaByte(int alpha);
    void DrawStrip(const void* vertices);
    // The current font's width of the text, without a track after its last glyph.
    int WholeTextWidth(const std::string& text) const;
    // Lays the glyphs of the text from byte from on, the pen going on from
    // pen, into the text buffer from its start until the text ends or the
    // buffer is full; answers the byte where the next piece starts.
    unsigned FillTextVertices(const std::string& text, unsigned from, int& pen);
    // The text for the tests' record of drawn shapes, under the current transform.
    void NoteDrawnText(const std::string& text);
};

// The one render device, built before the program starts.
RenderDevice& GetRenderDevice();
