/*
 * Plays an animation in a loop and adds its current frame to the picture below, inside a
 * four-cornered mesh or a triangle. The constructor fetches the animation and settles the shape
 * once; Update then moves only the frame number and the drift, and Draw combines them with the
 * control's screen position. Shape points are relative to that position.
 */
#include "game/tank/menu/SunHole.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/media/animations/Animation.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

constexpr float SUN_HOLE_OPAQUE = 1.0f;
constexpr float BYTE_MAX = 255.0f;

const char* const NO_SHAPE = "SunHole needs a \"rect\" or a \"triangle\" child";

// Alphas are given as shares of 1 and kept as bytes, cut, not rounded.
unsigned char AlphaByte(float share) { return static_cast<unsigned char>(static_cast<int>(BYTE_MAX * share)); }

} // namespace

SunHole::SunHole(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Control(parent, xe)
{
    FailureContext context("the <SunHole> element");
    ASSERT(xe != NULL);
    ObjectWeakPointer<XmlElement> animation = xe->GetFirstChildElement("animation");
    ASSERT_TEXT(animation != NULL, "SunHole without its \"animation\" child");
    _animation = GetResourceManager().GetUsingAnimation(animation->GetStringAttribute("animationId"));
    _frameTime = xe->GetFloatAttributeOrDef("frameTime", DEFAULT_FRAME_TIME);
    if (xe->HasAttribute("move"))
        _moveUp = xe->GetStringAttribute("move") == "up";

    ObjectWeakPointer<XmlElement> rect = xe->GetFirstChildElement("rect");
    ObjectWeakPointer<XmlElement> triangle = xe->GetFirstChildElement("triangle");
    // With both children present the rectangle wins and the triangle is not read. BuildRect takes
    // frame 0, so the animation must already be fetched.
    if (rect != NULL) {
        BuildRect(rect);
        _isRect = true;
    } else if (triangle != NULL) {
        const char* const xs[] = {"x1", "x2", "x3"};
        const char* const ys[] = {"y1", "y2", "y3"};
        for (int k = 0; k < 3; ++k)
            _triangle[k] = FPoint(triangle->GetFloatAttribute(xs[k]), triangle->GetFloatAttribute(ys[k]));
        _isTriangle = true;
    } else {
        REPORT_ERROR(NO_SHAPE);
    }
}

SunHole::~SunHole() noexcept(false) {}

// Builds a mesh of one cell and moves its four corners. If neither corner form is given, the mesh
// keeps the points and alphas it was made with.
void SunHole::BuildRect(ObjectWeakPointer<XmlElement> rect)
{
    _mesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(
        _animation->GetFrame(0), 1, 1, rect->GetFloatAttribute("wScale"), rect->GetFloatAttribute("hScale")));
    float alphas[4];
    const char* const alphaNames[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3"};
    for (int k = 0; k < 4; ++k)
        alphas[k] = rect->GetFloatAttributeOrDef(alphaNames[k], SUN_HOLE_OPAQUE);

    TextureMesh& mesh = *_mesh.operator->();
    if (rect->HasAttribute("yEnd")) {
        // From the control's own place to the far corner: the patch's size is
        // fixed here, wherever a parent later moves the control.
        float width = rect->GetFloatAttribute("xEnd") - float(_position.x);
        float height = rect->GetFloatAttribute("yEnd") - float(_position.y);
        // Row 1 lies at the control's own y and row 0 at the far edge. A control at (100, 50) with
        // xEnd 300 and yEnd 200 gets a width of 200 and a height of 150.
        mesh.GetPoint(0, 0) = FPoint(0.0f, height);
        mesh.GetPoint(1, 0) = FPoint(width, height);
        mesh.GetPoint(0, 1) = FPoint(0, 0);
        mesh.GetPoint(1, 1) = FPoint(width, 0.0f);
    } else if (rect->HasAttribute("x1")) {
        auto corner = [&](const char* x, const char* y) {
            return FPoint(rect->GetFloatAttribute(x), rect->GetFloatAttribute(y));
        };
        mesh.GetPoint(0, 1) = corner("x1", "y1");
        mesh.GetPoint(0, 0) = corner("x2", "y2");
        mesh.GetPoint(1, 0) = corner("x3", "y3");
        mesh.GetPoint(1, 1) = corner("x4", "y4");
    } else {
        return;
    }
    // The alphas follow the numbering of corners 1 to 4 above, so Alpha0 belongs to x1, y1. A
    // share of 0.5 is stored as 127.
    mesh.GetAlpha(0, 1) = AlphaByte(alphas[0]);
    mesh.GetAlpha(0, 0) = AlphaByte(alphas[1]);
    mesh.GetAlpha(1, 0) = AlphaByte(alphas[2]);
    mesh.GetAlpha(1, 1) = AlphaByte(alphas[3]);
}

void SunHole::Update(float dt)
{
    _time += dt;
    // The test is strict and the timer restarts from zero: with a frame time of 0.08 and steps of
    // 0.05, the frame changes at 0.10.
    if (_time > _frameTime) {
        // One frame a step at most: a slow frame drops the time beyond it.
        ++_frame;
        _time = 0;
        if (_frame >= _animation->GetFramesCount())
            _frame = 0;
    }
    _drift.Update(dt);
}

void SunHole::Draw()
{
    // Built without a shape only where its refusal was passed over; there is
    // still nothing it could draw.
    if (!_isRect && !_isTriangle) {
        REPORT_ERROR(std::string(NO_SHAPE) + " to draw");
        return;
    }
    RenderDevice& device = GetRenderDevice();
    // Pushed after the early return above, so that push and pop stay paired.
    device.PushMatrix();
    Point screen = GetScreenPos();
    device.Translate(float(screen.x), float(screen.y), 0);
    if (_moveUp)
        device.Translate(0, _drift.GetPhase(), 0);
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    UsingPointer<Texture> frame = _animation->GetFrame(_frame);
    if (_isRect) {
        // The mesh was built on frame 0, so it is handed the current frame before drawing; its
        // corners and alphas stay as they were.
        _mesh->SetTexture(frame);
        _mesh->Draw();
    } else {
        frame->DrawTriangle(_triangle[0], _triangle[1], _triangle[2], _triangle[0], _triangle[1], _triangle[2]);
    }
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
}
