#include "game/media/particles/EffectObserver.h"

#include "game/media/particles/EffectList.h"
#include "game/media/particles/ParticleEffect.h"

namespace Core {
namespace {

// A longer frame (a stall, a load) moves the effects on by this much only.
constexpr float MAX_STEP = 0.1f;

} // namespace

EffectObserver::~EffectObserver() noexcept(false)
{
    for (RunningEntry& entry : _running)
        delete entry.effect;
}

EffectObserver::Entries::iterator EffectObserver::Add(ParticleEffect* effect, EffectList* list)
{
    return _running.insert(_running.end(), RunningEntry{effect, list});
}

void EffectObserver::Update(float dt)
{
    if (dt > MAX_STEP)
        dt = MAX_STEP;
    for (RunningEntry& entry : _running)
        entry.effect->Update(dt);
    for (auto entry = _running.begin(); entry != _running.end();) {
        if (!entry->effect->finished) {
            ++entry;
            continue;
        }
        entry->list->Forget(entry);
        delete entry->effect;
        entry = _running.erase(entry);
    }
}

EffectObserver& GetEffectObserver()
{
    // Made on the heap: once the application hands it to the controller
    // manager, the manager owns it and deletes it with itself at exit.
    static EffectObserver* observer = new EffectObserver();
    return *observer;
}

} // namespace Core
