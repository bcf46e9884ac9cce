#pragma once
#include "game/tank/fish/FishWay.h"
#include "game/tank/scene/DepthSlotTable.h"
#include "game/tank/scene/FishTank.h"

#include <gtest/gtest.h>

// A tank with the bounds of the shipped data: swim range -200..1000, water from
// y 60 to 500, out of view beyond -80 and 880.
struct TestTank : FishTank {
    float minX = -200;
    float maxX = 1000;
    float minZ = 0;
    float minY = 60;
    float maxY = 500;
    float invisibleMinX = -80;
    float invisibleMaxX = 880;
    std::vector<Vector3> interestPoints;
    bool tutorial = false;

    float GetMinX() const override { return minX; }
    float GetMaxX() const override { return maxX; }
    float GetMinZ() const override { return minZ; }
    float GetMinY() const override { return minY; }
    float GetMaxY() const override { return maxY; }
    float GetInvisibleMinX() const override { return invisibleMinX; }
    float GetInvisibleMaxX() const override { return invisibleMaxX; }
    std::vector<Vector3> GetInterestPoints() const override { return interestPoints; }
    bool IsTutorial() const override { return tutorial; }
};

// A fish reduced to its path: cruising, and free to change depth unless told.
class TestFish : public FishWay {
public:
    explicit TestFish(const FishTank& tank, float maxAngle = 30, float turnTime = 1,
                      float distPerAnimation = DEFAULT_DIST_PER_ANIMATION)
        : FishWay(tank, Info{maxAngle, turnTime, distPerAnimation})
    {
    }

    bool IsCruising() const override { return true; }
    bool CanChangeDepth() const override { return canChangeDepth; }

    // Places the fish without a segment, as a restored fish is placed.
    void PutAt(float x, float y, int z) { SetPosition(FishPoint(x, y, z)); }

    bool canChangeDepth = true;
};

// Every test leaves the process-wide slot table as it found it: empty.
class TankTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(DepthSlotTable::CountTaken(), 0); }
};
