/*
 * Drives single fish through mouse moves, presses and simulated time, and checks the state, speed,
 * hearts and partner that result. A press carries no position, so the fish judges it by the last
 * mouse move it was given, and each press that should hit or miss is preceded by a move. The
 * reaction under test comes from the registered template, which is replaced before the fish is
 * made. Time passes only through updates, in small steps, so the timers can be checked just before
 * and just after their limits.
 */
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/tank/scene/DepthProjection.h"
#include "../FishFixture.h"
#include "../TestClient.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

class FishReactionTest : public FishTest {
protected:
    ~FishReactionTest() noexcept override {}

    // The bubble of the partner game's puff.
    void SetUp() override
    {
        // The base class goes first, because the lines below already use the folder and the
        // resources.
        FishTest::SetUp();
        WritePicture("bubble.png", 4, 4, [](int, int) { return Rgba(200, 200, 255); });
        TempDir::Write(folder.File("bubble.xml"), "<Resources><Textures storage=\"disk-preload\" filter=\"point\">"
                                                  "<texture id=\"bubble\" path=\"" +
                                                      folder.File("bubble.png") +
                                                      "\" upload=\"refcount\"/></Textures></Resources>");
        resources.LoadResourceFile(folder.File("bubble.xml"));
    }

    // Fish of the kind now react to the mouse this way.
    static void SetReaction(const std::string& reaction)
    {
        // The template is registered under a fixed name, so the old one is taken out before the
        // changed one goes in. Call this before making the fish that should have the reaction.
        ObjectSmartPointer<XmlElement> xml = TemplateXml("");
        xml->GetFirstChildElement("fishInfo")->SetAttribute("mouseAction", reaction);
        TemplateLib::UnregisterTemplate("GuppyControlTemplate");
        TemplateLib::RegisterTemplate("GuppyControlTemplate", xml);
    }

    // A fish swimming right at x 400, y 200, depth slot 150.
    ObjectWeakPointer<FishControl> MakeSwimmer(int state = FishStates::SWIM)
    {
        // The two study attributes are written only for a fish that starts in STUDY; for other
        // states the extra text is empty.
        return MakeFish(SavedFish(state, 400, 200, 150, 100, 700, 150,
                                  state == FishStates::STUDY ? R"(studyStartSpeed="55" studyStartDist="12")" : ""));
    }

    // Where the fish is seen on the screen.
    static Point ScreenPoint(ObjectWeakPointer<FishControl> fish)
    {
        // Only the height depends on depth: y is projected by the fish's depth, with 500 as the
        // last argument, while x is used as it is. Both are rounded, since mouse positions are
        // whole pixels.
        const FishPoint& p = fish->GetPosition();
        return Point(static_cast<int>(std::lround(p.x)),
                     static_cast<int>(std::lround(DepthProjection::ProjectY(p.y, p.Depth(), 500))));
    }

    static void MoveMouse(ObjectWeakPointer<FishControl> fish, Point at)
    {
        fish->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(at.x, at.y, false)));
    }

    // A press on the fish's remembered mouse position; answers whether the fish took it.
    static bool Press(ObjectWeakPointer<FishControl> fish)
    {
        // The event starts as not captured, so a true answer can only come from this fish. Call
        // MoveMouse first, as the event has no position of its own.
        ObjectSmartPointer<MouseDownEvent> press(new MouseDownEvent(false));
        fish->OnMouseDown(press);
        return press->IsMouseCaptured();
    }
};

TEST_F(FishReactionTest, TheMouseIsOverTheFishOnlyOnItsPicture)
{
    ObjectWeakPointer<FishControl> fish = MakeSwimmer();
    Point centre = ScreenPoint(fish);
    MoveMouse(fish, centre);
    EXPECT_TRUE(fish->IsMouseOver());
    // The picture is 40 x 20 at 0.9 x (0.6 + 0.4 x 150 / 280): about 29 x 14 on screen.
    for (Point away : {Point(centre.x + 25, centre.y), Point(centre.x - 25, centre.y), Point(centre.x, centre.y + 20),
                       Point(centre.x, centre.y - 20)}) {
        // Half the picture is about 15 wide and 7 high, so 25 to the side and 20 up or down are
        // clearly off it, even with rounding.
        MoveMouse(fish, away);
        EXPECT_FALSE(fish->IsMouseOver()) << away.x << "," << away.y;
    }
}

TEST_F(FishReactionTest, AClickOnAFishShowsHeartsAboutThreeTimesInTenAndAlwaysBreaksOff)
{
    ObjectWeakPointer<FishControl> fish = MakeSwimmer();
    int hearts = 0;
    const int clicks = 200;
    for (int i = 0; i < clicks; ++i) {
        // Each round starts from STUDY again; otherwise the fish would already be swimming after
        // the first click and the check for SWIM would show nothing.
        fish->SetState(FishStates::STUDY);
        // The update at the end of a round moves the fish, so its place is worked out anew for
        // each click.
        MoveMouse(fish, ScreenPoint(fish));
        // Hearts are counted as the difference across the press alone, so those that come or go
        // during the updates do not matter.
        std::size_t before = fish->GetHeartCount();
        EXPECT_FALSE(Press(fish));
        hearts += static_cast<int>(fish->GetHeartCount() - before);
        EXPECT_EQ(fish->GetState(), FishStates::SWIM);
        fish->Update(0.02f);
    }
    // Three in ten of 200 clicks is about 60 hearts; the limits of 40 and 80 leave room for
    // chance.
    EXPECT_GT(hearts, clicks * 2 / 10);
    EXPECT_LT(hearts, clicks * 4 / 10);
}

TEST_F(FishReactionTest, EachKindAnswersPressesAndMovesByItsReaction)
{
    // One row is one fish and one mouse action. The reaction, place and kind of action are the
    // input, with the state before; the rest is what must be seen afterwards.
    struct Case {
        const char* reaction;
        bool onFish;
        bool press; // else a move
        int stateBefore;
        int stateAfter;
        bool captured;
        bool faster;
    };
    const Case cases[] = {
        // A dart away from the click, which the fish keeps for itself.
        {"run_away_on_click", true, true, FishStates::STUDY, FishStates::SWIM, true, true},
        {"run_away_on_click", false, true, FishStates::SWIM, FishStates::SWIM, false, false},
        // A fish in love comes to clicks elsewhere, not while on its way to a plant or an errand.
        {"love", false, true, FishStates::SWIM, FishStates::CURSOR_LOVE, false, false},
        {"love", false, true, FishStates::STUDY_BY_CLICK, FishStates::STUDY_BY_CLICK, false, false},
        {"love", false, true, FishStates::ERRAND, FishStates::ERRAND, false, false},
        {"love", true, true, FishStates::STUDY, FishStates::SWIM, false, false},
        {"look", false, true, FishStates::SWIM, FishStates::SWIM, false, false},
        // The shy fish flees the cursor passing over it.
        {"run_away", true, false, FishStates::STUDY, FishStates::SWIM, false, true},
        {"run_away", false, false, FishStates::STUDY, FishStates::STUDY, false, false},
        {"look", true, false, FishStates::STUDY, FishStates::STUDY, false, false},
    };
    for (const Case& c : cases) {
        // This must come before MakeSwimmer, so that the new fish is built from the changed
        // template.
        SetReaction(c.reaction);
        ObjectWeakPointer<FishControl> fish = MakeSwimmer();
        fish->SetState(c.stateBefore);
        // Starting at the lowest speed makes a dart visible as any speed above the minimum.
        fish->SetSpeed(fish->GetMinSpeed());
        Point centre = ScreenPoint(fish);
        // The far point is 150 across and 60 in height from the centre, well outside a picture of
        // about 29 x 14.
        Point at = c.onFish ? centre : Point(centre.x + 150, centre.y + 60);
        bool captured = false;
        if (c.press) {
            MoveMouse(fish, at);
            captured = Press(fish);
        } else {
            MoveMouse(fish, at);
        }
        std::string label = std::string(c.reaction) + (c.onFish ? " on" : " off") + (c.press ? " press" : " move");
        EXPECT_EQ(fish->GetState(), c.stateAfter) << label;
        EXPECT_EQ(captured, c.captured) << label;
        EXPECT_EQ(fish->GetSpeed() > fish->GetMinSpeed(), c.faster) << label;
        // The fish of this row is dropped before the next row replaces the template and makes its
        // own.
        scene->clients.clear();
    }
}

TEST_F(FishReactionTest, APressTakenElsewhereOrOnALeavingFishIsIgnored)
{
    SetReaction("run_away_on_click");
    ObjectWeakPointer<FishControl> fish = MakeSwimmer(FishStates::STUDY);
    MoveMouse(fish, ScreenPoint(fish));
    // Created as already captured, unlike the event in Press. The cursor is on the fish, so only
    // the capture keeps it from darting away.
    ObjectSmartPointer<MouseDownEvent> taken(new MouseDownEvent(true));
    fish->OnMouseDown(taken);
    EXPECT_EQ(fish->GetState(), FishStates::STUDY);
    fish->SetState(FishStates::LEAVING);
    // The cursor has not moved off the fish, so here it is the LEAVING state that makes it ignore
    // the press.
    EXPECT_FALSE(Press(fish));
    EXPECT_EQ(fish->GetState(), FishStates::LEAVING);
}

TEST_F(FishReactionTest, ACursorRestingFourSecondsDrawsALookingFish)
{
    ObjectWeakPointer<FishControl> fish = MakeSwimmer();
    MoveMouse(fish, Point(500, 300));
    // 3.9 s stays just short of the four seconds; the next 0.3 s brings the rest to 4.2 s and
    // passes them.
    Run(fish, 3.9f);
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);
    Run(fish, 0.3f);
    ASSERT_EQ(fish->GetState(), FishStates::CURSOR_LOOK);
    // It swims to the cursor and waits 34 to 44 s before the next look.
    EXPECT_NEAR(fish->GetStudyPoint().x, 500, 40);
    // The timer starts at 0 and draws the fish at 4, so a wait of 34 to 44 s means setting it back
    // to between -30 and -40. The upper limit is -29 because a few frames may have run since.
    EXPECT_LT(fish->GetLookTimer(), -29.0f);
    EXPECT_GE(fish->GetLookTimer(), -40.0f);

    // Moving the cursor sends it swimming; it does not shorten the wait.
    float wait = fish->GetLookTimer();
    // The timer must read the same after the move and one frame, so that frame may not add its
    // 0.02 s either.
    MoveMouse(fish, Point(520, 300));
    fish->Update(0.02f);
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);
    EXPECT_FLOAT_EQ(fish->GetLookTimer(), wait);
}

TEST_F(FishReactionTest, AMovingCursorOrABusyFishGetsNoLook)
{
    ObjectWeakPointer<FishControl> fish = MakeSwimmer();
    for (int i = 0; i < 300; ++i) {
        // The cursor flips between x 500 and 501 each frame. The 300 frames last 6 s, longer than
        // the four a resting cursor needs, yet the timer stays at 0.
        MoveMouse(fish, Point(500 + i % 2, 300));
        fish->Update(0.02f);
    }
    EXPECT_EQ(fish->GetState(), FishStates::SWIM);
    EXPECT_FLOAT_EQ(fish->GetLookTimer(), 0.0f);

    for (int busy : {FishStates::STUDY_BY_CLICK, FishStates::ERRAND}) {
        ObjectWeakPointer<FishControl> other = MakeSwimmer();
        other->SetState(busy);
        MoveMouse(other, Point(500, 300));
        // 250 frames are 5 s with the cursor at rest, enough to draw a swimming fish. For a busy
        // one the timer does not even start.
        for (int i = 0; i < 250; ++i)
            other->Update(0.02f);
        EXPECT_NE(other->GetState(), FishStates::CURSOR_LOOK) << busy;
        EXPECT_FLOAT_EQ(other->GetLookTimer(), 0.0f) << busy;
    }
}

TEST_F(FishReactionTest, APartnerIsChasedUntilTheBubblePuffAndForgottenAfterTwoMinutes)
{
    ObjectWeakPointer<FishControl> chaser = MakeSwimmer();
    ObjectWeakPointer<FishControl> partner = MakeFish(SavedFish(FishStates::SWIM, 600, 250, 150, 300, 900, 150));

    // Not a fish, or none: no partner.
    chaser->SetPartner(ObjectWeakPointer<ZOrderClientControl>());
    EXPECT_TRUE(chaser->GetPartner() == NULL);

    chaser->SetPartner(partner);
    ASSERT_TRUE(chaser->GetPartner() != NULL);
    // The partner's destination is taken over during an update, not by SetPartner itself.
    chaser->Update(0.02f);
    // It heads where the partner heads.
    EXPECT_EQ(chaser->GetPointB().x, partner->GetPointB().x);

    // The partner stops at a point; the chaser meets it there and blows it a puff.
    ASSERT_TRUE(partner->ExecuteCommand("order to 300,300,150,20,90"));
    bool puffed = false;
    // Both fish must be updated, as the chaser can only catch up while the partner swims to its
    // point. The limit of 3000 frames, 60 s, ends the loop if no puff comes.
    for (int frame = 0; frame < 3000 && !puffed; ++frame) {
        partner->Update(0.02f);
        chaser->Update(0.02f);
        puffed = chaser->GetPuffCount() > 0;
    }
    ASSERT_TRUE(puffed);
    // The puff ends the chase: the partner is dropped and the chaser is back to plain swimming.
    EXPECT_TRUE(chaser->GetPartner() == NULL);
    EXPECT_EQ(chaser->GetState(), FishStates::SWIM);

    // A partner that never stops is given up after 120 s.
    chaser->SetPartner(partner);
    partner->ExecuteCommand("swim 200");
    // 119 s is just short of the limit and the further 1.2 s makes 120.2, so the rounding of many
    // 0.1 s steps cannot tip either check.
    Run(chaser, 119.0f, 0.1f);
    EXPECT_TRUE(chaser->GetPartner() != NULL);
    Run(chaser, 1.2f, 0.1f);
    EXPECT_TRUE(chaser->GetPartner() == NULL);
}

TEST_F(FishReactionTest, APartnerThatLeavesTheTankIsForgotten)
{
    ObjectWeakPointer<FishControl> chaser = MakeSwimmer();
    ObjectWeakPointer<FishControl> partner = MakeFish(SavedFish(FishStates::SWIM, 600, 250, 150, 300, 900, 150));
    chaser->SetPartner(partner);
    // The partner was made last, so removing the last client takes it out and leaves the chaser in
    // the scene.
    scene->clients.pop_back();
    chaser->Update(0.02f);
    EXPECT_TRUE(chaser->GetPartner() == NULL);
    // Another second of updates shows that the chaser swims on without its partner.
    Run(chaser, 1.0f);

    // Only fish are chased.
    auto doc = ReadText(R"(<TestClient name="plant" templateName="WaterPlant"/>)");
    ObjectSmartPointer<TestClient> plant(new TestClient(scene, doc->GetRootElement()));
    // A client that is no fish is turned down just like an empty pointer.
    chaser->SetPartner(ObjectWeakPointer<ZOrderClientControl>(plant));
    EXPECT_TRUE(chaser->GetPartner() == NULL);
}

} // namespace CZ_TEST_FILE
