#pragma once
#include "game/core/geometry/FPoint.h"

// The penalty fish and the penalty bubbles they blow.
class FieldPenaltyLayer {
public:
    virtual ~FieldPenaltyLayer() = default;
    // A click on a fish or a bubble is taken by it.
    virtual bool HitTest(FPoint p) = 0;
    virtual void AddBubble(FPoint p) = 0;
    // New fish until three swim; ignoresLifeTime keeps them until released.
    virtual void SpawnFish(bool ignoresLifeTime) = 0;
    virtual void ReleaseFish() = 0;
    virtual void Update(float dt) = 0;
    // The bubbles, then the fish.
    virtual void Draw() = 0;
};
