#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/statistics/StatDelay.h"
#include "game/hiddenobject/statistics/StatRow.h"
#include "game/media/particles/ParticleEffectWrapper.h"

#include <string>

namespace Stat {

// A bonus flying from a panel of the level screen to its amount: a train
// starts 0.7 s before the amount enters, crosses in a curve and arrives just
// left of the amount as it bursts in. The panel it comes from has phases of
// its own (glows, pulses, masks) that the members add.
class Flight : public Row {
public:
    // (x, y): the amount; t: when it enters; (innerX, innerY): the rows' origin
    // on screen; (fromX, fromY): the panel on the level screen.
    Flight(float x, float y, float t, int innerX, int innerY, float fromX, float fromY);
    ~Flight() noexcept(false) override {}

    bool HasTrain() const { return _train != NULL; }
    FPoint GetTrainPos() const;

protected:
    // The train of a fast-forward step leaves no effect.
    void UpdateTrain(float dt);
    void DrawTrain();
    // The level screen's control of that name drawn over the dialog, scaled
    // about (cx, cy) of the screen.
    void DrawHolder(const std::string& holder, float cx, float cy, float scale);

    FPoint _start;
    FPoint _arrival;
    float _innerX;
    float _innerY;

private:
    Delay _trainStart;
    Delay _flight;
    ObjectSmartPointer<ParticleEffectWrapper> _train;
};

// Sine of the phase: 0 at its ends, 1 in its middle.
float Swell(float progress);

} // namespace Stat
