/*
 * Brings a feeder down from above, lets it bounce and then keeps it swaying. Show puts the box
 * above its place and clears the state flags; Update then goes through descent, bounce and sway in
 * RopeStep or ChainsStep, a choice the constructor fixes for the object's life. The steps write
 * _boxAnchor, _currentPosition and the mesh points, and Draw only reads them. _swing gives an
 * angle in degrees for a rope but a sideways shift in pixels for chains, so SwingNow has to be
 * read with the mode in mind.
 */
#include "game/tank/comforts/FeedComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/media/particles/ParticleParameter.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float SWING_PERIOD = 3.0f;
// The rope bends at its middle: one column, a lower and an upper row.
constexpr int ROPE_COLUMNS = 1, ROPE_ROWS = 2;
// The box starts this far above its height over its place.
constexpr float START_MARGIN = 10;
// Without a physical model the chains hang from this far up the picture.
constexpr float DEFAULT_ROPE_UP = 63.0f;
constexpr float SHOW_SWING = 20.0f;
constexpr float ROPE_MIN_SWING = 2.8f, ROPE_MAX_SWING = 3.2f;
// The swing decays by this many degrees a second while the box bounces.
constexpr float SWING_DECAY = 3.5f;
constexpr float SETTLED_SWING = 3.0f;
constexpr float ROPE_BOUNCE_SPEED = 0.25f;
constexpr float CHAINS_BOUNCE_TIME = 3.0f;
constexpr float IN_PLACE_BEND = 0.8f, DESCENT_BEND = 0.7f;
// A new rope swing is drawn only near the start of a cycle, and then rarely.
constexpr float NEW_SWING_WINDOW = 0.005f;
constexpr float NEW_SWING_ODDS = 15.0f;
constexpr float QUIET_LOW = 1.5f, QUIET_HIGH = 3.5f;
constexpr float MIN_ROPE_SWING = 0.5f, MAX_ROPE_SWING = 4.3f;
constexpr float MIN_ROPE_PERIOD = 4.0f, MAX_ROPE_PERIOD = 6.0f;
constexpr float CHAINS_START_SWING = 0.3f;
constexpr float CHAINS_CYCLE_END = 0.9998f;
constexpr float MIN_CHAINS_WAIT = 3.0f, MAX_CHAINS_WAIT = 5.0f;
constexpr float CHAINS_SWING_STEP = 3.0f;
constexpr float SMALLEST_CHAINS_SWING = 0.1f;
constexpr float LARGEST_CHAINS_SWING = 5.0f;
constexpr float CHAINS_MIDDLE_SWAY = 2.0f / 3.0f;
// Heights in pixels added to the box's y over the bounce. Both lists begin and end at 0, so the
// box does not jump at landing or when it settles.
const float ROPE_BOUNCE[] = {0, 6, 0, 3, 0, 1.5f, 0};
const float CHAINS_BOUNCE[] = {0, 4, 0, 1.3f, 0};

float Radians(float degrees) { return degrees * Math::PI / 180.0f; }

// (0, v) turned by the angle in degrees.
FPoint Turned(float v, float degrees)
{
    float r = Radians(degrees);
    return FPoint(-v * std::sin(r), v * std::cos(r));
}

template <std::size_t N>
void SetKeys(SplinePath<float>& spline, const float (&keys)[N], bool cyclic)
{
    spline.Clear();
    for (float key : keys)
        spline.addKey(key);
    spline.CalculateGradient(cyclic);
}

} // namespace

FeedComfort::FeedComfort(ObjectWeakPointer<XmlElement> xe)
    : BaseComfort(xe), _ropeUp(DEFAULT_ROPE_UP), _swingCycle(SWING_PERIOD), _countdown(SWING_PERIOD)
{
    ObjectWeakPointer<XmlElement> textures = RequiredChild(xe, "textures");
    ResourceManager& resources = GetResourceManager();
    _back = resources.GetTexture(textures->GetStringAttribute("backId"));
    _front = resources.GetTexture(textures->GetStringAttribute("frontId"));
    std::string ropeId = textures->GetStringAttributeOrDef("ropeId", "");
    // A missing ropeId selects chains, and then chainsId must be given. The rope needs its
    // physModel for the pivot and the strip's width; chains can do without it and keep a centre of
    // 0, 0 and the default _ropeUp.
    _chainsMode = ropeId.empty();
    if (_chainsMode)
        ropeId = textures->GetStringAttributeOrDef("chainsId", "");
    ASSERT_TEXT(!ropeId.empty(), "feeder without \"ropeId\" or \"chainsId\"");
    _rope = resources.GetTexture(ropeId);
    _ropeId = ropeId;
    ObjectWeakPointer<XmlElement> model =
        _chainsMode ? xe->GetFirstChildElement("physModel") : RequiredChild(xe, "physModel");
    if (model != NULL) {
        _xCenter = model->GetFloatAttribute("xCenter");
        _yCenter = model->GetFloatAttribute("yCenter");
        _ropeUp = model->GetFloatAttribute("ropeUp");
        _ropeWidth = model->GetFloatAttribute("ropeWidth");
        _ropeOnTop = model->GetBoolAttributeOrDef("ropeOnTop", false);
    }
    _basePosition = RequiredChild(xe, "position")->GetPoint();
    _currentPosition = _basePosition;
    _boxAnchor = FPoint(float(_basePosition.x) + _xCenter, float(_basePosition.y) + _yCenter);
    ObjectWeakPointer<XmlElement> crumbs = RequiredChild(xe, "kroshki");
    _crumbs = ObjectSmartPointer<Kroshki>(
        new Kroshki(resources.GetTexture(crumbs->GetStringAttribute("textureId")), crumbs->GetFloatAttribute("shift")));
    _crumbs->SetPosition(crumbs->GetPoint());
    ObjectWeakPointer<XmlElement> effects = RequiredChild(xe, "effects");
    std::string still = effects->GetStringAttributeOrDef("staticEffect", "");
    _staticEffect = !still.empty();
    _frontEffectName = _staticEffect ? still : effects->GetStringAttribute("front");
    _backEffectName = _staticEffect ? still : effects->GetStringAttribute("back");
    CheckEffect(_frontEffectName);
    CheckEffect(_backEffectName);
    _ropeMesh = MakeRopeMesh();
    if (_chainsMode) {
        SetSwing(-CHAINS_START_SWING, CHAINS_START_SWING);
        SetKeys(_bounce, CHAINS_BOUNCE, false);
    } else {
        _amplitude = RandomInRange(ROPE_MIN_SWING, ROPE_MAX_SWING);
        SetSwing(_amplitude, -_amplitude);
        SetKeys(_bounce, ROPE_BOUNCE, false);
    }
}

std::unique_ptr<TextureMesh> FeedComfort::MakeRopeMesh() const
{
    Rect picture = _rope->GetRect();
    float width = float(picture.width), height = float(picture.height);
    // Only what hangs above the box is shown: for a rope, the strip of the
    // rope's width above the hanging point; for chains, their whole width
    // above where they meet the box.
    float uStart = 0, vStart = _ropeUp / height;
    if (!_chainsMode) {
        // With a picture 200 pixels wide, xCenter 100 and ropeWidth 20 this gives 0.45, and the
        // mesh runs to 1 - 0.45 = 0.55. The right edge mirrors the left about the picture's
        // middle, so a start above 0.5 would make the edges cross.
        uStart = (_xCenter - _ropeWidth / 2) / width;
        vStart = (_yCenter + _ropeUp) / height;
    }
    // A model that does not fit its picture is a data fault: say which
    // numbers to look at rather than fail deep inside the mesh.
    ASSERT_TEXT(width > 0 && height > 0 && uStart >= 0 && uStart <= 0.5f && vStart >= 0 && vStart <= 1,
                "the feeder's rope window lies outside its picture \"" + _ropeId + "\" (" +
                    std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                    "): check \"xCenter\", \"ropeWidth\", \"yCenter\" and \"ropeUp\" of its \"physModel\"");
    return std::make_unique<TextureMesh>(_rope, ROPE_COLUMNS, ROPE_ROWS, uStart, 1 - uStart, vStart, 1.0f);
}

void FeedComfort::SetSwing(float first, float second)
{
    const float keys[] = {0, first, 0, second};
    SetKeys(_swing, keys, true);
}

float FeedComfort::SwingNow() const { return _swing.getGlobalFrame(_swingCycle.GetPhase()); }

float FeedComfort::GetSwingAmplitude() const { return std::fabs(_swing.keys[1].value); }

void FeedComfort::Show()
{
    StartEffect(_frontEffects, _frontEffectName);
    StartEffect(_backEffects, _backEffectName);
    _inPlace = _bouncing = false;
    _currentPosition = _basePosition;
    // The way down is the picture's height plus 10: a box 90 pixels high starts 100 above its
    // place. y grows upwards.
    _currentPosition.y += _front->GetRect().height + int(START_MARGIN);
    _swingCycle = CyclicFloat(SWING_PERIOD);
    _currentY = float(_currentPosition.y);
    _amplitude = SHOW_SWING;
    SetSwing(SHOW_SWING, -SHOW_SWING);
    _effectsStopped = false;
    _bounceProgress = 0;
}

void FeedComfort::Update(float dt)
{
    BaseComfort::Update(dt);
    if (!IsInstalled())
        return;
    _crumbs->Update(dt);
    if (_chainsMode)
        ChainsStep(dt);
    else
        RopeStep(dt);
}

void FeedComfort::StopEffectsOnce()
{
    if (_effectsStopped)
        return;
    _frontEffects.FinishAll();
    _backEffects.FinishAll();
    _effectsStopped = true;
}

void FeedComfort::MoveVertices(int row, FPoint left, FPoint right)
{
    _ropeMesh->GetPoint(0, row) += left;
    _ropeMesh->GetPoint(1, row) += right;
}

void FeedComfort::RopeStep(float dt)
{
    _swingCycle.Update(dt);
    if (_inPlace) {
        BendRope(IN_PLACE_BEND);
        float phase = _swingCycle.GetPhase();
        // At the start of the cycle the rope is near its rest angle, so a new amplitude shows no
        // jump; a step that lands here has a 1 in 15 chance.
        if (phase >= 0 && phase <= NEW_SWING_WINDOW && RandomInRange(0, NEW_SWING_ODDS) <= 1)
            NewRopeSwing();
        return;
    }
    BendRope(DESCENT_BEND);
    // _currentY keeps the fractions that the whole-pixel position drops: a 90 pixel box covers 100
    // pixels in a second, 1.6 in a step of 0.016 s. A box installed from the start has _currentY
    // at 0, so with a base y of 0 or more it lands in its first step.
    _currentY -= (float(_front->GetRect().height) + START_MARGIN) * dt / ROPE_DESCENT_TIME;
    _currentPosition.y = int(_currentY);
    // _currentY goes on falling after the landing, so this block runs on each step of the bounce,
    // which is why the effects need a once-only stop. The swing dies down from 20 degrees at 3.5 a
    // second, over a bounce of 4 seconds, to about 6, and never below 3.
    if (_basePosition.y >= _currentPosition.y) {
        _currentPosition.y = _basePosition.y;
        StopEffectsOnce();
        _amplitude = std::max(_amplitude - dt * SWING_DECAY / ROPE_DESCENT_TIME, SETTLED_SWING);
        _bouncing = true;
        SetSwing(_amplitude, -_amplitude);
    }
    if (!_bouncing)
        return;
    _bounceProgress += dt * ROPE_BOUNCE_SPEED;
    if (_bounceProgress >= 1) {
        _inPlace = true;
        _bounceProgress = 1;
    }
    float b = _bounce.getGlobalFrame(_bounceProgress);
    _boxAnchor += FPoint(0.0f, b);
    // BendRope has just rewritten the points from the grid, so the additions below do not pile up.
    // As the box rises the rope slackens: at b = 6 and 10 degrees the box end goes up 6, the
    // middle up 3 and about 2.1 sideways against the swing.
    float s = -2 * std::sin(Radians(SwingNow()));
    MoveVertices(2, FPoint(0.0f, b), FPoint(0.0f, b));
    MoveVertices(1, FPoint(b * s, b * 0.5f), FPoint(b * s, b * 0.5f));
}

void FeedComfort::BendRope(float factor)
{
    float height = float(_rope->GetRect().height);
    float length = _yCenter + _ropeUp;
    float angle = SwingNow();
    // The box swings about a point above its centre, at the rope picture's full height. With
    // height 256, _yCenter 56 and 10 degrees the radius is 200, so the anchor moves 34.7 pixels
    // sideways and rises by 3.
    _boxAnchor = FPoint(float(_currentPosition.x) + _xCenter, float(_currentPosition.y) + height) +
                 Turned(_yCenter - height, angle);
    FPoint top = Turned(length - height, angle);
    FPoint middle = Turned(length / 2 - float(int(height) / 2), factor * angle);
    for (int i = 0; i < 2; ++i) {
        _ropeMesh->GetPoint(i, 2) = _ropeMesh->GetGridPoint(i, 2) + FPoint(2 * top._x, top._y + length);
        _ropeMesh->GetPoint(i, 1) = _ropeMesh->GetGridPoint(i, 1) + FPoint(2 * middle._x, middle._y + length / 2);
        _ropeMesh->GetPoint(i, 0) = _ropeMesh->GetGridPoint(i, 0);
    }
}

void FeedComfort::NewRopeSwing()
{
    bool restless = _amplitude >= QUIET_HIGH || _amplitude <= QUIET_LOW;
    // Amplitudes near either end move by up to 1, the ones between by up to 2: from 2.5 the draw
    // spans 0.5 to 4.5, and the clamp cuts it to 4.3.
    _amplitude += restless ? RandomInRange(-1, 1) : RandomInRange(-2, 2);
    _amplitude = std::clamp(_amplitude, MIN_ROPE_SWING, MAX_ROPE_SWING);
    SetSwing(_amplitude, -_amplitude);
    float counter = _swingCycle.GetCounter();
    _swingCycle = CyclicFloat(RandomInRange(MIN_ROPE_PERIOD, MAX_ROPE_PERIOD));
    _swingCycle.SetCounter(counter);
}

void FeedComfort::ChainsStep(float dt)
{
    float baseX = float(_basePosition.x);
    if (_inPlace) {
        _countdown -= dt;
        float sway = SwingNow();
        _boxAnchor = FPoint(float(_currentPosition.x) + sway, float(_currentPosition.y));
        // The box end shifts by the full sway, the middle by two thirds and row 0 not at all, so
        // the chains lean from their fixed end while the box stays upright.
        for (int i = 0; i < 2; ++i) {
            _ropeMesh->GetPoint(i, 2) = _ropeMesh->GetGridPoint(i, 2) + FPoint(sway, 0.0f);
            _ropeMesh->GetPoint(i, 1) = _ropeMesh->GetGridPoint(i, 1) + FPoint(sway * CHAINS_MIDDLE_SWAY, 0.0f);
        }
        _swingCycle.Update(dt);
        if (_countdown <= 0 && _swingCycle.GetPhase() >= CHAINS_CYCLE_END)
            NewChainSwing();
        return;
    }
    _currentY -= (float(_front->GetRect().height) + START_MARGIN) * dt / CHAINS_DESCENT_TIME;
    _currentPosition.y = int(_currentY);
    _boxAnchor = FPoint(baseX, _currentY);
    // During the bounce the position can lie above the base again, so the flag is tested too;
    // without it each rise would be taken for an unfinished descent.
    if (_basePosition.y < _currentPosition.y && !_bouncing)
        return;
    if (!_bouncing) {
        StopEffectsOnce();
        _currentPosition.y = _basePosition.y;
        _currentY = float(_basePosition.y);
        _bouncing = true;
        _swingCycle.SetCounter(0);
        _bounceProgress = 0;
    }
    _bounceProgress += dt / CHAINS_BOUNCE_TIME;
    if (_bounceProgress >= 1) {
        _inPlace = true;
        _bouncing = false;
        _bounceProgress = 1;
    }
    float b = _bounce.getGlobalFrame(_bounceProgress);
    _currentY = float(_basePosition.y) + b;
    _currentPosition.y = int(_currentY);
    _boxAnchor = FPoint(baseX, _currentY);
    for (int i = 0; i < 2; ++i)
        _ropeMesh->GetPoint(i, 2) = _ropeMesh->GetGridPoint(i, 2) + FPoint(0.0f, b);
    // At b = 4 the box end rises by 4 and the middle by 1.6, while the middle's two points move 2
    // outwards each, like chains gone slack.
    _ropeMesh->GetPoint(0, 1) = _ropeMesh->GetGridPoint(0, 1) + FPoint(-0.5f * b, 0.4f * b);
    _ropeMesh->GetPoint(1, 1) = _ropeMesh->GetGridPoint(1, 1) + FPoint(0.5f * b, 0.4f * b);
}

void FeedComfort::NewChainSwing()
{
    float e = _swing.getGlobalFrame(1.0f) + RandomInRange(-CHAINS_SWING_STEP, CHAINS_SWING_STEP);
    // Zero and negative results become 0.1, so the chains keep a trace of movement; 5 and more is
    // drawn afresh between 3 and 5.
    if (e <= 0)
        e = SMALLEST_CHAINS_SWING;
    else if (e >= LARGEST_CHAINS_SWING)
        e = RandomInRange(MIN_CHAINS_WAIT, LARGEST_CHAINS_SWING);
    SetSwing(-e, e);
    _countdown = RandomInRange(MIN_CHAINS_WAIT, MAX_CHAINS_WAIT);
}

void FeedComfort::Draw()
{
    if (!IsInstalled())
        return;
    if (_chainsMode)
        DrawChainsMode();
    else
        DrawRopeMode();
}

void FeedComfort::DrawBox(FPoint at, float angle)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(at._x, at._y, 0);
    device.Rotate(Vector3(0, 0, 1), angle);
    // The rotation turns about the point (_xCenter, _yCenter) of the box picture, which lands on
    // the given place. The crumbs are drawn between back and front so that they lie inside the
    // box.
    device.Translate(-_xCenter, -_yCenter, 0);
    _back->Draw(0, 0);
    _crumbs->Draw();
    _front->Draw(0, 0);
    device.PopMatrix();
}

void FeedComfort::DrawMesh(FPoint at)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(at._x, at._y, 0);
    _ropeMesh->Draw();
    device.PopMatrix();
}

void FeedComfort::DrawRopeMode()
{
    // These offsets are the corner of the texture window cut in MakeRopeMesh, in pixels: change
    // one without the other and the rope leaves its place in the picture.
    FPoint ropeAt(float(_currentPosition.x) + _xCenter - _ropeWidth / 2,
                  float(_currentPosition.y) + _yCenter + _ropeUp);
    if (!_ropeOnTop)
        DrawMesh(ropeAt);
    DrawBox(_boxAnchor, SwingNow());
    if (_ropeOnTop)
        DrawMesh(ropeAt);
    int frontWidth = _front->GetRect().width;
    DrawEffectsAt(_frontEffects, _basePosition + Point(frontWidth / 2 + 1, int(START_MARGIN)));
}

void FeedComfort::DrawChainsMode()
{
    int frontWidth = _front->GetRect().width;
    DrawEffectsAt(_backEffects, _currentPosition + Point(frontWidth / 2 + 1, 0));
    DrawBox(_boxAnchor, 0);
    // While bouncing, the mesh points already carry b; drawing from _currentPosition would add it
    // a second time and lift the fixed end too.
    Point chains = _bouncing ? _basePosition : _currentPosition;
    DrawMesh(FPoint(float(chains.x), float(chains.y) + _ropeUp));
    DrawEffectsAt(_frontEffects, _currentPosition + Point(frontWidth / 2 + 1, int(START_MARGIN)));
}
