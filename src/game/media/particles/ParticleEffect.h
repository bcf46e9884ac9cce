#pragma once
#include "game/media/particles/ParticleSystem.h"

#include <vector>

class TiXmlElement;

// A named group of particle systems that start at fixed times after the effect
// starts and may end by themselves. A value: owners copy the library's effect
// for every showing and move it on and draw it themselves.
class ParticleEffect {
public:
    // A system with its place in the effect's schedule.
    struct ScheduledSystem {
        ParticleSystem system;
        // Effect time at which the system starts.
        float bornTime = 0;
        // The system ends: from deadCountTime of its own time on, dying particles are not reborn.
        bool needStartDeadCounter = false;
        float deadCountTime = 0;
        // Not running: not started yet, or finished. Neither advanced nor drawn.
        bool waiting = true;
        bool finished = false;

        void ReadSchedule(const TiXmlElement* element);
    };

    // Appends the element's systems, each a whole system definition.
    void Load(const TiXmlElement* element);
    // Appends the element's systems, each a library system named by reference.
    void LoadReferences(const TiXmlElement* element);

    // Starts or restarts every system at the effect's x, y.
    void Start();
    void Update(float dt);
    void Draw();
    // Every system stops emitting; the particles out already live on.
    void Stop();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    // Some system never stops being reborn, so the effect never ends by itself.
    bool IsEndless() const;

    const std::vector<ScheduledSystem>& Systems() const { return _systems; }
    float Time() const { return _time; }

    // Owners read and write these directly.
    float x = 0;
    float y = 0;
    bool finished = false;
    bool paused = false;

private:
    float _time = 0;
    std::vector<ScheduledSystem> _systems;
};
