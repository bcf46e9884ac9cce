#include "game/tank/fish/FishSlave.h"
#include "support/Failures.h"
#include "../FishFixture.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

class FishSlaveTest : public FishTest {
protected:
    ~FishSlaveTest() noexcept override {}

    void TearDown() override
    {
        followers.clear();
        tank = ObjectSmartPointer<ZOrderControl>();
        // The fish outside the tank hold pictures that the setting's end releases.
        scene->clients.clear();
        setting.reset();
        FishTest::TearDown();
    }

    // A leader at x, heading right for toX, at y 200 and depth slot 150.
    ObjectWeakPointer<FishControl> MakeLeader(float x, float toX = 700)
    {
        return MakeFish(SavedFish(FishStates::SWIM, x, 200, 150, x - 300, toX, 150));
    }

    // A follower of the leader placed at x, heading right for toX.
    ObjectWeakPointer<FishSlave> MakeFollower(ObjectWeakPointer<FishControl> leader, float x, float toX, int index = 1)
    {
        auto doc = ReadText(SavedFish(FishStates::SWIM, x, 200, 150, x - 300, toX, 150));
        ObjectWeakPointer<XmlElement> xe = doc->GetRootElement();
        ObjectSmartPointer<FishSlave> follower(
            new FishSlave(scene, xe, xe->GetFirstChildElement("state"), leader, index));
        followers.push_back(follower);
        return follower;
    }

    // A tank holding one schooling fish, which brings its three followers.
    ObjectWeakPointer<FishControl> MakeSchoolInTank()
    {
        ObjectSmartPointer<XmlElement> xml = TemplateXml("");
        xml->GetFirstChildElement("fishInfo")->SetAttribute("school", "1.0");
        TemplateLib::UnregisterTemplate("GuppyControlTemplate");
        TemplateLib::RegisterTemplate("GuppyControlTemplate", xml);
        setting = std::make_unique<TankSetting>(folder);
        RegisterFishControl();
        tank = MakeTank(TankText(R"(useStorage="false")",
                                 "<defaultLayout>" + SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150) +
                                     "</defaultLayout>"));
        if (tank->GetClients().size() != 1u)
            return ObjectWeakPointer<FishControl>();
        return tank->GetClients().front().DynamicCast<FishControl>();
    }

    std::vector<ObjectSmartPointer<FishSlave>> followers;
    std::unique_ptr<TankSetting> setting;
    ObjectSmartPointer<ZOrderControl> tank;
};

TEST_F(FishSlaveTest, FollowersKeepTheirRowsBehindTheLeader)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400);
    const float rows[] = {20, 0, -20};
    for (int index = 0; index < 3; ++index) {
        FPoint offset = MakeFollower(leader, 400, 700, index)->GetFormationOffset();
        EXPECT_GE(offset._x, 5.0f) << index;
        EXPECT_LE(offset._x, 15.0f) << index;
        EXPECT_NEAR(offset._y, rows[index], 1e-4f) << index;
    }
}

TEST_F(FishSlaveTest, AFollowerTakesOverTheLeadersDestinationUnlessItHasItAlready)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400, 700);
    ObjectWeakPointer<FishSlave> behind = MakeFollower(leader, 300, 650);
    behind->Update(0.02f);
    EXPECT_EQ(behind->GetPointB().x, leader->GetPointB().x);
    EXPECT_EQ(behind->GetState(), FishStates::GROUP_PATH);
    EXPECT_FALSE(behind->HasStopFlag());

    ObjectWeakPointer<FishSlave> same = MakeFollower(leader, 300, 700.5f);
    same->Update(0.02f);
    EXPECT_EQ(same->GetPointB().x, 700.5f);
    EXPECT_EQ(same->GetState(), FishStates::SWIM);
}

TEST_F(FishSlaveTest, ALeaderAtAStudyPointHasItsFollowersStudyItToo)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400, 700);
    ASSERT_TRUE(leader->ExecuteCommand("order to 600,300,150,20,90"));
    ASSERT_TRUE(leader->HasStopFlag());
    ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 300, 650);
    follower->Update(0.02f);
    const FishPoint& target = leader->GetPointB();
    EXPECT_EQ(follower->GetStudyPoint(), target);
    EXPECT_TRUE(follower->HasStopFlag());
    // The mouth (2, 10 in the picture) stops 5 in front of the point.
    EXPECT_NEAR(follower->GetPointB().x, target.x + 5 - 2, 1e-3f);
    EXPECT_NEAR(follower->GetPointB().y, target.y - 10, 1e-3f);
    EXPECT_TRUE(follower->IsInLove());
}

TEST_F(FishSlaveTest, AFollowerMatchesTheLeadersSpeed)
{
    // One frame of the rule from a follower at 400 heading for 700 (300 to
    // go) behind a leader heading for 700 too, placed so that the leader's
    // way left is the given amount beyond the follower's own less its scatter.
    struct Case {
        const char* what;
        float leaderBeyond;
        float expected; // from a follower speed of 100, leader at 70
    };
    const float acceleration = 20;
    const Case cases[] = {
        {"far behind: one step faster", -100, 100 + acceleration},
        {"ahead: one step slower", 100, 100 - acceleration},
        {"in place: the leader's speed", 0, 70},
    };
    for (const Case& c : cases) {
        // The same draws make the same follower again, behind a leader moved to its place.
        Random::Srand(SEED);
        ObjectWeakPointer<FishControl> leader = MakeLeader(400);
        ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 400, 700);
        float scatter = follower->GetScatterSway()._dx;
        float leaderLeft = 300 - scatter + c.leaderBeyond;
        scene->clients.pop_back();
        Random::Srand(SEED);
        leader = MakeLeader(700 - leaderLeft);
        followers.clear();
        follower = MakeFollower(leader, 400, 700);
        ASSERT_FLOAT_EQ(follower->GetScatterSway()._dx, scatter) << c.what;
        leader->SetSpeed(70);
        follower->SetSpeed(100);
        follower->Update(0.0f);
        EXPECT_NEAR(follower->GetSpeed(), c.expected, 1e-3f) << c.what;
    }
}

TEST_F(FishSlaveTest, AFollowerWithQueuedDestinationsSwimsAtOneAndAHalfTimesTheLeadersSpeed)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400);
    ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 400, 700);
    // A destination behind waits in the queue until the fish has turned.
    follower->GoTo(100, 200, 150, -1, 0, false);
    ASSERT_GT(follower->GetQueueSize(), 0u);
    leader->SetSpeed(60);
    follower->Update(0.02f);
    EXPECT_FLOAT_EQ(follower->GetSpeed(), 90);
}

TEST_F(FishSlaveTest, MessagesAndCommandsOfAFollower)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400);
    ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 400, 700);
    EXPECT_FALSE(follower->ExecuteCommand("show wish"));
    EXPECT_TRUE(follower->ExecuteCommand("group ready"));
    EXPECT_TRUE(follower->ExecuteCommand("show harts"));

    // Hiding is plain swimming for a follower; a click study lasts 2 to 4 s.
    EXPECT_FALSE(follower->ExecuteCommand("hide 6..9"));
    EXPECT_EQ(follower->GetState(), FishStates::SWIM);
    EXPECT_FLOAT_EQ(follower->GetActionLife(), 2.0f);
    EXPECT_TRUE(follower->RunCommand("swim 5"));
    follower->RunCommand("study_by_click");
    EXPECT_EQ(follower->GetState(), FishStates::STUDY_BY_CLICK);
    EXPECT_GE(follower->GetActionLife(), 2.0f);
    EXPECT_LT(follower->GetActionLife(), 4.0f);
    EXPECT_FALSE(follower->ExecuteCommand("group ready"));
    // "stop if study" ends it.
    follower->ExecuteCommand("stop if study");
    EXPECT_EQ(follower->GetState(), FishStates::SWIM);

    // Followers are never sent for food.
    EXPECT_NE(FailureText([&] { follower->RunCommand("eat 3"); }).find("false"), std::string::npos);

    // Sold, it is lifted out and saved no more.
    follower->ExecuteCommand("start sell");
    EXPECT_EQ(follower->GetState(), FishStates::LEAVING);
    EXPECT_EQ(follower->GetName(), "GuppySold");
    EXPECT_TRUE(follower->SaveState() == NULL);
}

TEST_F(FishSlaveTest, AFollowerWithOneSideSwimKeepsItsCourseFromAClickBehindButHurries)
{
    struct Case {
        const char* command;
        bool turns;
    };
    const Case cases[] = {{"run away 300,200", false}, {"run away 500,200", true}};
    for (const Case& c : cases) {
        ObjectWeakPointer<FishControl> leader = MakeLeader(400);
        ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 400, 700);
        EXPECT_FALSE(follower->ExecuteCommand(c.command));
        EXPECT_FLOAT_EQ(follower->GetSpeed(), follower->GetMaxSpeed()) << c.command;
        bool heading700 = follower->GetPointB().x == 700 && follower->GetQueueSize() == 0;
        EXPECT_EQ(!heading700, c.turns) << c.command;
    }
}

TEST_F(FishSlaveTest, ASchoolingFishInATankBringsThreeFollowersAndTakesThemWhenSold)
{
    EXPECT_TRUE(MakeLeader(400)->GetFollowers().empty()) << "outside a tank: no followers";

    ObjectWeakPointer<FishControl> leader = MakeSchoolInTank();
    ASSERT_EQ(leader->GetFollowers().size(), 3u);
    for (int frame = 0; frame < 100; ++frame)
        tank->Update(0.02f);
    for (const auto& follower : leader->GetFollowers())
        EXPECT_EQ(follower->GetPointB().x, leader->GetPointB().x);

    leader->ExecuteCommand("start sell");
    EXPECT_FLOAT_EQ(leader->GetActionLife(), 5.0f);
    for (const auto& follower : leader->GetFollowers())
        EXPECT_EQ(follower->GetState(), FishStates::LEAVING);
    for (int frame = 0; frame < 260; ++frame)
        tank->Update(0.02f);
    EXPECT_TRUE(tank->GetClients().empty());
}

TEST_F(FishSlaveTest, TheNetOfASoldSchoolGathersItFishByFishThenCarriesItOff)
{
    ObjectWeakPointer<FishControl> leader = MakeSchoolInTank();
    const auto& school = leader->GetFollowers();
    ASSERT_EQ(school.size(), 3u);
    leader->ExecuteCommand("start sell");
    ASSERT_FLOAT_EQ(leader->GetActionLife(), 5.0f);

    // Five seconds: a share of 0.9375 s per fish, the leader reached at 3.75 s.
    struct Case {
        float time;
        int caught;
        int from; // the fish the net comes from (3: the leader), -1 on its lift
        int to;
    };
    const Case cases[] = {
        {0.5f, 0, -1, 0}, {1.4f, 1, 0, 1}, {2.3f, 2, 1, 2}, {3.3f, 3, 2, 3}, {4.2f, 3, 3, 3},
    };
    float time = 0;
    for (const Case& c : cases) {
        for (; time < c.time - 1e-4f; time += 0.02f)
            tank->Update(0.02f);
        auto fishAt = [&](int i) { return i < 3 ? school[i]->GetDrawPoint() : leader->GetDrawPoint(); };
        int caught = -1;
        FPoint net = leader->GetNetPlace(caught);
        EXPECT_EQ(caught, c.caught) << c.time;
        if (c.from >= 0) {
            // On the straight way between the two fish.
            FPoint a = fishAt(c.from);
            FPoint b = fishAt(c.to);
            float along = (net - a).Length() + (b - net).Length();
            EXPECT_NEAR(along, (b - a).Length(), 0.5f) << c.time;
        } else {
            EXPECT_GT((net - fishAt(0)).Length(), 1.0f) << "still rising to the first follower";
        }
        // Nothing is drawn twice or out of layer order on the way.
        StartFrame();
        leader->Draw();
        FinishFrame();
    }
    // The catch is carried off with the leader (at 1400 a sale: 126 by now).
    EXPECT_GT(leader->GetDrawPoint()._y - school[0]->GetDrawPoint()._y, 100.0f);
    int caught = -1;
    EXPECT_EQ(leader->GetNetPlace(caught), leader->GetDrawPoint());
}

TEST_F(FishSlaveTest, AFollowerThatArrivesAtAStudyItLikesShowsItsLoveUntilItBreaksOff)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400, 700);
    ASSERT_TRUE(leader->ExecuteCommand("order to 600,300,150,20,90"));
    ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 300, 650);
    follower->Update(0.0f);
    ASSERT_TRUE(follower->IsInLove());
    EXPECT_FALSE(follower->IsShowingLove());
    for (int frame = 0; frame < 3000 && !follower->IsShowingLove(); ++frame)
        follower->Update(0.02f);
    EXPECT_TRUE(follower->IsShowingLove());
    EXPECT_GT(follower->GetTravelled(), 0.95f * follower->GetLength());
    // Once shown, the love is spent; breaking off ends the hearts.
    EXPECT_FALSE(follower->IsInLove());
    follower->BreakOff();
    EXPECT_FALSE(follower->IsShowingLove());
}

TEST_F(FishSlaveTest, AFollowerComesBackOnTheWayItSavedAndASlotOutOfRangeIsClamped)
{
    ObjectWeakPointer<FishControl> leader = MakeLeader(400, 700);
    ObjectWeakPointer<FishSlave> follower = MakeFollower(leader, 300, 650);
    ObjectSmartPointer<XmlElement> saved = follower->SaveState();
    ASSERT_TRUE(saved != NULL);
    ObjectWeakPointer<XmlElement> state = saved->GetFirstChildElement("state");
    ASSERT_TRUE(state != NULL);

    ObjectSmartPointer<FishSlave> back(new FishSlave(scene, saved, state, leader, 1));
    followers.push_back(back);
    const FishPoint wayPoints[][2] = {{follower->GetPosition(), back->GetPosition()},
                                      {follower->GetPointA(), back->GetPointA()},
                                      {follower->GetPointB(), back->GetPointB()}};
    for (const auto& pair : wayPoints) {
        EXPECT_NEAR(pair[1].x, pair[0].x, 0.01f);
        EXPECT_NEAR(pair[1].y, pair[0].y, 0.01f);
        EXPECT_EQ(pair[1].z, pair[0].z);
    }

    // A slot beyond the front of the tank comes back at the front.
    for (const char* name : {"position", "currentDest", "oldDest"})
        state->GetFirstChildElement(name)->SetIntAttribute("z", 9999);
    ObjectSmartPointer<FishSlave> clamped(new FishSlave(scene, saved, state, leader, 1));
    followers.push_back(clamped);
    EXPECT_EQ(clamped->GetPosition().z, FishPoint::MAX_SLOT);
    EXPECT_EQ(clamped->GetPointB().z, FishPoint::MAX_SLOT);
}

} // namespace CZ_TEST_FILE
