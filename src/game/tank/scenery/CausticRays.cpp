/*
 * Bends two texture meshes into fans once, then animates them by time alone. Update advances a
 * frame clock and a scroll phase for each fan; the draw calls turn the clock into a cross-fade
 * between two neighbouring frames of the shared animation. Drawing rewrites the texture and the
 * lit alphas of a mesh but moves no time, so Update has to run between frames for anything to
 * change.
 */
#include "game/tank/scenery/CausticRays.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/media/animations/Animation.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// How long each fan shows one frame, and how long its pictures take to
// scroll once through.
constexpr float BOTTOM_FRAME_TIME = 0.15f;
constexpr float TOP_FRAME_TIME = 0.225f;
constexpr float BOTTOM_SCROLL_PERIOD = 25.0f;
constexpr float TOP_SCROLL_PERIOD = 10.0f;

// The scene the fans stand in.
constexpr int SCENE_WIDTH = 800;
constexpr int SCENE_HEIGHT = 600;
constexpr int SCENE_CENTER = SCENE_WIDTH / 2;

// How many times each fan repeats its picture across.
constexpr float BOTTOM_REPEATS = 3.0f;
constexpr float TOP_REPEATS = 2.0f;
constexpr float ONCE_UP = 1.0f;
constexpr int BOTTOM_COLUMNS = 1;
constexpr int TOP_COLUMNS = 3;
constexpr int ROWS = 1;

constexpr unsigned char CLEAR = 0;

ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("caustic light without \"") + name + "\"");
    return child;
}

// Only the low byte of a light counts.
unsigned char Light(ObjectWeakPointer<XmlElement> xe)
{
    return static_cast<unsigned char>(xe->GetIntAttribute("light"));
}

unsigned char LerpByte(unsigned char a, unsigned char b, float t)
{
    return static_cast<unsigned char>(math::lerp(unsigned(a), unsigned(b), t));
}

} // namespace

// The scroll cycles are built from the period members. That works because the header declares the
// periods first: members are initialised in declaration order, whatever order is written here.
CausticRays::CausticRays(ObjectWeakPointer<XmlElement> xe)
    : _bottomFrameTime(BOTTOM_FRAME_TIME), _topFrameTime(TOP_FRAME_TIME), _bottomScrollPeriod(BOTTOM_SCROLL_PERIOD),
      _topScrollPeriod(TOP_SCROLL_PERIOD), _topScroll(_topScrollPeriod), _bottomScroll(_bottomScrollPeriod)
{
    ASSERT(xe != NULL);
    // The animation has to be there before the fans are built, since both builders take their
    // first texture from it.
    _animation = GetResourceManager().GetUsingAnimation(Child(xe, "animation")->GetStringAttribute("animationId"));
    BuildBottom(Child(xe, "causticBottom"));
    BuildTop(Child(xe, "causticTop"));
}

// Defined here because TextureMesh and Animation are complete types in this file, while the header
// only declares their names.
CausticRays::~CausticRays() = default;

void CausticRays::BuildBottom(ObjectWeakPointer<XmlElement> xe)
{
    int width = xe->GetIntAttribute("widthBottom");
    float height = xe->GetFloatAttribute("height");
    _bottomMesh = ObjectSmartPointer<TextureMesh>(
        new TextureMesh(_animation->GetFrame(_bottomFrame), BOTTOM_COLUMNS, ROWS, BOTTOM_REPEATS, ONCE_UP));
    // A fan standing on the middle of the bottom edge, spreading to the whole
    // width at its top, where it has faded out.
    TextureMesh& mesh = GetBottomMesh();
    // With width 300 the foot runs from 250 to 550. An odd width up to the scene's keeps its full
    // size although both halves round down: 301 gives 249 to 550.
    mesh.GetPoint(0, 0) = FPoint((SCENE_WIDTH - width) / 2, 0);
    mesh.GetPoint(1, 0) = FPoint(SCENE_CENTER + width / 2, 0);
    mesh.GetPoint(0, 1) = FPoint(0.0f, height);
    mesh.GetPoint(1, 1) = FPoint(float(SCENE_WIDTH), height);
    // The two lower nodes are left alone here because DrawFan sets their alpha before each draw.
    mesh.GetAlpha(0, 1) = CLEAR;
    mesh.GetAlpha(1, 1) = CLEAR;
    _bottomLight = Light(xe);
}

void CausticRays::BuildTop(ObjectWeakPointer<XmlElement> xe)
{
    int offset = xe->GetIntAttribute("offset");
    int widthTop = xe->GetIntAttribute("widthTop");
    int widthBottom = xe->GetIntAttribute("widthBottom");
    float height = xe->GetFloatAttribute("height");
    _topLight = Light(xe);
    _topMesh = ObjectSmartPointer<TextureMesh>(
        new TextureMesh(_animation->GetFrame(_topFrame), TOP_COLUMNS, ROWS, TOP_REPEATS, ONCE_UP));
    // Hanging from the top edge, narrowing downward, centred under its top.
    TextureMesh& mesh = GetTopMesh();
    float meshWidth = mesh.GetGridPoint(TOP_COLUMNS, 1)._x;
    // Half the difference of the widths centres the lower edge: offset 100, top 300 and bottom 100
    // give an inset of 200, so the bottom spans 200 to 300 under a top of 100 to 400.
    float inset = float(offset + (widthTop - widthBottom) / 2);
    for (int i = 0; i <= TOP_COLUMNS; ++i) {
        // Each node keeps its own share of the grid's width, so the columns need not be equally
        // wide. A grid without width puts all nodes at the left end instead of dividing by zero.
        float share = meshWidth > 0 ? mesh.GetGridPoint(i, 1)._x / meshWidth : 0.0f;
        mesh.GetPoint(i, 1) = FPoint(float(offset) + share * float(widthTop), float(SCENE_HEIGHT));
        mesh.GetPoint(i, 0) = FPoint(inset + share * float(widthBottom), float(SCENE_HEIGHT) - height);
        // All nodes start clear; DrawFan later lights the two inner ones of the top edge, so the
        // light fades towards both sides as well as downward.
        mesh.GetAlpha(i, 0) = CLEAR;
        mesh.GetAlpha(i, 1) = CLEAR;
    }
}

// Resetting to 0 keeps time within 0 to frameTime, which the draw calls need for a fade share of
// at most 1. With a frame time of 0.15, a clock at 0.14 and a step of 0.02 give 0.16, so the next
// frame starts at 0.
void CausticRays::Advance(float& time, int& frame, float frameTime, float dt)
{
    time += dt;
    if (time <= frameTime)
        return;
    time = 0;
    frame = NextFrame(frame);
}

int CausticRays::NextFrame(int frame)
{
    ++frame;
    // An animation of one frame yields 0 again, so it cross-fades with itself.
    return frame >= _animation->GetFramesCount() ? 0 : frame;
}

void CausticRays::Update(float dt)
{
    Advance(_bottomTime, _bottomFrame, _bottomFrameTime, dt);
    Advance(_topTime, _topFrame, _topFrameTime, dt);
    _topScroll.Update(dt);
    _bottomScroll.Update(dt);
}

void CausticRays::DrawFan(TextureMesh& mesh, const Node (&lit)[2], float scroll, int frame, unsigned char currentAlpha,
                          unsigned char nextAlpha)
{
    RenderDevice& device = GetRenderDevice();
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.SetMatrixMode(RenderDevice::MATRIX_TEXTURE);
    device.PushMatrix();
    // Shifting the texture matrix scrolls the picture while the mesh, and so the outline of the
    // fan, stays where it was built.
    device.Translate(0, scroll, 0);
    const int frames[2] = {frame, NextFrame(frame)};
    const unsigned char alphas[2] = {currentAlpha, nextAlpha};
    for (int k = 0; k < 2; ++k) {
        // The fan's other corners are clear: at a clear light the frame adds nothing.
        if (alphas[k] == 0)
            continue;
        mesh.SetTexture(_animation->GetFrame(frames[k]));
        // Both passes share one mesh, so texture and alphas must be set afresh before each draw;
        // otherwise the second frame would show with the light of the first.
        for (const Node& node : lit)
            mesh.GetAlpha(node.i, node.j) = alphas[k];
        mesh.Draw();
    }
    // Popped while the texture matrix is still selected, to match the push; the later calls put
    // back the modes that other drawing expects.
    device.PopMatrix();
    device.SetMatrixMode(RenderDevice::MATRIX_WORLD);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
}

void CausticRays::DrawTop()
{
    // The light lies along the middle of the top edge.
    static const Node lit[2] = {{2, 1}, {1, 1}};
    // At a quarter of the frame time a light of 200 is split into 150 for the current frame and 50
    // for the next, so the additive sum stays about level.
    float f = _topTime / _topFrameTime;
    DrawFan(GetTopMesh(), lit, -_topScroll.GetPhase(), _topFrame, LerpByte(0, _topLight, 1 - f),
            LerpByte(0, _topLight, f));
}

void CausticRays::DrawBottom()
{
    // The light lies along the bottom edge.
    static const Node lit[2] = {{0, 0}, {1, 0}};
    float f = _bottomTime / _bottomFrameTime;
    DrawFan(GetBottomMesh(), lit, _bottomScroll.GetPhase(), _bottomFrame, LerpByte(_bottomLight, 0, f),
            LerpByte(0, _bottomLight, f));
}
