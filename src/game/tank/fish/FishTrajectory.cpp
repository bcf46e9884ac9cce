/*
 * Picks where a tank fish starts and where it swims next, and keeps the shared depth slot table in
 * step with its depth. The constructor finds a free slot and marks it, later depth changes move
 * that mark, and the destructor gives it back. Choosing a destination only reads the table and
 * reserves nothing, so two fish may choose the same slot before either gets there.
 */
#include "game/tank/fish/FishTrajectory.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/tank/scene/DepthSlotTable.h"
#include "game/tank/scene/FishTank.h"

#include <cmath>

namespace {

constexpr float START_MIN_X = 200.0f;
constexpr float START_X_SPAN = 400.0f;
constexpr float START_Y = 130.0f;
// The tutorial keeps fish in a strip in front of the player.
constexpr float TUTORIAL_MIN_X = 100.0f;
constexpr float TUTORIAL_X_SPAN = 600.0f;
constexpr float TUTORIAL_MIN_Y = 100.0f;
constexpr float TUTORIAL_Y_SPAN = 50.0f;
// A visit to a plant ends a little above it.
constexpr float INTEREST_LIFT = 30.0f;
constexpr float INTEREST_LIFT_SPAN = 20.0f;
// Closer than this to the current depth a taken slot is not worth avoiding.
constexpr int SLOT_SEARCH_STOP = 2;

FishPoint TutorialPoint()
{
    float x = TUTORIAL_MIN_X + Random::Share() * TUTORIAL_X_SPAN;
    float y = TUTORIAL_MIN_Y + Random::Share() * TUTORIAL_Y_SPAN;
    return FishPoint(x, y, FishPoint::MAX_SLOT);
}

} // namespace

FishTrajectory::FishTrajectory(const FishTank& tank) : _tank(tank)
{
    // Returning here leaves _usesSlots false, so later depth changes never mark a slot for a
    // tutorial fish.
    if (_tank.IsTutorial()) {
        _position = TutorialPoint();
        return;
    }
    _position = FishPoint(START_MIN_X + Random::Share() * START_X_SPAN, START_Y, FishPoint::MAX_SLOT);
    // The search steps down from MAX_SLOT to the first free slot but stops at 0 even when that is
    // taken.
    while (DepthSlotTable::IsTaken(_position.z) && _position.z > 0)
        --_position.z;
    _usesSlots = true;
    MoveMark(_position.z);
}

FishTrajectory::~FishTrajectory() { MoveMark(-1); }

void FishTrajectory::SetPosition(const FishPoint& position)
{
    _position.x = position.x;
    _position.y = position.y;
    SetDepthSlot(position.z);
}

void FishTrajectory::SetDepthSlot(int z)
{
    _position.z = z;
    if (_usesSlots)
        MoveMark(z);
}

// The old slot is released before the new one is taken. A z outside the table, such as the
// destructor's -1, leaves the fish with no mark.
void FishTrajectory::MoveMark(int z)
{
    if (z == _markedSlot)
        return;
    if (_markedSlot >= 0)
        DepthSlotTable::Release(_markedSlot);
    _markedSlot = -1;
    if (0 <= z && z <= DepthSlotTable::LAST_SLOT) {
        DepthSlotTable::Take(z);
        _markedSlot = z;
    }
}

FishPoint FishTrajectory::GetNewPoint(const FishPoint& current, bool useInterestPoints, bool* fromInterestPoint) const
{
    if (fromInterestPoint)
        *fromInterestPoint = false;
    // Plants come before the tutorial strip, and their points skip the limits and slot search
    // below; without plants the choice falls through.
    if (useInterestPoints) {
        std::vector<Vector3> points = _tank.GetInterestPoints();
        if (!points.empty()) {
            // Subtracting 0.001 keeps the index in range even for a share of 1: with 3 points,
            // 2.999 truncates to 2.
            int index = static_cast<int>(Random::Share() * (static_cast<float>(points.size()) - 0.001f));
            const Vector3& point = points[static_cast<std::size_t>(index)];
            if (fromInterestPoint)
                *fromInterestPoint = true;
            return FishPoint(point.x, point.y + INTEREST_LIFT + Random::Share() * INTEREST_LIFT_SPAN,
                             Math::round(point.z * FishPoint::MAX_SLOT));
        }
    }
    if (_tank.IsTutorial())
        return TutorialPoint();

    float minX = _tank.GetMinX();
    float maxX = _tank.GetMaxX();
    FishPoint v;
    v.x = minX + Random::Share() * (maxX - minX - 0.001f);
    // Too short a move is stretched to 200, then wrapped round the tank: in 0..800, from 700, a
    // draw of 750 becomes 900 and then 100.
    if (std::fabs(v.x - current.x) < MIN_HORIZONTAL_MOVE) {
        v.x = v.x >= current.x ? current.x + MIN_HORIZONTAL_MOVE : current.x - MIN_HORIZONTAL_MOVE;
        if (v.x < minX)
            v.x = maxX - (minX - v.x);
        else if (v.x > maxX)
            v.x = minX + (v.x - maxX);
    }
    // A range narrower than the least move cannot hold the wrapped x: the fish
    // then goes to the far edge instead of leaving the tank.
    if (v.x < minX || v.x > maxX)
        v.x = v.x < minX ? maxX : minX;

    float minY = _tank.GetMinY();
    float maxY = _tank.GetMaxY();
    // The greatest climb or drop that keeps the path within _maxAngle: 200 across at 45 degrees
    // allows about 200 either way.
    float h = std::fabs(v.x - current.x) * std::tan(_maxAngle * Math::DEGREES_TO_RADIANS);
    // A slope of 90 degrees or more allows any height.
    if (!std::isfinite(h) || h < 0)
        h = maxY - minY;
    v.y = current.y - h + Random::Share() * (2 * h - 0.001f);
    float middle = (minY + maxY) / 2;
    // Applied after the slope, so a destination may be steeper than _maxAngle allows.
    if (v.y < middle)
        v.y = middle;
    if (v.y > maxY)
        v.y = maxY;

    // Truncation makes the step run from -40 to +39.
    v.z = current.z - MAX_DEPTH_STEP + static_cast<int>(Random::Share() * (2 * MAX_DEPTH_STEP - 0.001f));
    int minZ = Math::round(_tank.GetMinZ() * FishPoint::MAX_SLOT);
    if (v.z < minZ)
        v.z = minZ;
    if (v.z > FishPoint::MAX_SLOT - 1)
        v.z = FishPoint::MAX_SLOT;
    // Each pass halves the distance to the current depth, so the loop ends: from 50, a taken 90
    // tries 70, 60, 55, then 52.
    while (Math::Abs(v.z - current.z) > SLOT_SEARCH_STOP && DepthSlotTable::IsTaken(v.z))
        v.z = (current.z + v.z) / 2;
    if (Math::Abs(v.z - current.z) <= SLOT_SEARCH_STOP && DepthSlotTable::IsTaken(v.z))
        v.z = current.z;

    ASSERT_TEXT(minX <= v.x && v.x <= maxX, "_parent->GetMinX() <= v.x && v.x <= _parent->GetMaxX()");
    return v;
}
