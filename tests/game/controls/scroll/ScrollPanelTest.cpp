/*
 * Drives scroll panels by messages, mouse wheel and updates, and checks where they stop and what
 * they tell others. A test builds a panel from XML, sends texts such as "max pressed" or "set
 * -490" to its receiver name, and lets time pass through Update. GetPos gives the stored position
 * and GetScreenPos the place on show; the two can differ until the next update. Recorders take the
 * names of the buttons or of the dispatcher, since the panel reports reached and left ends to them
 * while it updates.
 */
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/controls/scroll/CommonScrollPanelControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "../ControlsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// The help pages: four checkpoints 0, -490, -980, -1470 along x, at 2000
// units a second, with a probe as content over the left 100 units.
std::string HelpPanel(const std::string& storageMode = "object", const std::string& extra = "",
                      const std::string& speed = "2000")
{
    // The text in extra lands inside the opening tag, so it has to consist of attributes, such as
    // isButtonDispatcher="true". With a negative difference 0 is the maximal position and -1470
    // the minimal one: "max" scrolls towards smaller numbers.
    return "<HScrollPanelControl speed=\"" + speed + "\" storageMode=\"" + storageMode + "\" " + extra +
           "><messageReceiver name=\"help\"/><checkpoints base=\"0\" difference=\"-490\" amount=\"4\"/><children>"
           "<ProbeControl name=\"page\"><area x=\"0\" y=\"0\" width=\"100\" height=\"100\"/></ProbeControl>"
           "</children></HScrollPanelControl>";
}

class ScrollPanelTest : public ControlsTest {
protected:
    ~ScrollPanelTest() noexcept override {}

    void TearDown() override
    {
        // Both pointers may hold the same panel, as in the wheel test, so both are emptied before
        // the base fixture is torn down.
        root = ObjectSmartPointer<ControlContainer>();
        panel = ObjectSmartPointer<CommonScrollPanelControl>();
        ControlsTest::TearDown();
    }

    // The new panel is built before the assignment lets the old one go. A test that needs a second
    // panel therefore empties the pointer first, or two of them would exist for a moment, possibly
    // under one receiver name.
    void Make(const std::string& xml) { panel = BuildAs<CommonScrollPanelControl>(xml); }

    // Updates of 10 ms until the panel rests on a checkpoint after a release;
    // the seconds it took.
    float RunUntilResting(float limit = 2)
    {
        // Reaching the limit just ends the loop without a failure, so a test that depends on the
        // resting place has to check the position itself.
        float elapsed = 0;
        int before = panel->GetPos();
        while (elapsed < limit) {
            panel->Update(STEP);
            elapsed += STEP;
            int now = panel->GetPos();
            // Both conditions are needed: a glide can pass exactly over a multiple of 490 while
            // still moving, and an unchanged position alone need not be a checkpoint. The 490 ties
            // this helper to the checkpoints of HelpPanel.
            if (now == before && now % 490 == 0)
                break;
            before = now;
        }
        return elapsed;
    }

    // Press and release with no update between them, so the panel has not moved when it is let go.
    // It still has to glide on to the next checkpoint.
    void Click(const std::string& button)
    {
        MessageServer::SendMessage("help", button + " pressed");
        MessageServer::SendMessage("help", button + " not pressed");
    }

    // Seconds per update. At 2000 units a second one step moves the panel by 20 units.
    static constexpr float STEP = 0.01f;
    ObjectSmartPointer<CommonScrollPanelControl> panel;
    ObjectSmartPointer<ControlContainer> root;
    Lines heard;
};

TEST_F(ScrollPanelTest, AClickGlidesToTheNextCheckpointAndStopsOnIt)
{
    // Without a dispatcher the panel addresses its two buttons directly, as "help min button" and
    // "help max button". The recorders take these names.
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    Make(HelpPanel());
    Click("max");
    // Counts updates; the bound of 100, one second, keeps a panel that never arrives from looping
    // forever.
    float steps = 0;
    // 490 units at 2000 a second: about 0.245 s, and not one unit beyond.
    while (panel->GetPos() != -490 && steps < 100) {
        panel->Update(STEP);
        ++steps;
        // Checked within the loop, as a panel that overshot and came back would pass a check at
        // the end.
        ASSERT_GE(panel->GetPos(), -490);
    }
    // 490 units need 24.5 steps, so the panel arrives with the 25th, at 0.25 s. The tolerance
    // leaves room for about one step.
    EXPECT_NEAR(steps * STEP, 0.245f, 0.011f);
    for (int i = 0; i < 20; ++i)
        panel->Update(STEP);
    // Twenty further updates without a message leave it where it is, in the stored position as on
    // the screen.
    EXPECT_EQ(panel->GetPos(), -490);
    EXPECT_EQ(panel->GetScreenPos(), Point(-490, 0));

    Click("min");
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), 0);
}

TEST_F(ScrollPanelTest, TheButtonsHearOfTheEndsOnceEach)
{
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    Make(HelpPanel());
    // The first update tells both buttons where the panel stands, even though nothing has moved
    // yet.
    panel->Update(STEP);
    EXPECT_EQ(heard, (Lines{"help max button:position not minimal", "help min button:position maximal"}));
    heard.clear();
    panel->Update(STEP);
    EXPECT_EQ(heard, Lines{}) << "only changes are sent";

    Click("max");
    RunUntilResting();
    // Leaving 0 changes only what the min button has to know. The max button was told "not
    // minimal" before and that still holds at -490, so it hears nothing.
    EXPECT_EQ(heard, Lines{"help min button:position not maximal"});
    heard.clear();
    MessageServer::SendMessage("help", "set -1470");
    // The ends are reported by the update, not by "set" itself.
    panel->Update(STEP);
    EXPECT_EQ(heard, Lines{"help max button:position minimal"});
    heard.clear();
    Click("min");
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), -980);
    EXPECT_EQ(heard, Lines{"help max button:position not minimal"});
}

TEST_F(ScrollPanelTest, ADispatcherHearsBothEndsInOneText)
{
    RecordingReceiver dispatcher("help button dispatcher", heard);
    Make(HelpPanel("object", "isButtonDispatcher=\"true\""));
    // A single text names both ends, with "not" before the one that isn't reached. At 0 the panel
    // is at its maximum, at -1470 at its minimum, and at -490 at neither.
    struct Case {
        const char* set;
        const char* text;
    } cases[] = {
        {"set 0", "help button dispatcher:pos not min, max"},
        {"set -490", "help button dispatcher:pos not min, not max"},
        {"set -1470", "help button dispatcher:pos min, not max"},
    };
    for (const Case& c : cases) {
        // Cleared before the message, so the list holds just what this position brought about.
        heard.clear();
        MessageServer::SendMessage("help", c.set);
        panel->Update(STEP);
        EXPECT_EQ(heard, Lines{c.text}) << c.set;
    }
    // One checkpoint is both ends.
    heard.clear();
    // The first panel has to go before another is built under the name "help".
    panel = ObjectSmartPointer<CommonScrollPanelControl>();
    Make("<VScrollPanelControl speed=\"10\" storageMode=\"object\" isButtonDispatcher=\"true\"><position x=\"0\" "
         "y=\"7\"/><messageReceiver name=\"help\"/><checkpoints base=\"7\" difference=\"1\" amount=\"1\"/>"
         "</VScrollPanelControl>");
    panel->Update(STEP);
    // With one checkpoint at 7 the smallest and the largest position coincide, so neither end
    // carries a "not". This is the text on which a dispatcher hides the buttons.
    EXPECT_EQ(heard, Lines{"help button dispatcher:pos min, max"});
    EXPECT_EQ(panel->GetScreenPos(), Point(0, 7));
}

TEST_F(ScrollPanelTest, HoldingPastTwoCheckpointsGlidesToTheThird)
{
    RecordingReceiver dispatcher("help button dispatcher", heard);
    Make(HelpPanel("object", "isButtonDispatcher=\"true\""));
    MessageServer::SendMessage("help", "max pressed");
    // Past -490 and -980.
    while (panel->GetPos() > -1000)
        panel->Update(STEP);
    // Let go a little beyond -1000, the panel doesn't turn back to the nearer -980 but goes on in
    // its direction to the next checkpoint.
    MessageServer::SendMessage("help", "max not pressed");
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), -1470);

    // Two quick clicks add up.
    MessageServer::SendMessage("help", "set 0");
    Click("max");
    // One step lies between the clicks, so the second arrives while the panel is gliding at about
    // -20. It moves the goal on from -490 to -980; counted from the current place, it would have
    // stayed at -490.
    panel->Update(STEP);
    Click("max");
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), -980);
}

TEST_F(ScrollPanelTest, TheSpeedGrowsWithTheHoldingTime)
{
    RecordingReceiver dispatcher("help button dispatcher", heard);
    // From half a second of holding on, the speed is 1000; until then the 100 of the XML holds.
    AddTemplate("Speeds", "<speeds><pair time=\"0.5\" speed=\"1000\"/></speeds>");
    Make(HelpPanel("object", "isButtonDispatcher=\"true\" speedsTemplate=\"Speeds\"", "100"));
    // The second round shows that the holding time starts again with a new press. If it were
    // carried over, the panel would run at 1000 from the start.
    for (int hold = 0; hold < 2; ++hold) {
        MessageServer::SendMessage("help", "set 0");
        MessageServer::SendMessage("help", "max pressed");
        // The holding time counts the step being made.
        for (int i = 0; i < 9; ++i)
            panel->Update(0.05f);
        // Nine steps of 0.05 s make 0.45 s, which at 100 units a second is 45 units.
        int slow = panel->GetPos();
        EXPECT_NEAR(slow, -45, 2) << "100 units a second below half a second, hold " << hold;
        for (int i = 0; i < 2; ++i)
            panel->Update(0.05f);
        // The tenth step brings the holding time to 0.5 s and already runs at 1000, as does the
        // eleventh: twice 50 units. If a step counted only afterwards, the tenth would add just 5.
        EXPECT_NEAR(panel->GetPos() - slow, -100, 2) << "then 1000, hold " << hold;
        // A new hold starts at the speed of the XML again.
        MessageServer::SendMessage("help", "max not pressed");
        RunUntilResting();
    }

    // Without a table the speed never changes.
    panel = ObjectSmartPointer<CommonScrollPanelControl>();
    Make(HelpPanel("object", "isButtonDispatcher=\"true\"", "100"));
    MessageServer::SendMessage("help", "max pressed");
    for (int i = 0; i < 20; ++i)
        panel->Update(0.05f);
    // 20 steps of 0.05 s at a constant 100 units a second.
    EXPECT_NEAR(panel->GetPos(), -100, 2);
}

TEST_F(ScrollPanelTest, AWheelStepOverTheContentScrollsOneCheckpoint)
{
    RecordingReceiver dispatcher("help button dispatcher", heard);
    root = MakeContainer("<ControlContainer>" + HelpPanel("object", "isButtonDispatcher=\"true\"") +
                         "</ControlContainer>");
    // The panel was built as part of the container, so it is fetched by its receiver name.
    panel = MessageServer::GetReceiver("help").DynamicCast<CommonScrollPanelControl>();
    // The cases build on one another: the first scrolls to -490, the second must leave it there,
    // and the third brings it back to 0.
    struct Case {
        int x;
        const char* wheelUp;
        int expected;
    } cases[] = {
        {50, "true", -490},  // over the page, away from the user
        {300, "true", -490}, // beside the content: nothing
        {50, "false", 0},
    };
    for (const Case& c : cases) {
        // The page moves with the panel: point at its middle.
        root->OnMouseMove(c.x + panel->GetPos(), 50);
        // The wheel goes in at the root, and the mouse position set just before decides whether
        // the panel takes it. In the second case the mouse is at 300 - 490 = -190, while the page
        // covers -490 to -390.
        root->OnInputMessage(Message("MouseWheel", c.wheelUp));
        // Half a second, about twice what one checkpoint takes, so a second one would show if the
        // wheel step counted double.
        for (int i = 0; i < 50; ++i)
            root->Update(STEP);
        EXPECT_EQ(panel->GetPos(), c.expected) << c.x << " " << c.wheelUp;
    }
}

TEST_F(ScrollPanelTest, EachPlayerKeepsHisOwnPlaceAndMotion)
{
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    // With "local" the place and the motion belong to the active player, and the panel follows
    // when that player changes.
    Make(HelpPanel("local"));
    Click("max");
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), -490);
    // Half way to -980 when the player changes.
    Click("max");
    for (int i = 0; i < 10; ++i)
        panel->Update(STEP);
    // After ten steps at 20 units the panel is at about -690, between two checkpoints.
    int gliding = panel->GetPos();
    PermanentStorage::CreatePlayer("Other");
    PermanentStorage::SetActivePlayer("Other");
    // The first update under the new player must neither show the old place nor carry the old
    // glide on.
    panel->Update(STEP);
    EXPECT_EQ(panel->GetPos(), 0) << "a new player starts at the initial place";
    EXPECT_EQ(panel->GetScreenPos(), Point(0, 0));
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), 0) << "and without the other's motion";

    PermanentStorage::SetActivePlayer("Tester");
    // Checked before any update: GetPos gives the active player's stored place right after the
    // change.
    EXPECT_EQ(panel->GetPos(), gliding);
    RunUntilResting();
    EXPECT_EQ(panel->GetPos(), -980) << "the glide goes on where it was left";

    // A new panel of the same name takes up the stored state, shown from its
    // first update on.
    panel = ObjectSmartPointer<CommonScrollPanelControl>();
    // The XML places the panel at 0, yet the stored place wins over it. Until the first update
    // only GetPos knows of this.
    Make(HelpPanel("local"));
    EXPECT_EQ(panel->GetPos(), -980);
    EXPECT_EQ(panel->GetScreenPos(), Point(0, 0));
    panel->Update(STEP);
    EXPECT_EQ(panel->GetScreenPos(), Point(-980, 0));
}

TEST_F(ScrollPanelTest, BadValuesAreReported)
{
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    Make(HelpPanel());
    // No update follows before the checks: unlike a glide, "set" moves the stored and the shown
    // position within the message.
    MessageServer::SendMessage("help", "set -980");
    EXPECT_EQ(panel->GetPos(), -980);
    EXPECT_EQ(panel->GetScreenPos(), Point(-980, 0)) << "at once";
    // Outside the checkpoints.
    const std::string range = "Assertion failed in ScrollPanelControls.cpp";
    // The allowed range is -1470 to 0, so -1471 misses it by a single unit. The last text is made
    // of digits only but is too large for an int, and is reported in the same way as text that is
    // no number.
    struct Case {
        const char* message;
        std::string refusal;
    } cases[] = {
        {"set 10", range},
        {"set -1471", range},
        {"set ", "Error: Scroll panel help: \"set \" needs a whole number, not \"\""},
        {"set -4x", "Error: Scroll panel help: \"set \" needs a whole number, not \"-4x\""},
        {"set 99999999999", "Error: Scroll panel help: \"set \" needs a whole number, not \"99999999999\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("help", c.message); }), c.refusal) << c.message;
        // A refused message leaves the position as it was.
        EXPECT_EQ(panel->GetPos(), -980) << c.message;
    }
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("help", "scroll"); }).find("scroll"), std::string::npos);
    // The broken panels below use the name "help" as well, so this one goes first.
    panel = ObjectSmartPointer<CommonScrollPanelControl>();

    // Each table breaks one rule against the XML speed of 2000: the speeds fall from 3000 to 2500,
    // a time is 0, a speed of 1000 lies below that of the XML, the times run backwards, there are
    // no pairs, or the entry is not called "pair".
    AddTemplate("Slower", "<speeds><pair time=\"1\" speed=\"3000\"/><pair time=\"2\" speed=\"2500\"/></speeds>");
    AddTemplate("FromNoHold", "<speeds><pair time=\"0\" speed=\"3000\"/></speeds>");
    AddTemplate("BelowXml", "<speeds><pair time=\"1\" speed=\"1000\"/></speeds>");
    AddTemplate("Backwards", "<speeds><pair time=\"2\" speed=\"3000\"/><pair time=\"1\" speed=\"4000\"/></speeds>");
    AddTemplate("NoPairs", "<speeds/>");
    AddTemplate("Steps", "<speeds><step time=\"1\" speed=\"3000\"/></speeds>");
    // Every one is refused by the panel: the storage, the speeds and the
    // checkpoints, and a start outside them.
    const std::string broken[] = {
        HelpPanel("disk"),
        HelpPanel("object", "speedsTemplate=\"Slower\""),
        HelpPanel("object", "speedsTemplate=\"FromNoHold\""),
        HelpPanel("object", "speedsTemplate=\"BelowXml\""),
        HelpPanel("object", "speedsTemplate=\"Backwards\""),
        HelpPanel("object", "speedsTemplate=\"NoPairs\""),
        HelpPanel("object", "speedsTemplate=\"Steps\""),
        "<HScrollPanelControl speed=\"10\" storageMode=\"object\"><messageReceiver name=\"help\"/>"
        "<checkpoints base=\"0\" difference=\"0\" amount=\"4\"/></HScrollPanelControl>",
        "<HScrollPanelControl speed=\"10\" storageMode=\"object\"><messageReceiver name=\"help\"/>"
        "<checkpoints base=\"0\" difference=\"5\" amount=\"0\"/></HScrollPanelControl>",
        "<HScrollPanelControl speed=\"0\" storageMode=\"object\"><messageReceiver name=\"help\"/>"
        "<checkpoints base=\"0\" difference=\"1\" amount=\"4\"/></HScrollPanelControl>",
        "<HScrollPanelControl speed=\"10\" storageMode=\"object\"><position x=\"5\" y=\"0\"/><messageReceiver "
        "name=\"help\"/><checkpoints base=\"0\" difference=\"-1\" amount=\"4\"/></HScrollPanelControl>",
        // One checkpoint: the panel must start on it.
        "<VScrollPanelControl speed=\"10\" storageMode=\"object\"><position x=\"0\" y=\"8\"/><messageReceiver "
        "name=\"help\"/><checkpoints base=\"7\" difference=\"1\" amount=\"1\"/></VScrollPanelControl>",
        "<HScrollPanelControl speed=\"10\" storageMode=\"object\"><messageReceiver name=\"help\"/>"
        "<checkpoints base=\"2147483000\" difference=\"1000\" amount=\"4\"/></HScrollPanelControl>",
    };
    for (const std::string& xml : broken)
        EXPECT_EQ(Refusal([&] { Make(xml); }), "Assertion failed in ScrollPanelControls.cpp") << xml;
    // The report also has to name the panel and the value it refused, so that the faulty XML can
    // be found.
    EXPECT_TRUE(Refuses([&] { Make(HelpPanel("disk")); }, "ScrollPanelControls.cpp",
                        {"scroll panel \"help\"", "storageMode \"disk\""}));
}

// The list box places its rows with "set Y " and reads the place back with
// "get Y"; the stored position comes back with the next update.
TEST_F(ScrollPanelTest, AVerticalPanelShowsAnyYUntilItsNextUpdate)
{
    RecordingReceiver minButton("list min button", heard), maxButton("list max button", heard);
    Make("<VScrollPanelControl speed=\"100\" storageMode=\"object\"><position x=\"3\" y=\"20\"/>"
         "<messageReceiver name=\"list\"/><checkpoints base=\"0\" difference=\"20\" amount=\"3\"/>"
         "</VScrollPanelControl>");
    // The checkpoints are 0, 20 and 40, and the panel starts on the middle one, so a place that
    // falls back to 20 can't be mistaken for one at an end.
    EXPECT_EQ(MessageServer::SendMessageReply("list", "get Y"), "20");
    // "set Y" takes the number only if nothing follows it: "5 " with its trailing space is ignored
    // just like "x", and the answer stays 20.
    struct Case {
        const char* message;
        const char* y;
    } cases[] = {
        {"set Y 25", "25"}, {"set Y -7", "-7"}, {"set Y 1000", "1000"}, // beyond the checkpoints, for the moment
        {"set Y x", "20"},                                              // no number: ignored
        {"set Y 5 ", "20"},
    };
    for (const Case& c : cases) {
        MessageServer::SendMessage("list", c.message);
        EXPECT_EQ(MessageServer::SendMessageReply("list", "get Y"), c.y) << c.message;
        // "set Y" touches only the place on the screen. That is why the update can bring the panel
        // back to 20, and why values beyond the checkpoints are not refused here.
        EXPECT_EQ(panel->GetPos(), 20) << "the stored position stays, " << c.message;
        panel->Update(STEP);
        EXPECT_EQ(MessageServer::SendMessageReply("list", "get Y"), "20") << c.message;
        EXPECT_EQ(panel->GetScreenPos(), Point(3, 20)) << c.message;
    }
    // The common messages still reach the panel.
    MessageServer::SendMessage("list", "set 40");
    // Plain "set" changes the stored position and the shown one together, so "get Y" answers 40
    // without an update.
    EXPECT_EQ(MessageServer::SendMessageReply("list", "get Y"), "40");
    // Only y can be asked for; another query fails, and the failure quotes it.
    EXPECT_NE(FailureOf([] { MessageServer::SendMessageReply("list", "get X"); }).find("get X"), std::string::npos);

    // A horizontal panel answers no query.
    panel = ObjectSmartPointer<CommonScrollPanelControl>();
    Make(HelpPanel());
    EXPECT_NE(FailureOf([] { MessageServer::SendMessageReply("help", "get Y"); }).find("get Y"), std::string::npos);
}

TEST_F(ScrollPanelTest, AnOverlongStepGoesToTheEndWithoutOverflow)
{
    RecordingReceiver minButton("help min button", heard), maxButton("help max button", heard);
    Make(HelpPanel());
    MessageServer::SendMessage("help", "max pressed");
    // 3e6 s at 2000 units a second would be 6e9 units, more than an int can hold. The way has to
    // be cut off at the last checkpoint before it is turned into a position.
    panel->Update(3e6f);
    EXPECT_EQ(panel->GetPos(), -1470);
    MessageServer::SendMessage("help", "max not pressed");
    // The same after the release: the panel is already on the last checkpoint and must stay there,
    // however long the step.
    panel->Update(3e6f);
    EXPECT_EQ(panel->GetPos(), -1470);
}

} // namespace

} // namespace CZ_TEST_FILE
