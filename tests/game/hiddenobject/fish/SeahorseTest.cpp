/*
 * Follows seahorses through the container's messages: created, swimming into the vessel, sent out
 * to an item and removed off the screen. Send delivers a message and returns the lines the doubles
 * heard, while SeahorseWalk steps the container and notes state changes and changes of the stored
 * "nHints". Expected swim times are computed here from the same Lua functions the level script
 * supplies, so they follow the script when its curves change. The remaining tests cover a table of
 * messages, good and malformed, and the drawn size and angle.
 */
#include "SeahorseFixture.h"

#include "game/core/text/Float.h"
#include "game/core/geometry/Math.h"
#include "support/Failures.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

constexpr float STEP = 0.01f;
// The point above the vessel, 38 units over its upper edge at y 100; journeys in and out pass
// through it.
const FPoint TANK(742, 138);

float Script(const char* function, float argument) { return ScriptMap::CallLuaFunction<float>(function, argument); }

// Seconds to swim a segment of the length at the speed under the script's
// time scale of the segment's progress.
float SegmentTime(float length, float speed, const char* scaleFunction)
{
    // Sums length / speed / scale over 400 equal slices of progress, taking the scale at the
    // middle of each, 0.00125 for the first. With 200 units at speed 100 and a scale of 2
    // throughout, a slice takes 0.0025 s and the whole segment 1 s.
    const int slices = 400;
    float time = 0;
    for (int i = 0; i < slices; ++i) {
        float progress = (static_cast<float>(i) + 0.5f) / slices;
        time += length / speed / slices / Script(scaleFunction, progress);
    }
    return time;
}

// Seconds to swim the length at the speed under the script's time scale of
// the seconds since the start.
float TimedSegmentTime(float length, float speed, const char* scaleFunction)
{
    float time = 0;
    // Here the scale depends on the time and not on the progress, so the distance is added up in
    // steps of 0.001 s until the length is reached. At speed 100 and scale 1 a step covers 0.1
    // units, and 50 units take about 0.5 s.
    for (float swum = 0; swum < length; time += STEP / 10)
        swum += speed * Script(scaleFunction, time) * STEP / 10;
    return time;
}

// Goes with the "100" in the fixture's seahorse template. The dive is timed at this speed
// unchanged, the longer legs through SpedUp.
constexpr float SEAHORSE_SPEED = 100;

float SpedUp(float length) { return Script("GetSpeedupByDistance", length) * SEAHORSE_SPEED; }

bool Shows(std::uint32_t rgb) { return rgb != 0; }

// Some channel drawn, but not at full strength.
bool Dimmed(std::uint32_t rgb)
{
    // Checks the three colour channels one by one: 0x800000 is dimmed because of its 0x80, while
    // 0xFF0000 and 0xFFFFFF are not.
    for (int shift : {0, 8, 16}) {
        std::uint32_t channel = (rgb >> shift) & 0xFFu;
        if (channel > 0 && channel < 0xFFu)
            return true;
    }
    return false;
}

} // namespace

// One frame of the container with what it changed.
class SeahorseWalk {
public:
    // The smart pointers keep the seahorse readable after the container has removed it, which
    // UntilStateLeaves needs for the last state, SWIM_OUT_DONE.
    SeahorseWalk(ObjectSmartPointer<Control> container, ObjectSmartPointer<HintFish> fish)
        : _container(container), _fish(fish)
    {
    }

    // Frames until the state has changed; the time it took. A segment's end
    // is taken when the seahorse arrives, before a turn there.
    float UntilStateLeaves(float limit = 30)
    {
        // The loop runs on through a turn at the segment's end, but the time returned is that of
        // the first frame that turned or changed state. It is -1 if neither happened within the
        // limit, and the state is recorded even then.
        int state = _fish->GetSwimState();
        float arrived = -1;
        float time = 0;
        while (_fish->GetSwimState() == state && time < limit) {
            Frame();
            time += STEP;
            if (arrived < 0 && (_fish->IsTurning() || _fish->GetSwimState() != state))
                arrived = time;
        }
        states.push_back(_fish->GetSwimState());
        return arrived;
    }

    void Frame()
    {
        // The count is compared before and after the frame, with -1 standing for an undefined
        // name. Only changes made inside a frame are recorded, not those made by a Send between
        // frames.
        int hints = PermanentStorage::GetLocalIntOrDef("nHints", -1);
        _container->Update(STEP);
        MessageServer::ProcessPostedMessages();
        int now = PermanentStorage::GetLocalIntOrDef("nHints", -1);
        if (now != hints)
            hintsWritten.push_back(now);
    }

    std::vector<int> states;
    std::vector<int> hintsWritten;

private:
    ObjectSmartPointer<Control> _container;
    ObjectSmartPointer<HintFish> _fish;
};

TEST_F(SeahorseTest, ANewSeahorseDivesIntoTheVesselThenShowsAnItemAndSwimsOff)
{
    PermanentStorage::SetLocalInt("nHints", 0);
    BuildContainer();
    EXPECT_EQ(Send("init seahorses"), (Lines{"GameFieldHintButton:Disable"}));
    EXPECT_EQ(Send("Create seahorse \"reward\" at 300:400"), (Lines{"GameField:seahorse created"}));
    ObjectSmartPointer<HintFish> fish = Fish("reward");
    ASSERT_TRUE(fish != NULL);
    ASSERT_EQ(fish->GetSwimState(), HintFish::SWIM_IN_ROTATION);
    SeahorseWalk walk(container, fish);
    heard.clear();

    // It waits where it was made...
    walk.Frame();
    Frame waiting = DrawFrame([&] { container->Draw(); });
    EXPECT_TRUE(Shows(waiting.Scene(300, 400))) << "drawn where it was made";
    // The frame walked before the drawing already used one STEP of this segment, so it is added
    // back.
    EXPECT_NEAR(walk.UntilStateLeaves() + STEP, 1.0f, 0.02f) << "one pixel at speed 1";
    // ...swims to the point above the vessel and dives in.
    float toTank = (TANK - FPoint(301, 400)).Length();
    EXPECT_NEAR(walk.UntilStateLeaves(), SegmentTime(toTank, SpedUp(toTank), "GetSwimInTimeScale1"), 0.04f);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:PreHints"), 1) << "on its way in";
    EXPECT_NEAR(fish->GetLevelWeight(), 1.0f, 0.01f) << "levelled out above the vessel";
    float dive = (FPoint(743, 70) - TANK).Length();
    EXPECT_NEAR(walk.UntilStateLeaves(), SegmentTime(dive, SEAHORSE_SPEED, "GetSwimInTimeScale2"), 0.04f);
    EXPECT_EQ(PermanentStorage::GetLocalInt("temp:PreHints"), 0);
    EXPECT_TRUE(fish->IsIdle());
    EXPECT_EQ(Container()->GetActiveHints(), 1);
    EXPECT_EQ(heard, (Lines{"GameFieldHintButton:Enable"})) << "the first ready hint enables the button";
    for (int i = 0; i < 50; ++i)
        walk.Frame();
    FPoint inVessel = fish->GetPosition();
    // Inside the vessel's rectangle, give or take the swing of a turn.
    EXPECT_TRUE(690 <= inVessel._x && inVessel._x <= 790 && 30 <= inVessel._y && inVessel._y <= 110);
    Frame idle = DrawFrame([&] { container->Draw(); });
    EXPECT_TRUE(Shows(idle.Scene(Math::round(inVessel._x), Math::round(inVessel._y))));

    // A hint: out by the point above the vessel to the item and away.
    heard.clear();
    EXPECT_EQ(Send("show hint at 760:300 on item shell"), (Lines{"GameFieldHintButton:Disable"}));
    // Send returns a copy and leaves its lines in heard, so they are cleared again for the later
    // checks to see just what the journey adds.
    heard.clear();
    EXPECT_EQ(Container()->GetActiveHints(), 0);
    EXPECT_EQ(fish->GetSwimState(), HintFish::SWIM_OUT_INIT);
    // Two changes of state lead from SWIM_OUT_INIT past the point above the vessel: first to the
    // leg before it, then to the leg after it.
    walk.UntilStateLeaves();
    walk.UntilStateLeaves();
    ASSERT_EQ(fish->GetSwimState(), HintFish::SWIM_OUT_AFTER_ABOVE_POINT);
    float approach = (FPoint(760, 300) - TANK).Length();
    // The leg is about 163 units long; 163 / 15 = 10.87 rounds to 11, and one more makes 12.
    EXPECT_EQ(fish->GetTrainCount(), Math::round(approach / 15) + 1);
    // Half-way it trails fading ghosts of itself.
    float toItem = 0;
    while (fish->GetSwimState() == HintFish::SWIM_OUT_AFTER_ABOVE_POINT && fish->GetSegmentProgress() < 0.6f) {
        walk.Frame();
        toItem += STEP;
    }
    EXPECT_NEAR(fish->GetLevelWeight(), 0.4f, 0.05f) << "tilting back as it nears the item";
    EXPECT_GE(fish->GetTrainRecordCount(), 2u);
    FPoint at = fish->GetPosition();
    Frame shot = DrawFrame([&] { container->Draw(); });
    int ghostPixels = 0;
    // Samples the line from the seahorse back towards the point above the vessel. The 40 x 20
    // picture reaches at most 22.4 units from its centre at any angle, so from 25 on the pixels
    // belong to the ghosts.
    for (float back = 25; back < 60; back += 1) {
        FPoint p = at + (TANK - FPoint(760, 300)) * (back / approach);
        std::uint32_t rgb = shot.Scene(Math::round(p._x), Math::round(p._y));
        if (Dimmed(rgb))
            ++ghostPixels;
    }
    EXPECT_GT(ghostPixels, 3) << "dimmed ghosts behind the seahorse";
    float rest = walk.UntilStateLeaves();
    EXPECT_NEAR(toItem + rest, SegmentTime(approach, SpedUp(approach), "GetSwimOutTimeScale3"), 0.06f);
    EXPECT_EQ(heard, (Lines{"GameField:Seahorse is showing item shell"}));
    EXPECT_FALSE(fish->IsMotionBlur());

    // At the item it grows and rises, and is back to normal 1.5 s later.
    while (fish->GetSegmentProgress() < 0.15f)
        walk.Frame();
    float lift = fish->GetShowLift();
    EXPECT_NEAR(fish->GetShowScale(), 1.25f, 0.01f);
    EXPECT_NEAR(lift, 15.0f, 0.5f);
    Frame showing = DrawFrame([&] { container->Draw(); });
    // The 40 x 20 picture, 1.25 times larger, centred 1.25 x lift above the item.
    float centre = 300 + 1.25f * lift;
    EXPECT_TRUE(Shows(showing.Scene(760, Math::round(centre + 11))));
    EXPECT_TRUE(Shows(showing.Scene(760 + 23, Math::round(centre))));
    EXPECT_FALSE(Shows(showing.Scene(760, 300 - 2))) << "raised off the item";
    // The loop above ended at progress 0.15 of the 1.5 s show, so 0.225 s are already spent.
    float atItem = 0.15f * 1.5f;
    atItem += walk.UntilStateLeaves();
    EXPECT_NEAR(atItem, 1.5f, 0.03f);
    float away = (FPoint(900, 600)).Length();
    EXPECT_NEAR(walk.UntilStateLeaves(), TimedSegmentTime(away, SpedUp(away), "GetSwimOutTimeScale4"), 0.04f);
    EXPECT_EQ(heard, (Lines{"GameField:Seahorse is showing item shell", "GameField:hint shown, item id shell"}));
    EXPECT_TRUE(Container()->GetFishes().empty()) << "removed once it has swum off";

    // SWIM_IN_ROTATION is absent because it was the state at the start, and SWIM_OUT_INIT because
    // the message set it between two walks.
    EXPECT_EQ(walk.states, (std::vector<int>{HintFish::SWIM_IN_BEFORE_ABOVE_POINT, HintFish::SWIM_IN_AFTER_ABOVE_POINT,
                                             HintFish::SWIM_IN_DONE, HintFish::SWIM_OUT_BEFORE_ABOVE_POINT,
                                             HintFish::SWIM_OUT_AFTER_ABOVE_POINT, HintFish::SWIM_OUT_POINT_TO_ITEM,
                                             HintFish::SWIM_OUT_SWIM_OUT, HintFish::SWIM_OUT_DONE}));
    // The drop back to 0 happened inside Send, outside any frame of the walk, so it is checked in
    // the storage instead.
    EXPECT_EQ(walk.hintsWritten, (std::vector<int>{1})) << "written as it dives in";
    EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), 0) << "and as the hint goes";
}

TEST_F(SeahorseTest, AnItemLeftOfTheVesselIsLeftWithATurn)
{
    // Two stored hints give two seahorses, so one stays behind and the button is not disabled when
    // the other leaves.
    PermanentStorage::SetLocalInt("nHints", 2);
    BuildContainer();
    Send("init seahorses");
    Send("show hint at 200:250 on item crab");
    ObjectSmartPointer<HintFish> fish = Container()->GetFishes().front();
    SeahorseWalk walk(container, fish);
    while (fish->GetSwimState() != HintFish::SWIM_OUT_POINT_TO_ITEM)
        walk.UntilStateLeaves();
    // The way off the screen goes back right: the last leg begins with the turn.
    while (!fish->IsTurning())
        walk.Frame();
    EXPECT_EQ(fish->GetSwimState(), HintFish::SWIM_OUT_SWIM_OUT);
    walk.UntilStateLeaves();
    EXPECT_EQ(fish->GetSwimState(), HintFish::SWIM_OUT_DONE);
    EXPECT_EQ(Container()->GetFishes().size(), 1u) << "the other one is still in the vessel";
    EXPECT_EQ(heard, (Lines{"GameField:Seahorse is showing item crab", "GameField:hint shown, item id crab"}));
}

TEST_F(SeahorseTest, ANewSeahorseKeepsTwoPixelsFromThePointAboveTheVessel)
{
    BuildContainer();
    Send("init seahorses");
    // A start less than two pixels from x 742 moves the point to two pixels from the start: 743
    // gives 741, 741 gives 743, and 742 itself goes left to 740. Starts two or more away, such as
    // 744, 740 and 100, keep 742.
    const struct {
        int x;
        int tankX;
    } cases[] = {{742, 740}, {743, 741}, {741, 743}, {744, 742}, {740, 742}, {100, 742}};
    int index = 0;
    for (const auto& c : cases) {
        std::string name = "s" + std::to_string(index++);
        Send("Create seahorse \"" + name + "\" at " + std::to_string(c.x) + ":300");
        ObjectSmartPointer<HintFish> fish = Fish(name);
        ASSERT_TRUE(fish != NULL);
        EXPECT_EQ(fish->GetTankPoint().x, c.tankX) << c.x;
        // The way to the point above the vessel is swum without a turn back.
        SeahorseWalk walk(container, fish);
        bool turned = false;
        for (int frame = 0; frame < 3000 && fish->GetSwimState() != HintFish::SWIM_IN_DONE; ++frame) {
            walk.Frame();
            // A turn in the dive is allowed, since the seahorse has passed the point above the
            // vessel by then.
            turned = turned || (fish->IsTurning() && fish->GetSwimState() != HintFish::SWIM_IN_AFTER_ABOVE_POINT);
        }
        EXPECT_EQ(fish->GetSwimState(), HintFish::SWIM_IN_DONE) << c.x;
        EXPECT_FALSE(turned) << c.x;
    }
}

TEST_F(SeahorseTest, TheContainerAnswersItsMessages)
{
    const std::string half = Float::ToStoredString(0.5f);
    // A row is run as "init seahorses" with the given stored hints, then before if set, then
    // message. The counts hold after the message, and failure is a part of the expected error
    // text, or null where the message must succeed.
    struct Case {
        int hints; // -1: "nHints" not defined
        const char* before;
        std::string message;
        Lines heard;
        int active;
        int fishes;
        const char* failure;
    };
    // Ready hints and seahorses are counted apart: a shown hint lowers the first at once while its
    // seahorse is still swimming, and "Increase active hints number" raises the first without
    // adding a seahorse. With no hint ready, a request to show one is passed over silently.
    const Case cases[] = {
        {-1, nullptr, "init seahorses", {"GameFieldHintButton:Enable"}, START_HINTS, START_HINTS, nullptr},
        {0, nullptr, "init seahorses", {"GameFieldHintButton:Disable"}, 0, 0, nullptr},
        {2, nullptr, "show hint at 100:200 on item crab", {}, 1, 2, nullptr},
        {1, nullptr, "show hint at 100:200 on item crab", {"GameFieldHintButton:Disable"}, 0, 1, nullptr},
        {1, "show hint at 1:2 on item a", "show hint at 100:200 on item crab", {}, 0, 1, nullptr},
        {0, nullptr, "show hint at 100:200 on item crab", {}, 0, 0, nullptr},
        {0, nullptr, "Increase active hints number", {"GameFieldHintButton:Enable"}, 1, 0, nullptr},
        {2, nullptr, "Increase active hints number", {}, 3, 2, nullptr},
        {1, nullptr, "Create seahorse \"pearl\" at 300:200", {"GameField:seahorse created"}, 1, 2, nullptr},
        {1, "Create seahorse \"pearl\" at 300:200", "Set seahorse \"pearl\" additional angle = 30", {}, 1, 2, nullptr},
        {1,
         "Create seahorse \"pearl\" at 300:200",
         "Set seahorse \"pearl\" additional scale = " + half,
         {},
         1,
         2,
         nullptr},
        {1, nullptr, "show hint at 100200 on item crab", {}, 1, 1, "spacePos - colonPos - 1 > 0"},
        {1, nullptr, "show hint at 100: on item crab", {}, 1, 1, "spacePos - colonPos - 1 > 0"},
        {1, nullptr, "show hint at 100:200 item crab", {}, 1, 1, "String::IsHeadCut(message, \"on item \")"},
        {1, nullptr, "Create seahorse \"pearl at 300:200", {}, 1, 1, "not closed by a double quote"},
        {1, nullptr, "Create seahorse \"pearl\" on 300:200", {}, 1, 1, "String::IsHeadCut(message, \" at \")"},
        {1, nullptr, "Create seahorse \"pearl\" at 300", {}, 1, 1, "colonPos != std::string::npos"},
        {1, nullptr, "Set seahorse \"nobody\" additional angle = 3", {}, 1, 1, "no seahorse \"nobody\""},
        {1,
         "Create seahorse \"pearl\" at 300:200",
         "Set seahorse \"pearl\" additional tilt = 3",
         {},
         1,
         2,
         "neither the additional angle nor the scale"},
        {1, nullptr, "hello", {}, 1, 1, "hello"},
    };
    for (const Case& c : cases) {
        // The stored hints outlast the container, so each row sets or removes them before building
        // a new one.
        if (c.hints < 0 && PermanentStorage::IsLocalNameDefined("nHints"))
            PermanentStorage::UndefLocalName("nHints");
        else if (c.hints >= 0)
            PermanentStorage::SetLocalInt("nHints", c.hints);
        BuildContainer();
        Send("init seahorses");
        if (c.before != nullptr)
            Send(c.before);
        int hintsBefore = PermanentStorage::GetLocalInt("nHints");
        Lines got;
        // When Send fails, the assignment to got does not take place, so the failing rows expect
        // no lines. Posts still waiting are delivered afterwards, so they do not reach the next
        // row.
        std::string failure = FailureText([&] { got = Send(c.message); });
        MessageServer::ProcessPostedMessages();
        if (c.failure == nullptr) {
            EXPECT_EQ(failure, "") << c.message;
        } else {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << c.message << ": " << failure;
            EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), hintsBefore) << c.message;
        }
        EXPECT_EQ(got, c.heard) << c.message;
        EXPECT_EQ(Container()->GetActiveHints(), c.active) << c.message;
        EXPECT_EQ(PermanentStorage::GetLocalInt("nHints"), c.active) << c.message;
        EXPECT_EQ(Container()->GetFishes().size(), static_cast<std::size_t>(c.fishes)) << c.message;
    }
    // The settings reach the named seahorse; of the stored form the decimal part counts.
    BuildContainer();
    Send("Create seahorse \"pearl\" at 300:200");
    Send("Set seahorse \"pearl\" additional angle = 30");
    Send("Set seahorse \"pearl\" additional scale = " + half);
    EXPECT_EQ(Fish("pearl")->GetAdditionalAngle(), 30.0f);
    EXPECT_EQ(Fish("pearl")->GetAdditionalScale(), 0.5f);
}

TEST_F(SeahorseTest, TheAdditionalScaleAndAngleTurnAndGrowTheDrawnSeahorse)
{
    BuildContainer();
    Send("Create seahorse \"pearl\" at 300:200");
    // A single step leaves the seahorse waiting practically where it was made, so the row at y 200
    // still cuts through its middle.
    container->Update(STEP);
    // Counts the lit pixels on that row within 100 units of the seahorse, wide enough for the 80
    // of the doubled picture.
    auto width = [&] {
        Frame frame = DrawFrame([&] { container->Draw(); });
        int count = 0;
        for (int x = 200; x < 400; ++x)
            count += Shows(frame.Scene(x, 200)) ? 1 : 0;
        return count;
    };
    EXPECT_NEAR(width(), 40, 1);
    Send("Set seahorse \"pearl\" additional scale = 2");
    EXPECT_NEAR(width(), 80, 1);
    // The scale of 2 stays in force, so the picture's height of 20 shows as 40 across and not as
    // 20.
    Send("Set seahorse \"pearl\" additional angle = 90");
    EXPECT_NEAR(width(), 40, 1) << "upright, the picture's height lies across";
}

} // namespace CZ_TEST_FILE
