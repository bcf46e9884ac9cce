#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/geometry/Point.h"

// A picture sequence advanced by time (videos).
class CAnimation : public virtual Interface {
public:
    virtual void SetFrame(int frame) = 0;
    // Advances the playing time by dt seconds; answers 0.
    virtual float Update(float dt) = 0;
    // The current frame with its lower left corner at the position.
    virtual void Draw(Point position) = 0;
};
