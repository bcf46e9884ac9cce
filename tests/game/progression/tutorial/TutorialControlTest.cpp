#include "TutorialFixture.h"

#include "game/app/messages/Message.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

using namespace tutorial;
using FadeState = TutorialControl::FadeState;

namespace {

// Long enough for any step's fade-in (0.15 s wait, 0.5 s pause at most, 0.3 s fade).
const float SETTLE = 1.0f;
// Windows' virtual keys of a dialog's answers.
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;

} // namespace

// The walk through the steps file on the shop screen: each step's text, face,
// panel, arrow and buttons; presses held outside a step's open rectangles and
// passed to the shop inside them; the shop's own "next" when the fish tab
// opens; Yes and No of a question step; a step that waits for its screen;
// and the end, after which the tutorial stays off and lets every press through.
TEST_F(TutorialTest, TheStepsAreWalkedOnTheShopScreen)
{
    BuildScreen();
    ASSERT_EQ(control->GetStepCount(), 5);
    Run(SETTLE);

    // Step 0: brask, his panel mirrored (the tail to the right), Next, no Skip yet.
    EXPECT_EQ(StepText(), "A");
    Frame frame = Drawn();
    EXPECT_TRUE(Has(frame, BRASK_FACE_AT, BRASK_FACE));
    EXPECT_FALSE(Has(frame, VELNI_FACE_AT, VELNI_FACE));
    EXPECT_TRUE(Has(frame, PANEL_LEFT, BODY));
    EXPECT_TRUE(Has(frame, PANEL_RIGHT, TAIL));
    // One text line and the buttons' room: 102 high, the rim on top of it.
    EXPECT_EQ(control->GetCurrentStep().height, 16 * 2 + 70);
    EXPECT_TRUE(Has(frame, Point(330, 200 + 100), RIM));
    EXPECT_TRUE(Has(frame, Point(330, 200 + 104), BLACK));
    EXPECT_TRUE(Has(frame, NEXT_OF_BRASK, NEXT));
    EXPECT_EQ(CountIn(frame, Rect(SKIP_AT.x - 30, SKIP_AT.y - 20, 60, 40), SKIP), 0);
    EXPECT_EQ(control->GetSkipState(), FadeState::Hidden);

    // Outside the step's rectangle the comfort tab is out of reach.
    Click(COMFORT_TAB);
    EXPECT_EQ(ShopTab(), SHOP_BEAUTY);
    Click(NEXT_OF_BRASK);
    EXPECT_EQ(StoredStep(), 1);
    Run(SETTLE);

    // Step 1: velni (unmirrored panel), the arrow at the tabs, two rectangles
    // and so no button; Skip has come.
    EXPECT_EQ(StepText(), "B");
    frame = Drawn();
    EXPECT_TRUE(Has(frame, VELNI_FACE_AT, VELNI_FACE));
    EXPECT_FALSE(Has(frame, BRASK_FACE_AT, BRASK_FACE));
    EXPECT_TRUE(Has(frame, PANEL_LEFT, TAIL));
    EXPECT_TRUE(Has(frame, PANEL_RIGHT, BODY));
    EXPECT_TRUE(Has(frame, NEXT_OF_VELNI, BODY)) << "no Next on a step with two rectangles";
    EXPECT_GT(CountIn(frame, STEP_ARROW_BOX, ARROW), 20);
    EXPECT_TRUE(Has(frame, SKIP_AT, SKIP));
    EXPECT_EQ(control->GetCurrentStep().height, PANEL_HEIGHT) << "the rim room only, so the panel's own height";

    Click(COMFORT_TAB);
    EXPECT_EQ(ShopTab(), SHOP_BEAUTY) << "held";
    EXPECT_EQ(StoredStep(), 1);
    // The fish tab lies in the open rectangle: the shop takes it and tells the tutorial.
    Click(FISH_TAB);
    EXPECT_EQ(ShopTab(), SHOP_FISH);
    // The shop tells it in its next frame.
    Run(0.05f);
    EXPECT_EQ(StoredStep(), 2);
    Run(SETTLE);

    // Step 2 asks: Yes and No. No asks the cancel question, whose No comes back.
    EXPECT_EQ(StepText(), "AB");
    frame = Drawn();
    EXPECT_TRUE(Has(frame, YES_OF_VELNI, YES));
    EXPECT_TRUE(Has(frame, NO_OF_VELNI, NO));
    Click(NO_OF_VELNI);
    EXPECT_TRUE(control->IsQuestionShown());
    EXPECT_EQ(StepText(), "BB");
    Run(SETTLE);
    EXPECT_FALSE(Has(Drawn(), SKIP_AT, SKIP)) << "no Skip while the question is up";
    Click(NO_OF_VELNI);
    EXPECT_FALSE(control->IsQuestionShown());
    EXPECT_EQ(StepText(), "AB");
    EXPECT_EQ(StoredStep(), 2);
    Run(SETTLE);
    EXPECT_TRUE(Has(Drawn(), SKIP_AT, SKIP));
    Click(YES_OF_VELNI);
    EXPECT_EQ(StoredStep(), 3);

    // Step 3 waits for its screen: nothing shows until "show delayed".
    Run(2 * SETTLE);
    EXPECT_EQ(StepText(), "BA");
    EXPECT_FALSE(control->IsStepShown());
    frame = Drawn();
    EXPECT_FALSE(Has(frame, PANEL_LEFT, TAIL));
    EXPECT_FALSE(Has(frame, PANEL_LEFT, BODY));
    Send("show delayed");
    Run(SETTLE);
    EXPECT_TRUE(control->IsStepShown());
    // Nobody speaks: no face, the panel unmirrored, its Next moved left.
    frame = Drawn();
    EXPECT_FALSE(Has(frame, VELNI_FACE_AT, VELNI_FACE));
    EXPECT_FALSE(Has(frame, BRASK_FACE_AT, BRASK_FACE));
    EXPECT_TRUE(Has(frame, PANEL_LEFT, TAIL));
    EXPECT_TRUE(Has(frame, NEXT_OF_VELNI, NEXT));
    Click(NEXT_OF_VELNI);

    // Step 4: brask again, with a description: a taller panel.
    Run(SETTLE);
    EXPECT_EQ(StepText(), "A B");
    EXPECT_EQ(control->GetCurrentStep().descLines, std::vector<std::string>{"B"});
    EXPECT_EQ(control->GetCurrentStep().height, 16 * 2 + 16 + 16 + 70);
    frame = Drawn();
    EXPECT_TRUE(Has(frame, Point(330, 200 + 130), RIM));
    EXPECT_TRUE(Has(frame, PANEL_RIGHT, TAIL));
    EXPECT_TRUE(Has(frame, BRASK_FACE_AT, BRASK_FACE));

    // Past the last step: the tutorial is over for good.
    Click(NEXT_OF_BRASK);
    EXPECT_EQ(StoredStep(), 5);
    EXPECT_FALSE(PermanentStorage::GetLocalBool("inTutorial"));
    EXPECT_EQ(control->GetSkipState(), FadeState::Disappearing);
    Run(SETTLE);
    frame = Drawn();
    EXPECT_EQ(CountIn(frame, Rect(100, 150, 600, 450), BODY), 0);
    EXPECT_EQ(CountIn(frame, Rect(100, 150, 600, 450), SKIP), 0);
    Click(COMFORT_TAB);
    EXPECT_EQ(ShopTab(), SHOP_COMFORT);
}

// Skip asks the cancel question in place of the step. Yes ends the tutorial
// (and logs the step it left when asked to); No goes back to the step, and
// Skip with it. The keys answer as in every dialog: Return Yes, Escape No.
TEST_F(TutorialTest, SkipAsksWhetherToLeaveTheTutorial)
{
    struct Case {
        const char* what;
        bool betaLog;
        Point answer;
        // The answer's key instead of a click, or 0.
        int key;
        bool running;
        const char* text;
        int logged;
    };
    const Case cases[] = {
        {"yes, with the log", true, YES_OF_VELNI, 0, false, "BB", 1},
        {"yes, without it", false, YES_OF_VELNI, 0, false, "BB", 0},
        {"no", true, NO_OF_VELNI, 0, true, "B", 0},
        {"Return: yes", false, YES_OF_VELNI, KEY_RETURN, false, "BB", 0},
        {"Escape: no", false, NO_OF_VELNI, KEY_ESCAPE, true, "B", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PermanentStorage::SetLocalBool("inTutorial", true);
        PermanentStorage::SetLocalInt("Current tutorial messages", 1);
        PermanentStorage::SetGlobalBool("betaLog", c.betaLog);
        BuildScreen();
        // The tank keeps the tab of the screen before.
        Shop().ReceiveMessage("set tab 1");
        TemporaryLog log;
        Run(SETTLE);
        EXPECT_EQ(control->GetSkipState(), FadeState::Shown);
        Click(SKIP_AT);
        EXPECT_TRUE(control->IsQuestionShown());
        EXPECT_EQ(control->GetSkipState(), FadeState::Hidden);
        // Presses during the change reach no button.
        Click(c.answer);
        EXPECT_TRUE(control->IsQuestionShown());
        Run(SETTLE);
        EXPECT_TRUE(Has(Drawn(), YES_OF_VELNI, YES));
        if (c.key != 0) {
            root->OnInputMessage(Message("KeyPress", std::to_string(-c.key)));
            MessageServer::ProcessPostedMessages();
        } else {
            Click(c.answer);
        }
        EXPECT_FALSE(control->IsQuestionShown());
        EXPECT_EQ(StepText(), c.text);
        EXPECT_EQ(PermanentStorage::GetLocalBool("inTutorial"), c.running);
        EXPECT_EQ(StoredStep(), 1);
        Run(SETTLE);
        Frame frame = Drawn();
        EXPECT_EQ(Has(frame, VELNI_FACE_AT, VELNI_FACE), c.running);
        EXPECT_EQ(Has(frame, SKIP_AT, SKIP), c.running);
        EXPECT_EQ(CountOf(log.Text(), "Skip Tutorial: B"), c.logged);
        // A tutorial left lets the comfort tab through; a running one holds it.
        Click(COMFORT_TAB);
        EXPECT_EQ(ShopTab() == SHOP_COMFORT, !c.running);
    }
}

// The step reached is the player's: a new screen and a new run of the
// program come back to it, with Skip fading in again.
TEST_F(TutorialTest, TheStepSurvivesARestartOfTheScreenAndOfTheProgram)
{
    BuildScreen();
    Run(SETTLE);
    Click(NEXT_OF_BRASK);
    Click(FISH_TAB);
    Run(0.05f);
    ASSERT_EQ(StoredStep(), 2);

    BuildScreen();
    EXPECT_EQ(StepText(), "AB");
    EXPECT_EQ(control->GetSkipState(), FadeState::Appearing);
    Run(SETTLE);
    EXPECT_TRUE(Has(Drawn(), YES_OF_VELNI, YES));

    control = ObjectWeakPointer<TutorialControl>();
    root = ObjectSmartPointer<ControlContainer>();
    PermanentStorage::Commit();
    PermanentStorage::Unload();
    PermanentStorage::Load();
    PermanentStorage::SetGlobalString("temp:locale", "English");
    PermanentStorage::SetActivePlayer("Tester");
    EXPECT_EQ(StoredStep(), 2);
    BuildScreen();
    EXPECT_EQ(StepText(), "AB");
    Run(SETTLE);
    Frame frame = Drawn();
    EXPECT_TRUE(Has(frame, YES_OF_VELNI, YES));
    EXPECT_TRUE(Has(frame, SKIP_AT, SKIP));
}

// "next delayed" takes the next step without showing it; "show delayed"
// fades it in after a half fade and its pause, with the show sound as it starts.
TEST_F(TutorialTest, ADelayedStepShowsOnlyWhenToldAndSoundsAsItComes)
{
    PermanentStorage::SetLocalInt("Current tutorial messages", 2);
    BuildScreen();
    Run(SETTLE);
    hint->HeardShow();
    Send("next delayed");
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_EQ(StepText(), "BA");
    // The old step's panel fades out over half the fade, and nothing follows it.
    Run(0.05f);
    int blue = int(Drawn().Scene(PANEL_RIGHT.x, PANEL_RIGHT.y) & 0xFFu);
    EXPECT_GT(blue, 0x40) << "fading";
    EXPECT_LT(blue, 0xF0) << "fading";
    Run(2.0f);
    EXPECT_EQ(CountIn(Drawn(), Rect(250, 200, 300, 100), BODY), 0);
    EXPECT_FALSE(hint->HeardShow());

    Send("show delayed");
    // 0.15 s and the step's 0.5 s pause before the fade starts.
    Run(0.6f);
    EXPECT_FALSE(hint->HeardShow());
    EXPECT_EQ(CountIn(Drawn(), Rect(250, 200, 300, 100), TAIL), 0);
    Run(0.1f);
    EXPECT_TRUE(hint->HeardShow());
    EXPECT_FALSE(control->IsStepShown());
    Run(0.3f);
    EXPECT_TRUE(control->IsStepShown());
    EXPECT_TRUE(Has(Drawn(), PANEL_LEFT, TAIL));
}

// "clear" starts over at step 0 for a player who had left the tutorial,
// puts the shop back on its beauty tab and empties the screen above it.
TEST_F(TutorialTest, ClearStartsOverAndResetsTheShop)
{
    PermanentStorage::SetLocalInt("Current tutorial messages", 5);
    PermanentStorage::SetLocalBool("inTutorial", false);
    BuildScreen();
    Shop().ReceiveMessage("set tab 0");
    Run(SETTLE);
    EXPECT_EQ(CountIn(Drawn(), Rect(100, 150, 600, 200), BODY), 0);
    balloon->said.clear();

    Send("clear");
    EXPECT_EQ(ShopTab(), SHOP_BEAUTY);
    EXPECT_EQ(balloon->said, Lines{"clear children list"});
    EXPECT_EQ(StoredStep(), 0);
    EXPECT_TRUE(PermanentStorage::GetLocalBool("inTutorial"));
    Run(SETTLE);
    EXPECT_EQ(StepText(), "A");
    EXPECT_TRUE(Has(Drawn(), BRASK_FACE_AT, BRASK_FACE));
    EXPECT_EQ(control->GetSkipState(), FadeState::Hidden);

    // After "hide" too.
    Send("hide");
    Run(SETTLE);
    EXPECT_TRUE(control->IsClosed());
    Send("clear");
    EXPECT_FALSE(control->IsClosed());
    Run(SETTLE);
    EXPECT_TRUE(Has(Drawn(), BRASK_FACE_AT, BRASK_FACE));
}

// "repeat from n" shows step n again at once; its arrow comes back 1.5 s later.
TEST_F(TutorialTest, RepeatFromShowsThatStepAgain)
{
    PermanentStorage::SetLocalInt("Current tutorial messages", 3);
    BuildScreen();
    Send("repeat from 1");
    EXPECT_EQ(StoredStep(), 1);
    EXPECT_EQ(StepText(), "B");
    Run(0.5f);
    EXPECT_TRUE(control->IsStepShown());
    EXPECT_EQ(control->GetArrowState(), FadeState::Appearing);
    EXPECT_EQ(CountIn(Drawn(), STEP_ARROW_BOX, ARROW), 0) << "the arrow waits";
    Run(1.5f);
    EXPECT_EQ(control->GetArrowState(), FadeState::Shown);
    EXPECT_GT(CountIn(Drawn(), STEP_ARROW_BOX, ARROW), 20);
}

// "change arrow" trades the step's arrow for the sand arrow; the next
// "next delayed" takes the sand arrow away, and "show delayed" brings the
// new step's arrow.
TEST_F(TutorialTest, TheSandArrowTakesOverFromTheStepArrow)
{
    PermanentStorage::SetLocalInt("Current tutorial messages", 1);
    BuildScreen();
    Run(SETTLE);
    Frame frame = Drawn();
    EXPECT_GT(CountIn(frame, STEP_ARROW_BOX, ARROW), 20);
    EXPECT_EQ(CountIn(frame, SAND_ARROW_BOX, SAND_ARROW), 0);

    Send("change arrow");
    Run(0.5f);
    frame = Drawn();
    EXPECT_EQ(control->GetArrowState(), FadeState::Hidden);
    EXPECT_EQ(control->GetSandArrowState(), FadeState::Shown);
    EXPECT_EQ(CountIn(frame, STEP_ARROW_BOX, ARROW), 0);
    EXPECT_GT(CountIn(frame, SAND_ARROW_BOX, SAND_ARROW), 20);

    Send("next delayed");
    Run(0.5f);
    EXPECT_EQ(control->GetSandArrowState(), FadeState::Hidden);
    EXPECT_EQ(CountIn(Drawn(), SAND_ARROW_BOX, SAND_ARROW), 0);
    Send("show delayed");
    EXPECT_EQ(control->GetArrowState(), FadeState::Appearing);
}

// A message that would make current a step the file lacks changes nothing
// and is logged, instead of reading past the steps.
TEST_F(TutorialTest, AStepOutsideTheFileChangesNothing)
{
    struct Case {
        const char* message;
        int stored;
        bool emptyFile;
    };
    const Case cases[] = {
        {"repeat from 5", 2, false},   {"repeat from 99", 2, false}, {"repeat from -1", 2, false},
        {"repeat from two", 2, false}, {"next delayed", 4, false},   {"clear", 0, true},
    };
    TempDir::Write(folder.File("NoSteps.xml"), "<Tutorial/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PermanentStorage::SetLocalInt("Current tutorial messages", c.stored);
        PermanentStorage::SetLocalBool("inTutorial", true);
        BuildScreen(c.emptyFile ? TutorialText({{"TutorialSteps.xml", "NoSteps.xml"}}) : TutorialText());
        Run(SETTLE);
        std::string text = StepText();
        bool shown = control->IsStepShown();
        FadeState skip = control->GetSkipState();
        TemporaryLog log;
        balloon->said.clear();
        Send(c.message);
        EXPECT_EQ(StoredStep(), c.stored);
        EXPECT_TRUE(PermanentStorage::GetLocalBool("inTutorial"));
        EXPECT_EQ(StepText(), text);
        EXPECT_EQ(control->IsStepShown(), shown);
        EXPECT_EQ(control->GetSkipState(), skip);
        EXPECT_EQ(CountOf(log.Text(), c.message), 1);
        EXPECT_EQ(balloon->said, Lines{}) << "nothing sent";
    }
}

// Nothing is held for a player out of the tutorial, at a stored step the file
// lacks, or while an item is being bought (the step still shows then).
TEST_F(TutorialTest, AnIdleTutorialLetsEveryPressThrough)
{
    struct Case {
        const char* what;
        bool state;
        int stored;
        bool buying;
        bool drawn;
    };
    const Case cases[] = {
        {"out of the tutorial", false, 1, false, false},
        {"past the last step", true, 5, false, false},
        {"at a step below the first", true, -1, false, false},
        {"buying an item", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PermanentStorage::SetLocalBool("inTutorial", c.state);
        PermanentStorage::SetLocalInt("Current tutorial messages", c.stored);
        PermanentStorage::SetLocalBool("inItemBuy", c.buying);
        BuildScreen();
        Shop().ReceiveMessage("set tab 1");
        Run(SETTLE);
        EXPECT_EQ(Has(Drawn(), VELNI_FACE_AT, VELNI_FACE), c.drawn);
        Click(COMFORT_TAB);
        EXPECT_EQ(ShopTab(), SHOP_COMFORT);
        PermanentStorage::SetLocalBool("inItemBuy", false);
    }
}

// "hide" fades the tutorial out but keeps it on: the player is still in it,
// and presses outside the step's rectangles are still held.
TEST_F(TutorialTest, HideFadesOutAndKeepsTheTutorialOn)
{
    PermanentStorage::SetLocalInt("Current tutorial messages", 1);
    BuildScreen();
    Run(SETTLE);
    Send("hide");
    EXPECT_EQ(control->GetSkipState(), FadeState::Disappearing);
    Run(0.15f);
    EXPECT_FALSE(Has(Drawn(), VELNI_FACE_AT, VELNI_FACE)) << "half faded";
    Run(0.2f);
    EXPECT_TRUE(control->IsClosed());
    Frame frame = Drawn();
    EXPECT_EQ(CountIn(frame, Rect(100, 150, 600, 450), VELNI_FACE), 0);
    EXPECT_EQ(CountIn(frame, Rect(100, 150, 600, 450), BODY), 0);
    EXPECT_TRUE(PermanentStorage::GetLocalBool("inTutorial"));
    Click(COMFORT_TAB);
    EXPECT_EQ(ShopTab(), SHOP_BEAUTY);

    // Hiding a tutorial that is off does nothing.
    Send("clear");
    PermanentStorage::SetLocalBool("inTutorial", false);
    Send("hide");
    Run(SETTLE);
    EXPECT_FALSE(control->IsClosed());
}

TEST_F(TutorialTest, AnUnknownMessageFails)
{
    BuildScreen();
    EXPECT_TRUE(Refuses([] { Send("previous"); }, "TutorialControl.cpp", {"message \"previous\""}));
    // A step shown without the step before it is a fault of the sender.
    PermanentStorage::SetLocalInt("Current tutorial messages", 0);
    EXPECT_EQ(Refusal([] { Send("show delayed"); }), "Assertion failed in TutorialControl.cpp");
}

// With the switch "betaLog" on, the end of the tutorial is logged.
TEST_F(TutorialTest, TheEndIsLoggedWhenAsked)
{
    for (bool betaLog : {false, true}) {
        PermanentStorage::SetLocalBool("inTutorial", true);
        PermanentStorage::SetLocalInt("Current tutorial messages", 4);
        PermanentStorage::SetGlobalBool("betaLog", betaLog);
        BuildScreen();
        TemporaryLog log;
        Send("next");
        EXPECT_EQ(CountOf(log.Text(), "Tutorial: All"), betaLog ? 1 : 0);
        EXPECT_FALSE(PermanentStorage::GetLocalBool("inTutorial"));
    }
}

// A new speaker's face slides in from its side while the panel comes; the
// same speaker again stays where it is through the change.
TEST_F(TutorialTest, OnlyANewSpeakerSlidesIn)
{
    struct Case {
        const char* what;
        int from;
        std::function<void()> advance;
        bool stillAtItsPlace;
    };
    const Case cases[] = {
        {"brask, then velni", 0, [&] { Click(NEXT_OF_BRASK); }, false},
        {"velni, then velni", 1, [] { Send("next"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PermanentStorage::SetLocalInt("Current tutorial messages", c.from);
        BuildScreen();
        Run(SETTLE);
        c.advance();
        ASSERT_EQ(StoredStep(), c.from + 1);
        // A third of the way into the new step's fade.
        Run(0.25f);
        EXPECT_FALSE(control->IsStepShown());
        EXPECT_EQ(Has(Drawn(), VELNI_FACE_AT, VELNI_FACE), c.stillAtItsPlace);
        Run(SETTLE);
        EXPECT_TRUE(Has(Drawn(), VELNI_FACE_AT, VELNI_FACE));
    }
}

// The pointer turns active over a button of the shown step, wherever the
// step's speaker moves its buttons, and not while the step is changing.
TEST_F(TutorialTest, ThePointerIsActiveOverTheStepsButtons)
{
    struct Case {
        int step;
        Point at;
        bool active;
    };
    const Case cases[] = {
        {0, NEXT_OF_BRASK, true}, {0, NEXT_OF_VELNI, false}, {0, PANEL_LEFT, false},    {2, YES_OF_VELNI, true},
        {2, NO_OF_VELNI, true},   {3, NEXT_OF_VELNI, true},  {3, NEXT_OF_BRASK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " at " + std::to_string(c.at.x));
        PermanentStorage::SetLocalInt("Current tutorial messages", c.step);
        BuildScreen();
        if (control->GetCurrentStep().newScreen)
            Send("show delayed");
        Run(SETTLE);
        root->OnMouseMove(c.at.x, c.at.y);
        EXPECT_EQ(control->WantsActiveCursor(), c.active);
    }
    // Changing steps: no button is live.
    PermanentStorage::SetLocalInt("Current tutorial messages", 0);
    BuildScreen();
    Run(SETTLE);
    Send("next");
    Send("repeat from 0");
    root->OnMouseMove(NEXT_OF_BRASK.x, NEXT_OF_BRASK.y);
    EXPECT_FALSE(control->WantsActiveCursor());
}

// A step's text stands in the middle of the part of its panel that its
// speaker's picture leaves free: in the panel's middle when the speaker
// stands beside it, moved by half of what the picture covers when it stands
// over the panel's edge.
TEST_F(TutorialTest, AStepsTextStandsInTheMiddleOfThePanelsFreePart)
{
    struct Case {
        const char* what;
        int step;
        std::map<std::string, std::string> replaced;
        int middle;
    };
    const int panelMiddle = 250 + PANEL_WIDTH / 2;
    const Case cases[] = {
        {"brask beside the panel", 0, {}, panelMiddle},
        {"velni beside the panel", 1, {}, panelMiddle},
        // The back, 60 wide, from -30 covers the panel's first 30 columns.
        {"brask over the panel's left edge", 0, {{"avatarBackX=\"-110\"", "avatarBackX=\"-30\""}}, panelMiddle + 15},
        {"velni over the panel's right edge", 1, {{"avatarBackX=\"310\"", "avatarBackX=\"260\""}}, panelMiddle - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PermanentStorage::SetLocalInt("Current tutorial messages", c.step);
        BuildScreen(TutorialText(c.replaced));
        Run(SETTLE);
        Frame frame = Drawn();
        // The text's pixels: neither the panel's nor black, above the buttons.
        int left = frame.width;
        int right = -1;
        for (int y = 200 + 40; y < 200 + 96; ++y)
            for (int x = 250; x < 250 + PANEL_WIDTH; ++x) {
                std::uint32_t seen = frame.Scene(x, y);
                if (Near(seen, BODY) || Near(seen, TAIL) || Near(seen, RIM) || Near(seen, BLACK))
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_GE(right, left);
        EXPECT_NEAR((left + right + 1) / 2, c.middle, 2);
    }
}

} // namespace CZ_TEST_FILE
