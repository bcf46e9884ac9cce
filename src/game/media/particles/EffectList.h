#pragma once
#include "game/media/particles/EffectObserver.h"

#include <list>
#include <string>
#include <vector>

class ParticleEffect;

// A control's running effects. The effects belong to the effect observer,
// which moves them on and deletes them once finished; the list draws them.
class EffectList {
public:
    EffectList() = default;
    // Deletes the list's effects at once.
    ~EffectList();
    EffectList(const EffectList&) = delete;
    EffectList& operator=(const EffectList&) = delete;

    // A running copy of the named effect, started at (0, 0): set x and y and
    // start it again. Valid until the observer deletes it.
    ParticleEffect* Add(const std::string& name);
    void Draw();
    // The observer deletes the effects at its next update; until then they are drawn.
    void FinishAll();
    void PauseAll();
    // Every effect stops emitting; its particles out already live on.
    void StopAll();
    void ResumeAll();

    std::size_t Count() const { return _entries.size(); }
    // The running effects, oldest first.
    std::vector<const ParticleEffect*> GetEffects() const;
    // Called by the observer when it deletes the entry's effect.
    void Forget(Core::EffectObserver::Entries::iterator entry);

private:
    std::list<Core::EffectObserver::Entries::iterator> _entries;
};
