// The cassette's drawing: the flat picture at rest, the 3D cassette in its
// perspective, the player's top view with its reels, the darkening and bars,
// and the label written on the cassette in 3D.
#include "game/progression/choose/ChooseControlCasset.h"

#include "game/core/geometry/Color.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Rect.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/Scene3DScope.h"
#include "platform/d3dx/D3dxMath.h"

namespace {

// The view volume at the near plane: a 20-degree vertical field of view at
// 4:3, as the books have.
constexpr float VIEW_RIGHT = 23.51f;
constexpr float VIEW_TOP = 17.63f;
constexpr float VIEW_NEAR = 100.0f;
constexpr float VIEW_FAR = 10000.0f;
constexpr float HALF_WIDTH = RenderDevice::SCENE_WIDTH / 2.0f;
constexpr float HALF_HEIGHT = RenderDevice::SCENE_HEIGHT / 2.0f;
constexpr float MODEL_SCALE = 4.0f;
// Wider than this, a full screen keeps the scene's height and shows more at the sides.
constexpr float WIDE_ASPECT = 1.4f;

// The label lies on the cassette's face, written in this font at 0.4, and a
// label wider than 150 font units is shrunk to that width.
const char* const LABEL_FONT = "white18";
constexpr float LABEL_TEXT_SCALE = 0.4f;
constexpr float LABEL_WIDTH = 150.0f;
const Vector3 LABEL_OFFSET(-5.0f, 1.0f, 36.9f);
constexpr float LABEL_CENTRE_X = 5.0f;
constexpr float QUARTER_TURN = 90.0f;
constexpr float HALF_TURN = 180.0f;
// Beyond this depth key the cassette is in front of the scene and hides its own back.
constexpr float FLAT_DEPTH = 1.0f;

// The top view: the picture's scale at depth 1, its offsets, and where the
// reels turn on it (each reel picture drawn from its own corner offset).
constexpr float TOP_VIEW_SCALE = 0.7605f;
constexpr float TOP_VIEW_X = 3.0f;
constexpr float TOP_VIEW_Y = 7.0f;
const FPoint LEFT_REEL_CENTRE(91.0f, 89.0f);
const FPoint RIGHT_REEL_CENTRE(261.0f, 89.0f);
constexpr float LEFT_REEL_CORNER = -82.5f;
constexpr float RIGHT_REEL_CORNER = -83.5f;

// The bars are amber with a black body, which leaves a thin amber inner edge.
const Color BAR_EDGE(0xF5, 0xA4, 0x07);
constexpr int BAR_EDGE_WIDTH = 2;

const Vector3 X_AXIS(1, 0, 0);
const Vector3 Y_AXIS(0, 1, 0);
const Vector3 Z_AXIS(0, 0, 1);

void DrawReel(ObjectWeakPointer<Texture> reel, FPoint centre, float corner, float angle)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(centre._x, centre._y, 0);
    device.Rotate(Z_AXIS, -angle);
    reel->DrawAtF(corner, corner);
    device.PopMatrix();
}

// The bottom bar of the height and the top one, from the screen's edges.
void DrawBarPair(int lower, int upper)
{
    RenderDevice& device = GetRenderDevice();
    if (lower > 0)
        device.DrawRect(0, 0, RenderDevice::SCENE_WIDTH, lower);
    if (upper > 0)
        device.DrawRect(0, RenderDevice::SCENE_HEIGHT - upper, RenderDevice::SCENE_WIDTH, upper);
}

} // namespace

float ChooseControlCasset::GetLabelScale() const
{
    float width = float(GetRenderDevice().GetTextWidth(LABEL_FONT, _label));
    return width > LABEL_WIDTH ? LABEL_WIDTH / width : 1.0f;
}

void ChooseControlCasset::Draw()
{
    if (!_shown)
        return;
    bool atRest = _flatPicture != NULL && !_busy && _lift == 0 && _tilt == 0;
    if (atRest) {
        _flatPicture->Draw(_flatX, _flatY);
        Scene3DScope scene(GetRenderDevice(), Projection(), Scene3DScope::Depth::Cleared);
        ApplyPlacement();
        DrawLabel();
        return;
    }
    Scene3DScope scene(GetRenderDevice(), Projection(), Scene3DScope::Depth::Cleared);
    ApplyPlacement();
    DrawModel();
    if (_playerTimer != NULL)
        DrawPlayer(scene.GetFlatProjection());
    if (_flight.xAngle < 0)
        DrawLabel();
}

// A wide full screen keeps the scene's height and shows it between strips:
// the view narrows as the books' does, so that the label stays on the flat
// picture of the cassette, which the 2D scene places.
d3dx::D3DXMATRIX ChooseControlCasset::Projection()
{
    RenderDevice& device = GetRenderDevice();
    d3dx::D3DXMATRIX projection;
    d3dx::D3DXMatrixPerspectiveOffCenterRH(&projection, -VIEW_RIGHT, VIEW_RIGHT, -VIEW_TOP, VIEW_TOP, VIEW_NEAR,
                                           VIEW_FAR);
    if (device.IsWideViewport()) {
        float aspect = float(device.GetDesktopWidth()) / float(device.GetDesktopHeight());
        if (aspect > WIDE_ASPECT)
            projection._11 *= RenderDevice::SCENE_WIDTH / (RenderDevice::SCENE_HEIGHT * aspect);
    }
    return projection;
}

void ChooseControlCasset::ApplyPlacement()
{
    RenderDevice& device = GetRenderDevice();
    const ExactPositionSpline& s = _flight;
    // The eye looks from the depth's distance down the z axis at the origin.
    device.Translate(0, 0, -EYE_DISTANCE * s.depth);
    device.Translate((s.x - HALF_WIDTH) * s.depth, (s.y - HALF_HEIGHT) * s.depth, 0);
    device.Rotate(Y_AXIS, s.yAngle);
    device.Rotate(X_AXIS, s.xAngle + _tilt);
    device.Rotate(Z_AXIS, s.zAngle);
    device.Translate(0, _lift, 0);
    device.ScaleUniform(MODEL_SCALE);
}

void ChooseControlCasset::DrawModel()
{
    RenderDevice& device = GetRenderDevice();
    device.SetDepthTest(true, true);
    device.SetCullClockwise(true);
    if (_model == NULL)
        return;
    _skin->Bind();
    _model->Draw();
}

void ChooseControlCasset::DrawPlayer(const d3d8::D3DMATRIX& flatProjection)
{
    RenderDevice& device = GetRenderDevice();
    device.SetDepthTest(false, false);
    device.SetCullClockwise(false);
    device.SetProjection(flatProjection);
    device.PushMatrix();
    device.LoadIdentity();
    DrawTopView();
    if (_playerTimer->IsFlaring()) {
        float phase = _playerTimer->GetFlarePhase();
        device.EnableTexture(false);
        device.PushColor(Color(0, 0, 0));
        device.PushAlpha(_returning ? 1 - phase : phase);
        device.DrawRect(0, 0, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
        device.PopAlpha();
        device.PopColor();
        device.EnableTexture(true);
    }
    DrawBars();
    device.PopMatrix();
    device.SetProjection(Projection());
}

void ChooseControlCasset::DrawBars()
{
    RenderDevice& device = GetRenderDevice();
    int lower = int(_lowerBar);
    int upper = int(_upperBar);
    device.EnableTexture(false);
    device.PushColor(BAR_EDGE);
    DrawBarPair(lower, upper);
    device.PopColor();
    device.PushColor(Color(0, 0, 0));
    DrawBarPair(lower - BAR_EDGE_WIDTH, upper - BAR_EDGE_WIDTH);
    device.PopColor();
    device.EnableTexture(true);
}

void ChooseControlCasset::DrawTopView()
{
    RenderDevice& device = GetRenderDevice();
    ObjectWeakPointer<Texture> top = _reels.GetUpTexture();
    float s = TOP_VIEW_SCALE / _flight.depth;
    float halfWidth = 0.5f * float(top->GetRect().width);
    device.PushMatrix();
    device.Translate((TOP_VIEW_X - halfWidth) * s + _flight.x, _flight.y - TOP_VIEW_Y, 0);
    device.ScaleUniform(s);
    DrawReel(_reels.GetLeftRol(), LEFT_REEL_CENTRE, LEFT_REEL_CORNER, _reels.GetAngle());
    DrawReel(_reels.GetRightRol(), RIGHT_REEL_CENTRE, RIGHT_REEL_CORNER, _reels.GetAngle());
    top->Draw(0, 0);
    device.PopMatrix();
}

void ChooseControlCasset::DrawLabel()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    if (_flight.depth <= FLAT_DEPTH) {
        device.SetDepthTest(false, false);
        device.SetCullClockwise(false);
    } else {
        device.SetDepthTest(true, true);
        device.SetCullClockwise(true);
    }
    device.Rotate(X_AXIS, -QUARTER_TURN);
    device.Rotate(Z_AXIS, HALF_TURN);
    device.Translate(LABEL_OFFSET.x, LABEL_OFFSET.y, LABEL_OFFSET.z);
    device.ScaleUniform(GetLabelScale() * _pulse);
    device.SetFont(LABEL_FONT);
    device.DrawString(FPoint(LABEL_CENTRE_X, 0.0f), _label, LABEL_TEXT_SCALE, 2, true);
    device.PopMatrix();
}
