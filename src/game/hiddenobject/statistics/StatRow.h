#pragma once
#include "game/core/objects/Interface.h"

namespace Stat {

// One piece of the statistics presentation, updated every frame and drawn
// when its layer's marker draws. The level's timed processes have the same
// three operations; the rows keep to this small interface of their own so
// that the statistics screen depends on nothing of the level's field.
class Row : public Interface {
public:
    ~Row() noexcept(false) override {}
    // The rows keep showing their end state: none ever finishes.
    virtual bool IsFinished() { return false; }
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
};

} // namespace Stat
