#include "game/core/failure/HtmlLog.h"
#include "game/tank/scene/DepthProjection.h"
#include "../FishFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

using FishControlTest = FishTest;

TEST_F(FishControlTest, AFreshFishDropsInFromAboveAndStartsWithBuy)
{
    // Without a state element the fish counts as new, not as one restored from a save.
    ObjectWeakPointer<FishControl> fish = MakeFish(R"(<FishControl name="Guppy"/>)");
    EXPECT_EQ(fish->GetState(), FishStates::RELEASED);
    EXPECT_TRUE(fish->IsReleasing());
    EXPECT_GE(fish->GetSize(), 0.8f);
    EXPECT_LT(fish->GetSize(), 1.0f);
    const FishPoint& p = fish->GetPosition();
    EXPECT_GE(p.x, 300);
    EXPECT_LT(p.x, 500);
    // Two thirds up the water, plus 50 to 100.
    float twoThirds = 60 + 440.0f * 2 / 3;
    // 60 + 293.3 = 353.3, so the fish starts between 403.3 and 453.3.
    EXPECT_GE(p.y, twoThirds + 50);
    EXPECT_LT(p.y, twoThirds + 100);
    EXPECT_EQ(fish->GetTemplateName(), "GuppyControlTemplate");
    EXPECT_FLOAT_EQ(fish->GetActionLife(), 2.0f);

    // After its two seconds it takes the first line of its script.
    Run(fish, 1.9f);
    EXPECT_EQ(fish->GetState(), FishStates::RELEASED);
    // The drop ends before the RELEASED state does: here the fish is down already but still waits
    // for its two seconds to run out.
    EXPECT_FALSE(fish->IsReleasing());
    Run(fish, 0.2f);
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);
    // The action life is the full length of the action, not the time left: it still reads 10
    // although part of the last run has already passed.
    EXPECT_FLOAT_EQ(fish->GetActionLife(), 10.0f);
}

TEST_F(FishControlTest, ASavedFishComesBackInItsStateSizeAndPlace)
{
    struct Case {
        int savedState;
        const char* extra;
        int restored;
    };
    // Hiding and errands are not resumed: such a fish comes back swimming. Studying is resumed,
    // with the two study values given beside the state.
    const Case cases[] = {
        {FishStates::STUDY, R"(studyStartSpeed="55" studyStartDist="12")", FishStates::STUDY},
        {FishStates::SWIM, "", FishStates::SWIM},
        {FishStates::HIDE, "", FishStates::SWIM},
        {FishStates::ERRAND, "", FishStates::SWIM},
    };
    for (const Case& c : cases) {
        // The numbers are the position (400, 200, 150), the x of the path's start and end, 100 and
        // 700, and the depth of its end.
        ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(c.savedState, 400, 200, 150, 100, 700, 150, c.extra));
        EXPECT_EQ(fish->GetState(), c.restored) << c.savedState;
        EXPECT_FALSE(fish->IsReleasing());
        EXPECT_FLOAT_EQ(fish->GetSize(), 0.9f);
        EXPECT_EQ(fish->GetPosition(), FishPoint(400, 200, 150));
        EXPECT_EQ(fish->GetPointA(), FishPoint(100, 200, 150));
        EXPECT_EQ(fish->GetPointB(), FishPoint(700, 200, 150));

        // Saved and made again, it is the same fish.
        ObjectSmartPointer<XmlElement> saved = fish->SaveState();
        ASSERT_TRUE(saved != NULL);
        ObjectWeakPointer<XmlElement> state = saved->GetFirstChildElement("state");
        EXPECT_EQ(state->GetStringAttribute("isObject"), "false");
        // The state written is the one the fish is in now, so a fish saved as HIDE is saved as
        // SWIM the next time.
        EXPECT_EQ(state->GetIntAttribute("stateId"), c.restored);
        EXPECT_TRUE(saved->GetFirstChildElement("position") == NULL);
        // Going through written text checks the saved form itself, not just the tree in memory.
        ObjectWeakPointer<FishControl> again = MakeFish(WrittenText(saved));
        EXPECT_EQ(again->GetState(), c.restored);
        EXPECT_FLOAT_EQ(again->GetSize(), 0.9f);
        EXPECT_EQ(again->GetPosition(), fish->GetPosition());
        EXPECT_EQ(again->GetPointA(), fish->GetPointA());
        EXPECT_EQ(again->GetPointB(), fish->GetPointB());
        scene->clients.clear();
    }
}

TEST_F(FishControlTest, SavedPathAnglesComeBackForBothDirections)
{
    // Both ends lie 400 away from the start at 300, one to the right and one to the left, so an
    // angle mirrored for leftward swimming would show.
    for (float to : {700.0f, -100.0f}) {
        ObjectWeakPointer<FishControl> fish = MakeFish(
            R"(<FishControl name="Guppy"><state fishSize="1" stateId="1" studyStartSpeed="0" studyStartDist="0">
                 <position x="300" y="200" z="100"/>
                 <currentDest x=")" +
            std::to_string(to) + R"(" y="250" z="100" angle="12"/>
                 <oldDest x="300" y="200" z="100" angle="-7"/></state></FishControl>)");
        // The angle at the end is read where the path's length ends, at 99 %.
        EXPECT_NEAR(fish->GetPathAngle(1), 12, 1.0f) << to;
        EXPECT_NEAR(fish->GetPathAngle(0), -7, 0.01f) << to;
        scene->clients.clear();
    }
}

TEST_F(FishControlTest, ASavedDepthChangeOfAnySizeIsAccepted)
{
    // Saved in the middle of a turn from depth 100 to 140 (or more): the pair
    // is read as it is and the segment keeps the start's depth.
    for (int toZ : {120, 121, 140, 180, 0}) {
        // The last argument alone gives the end another depth; the path still has to stay at 100
        // for a difference of 20 as well as of 80 or -100.
        ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 100, 100, 700, toZ));
        EXPECT_EQ(fish->GetPointB().z, 100) << toZ;
        EXPECT_EQ(fish->GetPosition().z, 100) << toZ;
        scene->clients.clear();
    }
}

TEST_F(FishControlTest, LeavingFishAreNotSavedAndGroupPathsAreSavedAsSwimming)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    fish->SetState(FishStates::GROUP_PATH);
    // Saving is not a mere read: it also takes the fish itself out of its group path, as the next
    // line checks.
    EXPECT_EQ(fish->SaveState()->GetFirstChildElement("state")->GetIntAttribute("stateId"), FishStates::SWIM);
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);

    // The answer false does not mean the command was refused, since the fish is leaving right
    // after it.
    EXPECT_FALSE(fish->ExecuteCommand("start sell"));
    EXPECT_EQ(fish->GetState(), FishStates::LEAVING);
    EXPECT_EQ(fish->GetName(), "GuppySold");
    EXPECT_TRUE(fish->SaveState() == NULL);
    // Every command is ignored now; after four seconds the fish asks once to be removed.
    EXPECT_FALSE(fish->RunCommand("swim 10"));
    EXPECT_EQ(fish->GetState(), FishStates::LEAVING);
    Run(fish, 3.9f);
    EXPECT_TRUE(scene->removed.empty());
    Run(fish, 1.0f);
    // By now 4.9 seconds have passed, so a request repeated in each frame after the fourth second
    // would show up as more than one entry.
    ASSERT_EQ(scene->removed.size(), 1u);
    EXPECT_EQ(scene->removed[0], fish.operator->());
}

TEST_F(FishControlTest, ScriptLinesRunInTurnFromACrLfFileWithComments)
{
    // A line that begins with a dash is a comment, even with a single one, and blank lines are
    // skipped. That leaves three commands: swim 3, cursor_look and swim 2..3.
    WriteScript("-- the guppy's day\r\n"
                "swim 3\r\n"
                "\r\n"
                "-swim 99\r\n"
                "cursor_look\r\n"
                "swim 2..3\r\n");
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    // The commands taken, as (state, duration), each written down when it starts.
    std::vector<std::pair<int, float>> taken{{fish->GetState(), fish->GetActionLife()}};
    // 5000 steps of 0.02 s are 100 s, well over the 3 + 15 + 3 + 3 = 24 s the commands can take;
    // the limit ends the loop if the script stalls.
    for (int frame = 0; frame < 5000 && taken.size() < 5; ++frame) {
        fish->Update(0.02f);
        std::pair<int, float> now{fish->GetState(), fish->GetActionLife()};
        // State and length hold still while a command runs, so a new pair means a new command. Two
        // swims in a row are told apart by their lengths: the draw from 2..3 stays below the 3
        // that follows it.
        if (now != taken.back())
            taken.push_back(now);
    }
    ASSERT_EQ(taken.size(), 5u);
    // The first update took the first line at once; the list wraps round.
    EXPECT_EQ(taken[0], std::make_pair(int(FishStates::SWIM), 3.0f));
    EXPECT_EQ(taken[1].first, FishStates::CURSOR_LOOK);
    // cursor_look has no argument, so its length is drawn by the fish itself.
    EXPECT_GE(taken[1].second, 12.0f);
    EXPECT_LT(taken[1].second, 15.0f);
    EXPECT_EQ(taken[2].first, FishStates::SWIM);
    EXPECT_GE(taken[2].second, 2.0f);
    EXPECT_LT(taken[2].second, 3.0f);
    EXPECT_EQ(taken[3], std::make_pair(int(FishStates::SWIM), 3.0f));
    EXPECT_EQ(taken[4].first, FishStates::CURSOR_LOOK);
}

TEST_F(FishControlTest, MalformedNumbersAreIgnoredWithALogLineNamingTheScript)
{
    struct ScriptCase {
        const char* line;
        const char* fault;
    };
    const ScriptCase lines[] = {
        {"swim 2x", "a malformed number"},
        // A timer cannot run backwards; from either bound a draw could.
        {"swim -5..-2", "a negative time"},
        {"around -1..4", "a negative time"},
        {"study 3..-1", "a negative time"},
    };
    for (const ScriptCase& c : lines) {
        // The good line after the bad one shows that the script goes on past the fault.
        WriteScript(std::string(c.line) + "\r\nswim 7\r\n");
        ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
        // The bad line changed nothing; the next frame takes the good one.
        fish->Update(0.02f);
        EXPECT_EQ(fish->GetState(), FishStates::SWIM) << c.line;
        EXPECT_FLOAT_EQ(fish->GetActionLife(), 7.0f) << c.line;
        std::string log = LogText();
        EXPECT_NE(log.find(std::string("fish.s: the command \"") + c.line + "\" of fish Guppy has " + c.fault),
                  std::string::npos)
            << log;
    }

    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    struct Case {
        const char* message;
    };
    // The first four fail for a wrong count or a wrong digit. The last one parses, but is refused
    // as a negative time.
    const Case cases[] = {
        {"order to 73,4x5,140,5,160"}, {"order to 73,455"}, {"run away 10"}, {"run away a,b"}, {"swim -3"}};
    for (const Case& c : cases) {
        // The path's end is what an accepted order would move, so it is kept for comparison.
        FishPoint target = fish->GetPointB();
        EXPECT_FALSE(fish->ExecuteCommand(c.message)) << c.message;
        EXPECT_EQ(fish->GetPointB(), target) << c.message;
        EXPECT_NE(LogText().find(std::string("\"") + c.message + "\""), std::string::npos) << c.message;
    }
}

TEST_F(FishControlTest, MessagesAndTheirAnswers)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    EXPECT_TRUE(fish->ExecuteCommand("group ready"));
    EXPECT_FALSE(fish->ExecuteCommand("try create group"));
    EXPECT_FALSE(fish->ExecuteCommand("show wish"));
    // Slow speed is judged against the fish's own least speed, with a margin between 1 and 2 above
    // it.
    fish->SetSpeed(fish->GetMinSpeed() + 1);
    EXPECT_TRUE(fish->ExecuteCommand("slow speed"));
    fish->SetSpeed(fish->GetMinSpeed() + 2);
    EXPECT_FALSE(fish->ExecuteCommand("slow speed"));

    // No plant to hide by: a swim of 20 s instead.
    EXPECT_FALSE(fish->ExecuteCommand("hide 6..9"));
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);
    EXPECT_FLOAT_EQ(fish->GetActionLife(), 20.0f);

    // An order is taken below state 7 and refused from it on.
    EXPECT_TRUE(fish->ExecuteCommand("order to 600,300,150,20,90"));
    // Both messages were answered with true while the fish swam, so the refusals here come from
    // the state alone.
    for (int state : {FishStates::STUDY_BY_CLICK, FishStates::ERRAND, FishStates::RELEASED}) {
        fish->SetState(state);
        EXPECT_FALSE(fish->ExecuteCommand("order to 600,300,150,20,90")) << state;
        EXPECT_FALSE(fish->ExecuteCommand("group ready")) << state;
    }
    fish->SetState(FishStates::SWIM);

    // Feeding: an errand to the feeder of tank 1.
    EXPECT_FALSE(fish->ExecuteCommand("eat 8"));
    // As with selling, the command is carried out although its answer is false.
    EXPECT_EQ(fish->GetState(), FishStates::ERRAND);
    EXPECT_NEAR(fish->GetStudyPoint().x, 73, 10);
}

TEST_F(FishControlTest, OnTheMedicineErrandOnlySellingIsHeard)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    EXPECT_FALSE(fish->ExecuteCommand("medic 8"));
    EXPECT_TRUE(fish->HasPill());
    EXPECT_EQ(fish->GetState(), FishStates::ERRAND);
    EXPECT_EQ(fish->GetPillPhase(), 1);
    EXPECT_NEAR(fish->GetStudyPoint().x, 310, 10);
    // Some of these would be accepted by a swimming fish, so it is the errand that silences them.
    for (const char* message : {"group ready", "swim 5", "order to 600,300,150,20,90", "stop if study", "buy"}) {
        EXPECT_FALSE(fish->ExecuteCommand(message)) << message;
        EXPECT_EQ(fish->GetState(), FishStates::ERRAND) << message;
    }
    // RunCommand is a second way in and must be closed as well.
    EXPECT_FALSE(fish->RunCommand("swim 5"));
    EXPECT_EQ(fish->GetState(), FishStates::ERRAND);
    EXPECT_FALSE(fish->ExecuteCommand("start sell"));
    EXPECT_EQ(fish->GetState(), FishStates::LEAVING);
}

TEST_F(FishControlTest, AnEatOrderOutsideTheThreeTanksFailsItsCheck)
{
    // The feeder's place depends on the current tank, which is looked up when the command runs;
    // making the fish in tank 4 therefore still works.
    PermanentStorage::SetLocalString("Current Tank", "4");
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    EXPECT_EQ(Refusal([&] { fish->RunCommand("eat 5"); }), "Assertion failed in FishControlCommands.cpp");
}

TEST_F(FishControlTest, SwimsAlongItsPathTurningAndMirroring)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
    ASSERT_TRUE(fish->IsSwimmingRight());
    // Rightward: x grows until the segment ends.
    float lastX = fish->GetPosition().x;
    while (fish->GetPosition().x < 699) {
        // The path runs from 100 to 700 and the fish starts at 400, so it has a long way to go
        // before a turn.
        fish->Update(0.02f);
        if (fish->IsTurning())
            break;
        EXPECT_GE(fish->GetPosition().x, lastX);
        lastX = fish->GetPosition().x;
    }
    // An order behind it makes it turn, showing the turn frames, then swim left.
    fish->ExecuteCommand("order to 100,300,150,10,270");
    bool turned = false;
    // The loop ends once a turn has begun and is over again, or after 2000 * 0.02 = 40 s.
    for (int i = 0; i < 2000 && !(turned && !fish->IsTurning()); ++i) {
        fish->Update(0.02f);
        if (fish->IsTurning()) {
            turned = true;
            EXPECT_EQ(fish->GetAnimationName(), "front_turn");
        }
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(fish->IsSwimmingRight());
}

TEST_F(FishControlTest, ATurnChangesDepthOnlyWhenTheTankSaysTheWayIsFree)
{
    for (bool free : {true, false}) {
        // The scene gives this answer to every depth question and writes down the depths it was
        // asked about.
        scene->depthChangeFree = free;
        scene->depthChecks.clear();
        ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150));
        fish->ExecuteCommand("order to 100,300,180,10,270");
        bool turned = false;
        for (int i = 0; i < 3000 && !(turned && !fish->IsTurning()); ++i) {
            fish->Update(0.02f);
            turned = turned || fish->IsTurning();
        }
        ASSERT_TRUE(turned) << free;
        ASSERT_FALSE(scene->depthChecks.empty()) << free;
        // The scene is asked in fractions of a depth of 280: from 150 / 280, about 0.54, to 180 /
        // 280, about 0.64.
        EXPECT_FLOAT_EQ(scene->depthChecks.front().first, 150.0f / 280) << free;
        EXPECT_FLOAT_EQ(scene->depthChecks.front().second, 180.0f / 280) << free;
        // A refusal does not stop the turn, which was seen in both rounds; the fish just keeps its
        // old depth.
        EXPECT_EQ(fish->GetPosition().z, free ? 180 : 150) << free;
        scene->clients.clear();
    }
}

} // namespace CZ_TEST_FILE
