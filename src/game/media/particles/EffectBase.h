#pragma once
#include "game/core/objects/Interface.h"

// A short visual effect (a bubble puff, a rising text) that its owner keeps in
// a layered list, moves on every frame and erases once it says it is over.
class EffectBase : public Interface {
public:
    ~EffectBase() noexcept(false) override {}

    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // The effect is over and may be erased.
    virtual bool IsFinished() = 0;
};
