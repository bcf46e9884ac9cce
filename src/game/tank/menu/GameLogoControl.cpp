/*
 * Plays the logo's entrance once and then holds the finished picture. The constructor starts the
 * sound, reads the bubbles and plants and makes a one-shot timer; Update runs the timer out, then
 * switches the state to COMPLETE and drops it. Draw passes the timer's phase to DrawAt, which
 * fades the plants in together and staggers the bubbles through Progress.
 */
#include "game/tank/menu/GameLogoControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scenery/Tentenaki2.h"

namespace {

// A plant's sway and grid when its element does not say.
constexpr float DEFAULT_SHIFT = 1.0f;
constexpr int DEFAULT_GRID = 4;
constexpr int DEFAULT_CENTRE = 2;
constexpr float OPAQUE = 1.0f;

} // namespace

GameLogoControl::GameLogoControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MouseTransparentControl(parent, xe)
{
    FailureContext context("the <GameLogoControl> element");
    ASSERT(xe != NULL);
    Sound::GetSoundSystem().PlaySample(SOUND, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    ObjectWeakPointer<XmlElement> options = xe->GetFirstChildElement("options");
    ASSERT_TEXT(options != NULL, "GameLogoControl without its \"options\" child");
    // Returning here leaves no timer, so Draw shows nothing unless the state is COMPLETE, while
    // GetPhase reports 1.
    if (options == NULL)
        return;
    _delta = options->GetFloatAttribute("delta");
    float showTime = options->GetFloatAttribute("showTime");
    // Element order sets each bubble's index, and with it its turn to appear and its place in the
    // paint order.
    for (ObjectWeakPointer<XmlElement> bubble = xe->GetFirstChildElement("bubble"); bubble != NULL;
         bubble = bubble->GetNextElement("bubble"))
        _bubbles.emplace_back(bubble);
    for (ObjectWeakPointer<XmlElement> plant = xe->GetFirstChildElement("plant"); plant != NULL;
         plant = plant->GetNextElement("plant")) {
        ObjectSmartPointer<Tentenaki2> sprite(new Tentenaki2(
            GetResourceManager().GetTexture(plant->GetStringAttribute("textureId")),
            plant->GetFloatAttributeOrDef("maxShift", DEFAULT_SHIFT),
            plant->GetIntAttributeOrDef("width", DEFAULT_GRID), plant->GetIntAttributeOrDef("height", DEFAULT_GRID),
            plant->GetIntAttributeOrDef("centerx", DEFAULT_CENTRE),
            plant->GetIntAttributeOrDef("centery", DEFAULT_CENTRE)));
        sprite->SetPosition(Point(plant->GetIntAttribute("x"), plant->GetIntAttribute("y")));
        _plants.push_back(sprite);
    }
    // The show starts with the first frame and runs once.
    _showTimer = std::make_unique<FlarePosition>(showTime, true, 0.0f, 0.0f, 0.0f);
}

GameLogoControl::~GameLogoControl() noexcept(false) {}

void GameLogoControl::Update(float dt)
{
    for (Bubble& bubble : _bubbles)
        bubble.Update(dt);
    for (ObjectSmartPointer<Tentenaki2>& plant : _plants)
        plant->Update(dt);
    // Only the entrance stops at the end; bubbles and plants keep moving above.
    if (_state == COMING_IN && _showTimer != nullptr) {
        _showTimer->Update(dt);
        if (_showTimer->IsFinished()) {
            _state = COMPLETE;
            _showTimer.reset();
        }
    }
}

float GameLogoControl::GetPhase() const
{
    if (_state == COMPLETE || _showTimer == nullptr)
        return 1.0f;
    return _showTimer->GetFlarePhase();
}

// Each bubble trails the one before by _delta, and the stretched phase lets the last one finish.
// With 5 bubbles and a delta of 0.2 the result is 2 * phase - 0.2 * j: bubble 4 starts at phase
// 0.4 and is complete at 0.9. Results fall outside 0..1 on both sides, so this relies on the clamp
// in Bubble::Draw.
float GameLogoControl::Progress(int j, float phase) const
{
    float n = float(_bubbles.size());
    return phase * (n * _delta + 1) - float(j) * _delta;
}

void GameLogoControl::Draw()
{
    if (_state == COMPLETE) {
        DrawAt(OPAQUE);
        return;
    }
    if (_showTimer == nullptr)
        return;
    float timer = _showTimer->GetTimer();
    // Nothing is drawn while the timer stands outside the flare's life.
    if (timer < 0 || timer > _showTimer->GetFlareLife())
        return;
    DrawAt(_showTimer->GetFlarePhase());
}

void GameLogoControl::DrawAt(float phase)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point screen = GetScreenPos();
    device.Translate(float(screen.x), float(screen.y), 0);
    device.PushAlpha(phase);
    for (ObjectSmartPointer<Tentenaki2>& plant : _plants)
        plant->Draw();
    // Popped before the bubbles, which push an opacity of their own from their progress; the
    // plants' fade must not cover them too.
    device.PopAlpha();
    for (std::size_t j = 0; j < _bubbles.size(); ++j)
        _bubbles[j].Draw(_state == COMPLETE ? OPAQUE : Progress(int(j), phase));
    device.PopMatrix();
}
