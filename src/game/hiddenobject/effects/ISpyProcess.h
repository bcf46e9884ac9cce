#pragma once
#include "game/core/objects/Interface.h"

// A short timed animation of a level or of its statistics (the level-complete
// fireworks, a bonus text, a statistics row), kept by an ISpyProcessesLayer
// until it reports that it is over.
class ISpyProcess : public Interface {
public:
    ~ISpyProcess() noexcept(false) override {}

    virtual bool IsFinished() = 0;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
};
