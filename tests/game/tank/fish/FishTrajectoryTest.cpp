/*
 * Checks where fish are placed and how their next destinations are drawn. Each fish outside the
 * tutorial marks its depth slot in a table shared by all fish; the mark moves with its position
 * and goes when the fish is destroyed. Destinations are drawn at random within limits of distance,
 * slope, depth and tank walls, so most tests set a fixed seed, draw many times and check the
 * limits on each result.
 */
#include "game/core/geometry/Random.h"
#include "game/tank/scene/DepthSlotTable.h"
#include "game/tank/fish/FishTrajectory.h"
#include "support/Failures.h"
#include "../TestTank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

namespace CZ_TEST_FILE {

namespace {

using FishTrajectoryTest = TankTest;

// The fish marks its slot on construction and frees it on destruction, so the returned pointer
// decides how long the slot is held. The angle limits how steeply a new destination may lie above
// or below the start.
std::unique_ptr<FishTrajectory> NewFish(const FishTank& tank, float maxAngle = 30)
{
    auto fish = std::make_unique<FishTrajectory>(tank);
    fish->SetMaxAngle(maxAngle);
    return fish;
}

} // namespace

TEST_F(FishTrajectoryTest, NewFishTakeTheFrontmostFreeSlot)
{
    TestTank tank;
    Random::Srand(5);
    auto first = NewFish(tank);
    auto second = NewFish(tank);
    auto third = NewFish(tank);
    EXPECT_EQ(first->GetPosition().z, 280);
    EXPECT_EQ(second->GetPosition().z, 279);
    EXPECT_EQ(third->GetPosition().z, 278);
    EXPECT_FLOAT_EQ(first->GetPosition().y, 130);
    EXPECT_GE(first->GetPosition().x, 200);
    EXPECT_LE(first->GetPosition().x, 600);
    // The second fish leaving frees its slot for the next one.
    second.reset();
    EXPECT_FALSE(DepthSlotTable::IsTaken(279));
    // This fish lives only to the end of the statement, and slot 279 is free again after it.
    EXPECT_EQ(NewFish(tank)->GetPosition().z, 279);
}

TEST_F(FishTrajectoryTest, ThousandFishComingAndGoingNeverExhaustTheSlots)
{
    TestTank tank;
    Random::Srand(11);
    std::deque<std::unique_ptr<FishTrajectory>> alive;
    for (int i = 0; i < 1000; ++i) {
        // Up to 40 fish at once, each moving to a new depth now and then.
        if (alive.size() == 40)
            alive.pop_front();
        alive.push_back(NewFish(tank));
        // At most 39 others are alive, so even if each holds a slot of its own at the front, one
        // of the 40 slots from 241 to 280 is free.
        EXPECT_GT(alive.back()->GetPosition().z, 280 - 41) << "fish " << i;
        FishTrajectory& some = *alive[static_cast<std::size_t>(i) % alive.size()];
        some.SetPosition(some.GetNewPoint(some.GetPosition(), false));
        // Fish can share a slot, so the table is compared with the number of different slots
        // marked, not with the number of fish.
        EXPECT_EQ(DepthSlotTable::CountTaken(), [&alive] {
            std::vector<bool> seen(281);
            int distinct = 0;
            for (const auto& fish : alive)
                if (!seen[static_cast<std::size_t>(fish->GetMarkedSlot())]) {
                    seen[static_cast<std::size_t>(fish->GetMarkedSlot())] = true;
                    ++distinct;
                }
            return distinct;
        }());
    }
    alive.clear();
    EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
}

TEST_F(FishTrajectoryTest, TheMarkFollowsTheDepthAndSharedSlotsStayTaken)
{
    TestTank tank;
    auto a = NewFish(tank);
    auto b = NewFish(tank);
    // Moving takes the mark along: slot 280, given at creation, becomes free and 150 is taken.
    a->SetPosition(FishPoint(10, 100, 150));
    EXPECT_EQ(a->GetMarkedSlot(), 150);
    EXPECT_FALSE(DepthSlotTable::IsTaken(280));
    EXPECT_TRUE(DepthSlotTable::IsTaken(150));
    // Two fish meeting on one slot: the first leaving does not free it for the other.
    b->SetPosition(FishPoint(10, 100, 150));
    a.reset();
    EXPECT_TRUE(DepthSlotTable::IsTaken(150));
    b.reset();
    EXPECT_FALSE(DepthSlotTable::IsTaken(150));

    // A depth outside the table marks nothing, and the way back marks again.
    auto c = NewFish(tank);
    // The slots end at 280, so 300 has none. The old mark is still given up, which leaves the
    // table empty.
    c->SetPosition(FishPoint(10, 100, 300));
    EXPECT_EQ(c->GetMarkedSlot(), -1);
    EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
    c->SetPosition(FishPoint(10, 100, 120));
    EXPECT_EQ(c->GetMarkedSlot(), 120);
    EXPECT_TRUE(DepthSlotTable::IsTaken(120));
}

TEST_F(FishTrajectoryTest, TutorialFishKeepToTheFrontStripAndOutOfTheTable)
{
    TestTank tank;
    // Set before the fish is made, since the slot is chosen on creation.
    tank.tutorial = true;
    Random::Srand(3);
    auto fish = NewFish(tank);
    EXPECT_EQ(fish->GetMarkedSlot(), -1);
    EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
    // Odd and even rounds ask without and with interest points; both must stay in the strip.
    for (int i = 0; i < 200; ++i) {
        FishPoint p = fish->GetNewPoint(fish->GetPosition(), i % 2 == 0);
        EXPECT_GE(p.x, 100);
        EXPECT_LE(p.x, 700);
        EXPECT_GE(p.y, 100);
        EXPECT_LE(p.y, 150);
        EXPECT_EQ(p.z, 280);
        fish->SetPosition(p);
    }
    EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
}

TEST_F(FishTrajectoryTest, NewPointsStayInTheTankAndMoveFarEnough)
{
    TestTank tank;
    tank.minZ = 0.25f;
    Random::Srand(17);
    auto fish = NewFish(tank, 30);
    float middle = (tank.minY + tank.maxY) / 2;
    for (float fromX : {-200.0f, -150.0f, 0.0f, 400.0f, 850.0f, 1000.0f}) {
        for (int i = 0; i < 200; ++i) {
            FishPoint from(fromX, 300, 100 + i % 150);
            // Starts as true, so that reading false afterwards proves the call wrote it.
            bool fromInterest = true;
            FishPoint p = fish->GetNewPoint(from, false, &fromInterest);
            EXPECT_FALSE(fromInterest);
            EXPECT_GE(std::fabs(p.x - from.x), 200 - 1e-3f) << fromX;
            EXPECT_GE(p.x, tank.minX);
            EXPECT_LE(p.x, tank.maxX);
            // The largest change in height for the distance covered: at 200 across and 30 degrees
            // it is about 115. From y 300 the point may then lie between 280, the middle of the
            // tank, and about 415.
            float h = std::fabs(p.x - from.x) * std::tan(30 * 3.14159265f / 180);
            EXPECT_GE(p.y, std::max(middle, from.y - h) - 1e-3f);
            EXPECT_LE(p.y, std::min(tank.maxY, from.y + h));
            // Depth changes by at most 40 slots at a time.
            EXPECT_LE(std::abs(p.z - from.z), 40);
            EXPECT_GE(p.z, 70); // 0.25 of 280
        }
    }
}

TEST_F(FishTrajectoryTest, NearAWallTheNewPointWrapsToTheFarSide)
{
    TestTank tank;
    tank.minX = 0;
    tank.maxX = 800;
    auto fish = NewFish(tank);
    // Draw until a value lands within 200 left of a fish at x 100: it must wrap.
    Random::Srand(1);
    int wrapped = 0;
    for (int i = 0; i < 400; ++i) {
        FishPoint p = fish->GetNewPoint(FishPoint(100, 300, 140), false);
        // 100 - 200 lies 100 beyond the wall: 100 before the far wall.
        wrapped += p.x == 700 ? 1 : 0;
        // Left of x 100 there is no room for the least move of 200, so a valid point is either 300
        // or more directly, or wrapped to 700.
        EXPECT_GE(p.x, 300) << i;
    }
    EXPECT_GT(wrapped, 0);
}

TEST_F(FishTrajectoryTest, DepthDrawsAtTheFrontAndAmongTakenSlots)
{
    TestTank tank;
    auto fish = NewFish(tank);
    // Parked at depth 0, the fish leaves its front slot, so its own mark does not stand in the way
    // of the draws.
    fish->SetPosition(FishPoint(0, 300, 0));
    Random::Srand(23);
    // Everything drawn above 279 (29 of the 80 values) becomes exactly 280.
    int front = 0;
    // 29 of 80 values over 300 draws give about 109 hits on 280, well above the 70 asked for
    // below.
    for (int i = 0; i < 300; ++i) {
        int z = fish->GetNewPoint(FishPoint(0, 300, 270), false).z;
        EXPECT_LE(z, 280);
        EXPECT_GE(z, 230);
        front += z == 280 ? 1 : 0;
    }
    EXPECT_GT(front, 70);
    fish.reset();

    // Every slot from 60 to 140 taken: the depth stays where it is.
    std::vector<std::unique_ptr<FishTrajectory>> crowd;
    for (int z = 60; z <= 140; ++z) {
        // Each fish is created at the frontmost free slot and then moved to its place in the
        // crowd.
        crowd.push_back(NewFish(tank));
        crowd.back()->SetPosition(FishPoint(0, 300, z));
    }
    // The crowd starts at 60, so number 40 is the fish at depth 100. Its reach of 40 either way is
    // exactly the range filled, which leaves it no free slot to move to.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(crowd[40]->GetNewPoint(FishPoint(0, 300, 100), false).z, 100);
}

TEST_F(FishTrajectoryTest, InterestPointsAndTheirFallback)
{
    TestTank tank;
    auto fish = NewFish(tank);
    Random::Srand(2);
    bool fromInterest = false;
    // No plants: the ordinary choice.
    fish->GetNewPoint(FishPoint(0, 300, 100), true, &fromInterest);
    EXPECT_FALSE(fromInterest);

    // The third value is a share of the 280 depth slots: 0.5 gives slot 140 and 0.25 gives slot
    // 70.
    tank.interestPoints = {Vector3(120, 40, 0.5f), Vector3(640, 55, 0.25f)};
    for (int i = 0; i < 50; ++i) {
        FishPoint p = fish->GetNewPoint(FishPoint(0, 300, 100), true, &fromInterest);
        EXPECT_TRUE(fromInterest);
        if (p.x == 120) {
            EXPECT_EQ(p.z, 140);
            // The height is drawn 30 to 50 above the point's own 40, while x is taken over
            // exactly.
            EXPECT_GE(p.y, 70);
            EXPECT_LE(p.y, 90);
        } else {
            EXPECT_FLOAT_EQ(p.x, 640);
            EXPECT_EQ(p.z, 70);
        }
    }
}

TEST_F(FishTrajectoryTest, DegenerateTanksGiveAPointInside)
{
    TestTank tank;
    // Narrower than the least move: the wrapped x would leave the range.
    tank.minX = 300;
    // The tank is 100 wide but the least move is 200: from x 350 both 150 and 550 lie outside, so
    // the usual distance cannot be kept.
    tank.maxX = 400;
    Random::Srand(9);
    auto steep = NewFish(tank, 90);
    for (int i = 0; i < 100; ++i) {
        FishPoint p;
        // An empty text means no check failed inside the call; the point comes out through the
        // captured variable.
        EXPECT_EQ(FailureOf([&] { p = steep->GetNewPoint(FishPoint(350, 300, 100), false); }), "");
        EXPECT_GE(p.x, 300);
        EXPECT_LE(p.x, 400);
        // A slope of 90 degrees: any height in the upper half, never NaN.
        EXPECT_GE(p.y, 280);
        EXPECT_LE(p.y, 500);
    }
}

} // namespace CZ_TEST_FILE
