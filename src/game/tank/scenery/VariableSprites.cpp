/*
 * Shows pictures while a player variable is non-zero and plays timed stages when it becomes so.
 * Update compares the value with the one it saw last, and it alone starts and ends stages. Draw
 * reads the variable afresh, so a 0 hides the picture without waiting for Update, and then chooses
 * the look by which stage pointers are set. A null pointer means that the stage is not running.
 */
#include "game/tank/scenery/SpriteRolShowVariable.h"
#include "game/tank/scenery/SpriteVariable.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <algorithm>

namespace {

constexpr bool ONCE = true;
constexpr float NO_PAUSE = 0.0f;
constexpr float AT_ONCE = 0.0f;

// A picture whose variable turns non-zero waits, then fades in.
constexpr float APPEAR_DELAY = 0.55f;
constexpr float APPEAR_TIME = 0.3f;

// The floor waits, rolls out, then its mask glows up and away.
constexpr float ROLL_OUT_DELAY = 0.5f;
constexpr float ROLL_OUT_TIME = 1.0f;
constexpr float GLOW_TIME = 0.3f;
// At the height of the glow the picture is dimmed by this much and the mask
// laid over it at this strength.
constexpr float GLOW_DIMMING = 0.4f;
constexpr float GLOW_STRENGTH = 0.2f;
// How much faster than the roll-out the picture turns opaque and its soft
// edge runs ahead.
constexpr float ROLL_OUT_FADE_RATE = 2.0f;
constexpr float ROLL_OUT_EDGE_RATE = 1.5f;

const Color OPAQUE_WHITE(255, 255, 255, 255);
const Color CLEAR_WHITE(255, 255, 255, 0);

ObjectSmartPointer<Variable<int>> PlayerInt(const std::string& name)
{
    return ObjectSmartPointer<Variable<int>>(new PermanentVariableOrDef<Local, int>(name, 0));
}

ObjectSmartPointer<FlarePosition> OneFlare(float life, float delay)
{
    return ObjectSmartPointer<FlarePosition>(new FlarePosition(life, ONCE, NO_PAUSE, NO_PAUSE, delay));
}

// Updates a running stage; true when it has just ended (and is let go).
bool EndsAfter(ObjectSmartPointer<FlarePosition>& stage, float dt)
{
    stage->Update(dt);
    if (!stage->IsFinished())
        return false;
    // Letting go of the stage is what tells Update and Draw that it is over.
    stage = ObjectSmartPointer<FlarePosition>();
    return true;
}

// False for a stage that is missing and for one still waiting out its delay.
bool IsOn(const ObjectSmartPointer<FlarePosition>& stage) { return stage != NULL && stage->IsFlaring(); }

} // namespace

SpriteVariable::SpriteVariable(UsingPointer<Texture> texture, const std::string& variableName)
    : _variable(PlayerInt(variableName)), _texture(texture)
{
    // Counts the starting value as already seen, so a picture that is on from the beginning shows
    // at once instead of fading in.
    _shown = _variable->GetValue() != 0;
}

SpriteVariable::~SpriteVariable() noexcept(false) {}

void SpriteVariable::Update(float dt)
{
    bool nonZero = _variable->GetValue() != 0;
    // The new stage gets its first time step on the next call. If the value drops to 0 meanwhile,
    // the stage runs on unseen, and another rise replaces it with a fresh one.
    if (!_shown && nonZero)
        _appear = OneFlare(APPEAR_TIME, APPEAR_DELAY);
    else if (_appear != NULL)
        EndsAfter(_appear, dt);
    _shown = nonZero;
}

void SpriteVariable::Draw()
{
    if (_variable->GetValue() == 0)
        return;
    Point at = GetPosition();
    // Without a stage the picture is drawn in full, so Update must have seen a rise before this
    // runs for the fade to show from its start.
    if (_appear == NULL) {
        _texture->Draw(at.x, at.y);
        return;
    }
    // Still in the 0.55 s wait: nothing is drawn yet.
    if (!_appear->IsFlaring())
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_appear->GetFlarePhase());
    _texture->Draw(at.x, at.y);
    device.PopAlpha();
}

SpriteRolShowVariable::SpriteRolShowVariable(UsingPointer<Texture> texture, UsingPointer<Texture> mask,
                                             const std::string& variableName)
    : _variable(PlayerInt(variableName)), _texture(texture), _mask(mask)
{
    _shown = _variable->GetValue() != 0;
}

SpriteRolShowVariable::~SpriteRolShowVariable() noexcept(false) {}

void SpriteRolShowVariable::Update(float dt)
{
    // One branch runs per call, so a stage that ends hands over to the next, which gets its first
    // step a call later. The whole chain takes about 2.1 s: 0.5 waiting, 1.0 rolling out, 0.3
    // glowing up and 0.3 fading away.
    if (!_shown && _variable->GetValue() != 0) {
        _shown = true;
        _rollOut = OneFlare(ROLL_OUT_TIME, ROLL_OUT_DELAY);
    } else if (_rollOut != NULL) {
        // Comparing the state before and after the step makes the sample play on the one update in
        // which the wait ends.
        bool wasOn = _rollOut->IsFlaring();
        _rollOut->Update(dt);
        if (!wasOn && _rollOut->IsFlaring())
            Sound::GetSoundSystem().PlaySample(ROLL_OUT_SAMPLE, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
        if (_rollOut->IsFinished()) {
            _rollOut = ObjectSmartPointer<FlarePosition>();
            _glowIn = OneFlare(GLOW_TIME, AT_ONCE);
        }
    } else if (_glowIn != NULL) {
        if (EndsAfter(_glowIn, dt))
            _glowOut = OneFlare(GLOW_TIME, AT_ONCE);
    } else if (_glowOut != NULL) {
        EndsAfter(_glowOut, dt);
    }
    // Recording a return to 0 here is what lets the next rise start a new roll-out.
    _shown = _variable->GetValue() != 0;
}

void SpriteRolShowVariable::Draw()
{
    if (_variable->GetValue() == 0)
        return;
    // A glow that is not flaring falls through to the plain picture, because the roll-out has been
    // let go by then. Nothing is drawn only while the roll-out waits.
    if (IsOn(_glowIn))
        DrawGlow(_glowIn->GetFlarePhase());
    else if (IsOn(_glowOut))
        DrawGlow(1 - _glowOut->GetFlarePhase());
    else if (_rollOut == NULL) {
        Point at = GetPosition();
        _texture->Draw(at.x, at.y);
    } else if (_rollOut->IsFlaring())
        DrawRollOut(_rollOut->GetFlarePhase());
}

void SpriteRolShowVariable::DrawGlow(float glow)
{
    RenderDevice& device = GetRenderDevice();
    Point at = GetPosition();
    // At full glow the picture has alpha 0.6 and the mask 0.2; at half glow 0.8 and 0.1. The first
    // alpha is popped before the second is pushed, so the dimming does not weaken the mask.
    device.PushAlpha(1 - GLOW_DIMMING * glow);
    _texture->Draw(at.x, at.y);
    device.PopAlpha();
    device.PushAlpha(GLOW_STRENGTH * glow);
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    _mask->Draw(at.x, at.y);
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopAlpha();
}

void SpriteRolShowVariable::DrawRollOut(float phase)
{
    Rect size = _texture->GetRect();
    float x = float(GetPosition().x), y = float(GetPosition().y);
    float w = float(size.width), h = float(size.height);
    // At phase 0.4 a picture 100 high is solid up to 40, fades out from 40 to 60 and has an
    // overall alpha of 0.8. From two thirds on the edge rests at the top and the soft strip
    // shrinks, until phase 1 matches the plain picture.
    float edge = std::min(ROLL_OUT_EDGE_RATE * phase, 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(std::min(ROLL_OUT_FADE_RATE * phase, 1.0f));
    // The part rolled out so far, then the soft edge running ahead of it.
    FPoint left(x, y + h * phase), right(x + w, y + h * phase);
    // The texture window uses the same shares as the quad's height, so the picture is uncovered in
    // place and not stretched.
    _texture->DrawQuadColored(FPoint(x, y), OPAQUE_WHITE, FPoint(x + w, y), OPAQUE_WHITE, left, OPAQUE_WHITE, right,
                              OPAQUE_WHITE, TextureWindow{0, 1, 0, phase});
    _texture->DrawQuadColored(left, OPAQUE_WHITE, right, OPAQUE_WHITE, FPoint(x, y + h * edge), CLEAR_WHITE,
                              FPoint(x + w, y + h * edge), CLEAR_WHITE, TextureWindow{0, 1, phase, edge});
    device.PopAlpha();
}
