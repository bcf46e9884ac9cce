/*
 * Runs a group of particle systems on a common clock. Loading appends systems with their
 * schedules, Start resets them, and Update starts each at its bornTime, advances it and retires it
 * once it is spent. The waiting flag keeps a system out of both Update and Draw, before its start
 * and after its end.
 */
#include "game/media/particles/ParticleEffect.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleXml.h"

#include <tinyxml.h>

void ParticleEffect::ScheduledSystem::ReadSchedule(const TiXmlElement* element)
{
    ParticleXml::ReadBool(element, "needStartDeadCounter", needStartDeadCounter);
    ParticleXml::ReadFloat(element, "deadCountTime", deadCountTime);
    ParticleXml::ReadFloat(element, "bornTime", bornTime);
}

void ParticleEffect::Load(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem")) {
        _systems.emplace_back();
        _systems.back().system.Load(child);
        _systems.back().ReadSchedule(child);
    }
}

void ParticleEffect::LoadReferences(const TiXmlElement* element)
{
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem")) {
        _systems.emplace_back();
        // Without a name the system stays empty; having no particles, it counts as spent in its
        // first advanced step.
        if (const char* name = child->Attribute("name"))
            _systems.back().system = GetEffectLibrary().GetSystem(name);
        _systems.back().ReadSchedule(child);
    }
}

void ParticleEffect::Start()
{
    finished = false;
    _time = 0;
    for (ScheduledSystem& scheduled : _systems) {
        scheduled.finished = false;
        scheduled.waiting = true;
        // The position must be set before Reset, which copies it into the particles.
        scheduled.system.positionX = x;
        scheduled.system.positionY = y;
        scheduled.system.Reset();
    }
}

void ParticleEffect::Update(float dt)
{
    if (paused)
        return;
    _time += dt;
    bool allFinished = true;
    for (ScheduledSystem& scheduled : _systems) {
        // Read before the step: the effect ends one update after its last system.
        if (!scheduled.finished)
            allFinished = false;
        // With bornTime 0.5 and steps of 0.2, the third update finds 0.6: the system advances by
        // 0.1, then by 0.2.
        if (!scheduled.finished && _time >= scheduled.bornTime) {
            // The start catches up with the time since bornTime, then the step follows.
            if (scheduled.waiting)
                scheduled.system.Advance(_time - scheduled.bornTime);
            scheduled.waiting = false;
        }
        if (scheduled.waiting)
            continue;
        scheduled.system.Advance(dt);
        if (scheduled.needStartDeadCounter && scheduled.system.Time() >= scheduled.deadCountTime)
            scheduled.system.StopRebirth();
        // The dead count stays 0 until rebirth stops, so a system with particles cannot be spent
        // earlier.
        if (scheduled.system.IsSpent()) {
            scheduled.waiting = true;
            scheduled.finished = true;
        }
    }
    // An effect without systems finishes in its first update.
    if (allFinished)
        finished = true;
}

void ParticleEffect::Stop()
{
    // Only rebirth is cut: particles still waiting with a negative age are born once and live out
    // that life.
    for (ScheduledSystem& scheduled : _systems)
        scheduled.system.StopRebirth();
}

void ParticleEffect::Draw()
{
    for (ScheduledSystem& scheduled : _systems) {
        if (scheduled.waiting)
            continue;
        // Births in the next Advance also use this point; particles already born keep their own
        // base.
        scheduled.system.positionX = x;
        scheduled.system.positionY = y;
        scheduled.system.Draw();
    }
}

bool ParticleEffect::IsEndless() const
{
    // Judged from the schedule alone, so Stop does not change the answer.
    for (const ScheduledSystem& scheduled : _systems)
        if (!scheduled.needStartDeadCounter)
            return true;
    return false;
}
