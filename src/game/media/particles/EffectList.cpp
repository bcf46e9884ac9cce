/*
 * Keeps, for each effect, an iterator into the observer's own list. Add hands the new effect over
 * and stores that iterator; the observer calls Forget just before it erases the entry, so no stale
 * iterator stays here.
 */
#include "game/media/particles/EffectList.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleEffect.h"

EffectList::~EffectList()
{
    // Marking comes first, since the update deletes only finished effects. It calls Forget on this
    // list, so it must run while _entries still exists.
    FinishAll();
    // Deletes every finished effect of the program, this list's among them.
    Core::GetEffectObserver().Update(0);
}

ParticleEffect* EffectList::Add(const std::string& name)
{
    auto* effect = new ParticleEffect(GetEffectLibrary().GetEffect(name));
    effect->Start();
    _entries.push_back(Core::GetEffectObserver().Add(effect, this));
    return effect;
}

void EffectList::Draw()
{
    for (auto& entry : _entries)
        entry->effect->Draw();
}

std::vector<const ParticleEffect*> EffectList::GetEffects() const
{
    std::vector<const ParticleEffect*> effects;
    for (const auto& entry : _entries)
        effects.push_back(entry->effect);
    return effects;
}

void EffectList::FinishAll()
{
    for (auto& entry : _entries)
        entry->effect->finished = true;
}

void EffectList::StopAll()
{
    for (auto& entry : _entries)
        entry->effect->Stop();
}

void EffectList::PauseAll()
{
    for (auto& entry : _entries)
        entry->effect->Pause();
}

void EffectList::ResumeAll()
{
    for (auto& entry : _entries)
        entry->effect->Resume();
}

// Compares iterators, so just this effect's entry goes.
void EffectList::Forget(Core::EffectObserver::Entries::iterator entry) { _entries.remove(entry); }
