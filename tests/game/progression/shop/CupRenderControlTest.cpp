/*
 * Drives a CupRenderControl as the game would, by messages, time steps and mouse events, and
 * checks the results on several levels: the stored cup, the drawing plan, pixels of a drawn frame,
 * and the messages and Lua calls sent out. The fixture builds the control from XML text, so a test
 * first sets the stored state, then builds, then sends a message and runs time on. Award tests
 * step through the phases of one flare in rising order, since time only moves forward. The last
 * test works on a ShowCupEffect alone, with neither control nor fixture.
 */
#include "CupFixture.h"
#include "CupSamples.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/progression/shop/CupRenderControl.h"
#include "game/progression/shop/ShowCupEffect.h"
#include "game/widgets/GameWidgetFixture.h"
#include "support/Failures.h"
#include "platform/win32/input/VirtualKeys.h"

#include <memory>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Notes each call as one string, such as "ShopFunc(Choose tank button pressed)", so that a test
// compares name, argument and number of calls in a single comparison.
class LuaCalls : public ILuaFunctionCaller {
public:
    void CallLuaFunction(const std::string& functionName, const std::string& argument) override
    {
        calls.push_back(functionName + "(" + argument + ")");
    }
    Lines calls;
};

// The shop's cup stands at (200, 100). Tank 1's first cup is the red square
// at (0, 0) of the control, the second the blue one at (100, 0), the joint
// picture the white bar at (50, 60). Its one child, an indicator in grey,
// stands at (300, 0) of the control.
const char* const SHOP_CUP = "<CupRenderControl variable='.tankId. Cup'><position x='200' y='100'/>"
                             "<messageReceiver name='CupRenderElement'/>"
                             "<tank_1><first x='0' y='0' textureId='red'/><second x='100' y='0' textureId='blue'/>"
                             "<firstSecond x='50' y='60' textureId='white'/></tank_1>"
                             "<children><StaticTextureControl><position x='300' y='0'/><texture textureId='grey'/>"
                             "<children/></StaticTextureControl></children></CupRenderControl>";

// This form has no tank element and takes its variable's name without a tank prefix. It listens
// under another receiver name than the shop's cup.
const char* const MAIN_CUP = "<CupRenderControl variable='ShowCupEffect'><messageReceiver name='CupOnMain'/>"
                             "<first x='0' y='0' textureId='red'/><second x='0' y='0' textureId='blue'/>"
                             "<children/></CupRenderControl>";

// These two repeat the position in SHOP_CUP and must change with it. The pixel and mouse tests add
// offsets within the control to them to get screen places.
const int CUP_X = 200;
const int CUP_Y = 100;
const int CHILD_X = CUP_X + 300;
// How far left the indicators stand once silver is won: the child moves from x 500 to 423 on the
// screen.
const int SHIFT = 77;

} // namespace

// Owns one control at a time, together with the receivers and the Lua recorder that hear what it
// sends.
class CupRenderControlTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        RegisterProgressionControls();
        LoadCupSamples();
        // Storage is put into a known state before a test builds its control, so nothing carries
        // over from an earlier test.
        CupState::Reset();
        MessageServer::SetLuaFunctionCaller(&lua);
        for (const char* name :
             {"FishIndicator", "BeautyIndicator", "ComfortIndicator", "PersDialog", "Aquarium bottom"})
            recorders.emplace_back(new RecordingReceiver(name, heard));
    }

    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the message server must let
        // go of it first. The control and the receivers are then released before the base class
        // takes its own setup down.
        MessageServer::SetLuaFunctionCaller(nullptr);
        control = ObjectSmartPointer<Control>();
        recorders.clear();
        GameWidgetTest::TearDown();
    }

    ObjectWeakPointer<CupRenderControl> Cup() { return As<CupRenderControl>(control); }

    // The earlier control goes first: its receiver name is taken.
    void Make(const std::string& text)
    {
        control = ObjectSmartPointer<Control>();
        control = Build(text);
    }

    void BuildShop() { Make(SHOP_CUP); }

    // Moves time on in steps no longer than a frame.
    void Run(float seconds)
    {
        const float frame = 0.01f;
        // Stopping at half a frame absorbs float rounding: 0.1 s gives ten steps, and the tiny
        // remainder left by the subtractions does not add an eleventh. A zero or negative time
        // runs no step.
        for (; seconds > frame / 2; seconds -= frame)
            control->Update(frame);
    }

    // Runs the award timer to the phase of its flare.
    void RunToPhase(float phase)
    {
        // The timer counts down, so a phase is reached when the flare's remaining share is left on
        // it. With a 2 s flare, phase 0.25 means 1.5 s left; from 2.01 s that is a run of 0.51 s.
        // A phase already passed gives a negative time and leaves the timer where it is, so
        // callers must ask for rising phases.
        ObjectWeakPointer<FlarePosition> timer = Cup()->GetAwardTimer();
        Run(timer->GetTimer() - timer->GetFlareLife() * (1 - phase));
    }

    bool MoveHandled(int x, int y)
    {
        ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, false));
        control->OnMouseMove(move);
        return move->IsMouseHandled();
    }

    // Returns whether the control captured the press. The down event carries no position, so the
    // move before it is what tells the control where the mouse is. The release follows at once,
    // told of the capture, so that no press is left open for the next call.
    bool PressCaptured(int x, int y)
    {
        MoveHandled(x, y);
        ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
        control->OnMouseDown(down);
        bool captured = down->IsMouseCaptured();
        ObjectSmartPointer<MouseUpEvent> up(new MouseUpEvent(captured));
        control->OnMouseUp(up);
        return captured;
    }

    Frame Drawn()
    {
        return DrawFrame([&] { control->Draw(); });
    }

    LuaCalls lua;
    // Declared before the recorders, which write into it, so that it is destroyed after them.
    Lines heard;
    std::vector<std::unique_ptr<RecordingReceiver>> recorders;
    // Held apart: the fixture's destructor may not throw.
    std::unique_ptr<ObjectSmartPointer<Control>> held{new ObjectSmartPointer<Control>()};
    // A reference into the holder above, which must therefore stay declared first. Assigning an
    // empty pointer releases the control and keeps the holder.
    ObjectSmartPointer<Control>& control = *held;
};

// The level asked for is 1 for silver and 2 for gold, and a single indicator at 0.99 or 1.99 is
// enough to hold the cup back.
TEST_F(CupRenderControlTest, ACheckAwardsAtMostOneCupWhenAllThreeIndicatorsReachItsLevel)
{
    struct Case {
        const char* before;
        float fish, beauty, comfort;
        const char* after;
        Lines sent;
    };
    // Expected with the silver award alone, and with the same numbers whether the indicators stand
    // at 1 or at 2. Going from silver to gold sends none of them.
    const Lines overcup = {"FishIndicator:overcup 2.25", "BeautyIndicator:overcup 2.5",
                           "ComfortIndicator:overcup 2.75"};
    const Case cases[] = {
        {"None", 1.0f, 1.0f, 0.99f, "None", {}},
        {"None", 0.99f, 1.0f, 1.0f, "None", {}},
        {"None", 1.0f, 1.0f, 1.0f, "Silver", overcup},
        {"None", 2.0f, 2.0f, 2.0f, "Silver", overcup}, // one step per check
        {"Silver", 2.0f, 1.99f, 2.0f, "Silver", {}},
        {"Silver", 2.0f, 2.0f, 2.0f, "Gold", {}},
        {"Gold", 3.0f, 3.0f, 3.0f, "Gold", {}},
        {"Silver", 0.0f, 0.0f, 0.0f, "Silver", {}}, // never lowered
    };
    for (const Case& c : cases) {
        CupState::Reset(c.before, c.fish, c.beauty, c.comfort);
        // Each case starts with the remark already made.
        PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
        // A new control for each case also drops the award timer of the case before; a running
        // award would ignore the check.
        BuildShop();
        // Drops whatever the building sent, so that only the check's own messages are compared.
        heard.clear();
        MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
        bool awarded = std::string(c.before) != c.after;
        EXPECT_EQ(CupState::Cup(), c.after) << c.before << " " << c.comfort;
        EXPECT_EQ(CupState::Shown(), c.after) << c.before << " " << c.comfort;
        EXPECT_EQ(Cup()->HasAwardTimer(), awarded) << c.before << " " << c.comfort;
        EXPECT_EQ(Cup()->IsNewCup(), awarded) << c.before << " " << c.comfort;
        EXPECT_EQ(heard, c.sent) << c.before << " " << c.comfort;
    }
}

TEST_F(CupRenderControlTest, ASilverAwardFadesTheCupInSendsTheShopOnAndIgnoresChecksMeanwhile)
{
    // The indicators already reach the gold level, so a second check has something to award if it
    // is not ignored.
    CupState::Reset("None", 2, 2, 2);
    BuildShop();
    MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
    ASSERT_TRUE(Cup()->HasAwardTimer());
    // A second of wait, then a 2 s flare.
    Run(0.99f);
    EXPECT_FALSE(Cup()->GetAwardTimer()->IsFlaring());
    // Gold is due, but a running award ignores the check.
    MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
    EXPECT_EQ(CupState::Cup(), "Silver");

    struct Step {
        float phase;
        float childrenOffset;
        float cupAlpha; // < 0: no cup drawn
    };
    // In the first half of the flare the indicators slide: a quarter through, they are half of 77
    // aside, at -38.5. In the second half they stay at -77 while the cup fades in, its alpha being
    // twice the phase past 0.5: 0.5 at 0.75 and 0.9 at 0.95.
    const Step steps[] = {{0.25f, -38.5f, -1}, {0.5f, -77, -1}, {0.75f, -77, 0.5f}, {0.95f, -77, 0.9f}};
    for (const Step& s : steps) {
        RunToPhase(s.phase);
        ASSERT_TRUE(Cup()->GetAwardTimer()->IsFlaring()) << s.phase;
        CupRenderControl::Drawing drawing = Cup()->PlanDrawing();
        EXPECT_NEAR(drawing.childrenOffset, s.childrenOffset, 0.5f) << s.phase;
        EXPECT_TRUE(drawing.childrenVisible);
        if (s.cupAlpha < 0) {
            EXPECT_TRUE(drawing.pictures.empty()) << s.phase;
            EXPECT_EQ(drawing.glowPicture, CupRenderControl::NO_PICTURE);
        } else {
            ASSERT_EQ(drawing.pictures.size(), 1u) << s.phase;
            EXPECT_EQ(drawing.pictures[0].index, CupRenderControl::FIRST);
            EXPECT_NEAR(drawing.pictures[0].alpha, s.cupAlpha, 0.03f) << s.phase;
            EXPECT_EQ(drawing.glowPicture, CupRenderControl::FIRST);
        }
        // The frame's pixels are not read here. Drawing at two phases that both name a glow
        // picture lets the count below show that the glow is not started again.
        Drawn();
    }
    // The glow started once, over the first cup, in the second half; its
    // enlarged copies light the black beside the cup.
    EXPECT_EQ(Cup()->GetEffects().size(), 1u);
    EXPECT_GT(Red(Drawn().Scene(CUP_X + 45, CUP_Y + 20)), 0);
    // The flare ends 0.1 s on; the shop goes on to the tank choice 1.2 s after.
    Run(0.15f);
    EXPECT_FALSE(Cup()->HasAwardTimer());
    // The flare ended about 0.05 s before the last run did, so this one reaches some 1.15 s after
    // its end, still short of 1.2. The next 0.1 s passes the mark.
    Run(1.1f);
    EXPECT_TRUE(lua.calls.empty());
    Run(0.1f);
    EXPECT_EQ(lua.calls, Lines{"ShopFunc(Choose tank button pressed)"});
    // Afterwards the next check awards gold.
    MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
    EXPECT_EQ(CupState::Cup(), "Gold");
}

// Storage says gold from the moment of the check, while the picture follows the timer, so the
// stored cup and the drawn one differ until the flare is under way.
TEST_F(CupRenderControlTest, AGoldAwardHidesTheIndicatorsAndMovesTheJointPictureIntoPlace)
{
    CupState::Reset("Silver", 2, 2, 2);
    PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
    BuildShop();
    MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
    ASSERT_EQ(CupState::Cup(), "Gold");
    // While waiting, the silver cup still shows.
    Run(1.0f);
    CupRenderControl::Drawing waiting = Cup()->PlanDrawing();
    ASSERT_EQ(waiting.pictures.size(), 1u);
    EXPECT_EQ(waiting.pictures[0].index, CupRenderControl::FIRST);
    EXPECT_FLOAT_EQ(waiting.childrenOffset, -77);

    struct Shown {
        int index;
        float x, y, alpha;
    };
    struct Step {
        float phase;
        bool childrenVisible;
        float childrenAlpha;
        std::vector<Shown> pictures;
        int glow;
    };
    const int none = CupRenderControl::NO_PICTURE;
    // The order of pictures within a step is checked as well: at 0.65 the joint picture comes
    // before the second cup, at 0.9 after it. The glow is named at 0.65 alone of these phases.
    const Step steps[] = {
        {0.1f, true, 0.5f, {{CupRenderControl::FIRST, 0, 0, 1}}, none},
        // A third of the way from the first cup's place to the joint picture's.
        {0.3f, false, 1, {{CupRenderControl::FIRST_SECOND, 50.0f / 3, 20, 1}}, none},
        {0.65f,
         false,
         1,
         {{CupRenderControl::FIRST_SECOND, 50, 60, 1}, {CupRenderControl::SECOND, 100, 0, 0.5f}},
         CupRenderControl::SECOND},
        {0.9f, false, 1, {{CupRenderControl::SECOND, 100, 0, 1}, {CupRenderControl::FIRST_SECOND, 50, 60, 1}}, none},
    };
    for (const Step& s : steps) {
        RunToPhase(s.phase);
        CupRenderControl::Drawing drawing = Cup()->PlanDrawing();
        EXPECT_EQ(drawing.childrenVisible, s.childrenVisible) << s.phase;
        // Once the indicators are hidden their alpha means nothing, so the 1 in those rows is a
        // filler and is not compared.
        if (s.childrenVisible) {
            EXPECT_NEAR(drawing.childrenAlpha, s.childrenAlpha, 0.06f) << s.phase;
        }
        EXPECT_EQ(drawing.glowPicture, s.glow) << s.phase;
        ASSERT_EQ(drawing.pictures.size(), s.pictures.size()) << s.phase;
        for (std::size_t i = 0; i < s.pictures.size(); ++i) {
            EXPECT_EQ(drawing.pictures[i].index, s.pictures[i].index) << s.phase;
            EXPECT_NEAR(drawing.pictures[i].position._x, s.pictures[i].x, 1.0f) << s.phase;
            EXPECT_NEAR(drawing.pictures[i].position._y, s.pictures[i].y, 1.0f) << s.phase;
            EXPECT_NEAR(drawing.pictures[i].alpha, s.pictures[i].alpha, 0.06f) << s.phase;
        }
        Drawn();
    }
    // One glow for the whole award, although a frame was drawn at each of the four phases.
    EXPECT_EQ(Cup()->GetEffects().size(), 1u);
    Run(0.2f);
    EXPECT_FALSE(Cup()->HasAwardTimer());
    Run(1.3f);
    EXPECT_EQ(lua.calls, Lines{"ShopFunc(Choose tank button pressed)"});
}

TEST_F(CupRenderControlTest, TheWonCupIsDrawnWithTheIndicatorsAsideOrHidden)
{
    struct Case {
        const char* cup;
        std::uint32_t atFirst, atSecond, atJoint, atChild, atShiftedChild;
    };
    // Samples lie a few pixels inside each picture. For the indicator, x 505 is its plain place
    // and x 428 the shifted one: with silver only the second is grey, with gold neither is, as the
    // indicators are hidden.
    const Case cases[] = {
        {"None", BLACK, BLACK, BLACK, GREY, BLACK},
        {"Silver", RED, BLACK, BLACK, BLACK, GREY},
        {"Gold", BLACK, BLUE, WHITE, BLACK, BLACK},
    };
    for (const Case& c : cases) {
        CupState::Reset(c.cup);
        PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
        BuildShop();
        Frame frame = Drawn();
        EXPECT_EQ(frame.Scene(CUP_X + 5, CUP_Y + 5), c.atFirst) << c.cup;
        EXPECT_EQ(frame.Scene(CUP_X + 135, CUP_Y + 5), c.atSecond) << c.cup;
        EXPECT_EQ(frame.Scene(CUP_X + 55, CUP_Y + 65), c.atJoint) << c.cup;
        EXPECT_EQ(frame.Scene(CHILD_X + 5, CUP_Y + 5), c.atChild) << c.cup;
        EXPECT_EQ(frame.Scene(CHILD_X - SHIFT + 5, CUP_Y + 5), c.atShiftedChild) << c.cup;
    }
}

// Hit places follow the shift: with silver the indicator answers at x 428 and no longer at x 505,
// the reverse of the state without a cup.
TEST_F(CupRenderControlTest, TheIndicatorsSeeTheMouseWhereTheyAreDrawnAndTheCupTakesItsPresses)
{
    struct Case {
        const char* cup;
        int x, y;
        bool handled, captured;
    };
    const Case cases[] = {
        {"None", CHILD_X + 5, CUP_Y + 5, true, true},           {"None", CHILD_X - SHIFT + 5, CUP_Y + 5, false, false},
        {"None", CUP_X + 55, CUP_Y + 65, true, true}, // the joint picture's place
        {"Silver", CHILD_X - SHIFT + 5, CUP_Y + 5, true, true}, {"Silver", CHILD_X + 5, CUP_Y + 5, false, false},
        {"Silver", CUP_X + 10, CUP_Y + 10, false, false}, // the cup's hit test is the last picture's
    };
    for (const Case& c : cases) {
        CupState::Reset(c.cup);
        PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
        BuildShop();
        EXPECT_EQ(MoveHandled(c.x, c.y), c.handled) << c.cup << " " << c.x;
        EXPECT_EQ(PressCaptured(c.x, c.y), c.captured) << c.cup << " " << c.x;
    }
    // After an award every press is held back.
    CupState::Reset("None", 1, 1, 1);
    BuildShop();
    MessageServer::SendMessage("CupRenderElement", "CheckForNewCup");
    // The point lies outside both the control's pictures and the indicator, so the capture can
    // come only from the award.
    EXPECT_TRUE(PressCaptured(10, 10));
}

TEST_F(CupRenderControlTest, ReachingSilverMakesTheDialogueRemarkOnceAndTheReplayNeedsAShownCup)
{
    CupState::Reset("Silver");
    BuildShop();
    // The first build makes the remark and sets the stored flag; the second finds the flag set and
    // stays silent, which leaves a single entry in the list.
    BuildShop();
    EXPECT_EQ(heard, Lines{"PersDialog:show megapokazateli"});
    EXPECT_TRUE(PermanentStorage::GetLocalBoolOrDef("Megapokazateli_msg", false));

    // The main screen's form replays the glow of the cup shown last.
    Make(MAIN_CUP);
    EXPECT_TRUE(Cup()->IsMainMode());
    EXPECT_EQ(Cup()->GetTank(), "S");
    MessageServer::SendMessage("CupOnMain", "EffectShow");
    // No shown cup is recorded for tank "S" yet, so the message starts nothing. After the next
    // line stores silver, the same message starts the timer.
    EXPECT_FALSE(Cup()->HasAwardTimer());
    PermanentStorage::SetLocalString("S cup showen effect", "Silver");
    MessageServer::SendMessage("CupOnMain", "EffectShow");
    ASSERT_TRUE(Cup()->HasAwardTimer());
    EXPECT_FLOAT_EQ(Cup()->GetAwardTimer()->GetFlareLife(), 1.5f);
    EXPECT_TRUE(Cup()->PlanDrawing().pictures.empty());
    // It has no pictures to hit.
    EXPECT_FALSE(PressCaptured(5, 5));
}

TEST_F(CupRenderControlTest, TheDeveloperKeyTakesTheTankBackToNoCup)
{
    struct Case {
        bool dev;
        int key;
        bool reset;
    };
    // Both conditions are needed: the developer flag and F1. The first two rows each leave one of
    // them out.
    const Case cases[] = {{false, win32::VK_F1, false}, {true, win32::VK_F12, false}, {true, win32::VK_F1, true}};
    for (const Case& c : cases) {
        CupState::Reset("Gold", 2, 2, 2);
        PermanentStorage::SetLocalBool("Megapokazateli_msg", true);
        PermanentStorage::SetGlobalBool("dev", c.dev);
        BuildShop();
        heard.clear();
        // A key press reaches the control as a kind of mouse move event, through the same
        // OnMouseMove call.
        ObjectSmartPointer<MouseMoveEvent> key(new KeyDownEvent(Point(0, 0), false, c.key));
        control->OnMouseMove(key);
        EXPECT_EQ(CupState::Cup(), c.reset ? "None" : "Gold") << c.dev << " " << c.key;
        EXPECT_EQ(CupState::Shown(), c.reset ? "None" : "Gold") << c.dev << " " << c.key;
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 BeautyIndicator"), c.reset ? 0.0f : 2.0f);
        const Lines reset = {"FishIndicator:set cup None", "BeautyIndicator:set cup None",
                             "ComfortIndicator:set cup None", "Aquarium bottom:clear"};
        EXPECT_EQ(heard, c.reset ? reset : Lines{});
    }
}

TEST_F(CupRenderControlTest, MissingTankOrPicturesAndUnknownMessagesAreReported)
{
    // The current tank is 1 and the text describes only tank 2, so the failure must name the
    // element looked for. The next check has the tank but lacks its second picture, and must name
    // both.
    EXPECT_NE(FailedCheck([&] {
                  Build("<CupRenderControl variable='.tankId. Cup'><messageReceiver name='null'/>"
                        "<tank_2/><children/></CupRenderControl>");
              }).find("tank_1"),
              std::string::npos);
    EXPECT_NE(FailedCheck([&] {
                  Build("<CupRenderControl variable='.tankId. Cup'><messageReceiver name='null'/>"
                        "<tank_1><first x='0' y='0' textureId='red'/></tank_1><children/></CupRenderControl>");
              }).find("\"second\" of \"tank_1\""),
              std::string::npos);
    BuildShop();
    EXPECT_NE(FailedCheck([] { MessageServer::SendMessage("CupRenderElement", "Award everything"); }), "");

    // A new player has no current tank stored, so building the shop's form must fail and name that
    // variable.
    PermanentStorage::CreatePlayer("No tank yet");
    PermanentStorage::SetActivePlayer("No tank yet");
    // Build is called directly here and not through Make, so the earlier control has to be
    // released by hand to free its receiver name.
    control = ObjectSmartPointer<Control>();
    std::string failure = FailedCheck([&] { Build(SHOP_CUP); });
    EXPECT_NE(failure.find("Current Tank"), std::string::npos) << failure;
}

TEST(ShowCupEffectTest, LayersShrinkOntoThePictureOneAfterAnotherAndTheGlowFadesAtTheEnd)
{
    // No texture is needed, as the test reads the computed values and draws nothing.
    ShowCupEffect effect(UsingPointer<Texture>(), 10, 10, 1.6f);
    // Each scale is 1.6 less 0.6 times the square of the layer's eighth: layer 4 gives 1.6 - 0.6 *
    // 0.25 = 1.45. The steps between layers therefore grow toward the last one.
    const float scales[] = {1.6f, 1.590625f, 1.5625f, 1.515625f, 1.45f, 1.365625f, 1.2625f, 1.140625f};
    for (int i = 0; i < ShowCupEffect::LAYER_COUNT; ++i)
        EXPECT_NEAR(effect.GetLayerScale(i), scales[i], 1e-5f) << i;
    // Layer 0 starts at once at full size plus half its scale; the later ones wait 0.5, 0.75, ... s.
    EXPECT_NEAR(effect.GetLayerZoom(0), 1.8f, 0.01f);
    EXPECT_NEAR(effect.GetLayerAlpha(0), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(effect.GetOverallAlpha(), 0.3f);
    effect.Update(0.5f);
    // Layer 0 halfway: q 0.5; layer 1 just starting its 0.75 s flare.
    EXPECT_NEAR(effect.GetLayerZoom(0), 1 + 0.8f * 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(effect.GetLayerAlpha(0), 1.0f);
    // A layer not yet flaring counts as done: the picture's own size.
    EXPECT_FLOAT_EQ(effect.GetLayerZoom(2), 1.0f);
    // Brings the time to 0.875 s: layer 1 waited 0.5 s and is now 0.375 s into its 0.75 s flare,
    // again halfway.
    effect.Update(0.375f);
    EXPECT_NEAR(effect.GetLayerZoom(1), 1 + 0.5f * 1.590625f * 0.75f, 0.01f);
    EXPECT_NEAR(effect.GetLayerAlpha(1), 1.0f, 0.01f);
    // Subtracting the 0.875 s already run puts the effect at 2.16 s, nine tenths of its 2.4 s,
    // where the overall alpha is down to half of 0.3. The last update goes to 2.41 s, just past
    // the end.
    effect.Update(2.4f * 0.9f - 0.875f);
    EXPECT_NEAR(effect.GetOverallAlpha(), 0.15f, 0.01f);
    EXPECT_FALSE(effect.IsFinished());
    effect.Update(0.25f);
    EXPECT_TRUE(effect.IsFinished());
}

} // namespace CZ_TEST_FILE
