/*
 * Owns the penalty fish and their bubbles and runs both lists each frame, fish first, erasing the
 * dead while iterating. When the last fish goes, the remaining bubbles get new kill delays, which
 * their own update already counts down in the same frame. A click is offered to the fish before
 * the bubbles and stops at the first taker.
 */
#include "game/hiddenobject/fish/PenaltyLayer.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/geometry/Random.h"
#include "game/storage/GameplayConst.h"

namespace {

constexpr float PENALTY_LAYER_RANGE_MARGIN = 0.001f;

void PlaySample(const char* name)
{
    Sound::GetSoundSystem().PlaySample(name, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

} // namespace

PenaltyLayer::PenaltyLayer(PenaltyFishSpeedSource& speeds) : _speeds(speeds) {}

PenaltyLayer::~PenaltyLayer() noexcept(false) {}

void PenaltyLayer::AddBubble(FPoint position)
{
    _bubbles.push_back(ObjectSmartPointer<PenaltyBubble>(new PenaltyBubble(position)));
}

void PenaltyLayer::Update(float dt)
{
    // Remembered so that the delays are set only on the frame that removes the last fish; setting
    // them on every frame without fish would keep restarting the countdown.
    bool hadFish = !_fishes.empty();
    for (auto fish = _fishes.begin(); fish != _fishes.end();) {
        (*fish)->UpdateInLayer(dt, _speeds);
        if ((*fish)->IsDead())
            fish = _fishes.erase(fish);
        else
            ++fish;
    }
    if (hadFish && _fishes.empty()) {
        float low = GameplayConst::GetFloat("PenaltyBubbleKillDelayMin");
        float high = GameplayConst::GetFloat("PenaltyBubbleKillDelayMax") - PENALTY_LAYER_RANGE_MARGIN;
        // Each bubble draws its own delay, which spreads the bursts out.
        for (ObjectSmartPointer<PenaltyBubble>& bubble : _bubbles)
            bubble->SetKillDelay(low + (high - low) * static_cast<float>(Random::Rand()) / Random::RANDOM_MAX);
    }
    for (auto bubble = _bubbles.begin(); bubble != _bubbles.end();) {
        (*bubble)->Update(dt);
        if ((*bubble)->IsDead())
            bubble = _bubbles.erase(bubble);
        else
            ++bubble;
    }
}

void PenaltyLayer::Draw()
{
    for (ObjectSmartPointer<PenaltyBubble>& bubble : _bubbles)
        bubble->Draw();
    for (ObjectSmartPointer<PenaltyFish>& fish : _fishes)
        fish->FishBase::Draw();
}

bool PenaltyLayer::HitTest(float x, float y)
{
    FPoint point(x, y);
    // A fish that is already leaving still takes the click, though Leave then does nothing.
    for (ObjectSmartPointer<PenaltyFish>& fish : _fishes)
        if (fish->IsHitAt(point)) {
            fish->Leave(true);
            return true;
        }
    // A bursting bubble lets the click through to whatever lies under it.
    for (ObjectSmartPointer<PenaltyBubble>& bubble : _bubbles)
        if (!bubble->IsBursting() && !bubble->IsDead() && bubble->IsHit(point)) {
            bubble->Burst(true);
            PlaySample("bad_bubble_click");
            return true;
        }
    return false;
}

void PenaltyLayer::SpawnFish(bool ignoresLifeTime)
{
    PlaySample("bad_fish_appear");
    // Only the gaps are filled: with one fish present two are added, and the one already there
    // keeps its own life-time setting.
    while (static_cast<int>(_fishes.size()) < MAX_FISH)
        _fishes.push_back(ObjectSmartPointer<PenaltyFish>(new PenaltyFish(FISH_TEMPLATE, ignoresLifeTime)));
}

void PenaltyLayer::ReleaseFish()
{
    for (ObjectSmartPointer<PenaltyFish>& fish : _fishes)
        fish->SetIgnoresLifeTime(false);
}
