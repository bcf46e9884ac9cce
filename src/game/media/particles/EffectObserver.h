#pragma once
#include "game/core/time/IController.h"

#include <list>

class EffectList;
class ParticleEffect;

namespace Core {

// Runs the effects of every effect list: the controller manager advances it
// once a frame, and it deletes each effect in the update at whose end the
// effect is finished. It never finishes itself.
class EffectObserver : public IController {
public:
    // One running effect, owned here, and the list that shows it.
    struct RunningEntry {
        ParticleEffect* effect;
        EffectList* list;
    };
    using Entries = std::list<RunningEntry>;

    EffectObserver() : IController("EffectObserver") {}
    ~EffectObserver() noexcept(false) override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // Takes the started effect over and answers its entry.
    Entries::iterator Add(ParticleEffect* effect, EffectList* list);
    std::size_t RunningCount() const { return _running.size(); }

private:
    Entries _running;
};

// The one observer. The application adds it to the controller manager when its
// main loop starts; it is never finished, so it runs until the manager goes.
EffectObserver& GetEffectObserver();

} // namespace Core
