#pragma once
#include "game/core/geometry/Math.h"
#include "game/tank/fish/FishPoint.h"

class FishTank;

// The innermost part of every tank fish: its position, its tank, the choice of
// new random destinations inside the tank, and the depth slot it holds.
class FishTrajectory {
public:
    // The largest depth change of one destination.
    static constexpr int MAX_DEPTH_STEP = 40;
    // A new destination lies at least this far away in x.
    static constexpr float MIN_HORIZONTAL_MOVE = 200.0f;

    // The tank outlives its fish (it owns them).
    explicit FishTrajectory(const FishTank& tank);
    virtual ~FishTrajectory();
    FishTrajectory(const FishTrajectory&) = delete;
    FishTrajectory& operator=(const FishTrajectory&) = delete;

    // The next random destination from current; fromInterestPoint (when given)
    // tells whether a water plant was chosen.
    FishPoint GetNewPoint(const FishPoint& current, bool useInterestPoints, bool* fromInterestPoint = nullptr) const;

    const FishPoint& GetPosition() const { return _position; }
    // Puts the fish somewhere else (a restored fish); its slot mark follows.
    void SetPosition(const FishPoint& position);

    float GetMaxAngle() const { return _maxAngle; }
    void SetMaxAngle(float degrees) { _maxAngle = degrees; }

    // The slot this fish marks in the depth slot table, -1 for none (tutorial
    // fish, or a depth outside the table).
    int GetMarkedSlot() const { return _markedSlot; }

protected:
    const FishTank& GetTank() const { return _tank; }
    // Every change of the depth goes through here, so the mark moves with it.
    void SetDepthSlot(int z);
    void SetX(float x) { _position.x = x; }
    void SetY(float y) { _position.y = y; }

private:
    void MoveMark(int z);

    const FishTank& _tank;
    FishPoint _position;
    float _maxAngle = 0; // degrees
    // Tutorial fish stay out of the slot table for their whole life.
    bool _usesSlots = false;
    int _markedSlot = -1;
};
