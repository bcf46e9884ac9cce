// The book's drawing: the flat picture at rest, and the 3D book in its
// perspective, which every 3D drawing sets up and takes down again.
#include "game/progression/choose/ChooseControlBook.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Rect.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/Scene3DScope.h"
#include "platform/d3dx/D3dxMath.h"

#include <cmath>

namespace {

// The book's view volume at the near plane: a 20-degree vertical field of
// view at 4:3 (17.63 is tan 10 degrees x 100, 23.51 four thirds of it).
constexpr float VIEW_RIGHT = 23.51f;
constexpr float VIEW_TOP = 17.63f;
constexpr float VIEW_NEAR = 100.0f;
// The model's origin lies about 1701 units away per unit of depth, so depths from roughly 0.06 to
// 5.9 keep it between the near and far planes.
constexpr float VIEW_FAR = 10000.0f;
// Wider than this, a full screen keeps the scene's height and shows more at the sides.
constexpr float WIDE_ASPECT = 1.4f;

// Spline positions are measured from the scene's corner but the 3D view is centred, so
// ApplyPlacement subtracts these halves.
constexpr float HALF_WIDTH = RenderDevice::SCENE_WIDTH / 2.0f;
constexpr float HALF_HEIGHT = RenderDevice::SCENE_HEIGHT / 2.0f;

// The children lie a little in front of the cover, at a quarter of the book's scale.
constexpr float CHILDREN_LIFT = 5.0f;
constexpr float CHILDREN_SCALE = 0.25f;
constexpr float LOCKED_TITLE_ALPHA = 0.5f;

// The breaking lock: the wave rises behind a window that shrinks from 290 units.
constexpr float LOCK_WINDOW_HEIGHT = 290.0f;
constexpr float WAVE_SWAY_FREQUENCY = 20.0f;
constexpr float WAVE_SWAY = 10.0f;
constexpr int WAVE_DROP = 205;
// Just x, y and width of these three windows are used; DrawChildren replaces the height of 1 with
// the shrinking window.
const Rect LOCK_CHILD_WINDOW(0, -170, 400, 1);
const Rect SECOND_TANK_WAVE_WINDOW(0, -140, 300, 1);
const Rect OTHER_TANK_WAVE_WINDOW(10, -145, 260, 1);
// The unlocked children grow about this x while the lock breaks.
constexpr float UNLOCK_GROWTH_CENTRE = 50.0f;
// The lock picture swells by a fifth at the middle of its animation.
constexpr float LOCK_SWELL = 0.2f;

// The shadow's opacity code: plain above 1, fading between 0.5 and 1, a
// flash of added light below 0.5.
constexpr float SHADOW_PLAIN = 1.0f;
constexpr float SHADOW_FADE = 0.5f;
constexpr float SHADOW_FLASH_MIDDLE = 0.25f;
constexpr float LOCKED_SHADOW = 2.0f;

const Vector3 X_AXIS(1, 0, 0);
const Vector3 Y_AXIS(0, 1, 0);
const Vector3 Z_AXIS(0, 0, 1);
constexpr float HALF_TURN = 180.0f;

// Seen edge-on the book's flat children would show as a line across it.
bool IsEdgeOn(float angle) { return angle == 90.0f || angle == -90.0f || angle == 270.0f; }

} // namespace

// Only an unlocked book is drawn in 3D flight. A locked one takes the flat path even while busy,
// so its shaking and its breaking lock belong to DrawAtRest.
void ChooseControlBook::Draw()
{
    if (_unLocked && (_busy || _opening))
        DrawInFlight();
    else
        DrawAtRest();
}

d3dx::D3DXMATRIX ChooseControlBook::BookProjection()
{
    RenderDevice& device = GetRenderDevice();
    d3dx::D3DXMATRIX projection;
    d3dx::D3DXMatrixPerspectiveOffCenterRH(&projection, -VIEW_RIGHT, VIEW_RIGHT, -VIEW_TOP, VIEW_TOP, VIEW_NEAR,
                                           VIEW_FAR);
    if (device.IsWideViewport()) {
        float aspect = float(device.GetDesktopWidth()) / float(device.GetDesktopHeight());
        // Scaling _11 narrows the picture horizontally to make up for the wider viewport. For a
        // 4:3 scene on a 16:9 desktop the factor is 1.333 / 1.778 = 0.75; the vertical view is
        // unchanged.
        if (aspect > WIDE_ASPECT)
            projection._11 *= RenderDevice::SCENE_WIDTH / (RenderDevice::SCENE_HEIGHT * aspect);
    }
    return projection;
}

void ChooseControlBook::ApplyPlacement()
{
    RenderDevice& device = GetRenderDevice();
    const ExactPositionSpline& s = GetSpline();
    // Multiplying by depth cancels the perspective: a book 100 units from the centre at depth 2 is
    // shifted by 200 but stands twice as far, so it still appears 100 from the centre. Depth thus
    // changes the size and not the place on screen.
    device.Translate((s.x - HALF_WIDTH) * s.depth, (s.y - HALF_HEIGHT) * s.depth, 0);
    device.Translate(0, 0, -EYE_DISTANCE * s.depth);
    // Later calls act on the model first, so the book is scaled, turned about its own origin and
    // only then moved. Turning before the translations would swing it around the eye.
    device.Rotate(Z_AXIS, s.zAngle);
    device.Rotate(Y_AXIS, s.yAngle);
    device.Rotate(X_AXIS, s.xAngle);
    device.ScaleUniform(_modelScale);
}

// Call it inside a Scene3DScope, since the placement is made for the book's perspective.
// DrawInFlight switches the depth test on again afterwards; the flat layers go on without it.
void ChooseControlBook::PlaceInScene()
{
    RenderDevice& device = GetRenderDevice();
    ApplyPlacement();
    device.SetDepthTest(false, false);
    device.SetCullClockwise(false);
}

void ChooseControlBook::DrawModel(ObjectWeakPointer<VertexBuffer> model, ObjectWeakPointer<RectangleTexture> picture)
{
    // A missing model is skipped. With a model but no picture, nothing is bound and the model is
    // drawn with the texture state as it stands.
    if (model == NULL)
        return;
    if (picture != NULL)
        picture->Bind();
    model->Draw();
}

// The order matters: base and page first, then the tank over them without a depth test, then the
// cover, and last the children that lie on the cover.
void ChooseControlBook::DrawInFlight()
{
    RenderDevice& device = GetRenderDevice();
    // Only the models write depth: the flat drawings at rest keep it.
    Scene3DScope scene(device, BookProjection(), Scene3DScope::Depth::Cleared);
    PlaceInScene();
    device.SetDepthTest(true, true);
    device.SetCullClockwise(false);
    DrawModel(_baseModel, _basePicture);
    DrawModel(_pageModel, _pagePicture);
    if (_opening)
        DrawAquarium(scene.GetFlatProjection());
    // DrawAquarium turns the depth test and culling off for its flat drawing, so both are set anew
    // for the cover.
    device.SetDepthTest(true, true);
    device.SetCullClockwise(true);
    // A closed cover, angle 0, is turned by 180 degrees and a fully open one, angle 180, by 0. At
    // the 95 degrees set by "Undo" the turn is 85.
    device.Rotate(Y_AXIS, HALF_TURN - _coverAngle);
    DrawModel(_coverModel, _coverPicture);
    // The turns add up to minus the cover angle, since 180 - 30 - 180 = -30, so the children
    // follow the cover as it opens.
    device.Rotate(Y_AXIS, -HALF_TURN);
    DrawChildren(_unLocked);
}

void ChooseControlBook::DrawAquarium(const d3d8::D3DMATRIX& flatProjection)
{
    if (_aquarium == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    device.SetDepthTest(false, false);
    device.SetCullClockwise(false);
    // Under the flat projection the book's 3D matrix has no meaning, hence the identity and a
    // placement rebuilt in scene units from the same spline. PopMatrix brings the 3D matrix back.
    device.SetProjection(flatProjection);
    device.PushMatrix();
    device.LoadIdentity();
    const ExactPositionSpline& s = GetSpline();
    device.Translate(s.x, s.y, 0);
    device.Rotate(Z_AXIS, s.zAngle);
    // The offset shrinks with distance just as the tank does: with _aquaX 40, scale 1 and depth 2,
    // the tank is shifted by 20 units and drawn at half size.
    device.Translate(_aquaX / s.depth * _aquaScale, _aquaY / s.depth * _aquaScale, 0);
    device.Scale(1 / s.depth, 1 / s.depth, 1);
    device.Scale(_aquaScale, _aquaScale, 1);
    device.PushClipRect(Rect(0, 0, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT), ClipSides::ALL);
    _aquarium->Draw();
    device.PopClipRect();
    device.PopMatrix();
    // The cover is drawn next and needs the perspective again; without this it would be drawn with
    // the flat projection.
    device.SetProjection(BookProjection());
}

// Draws either the unlocked children or the lock's layer. While the lock breaks, DrawAtRest calls
// it once for each, so the choice comes from the parameter and not from _unLocked.
void ChooseControlBook::DrawChildren(bool asUnlocked)
{
    const ExactPositionSpline& s = GetSpline();
    if (_busy && (IsEdgeOn(s.xAngle) || IsEdgeOn(s.yAngle)))
        return;
    RenderDevice& device = GetRenderDevice();
    device.SetDepthTest(false, false);
    device.PushMatrix();
    device.Translate(0, 0, CHILDREN_LIFT);
    device.Scale(CHILDREN_SCALE, CHILDREN_SCALE, 1);
    if (asUnlocked) {
        if (_child != NULL)
            _child->Draw();
        if (_titleChild != NULL)
            _titleChild->Draw();
        // Undoes the quarter scale and the model scale for the effects drawn below and leaves a
        // scale equal to depth. At depth 2 they are twice as large and twice as far, so they keep
        // their natural size on screen.
        device.Scale(1 / CHILDREN_SCALE, 1 / CHILDREN_SCALE, 1);
        device.ScaleUniform(s.depth / _modelScale);
        device.Translate(_effectsX, _effectsY, 0);
    } else if (_unlockFlare != NULL) {
        float phase = FlarePhase();
        // The window goes from 291 at phase 0 through 146 at 0.5 to 1 at the end; the added 1
        // keeps its height from reaching 0.
        int window = int((1 - phase) * LOCK_WINDOW_HEIGHT) + 1;
        device.PushClipRect(Rect(LOCK_CHILD_WINDOW.x, LOCK_CHILD_WINDOW.y, LOCK_CHILD_WINDOW.width, window),
                            ClipSides::ALL);
        if (_lockChild != NULL)
            _lockChild->Draw();
        device.PopClipRect();
        const Rect& waveWindow = _bookId == "2" ? SECOND_TANK_WAVE_WINDOW : OTHER_TANK_WAVE_WINDOW;
        device.PushClipRect(Rect(waveWindow.x, waveWindow.y, waveWindow.width, window), ClipSides::ALL);
        // The wave moves with the window's edge, its y going from 291 - 205 = 86 to 1 - 205 =
        // -204. The sine passes through about three swings, cut to whole units between -10 and 10.
        if (_lockWave != NULL)
            _lockWave->DrawAtF(float(int(std::sin(WAVE_SWAY_FREQUENCY * phase) * WAVE_SWAY)),
                               float(window - WAVE_DROP));
        device.PopClipRect();
    } else if (_lockChild != NULL) {
        _lockChild->Draw();
    }
    _effects.Draw();
    device.PopMatrix();
    device.SetDepthTest(true, true);
}

// Layers go from back to front, so moving a step changes what covers what. Each 3D part has its
// own Scene3DScope, which must end before the next flat picture is drawn at scene coordinates.
void ChooseControlBook::DrawAtRest()
{
    RenderDevice& device = GetRenderDevice();
    bool unlocking = _unlockFlare != NULL;
    if (_unLocked || unlocking)
        _icon->DrawAtF(GetX(), GetY());
    {
        Scene3DScope scene(device, BookProjection(), Scene3DScope::Depth::Kept);
        PlaceInScene();
        DrawChildren(_unLocked);
    }
    if (!_unLocked && _lockedIcon != NULL)
        _lockedIcon->DrawAtF(GetX(), GetY());
    // The unlocked children fade in with the phase over the lock's layer drawn above, so the book
    // already looks unlocked when the phase reaches 1.
    if (!_unLocked && unlocking) {
        float phase = FlarePhase();
        Scene3DScope scene(device, BookProjection(), Scene3DScope::Depth::Kept);
        PlaceInScene();
        // Moving the centre to the origin and back keeps x = 50 in place while the rest grows: at
        // the first scale of 0.7 a point at 150 is drawn at 50 + 0.7 * 100 = 120.
        device.Translate(UNLOCK_GROWTH_CENTRE, 0, 0);
        device.ScaleUniform(_unlockScale.GetValue(phase));
        device.Translate(-UNLOCK_GROWTH_CENTRE, 0, 0);
        device.PushAlpha(phase);
        DrawChildren(true);
        device.PopAlpha();
    }
    DrawShadow();
    if (!_unLocked && _lockPicture != NULL)
        DrawLockPicture();
    if (!_unLocked && _titleChild != NULL)
        DrawLockedTitle();
}

void ChooseControlBook::DrawShadow()
{
    if (_shadow == NULL)
        return;
    RenderDevice& device = GetRenderDevice();
    // A breaking lock runs the code down from 1 to 0 as the phase rises. A locked book gets 2, the
    // plain shadow, and an unlocked one 0, which matches no branch and draws nothing.
    float a = _unlockFlare != NULL ? 1 - FlarePhase() : (!_unLocked ? LOCKED_SHADOW : 0.0f);
    if (a > SHADOW_PLAIN) {
        _shadow->DrawAtF(GetX(), GetY());
    } else if (a >= SHADOW_FADE && a < SHADOW_PLAIN) {
        // Stretches the range 0.5 to 1 over the full opacity, so a code of 0.75 gives 0.5.
        device.PushAlpha((a - SHADOW_FADE) * 2);
        _shadow->DrawAtF(GetX(), GetY());
        device.PopAlpha();
    } else if (a > 0 && a < SHADOW_FADE) {
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
        // A triangle that peaks at 0.25 with full opacity and falls to 0 at both ends of the
        // range: a code of 0.125 gives 1 - 0.5 = 0.5.
        device.PushAlpha(1 - std::fabs(4 * (a - SHADOW_FLASH_MIDDLE)));
        _shadow->DrawAtF(GetX(), GetY());
        device.PopAlpha();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }
}

void ChooseControlBook::DrawLockPicture()
{
    RenderDevice& device = GetRenderDevice();
    Rect picture = _lockPicture->GetRect();
    float zoom = _lockZoom;
    // The factor is 1 at both ends of the animation and 1 + 0.2 * 0.5 = 1.1 halfway. The test for
    // a positive time also guards the division.
    if (_lockAnimationOn && _lockTime > 0)
        zoom *= 1 + LOCK_SWELL * (0.5f - std::fabs(_lockTimer / _lockTime - 0.5f));
    float centreX = picture.width / 2.0f, centreY = picture.height / 2.0f;
    Scene3DScope scene(device, BookProjection(), Scene3DScope::Depth::Kept);
    PlaceInScene();
    // Zooms about the picture's centre, so _lockX and _lockY give its corner at zoom 1. A picture
    // 100 wide at zoom 1.1 starts 5 units to the left of _lockX.
    device.Translate(_lockX + centreX, _lockY + centreY, 0);
    device.Scale(zoom, zoom, 1);
    device.Translate(-centreX, -centreY, 0);
    device.PushAlpha(_unlockFlare != NULL ? 1 - FlarePhase() : 1.0f);
    _lockPicture->Draw(0, 0);
    device.PopAlpha();
}

void ChooseControlBook::DrawLockedTitle()
{
    RenderDevice& device = GetRenderDevice();
    Scene3DScope scene(device, BookProjection(), Scene3DScope::Depth::Kept);
    PlaceInScene();
    device.Translate(0, 0, CHILDREN_LIFT);
    device.Scale(CHILDREN_SCALE, CHILDREN_SCALE, 1);
    // The dimmed title fades as the lock breaks, to 0.25 at phase 0.5, while DrawAtRest brings in
    // the full title through DrawChildren(true).
    device.PushAlpha(LOCKED_TITLE_ALPHA * (_unlockFlare != NULL ? 1 - FlarePhase() : 1.0f));
    _titleChild->Draw();
    device.PopAlpha();
}
