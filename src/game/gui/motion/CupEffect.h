#pragma once
#include "game/core/objects/Interface.h"

// An effect of the cup screens (a cup flying along its path), moved and drawn
// by the screen that shows it.
class CupEffect : public Interface {
public:
    ~CupEffect() noexcept(false) override {}

    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
};
