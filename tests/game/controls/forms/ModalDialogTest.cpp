/*
 * Drives a modal dialog control by messages and follows it through its states: invisible,
 * starting, showing, hiding and back to invisible. The fixture puts the dialog in front of a probe
 * that covers the whole screen, so each click or key shows in the probe log who received it. A
 * dialog is made either in one step with "instantiate", or with "template", then "defineText" for
 * its parameters, then "create instance". Time passes only through root->Update, so the tests
 * choose their steps to land on either side of a fade's end.
 */
#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/controls/forms/ModalDialogControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "../ControlsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace CZ_TEST_FILE {

namespace {

// A screen with the dialog first and a probe under it over the whole screen;
// the dialog's template holds a counter and a probe at (100, 100).
class ModalDialogTest : public ControlsTest {
protected:
    ~ModalDialogTest() noexcept override {}

    // The button covers (100, 100) to (150, 120), so a click at (110, 110) hits it and one at
    // (300, 300) falls beside it. In "Titled" the probe's own name is the parameter, which makes
    // the filled-in text readable in the log.
    void SetUp() override
    {
        ControlsTest::SetUp();
        AddTemplate("Dialog", "<FixedChildrenListControl><position x=\"100\" y=\"100\"/><children>"
                              "<ProbeControl name=\"button\" keys=\"true\"><area x=\"0\" y=\"0\" width=\"50\" "
                              "height=\"20\"/></ProbeControl><Counter/></children></FixedChildrenListControl>");
        AddTemplate("Titled", "<ProbeControl name=\"[title]\"/>");
    }

    void TearDown() override
    {
        root = ObjectSmartPointer<ControlContainer>();
        ControlsTest::TearDown();
    }

    void Make(const std::string& times = "starting=\"0.5\" hiding=\"0.5\"")
    {
        // The old tree is released before the new one is built, so two controls named "dialog"
        // never exist together. The times string is pasted in as attributes.
        root = ObjectSmartPointer<ControlContainer>();
        root = MakeContainer("<ControlContainer><FixedChildrenListControl><children><ModalDialogControl>"
                             "<messageReceiver name=\"dialog\"/><times " +
                             times +
                             "/></ModalDialogControl>"
                             "<ProbeControl name=\"under\"><area x=\"0\" y=\"0\" width=\"800\" height=\"600\"/>"
                             "</ProbeControl></children></FixedChildrenListControl></ControlContainer>");
    }

    // The dialog is reached by its receiver name, so Make or another build has to come first.
    static std::string State() { return MessageServer::SendMessageReply("dialog", "get state"); }
    static void Send(const std::string& message) { MessageServer::SendMessage("dialog", message); }

    // Presses and releases at one point and gives only the probes' down lines; an empty result
    // means that no probe was pressed.
    Lines Click(int x, int y)
    {
        ProbeLog().clear();
        root->OnLeftButtonDown(x, y);
        root->OnLeftButtonUp(x, y);
        return ProbeLinesWith(":down");
    }

    Lines Key()
    {
        ProbeLog().clear();
        root->OnInputMessage(Message("KeyPress", "-13"));
        return ProbeLinesWith(":key");
    }

    ObjectSmartPointer<ControlContainer> root;
};

TEST_F(ModalDialogTest, TheDialogFadesInShowsFadesOutAndGoes)
{
    Make();
    EXPECT_EQ(State(), "invisible");
    Send("instantiate Dialog");
    EXPECT_EQ(State(), "starting");
    // With a fade-in of 0.5 s the first 0.3 s leaves the dialog starting and the second, at 0.6 s,
    // shows it. The step of 5 goes into the tree as an update of 1, and the dialog keeps showing:
    // it does not close by itself.
    struct Step {
        float dt;
        const char* state;
    } steps[] = {{0.3f, "starting"}, {0.3f, "showing"}, {5.0f, "showing"}};
    for (const Step& s : steps) {
        root->Update(s.dt > 1 ? 1 : s.dt);
        EXPECT_EQ(State(), s.state) << s.dt;
    }
    Send("hide");
    EXPECT_EQ(State(), "hiding");
    ProbeLog().clear();
    root->Update(0.3f);
    EXPECT_EQ(State(), "hiding");
    root->Update(0.3f);
    EXPECT_EQ(State(), "invisible");
    // Five updates have run since the dialog was made, and the counter had four of them.
    EXPECT_EQ(ProbeLinesWith("gone"), Lines{"gone 4"}) << "the dialog was updated while it lived and is destroyed";
    Send("hide");
    EXPECT_EQ(State(), "invisible") << "hiding an invisible dialog does nothing";
}

TEST_F(ModalDialogTest, HidingDuringTheFadeInContinuesFromTheSameRate)
{
    // Each case asks for the fade-out while the dialog is still starting, with fades of some
    // length and of none.
    struct Case {
        const char* times;
        float shownFor;
        float stillHidingAfter; // < 0: gone at the next update
    } cases[] = {
        // 40 % of a 0.5 s fade-in: the fade-out resumes at 0.3 of its 0.5 s.
        {"starting=\"0.5\" hiding=\"0.5\"", 0.2f, 0.15f},
        // A fade-out of no length, asked for during the fade-in, ends at the next update.
        {"starting=\"0.5\" hiding=\"0\"", 0.2f, -1},
        {"starting=\"0\" hiding=\"0.5\"", 0, -1},
    };
    for (const Case& c : cases) {
        Make(c.times);
        Send("instantiate Dialog");
        // With shownFor 0 the hide comes before any update, when even a fade-in of no length still
        // counts as starting.
        if (c.shownFor > 0)
            root->Update(c.shownFor);
        EXPECT_EQ(State(), "starting") << c.times;
        // A fade of zero length must not make the change of direction fail.
        EXPECT_EQ(FailureOf([] { Send("hide"); }), "") << c.times;
        EXPECT_EQ(State(), "hiding") << c.times;
        if (c.stillHidingAfter > 0) {
            // In the first case 0.2 s of the fade-out are left: after 0.15 s it still runs, and
            // the next 0.1 s brings it to 0.25 s and ends it.
            root->Update(c.stillHidingAfter);
            EXPECT_EQ(State(), "hiding") << c.times;
            root->Update(0.1f);
        } else {
            // The smallest step will do, because nothing of the fade-out is left.
            root->Update(0.001f);
        }
        EXPECT_EQ(State(), "invisible") << c.times;
    }
}

TEST_F(ModalDialogTest, WithNoFadeInTheFirstUpdateShows)
{
    Make("starting=\"0\" hiding=\"0.5\"");
    Send("instantiate Dialog");
    // The state moves on in Update, not when the message is handled, so even a fade-in of no
    // length is seen as starting first.
    EXPECT_EQ(State(), "starting");
    root->Update(0.01f);
    EXPECT_EQ(State(), "showing");
}

TEST_F(ModalDialogTest, APreparedTemplateGetsItsTextsBeforeTheDialogIsMade)
{
    Make();
    Send("template Titled");
    // The text runs to the end of the message, spaces included.
    Send("defineText [title] Screen saver done");
    Send("create instance");
    EXPECT_EQ(State(), "starting");
    ProbeLog().clear();
    root->Update(0.1f);
    EXPECT_EQ(ProbeLinesWith("Screen saver done:update"), Lines{"Screen saver done:update 0.100000"});
    // The first instance used up the prepared template and is still there, so a second one is
    // refused.
    EXPECT_EQ(Refusal([] { Send("create instance"); }), "Assertion failed in ModalDialogCore.cpp");
    Send("clear");
    EXPECT_EQ(State(), "invisible");

    // The form is "[name] text". In order, these lack the opening bracket, have words before it,
    // lack the closing bracket, have an empty name, lack the space after the bracket, and lack the
    // text.
    const char* const badDefinitions[] = {
        "defineText title] x", "defineText x [title] x", "defineText [title x",
        "defineText [] x",     "defineText [title]x",    "defineText [title]",
    };
    Send("template Titled");
    for (const char* definition : badDefinitions)
        EXPECT_EQ(Refusal([&] { Send(definition); }), "Assertion failed in DefineTextMessage.cpp") << definition;
    // The refused definitions left the template prepared, so a second one cannot be started, while
    // the good definition below still goes in.
    EXPECT_EQ(Refusal([] { Send("template Titled"); }), "Assertion failed in ModalDialogCore.cpp");
    Send("defineText [title] done");
    Send("create instance");
    // The template is used up again and a dialog is there, so each way to prepare or make another
    // is refused. Nothing prepared is left for TearDown, where releasing the control would fail.
    EXPECT_EQ(Refusal([] { Send("template "); }), "Assertion failed in ModalDialogCore.cpp");
    EXPECT_EQ(Refusal([] { Send("defineText [title] x"); }), "Assertion failed in ModalDialogCore.cpp");
    EXPECT_EQ(Refusal([] { Send("instantiate Dialog"); }), "Assertion failed in ModalDialogCore.cpp");
    // A message or question that the dialog does not know fails with its own words in the failure
    // text.
    EXPECT_NE(FailureOf([] { Send("show"); }).find("show"), std::string::npos);
    EXPECT_NE(FailureOf([] { MessageServer::SendMessageReply("dialog", "get size"); }).find("get size"),
              std::string::npos);
}

// A player's name goes into a dialog's text as it stands, brackets and all.
TEST_F(ModalDialogTest, ADefinedTextIsNeverReadAsAParameter)
{
    AddTemplate("TwoTexts", "<ProbeControl name=\"[first] and [second]\"/>");
    // "[second]" is the sharpest case: filled in for [first], it must stay as it is when [second]
    // becomes Ann, giving "[second] and Ann". "a]b" and "]x[" also check that the parameter's name
    // ends at the first closing bracket of the definition.
    const char* names[] = {"Bob[1]", "[second]", "[", "a]b", "]x["};
    for (const char* name : names) {
        Make("starting=\"0\" hiding=\"0\"");
        Send("template TwoTexts");
        EXPECT_EQ(FailureOf([&] { Send(std::string("defineText [first] ") + name); }), "") << name;
        Send("defineText [second] Ann");
        EXPECT_EQ(FailureOf([] { Send("create instance"); }), "") << name;
        ProbeLog().clear();
        root->Update(0.1f);
        EXPECT_EQ(ProbeLinesWith(" and Ann:update"), Lines{std::string(name) + " and Ann:update 0.100000"}) << name;
        Send("clear");
    }
}

TEST_F(ModalDialogTest, ADialogLeftWithAPreparedTemplateIsReportedWhenItGoes)
{
    // Built on its own, outside root, so that the test holds the pointer whose release destroys
    // it.
    ObjectSmartPointer<Control> dialog = Build("<ModalDialogControl><messageReceiver name=\"dialog\"/><times "
                                               "starting=\"0\" hiding=\"0\"/></ModalDialogControl>");
    Send("template Titled");
    EXPECT_EQ(Refusal([&] { dialog = ObjectSmartPointer<Control>(); }), "Assertion failed in ModalDialogCore.cpp");
}

TEST_F(ModalDialogTest, WhileTheDialogIsThereTheControlsBehindItGetNoInput)
{
    Make();
    // Without a dialog the control lets input through to the probe under it, the state to which
    // the end of this test returns.
    EXPECT_EQ(Click(300, 300), Lines{"under:down"});
    EXPECT_EQ(Key(), Lines{"under:key 13"});

    Send("instantiate Dialog");
    for (const char* phase : {"starting", "showing"}) {
        // One second is longer than the 0.5 s fade-in, so a single update brings the dialog to
        // showing.
        if (std::string(phase) == "showing")
            root->Update(1);
        ASSERT_EQ(State(), phase);
        EXPECT_EQ(Click(300, 300), Lines{}) << phase << ": the dialog takes a press beside its controls";
        EXPECT_EQ(Click(110, 110), Lines{"button:down"}) << phase;
        EXPECT_EQ(Key(), Lines{"button:key 13"}) << phase << ": the dialog's controls have the key, and only they";
    }
    Send("hide");
    // Hiding cuts off the dialog's own button as well, so this click reaches no probe at all.
    EXPECT_EQ(Click(110, 110), Lines{}) << "a fading dialog still blocks but no longer listens";
    EXPECT_EQ(Key(), Lines{});

    // A press held by the dialog's button when it starts to fade stays the dialog's.
    Send("clear");
    Send("instantiate Dialog");
    root->Update(1);
    ProbeLog().clear();
    // The button is pressed and not yet released when the hide comes; the move and the release
    // that follow must not reach it.
    root->OnLeftButtonDown(110, 110);
    Send("hide");
    root->OnMouseMove(115, 115);
    root->OnLeftButtonUp(115, 115);
    EXPECT_EQ(ProbeLinesWith("button:up"), Lines{}) << "the fading dialog takes the release itself";
    root->Update(1);
    EXPECT_EQ(State(), "invisible");
    EXPECT_EQ(Click(300, 300), Lines{"under:down"});
}

TEST_F(ModalDialogTest, ClearDestroysTheDialogAtOnceAndASecondHideIsRefused)
{
    Make();
    Send("instantiate Dialog");
    root->Update(1);
    Send("hide");
    // A hide is refused only while the dialog is already hiding; on an invisible dialog it does
    // nothing. The refusal leaves the dialog in place, so "clear" can still destroy it.
    EXPECT_EQ(Refusal([] { Send("hide"); }), "Assertion failed in ModalDialogControl.cpp");
    ProbeLog().clear();
    Send("clear");
    EXPECT_EQ(ProbeLinesWith("gone"), Lines{"gone 1"});
    EXPECT_EQ(State(), "invisible");
    EXPECT_EQ(Click(300, 300), Lines{"under:down"});
}

TEST_F(ModalDialogTest, BrokenTimesAreReported)
{
    // One time is negative in each case and the other is 0, which is allowed, so the refusal can
    // only come from the negative one.
    const std::string negativeTimes[] = {
        "<times starting=\"-1\" hiding=\"0\"/>",
        "<times starting=\"0\" hiding=\"-0.5\"/>",
    };
    for (const std::string& times : negativeTimes)
        EXPECT_EQ(Refusal([&] {
                      Build("<ModalDialogControl><messageReceiver name=\"null\"/>" + times + "</ModalDialogControl>");
                  }),
                  "Assertion failed in ModalDialogCore.cpp")
            << times;
    EXPECT_EQ(Refusal([&] {
                  // 256 is one more than a byte can hold.
                  Build("<ModalDialogControl maxBlackAlpha=\"256\"><messageReceiver name=\"null\"/><times "
                        "starting=\"0\" hiding=\"0\"/></ModalDialogControl>");
              }),
              "Assertion failed in ModalDialogCore.cpp");
}

} // namespace

} // namespace CZ_TEST_FILE
