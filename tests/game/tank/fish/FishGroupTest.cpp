#include "../FishFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

class FishGroupTest : public FishTest {
protected:
    ~FishGroupTest() noexcept override {}

    // The player's store outlives each test: every group starts from a clean one.
    void SetUp() override
    {
        FishTest::SetUp();
        ClearGroups();
    }

    void TearDown() override
    {
        scene->clients.clear();
        ClearGroups();
        FishTest::TearDown();
    }

    static void ClearGroups()
    {
        for (std::string name : {std::string(GROUP), std::string(GROUP) + "1", std::string("School")})
            for (const std::string& variable : {name, name + "Amount"})
                if (PermanentStorage::IsLocalNameDefined(variable))
                    PermanentStorage::UndefLocalName(variable);
    }

    static constexpr const char* GROUP = "GuppyControlTemplate1";
    static constexpr const char* COUNT = "GuppyControlTemplate1Amount";

    // Every fish made here swims right from x 100 towards x 700 at depth 150.
    ObjectWeakPointer<FishControl> MakeSwimmer(int state = FishStates::SWIM)
    {
        return MakeFish(SavedFish(state, 400, 200, 150, 100, 700, 150,
                                  state == FishStates::STUDY ? R"(studyStartSpeed="55" studyStartDist="12")" : ""));
    }

    // A straight path ahead of the swimmers, at their height and depth.
    static GroupPath StraightPath(int points)
    {
        GroupPath path;
        for (int i = 0; i < points; ++i) {
            GroupPathPoint point;
            point.point = FishPoint(600.0f + 100 * i, 200, 150);
            point.arrivalTime = 2.0f * (i + 1);
            path.push_back(point);
        }
        return path;
    }

    static bool Defined(const std::string& name) { return PermanentStorage::IsLocalNameDefined(name); }
};

TEST_F(FishGroupTest, TwoFreeFishOfAKindFormAGroupAlongTenPoints)
{
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    ObjectWeakPointer<FishControl> second = MakeSwimmer();
    ASSERT_FALSE(Defined(GROUP));

    EXPECT_TRUE(first->ExecuteCommand("try create group"));
    EXPECT_EQ(first->GetState(), FishStates::GROUP_PATH);
    EXPECT_EQ(second->GetState(), FishStates::GROUP_PATH);
    EXPECT_EQ(first->GetGroupNumber(), 1);
    EXPECT_EQ(second->GetGroupNumber(), 2);
    EXPECT_EQ(first->GetGroupVariable(), GROUP);
    EXPECT_EQ(PermanentStorage::GetLocalInt(COUNT), 2);
    // The group's variable starts as the path's total time.
    EXPECT_GT(PermanentStorage::GetLocalFloat(GROUP), 0.0f);
    EXPECT_FALSE(first->ExecuteCommand("group ready"));

    // On the next frame each member heads for its first point and nine wait
    // (ten when the first lies behind: it waits until the fish can turn).
    first->Update(0);
    second->Update(0);
    for (ObjectWeakPointer<FishControl> fish : {first, second}) {
        EXPECT_GE(fish->GetQueueSize(), 9u);
        EXPECT_LE(fish->GetQueueSize(), 10u);
    }
}

TEST_F(FishGroupTest, MembersKeepTheirSideOfThePathByIndex)
{
    // Above, to the right, below and to the left of the line, at distances
    // that grow with depth: k = (150 / 280 + 1) x 17.5.
    const float k = (150.0f / 280 + 1) * 17.5f;
    struct Case {
        int index;
        float minDx, maxDx, minDy, maxDy;
    };
    const Case cases[] = {
        {0, 0, 0, k, 2 * k},
        {1, k / 2, k, 0, 0},
        {2, 0, 0, -2 * k, -k},
        {3, -k, -k / 2, 0, 0},
    };
    GroupPath path = StraightPath(3);
    for (const Case& c : cases) {
        ObjectWeakPointer<FishControl> fish = MakeSwimmer();
        ASSERT_TRUE(fish->JoinGroupPath(path, c.index, "School"));
        EXPECT_EQ(PermanentStorage::GetLocalInt("SchoolAmount"), c.index + 1);
        EXPECT_EQ(fish->GetGroupNumber(), c.index + 1);
        fish->Update(0);
        const FishPoint& target = fish->GetPointB();
        float dx = target.x - path[0].point.x;
        float dy = target.y - path[0].point.y;
        EXPECT_GE(dx, c.minDx - 0.01f) << c.index;
        EXPECT_LE(dx, c.maxDx + 0.01f) << c.index;
        EXPECT_GE(dy, c.minDy - 0.01f) << c.index;
        EXPECT_LE(dy, c.maxDy + 0.01f) << c.index;
        EXPECT_EQ(target.z, 150);
        EXPECT_EQ(fish->GetQueueSize(), path.size() - 1);
    }
}

TEST_F(FishGroupTest, TheLastMemberAtThePathEndRemovesTheGroupsVariables)
{
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    ObjectWeakPointer<FishControl> second = MakeSwimmer();
    PermanentStorage::SetLocalFloat("School", 4);
    GroupPath path = StraightPath(2);
    ASSERT_TRUE(first->JoinGroupPath(path, 0, "School"));
    ASSERT_TRUE(second->JoinGroupPath(path, 1, "School"));

    // The members reach the end one after the other; the count follows them.
    bool sawOne = false;
    for (int frame = 0; frame < 3000 && (first->GetGroupNumber() != 0 || second->GetGroupNumber() != 0); ++frame) {
        first->Update(0.02f);
        second->Update(0.02f);
        if ((first->GetGroupNumber() == 0) != (second->GetGroupNumber() == 0)) {
            sawOne = true;
            EXPECT_EQ(PermanentStorage::GetLocalInt("SchoolAmount"), 1);
            EXPECT_TRUE(Defined("School"));
        }
    }
    EXPECT_TRUE(sawOne);
    EXPECT_EQ(first->GetGroupNumber(), 0);
    EXPECT_EQ(second->GetGroupNumber(), 0);
    EXPECT_EQ(first->GetState(), FishStates::SWIM);
    EXPECT_EQ(second->GetState(), FishStates::SWIM);
    EXPECT_FALSE(Defined("School"));
    EXPECT_FALSE(Defined("SchoolAmount"));
}

TEST_F(FishGroupTest, UngroupGivesBackTheEarlierStateAndLeavesNoVariableBehind)
{
    ObjectWeakPointer<FishControl> studying = MakeSwimmer(FishStates::STUDY);
    ObjectWeakPointer<FishControl> swimming = MakeSwimmer();
    ASSERT_EQ(studying->GetState(), FishStates::STUDY);
    ASSERT_TRUE(studying->ExecuteCommand("try create group"));
    EXPECT_EQ(PermanentStorage::GetLocalInt(COUNT), 2);

    EXPECT_FALSE(studying->ExecuteCommand("ungroup"));
    EXPECT_EQ(studying->GetState(), FishStates::STUDY);
    EXPECT_EQ(studying->GetGroupNumber(), 0);
    EXPECT_EQ(PermanentStorage::GetLocalInt(COUNT), 1);
    EXPECT_TRUE(Defined(GROUP));

    EXPECT_FALSE(swimming->ExecuteCommand("ungroup"));
    EXPECT_EQ(swimming->GetState(), FishStates::SWIM);
    // The last one out takes the group's path variable too, so the names of
    // later groups do not grow and the player's store does not fill up.
    EXPECT_FALSE(Defined(COUNT));
    EXPECT_FALSE(Defined(GROUP));

    ASSERT_TRUE(swimming->ExecuteCommand("try create group"));
    EXPECT_EQ(swimming->GetGroupVariable(), GROUP);
}

TEST_F(FishGroupTest, ANameInUseGetsAnotherOne)
{
    PermanentStorage::SetLocalFloat(GROUP, 1);
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    MakeSwimmer();
    ASSERT_TRUE(first->ExecuteCommand("try create group"));
    EXPECT_EQ(first->GetGroupVariable(), std::string(GROUP) + "1");
}

TEST_F(FishGroupTest, NoGroupWithoutTwoFreeFish)
{
    // One fish alone.
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    EXPECT_FALSE(first->ExecuteCommand("try create group"));
    EXPECT_EQ(first->GetState(), FishStates::SWIM);

    // A second fish already busy (state 6 and above) does not answer "group ready".
    ObjectWeakPointer<FishControl> second = MakeSwimmer();
    for (int busy : {FishStates::GROUP_PATH, FishStates::STUDY_BY_CLICK, FishStates::RELEASED}) {
        second->SetState(busy);
        EXPECT_FALSE(first->ExecuteCommand("try create group")) << busy;
        EXPECT_FALSE(second->JoinGroupPath(StraightPath(2), 0, "School")) << busy;
        EXPECT_EQ(first->GetState(), FishStates::SWIM) << busy;
        EXPECT_FALSE(Defined(GROUP)) << busy;
    }
    // Fish of another kind do not count.
    EXPECT_EQ(scene->GetFishOfKind("Carp").size(), 0u);
}

TEST_F(FishGroupTest, ASavedMemberComesBackSwimmingAndNoLongerCounts)
{
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    ObjectWeakPointer<FishControl> second = MakeSwimmer();
    ASSERT_TRUE(first->ExecuteCommand("try create group"));
    ObjectSmartPointer<XmlElement> saved = second->SaveState();
    ASSERT_TRUE(saved != NULL);
    EXPECT_EQ(saved->GetFirstChildElement("state")->GetIntAttribute("stateId"), FishStates::SWIM);
    EXPECT_EQ(PermanentStorage::GetLocalInt(COUNT), 1);
    EXPECT_EQ(second->GetGroupNumber(), 0);
}

TEST_F(FishGroupTest, AMemberThatLeavesTheTankLeavesItsGroup)
{
    ObjectWeakPointer<FishControl> first = MakeSwimmer();
    MakeSwimmer();
    ASSERT_TRUE(first->ExecuteCommand("try create group"));
    scene->clients.pop_back();
    EXPECT_EQ(PermanentStorage::GetLocalInt(COUNT), 1);
    scene->clients.pop_back();
    EXPECT_FALSE(Defined(COUNT));
    EXPECT_FALSE(Defined(GROUP));
}

} // namespace CZ_TEST_FILE
