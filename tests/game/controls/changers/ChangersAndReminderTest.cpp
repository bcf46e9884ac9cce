/*
 * Drives the alpha changer, the zoom changer and the reminder the way the game does, by messages
 * to their receiver names and by calls to Update. Controls are built from XML through the factory,
 * and the tests then read the current value or the list of messages heard. Receiver names are
 * shared by all controls, so a fixture lets go of its old control before it builds another under
 * the same name. Time passes only through Update, which makes the expected values plain sums of
 * speed and step.
 */
#include "../ControlsFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/changers/AlphaChangeControl.h"
#include "game/controls/changers/ReminderControl.h"
#include "game/controls/changers/ZoomChangeControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// An alpha changer heard as "fader", with the speed and the start given.
std::string Fader(const std::string& speed, const std::string& start = "")
{
    // An empty start leaves the attribute out altogether, which tests the default. The Counter
    // child writes to the probe log when drawn, so a test can see whether children are updated and
    // drawn.
    return "<AlphaChangeControl" + (start.empty() ? std::string() : " start=\"" + start + "\"") +
           "><messageReceiver name=\"fader\"/><speed value=\"" + speed +
           "\"/><children><Counter/></children></AlphaChangeControl>";
}

// A zoom changer heard as "zoomer" with the levels "small" 0.5, "normal" 1
// and "big" 2.
std::string Zoomer(const std::string& attributes,
                   const std::string& zooms = "<zoom name=\"small\" value=\"0.5\"/><zoom name=\"normal\" value=\"1\"/>"
                                              "<zoom name=\"big\" value=\"2.0\"/>")
{
    // The attributes and the zoom list go in as written, so that a test can pass broken ones.
    return "<ZoomChangeControl " + attributes + "><messageReceiver name=\"zoomer\"/><namedZooms>" + zooms +
           "</namedZooms><children><Counter/></children></ZoomChangeControl>";
}

class ChangersTest : public ControlsTest {
protected:
    // The controls are let go in TearDown.
    ~ChangersTest() noexcept override {}

    void TearDown() override
    {
        // The control goes first, while the templates and the store set up by the base fixture are
        // still there.
        control = ObjectSmartPointer<Control>();
        ControlsTest::TearDown();
    }

    // Builds the control for a test and returns it as the wanted type. The fixture holds the
    // owning pointer, so the result is good only until the next Make or TearDown.
    template <class T>
    ObjectWeakPointer<T> Make(const std::string& xml)
    {
        // Building first and assigning afterwards would leave two controls alive under one
        // receiver name for a moment.
        control = ObjectSmartPointer<Control>();
        control = Build(xml);
        EXPECT_TRUE(control.IsKindOf<T>()) << xml;
        return ObjectWeakPointer<Control>(control).DynamicCast<T>();
    }

    // The time only labels a failure; the time that really passes is the dt given to
    // ExpectOverTime.
    struct Step {
        float time;
        float value;
    };
    // Updates the control by dt and checks the value after each step.
    template <class Value>
    void ExpectOverTime(float dt, const std::vector<Step>& steps, Value value)
    {
        // Each step is one update, so the values listed must be dt apart and start one dt after
        // the call.
        for (const Step& step : steps) {
            control->Update(dt);
            EXPECT_NEAR(value(), step.value, 1e-5f) << "at " << step.time;
        }
    }

    ObjectSmartPointer<Control> control;
};

TEST_F(ChangersTest, AFaderReachesItsOpacityAtItsSpeedAndStaysThere)
{
    ObjectWeakPointer<AlphaChangeControl> fader = Make<AlphaChangeControl>(Fader("2.5", "1.0"));
    EXPECT_FLOAT_EQ(fader->GetCurrentAlpha(), 1.0f);
    MessageServer::SendMessage("fader", "change alpha to 0.0");
    // 2.5 a second over 0.1 s is 0.25 a step, so 0 is reached at the fourth. The fifth shows that
    // the value does not run past it.
    ExpectOverTime(0.1f, {{0.1f, 0.75f}, {0.2f, 0.5f}, {0.3f, 0.25f}, {0.4f, 0.0f}, {0.5f, 0.0f}},
                   [&] { return fader->GetCurrentAlpha(); });
    // The steps above allow a small error. This one does not: the end of the change must be the
    // destination itself, not the sum of rounded steps.
    EXPECT_EQ(fader->GetCurrentAlpha(), 0.0f) << "exactly";
    // Nothing has been drawn yet, so the log is empty. The one drawing then shows 5, one for each
    // update, although the fader is at opacity 0.
    EXPECT_EQ(ProbeLinesWith("count").size(), 0u);
    control->Draw();
    EXPECT_EQ(ProbeLinesWith("count 5").size(), 1u) << "the children update and draw throughout";
}

TEST_F(ChangersTest, AFaderFollowsItsMessages)
{
    // The first value is read before any update, so it tells a change that takes time from one
    // that is immediate. The second follows two updates of 0.5 s. From 1.0 at speed 2 a second
    // would lead to 3.0, but the change stops at its destination 2.0.
    struct Case {
        const char* speed;
        const char* start;
        const char* message;
        float afterMessage;
        float afterASecond;
    } cases[] = {
        // No start: hidden.
        {"0.5", "", "change alpha to 1.0", 0.0f, 0.5f},
        // No speed: at once.
        {"0", "1.0", "change alpha to 0.5", 0.5f, 0.5f},
        {"0.5", "1.0", "jump alpha to 0.25", 0.25f, 0.25f},
        // Beyond 1 is kept (and drawn as 1).
        {"2", "1.0", "change alpha to 2.0", 1.0f, 2.0f},
        {"2", "0.0", "change alpha to -1", 0.0f, -1.0f},
    };
    for (const Case& c : cases) {
        ObjectWeakPointer<AlphaChangeControl> fader = Make<AlphaChangeControl>(Fader(c.speed, c.start));
        MessageServer::SendMessage("fader", c.message);
        EXPECT_FLOAT_EQ(fader->GetCurrentAlpha(), c.afterMessage) << c.message;
        control->Update(0.5f);
        control->Update(0.5f);
        EXPECT_FLOAT_EQ(fader->GetCurrentAlpha(), c.afterASecond) << c.message;
    }
}

TEST_F(ChangersTest, ANewDestinationRetargetsTheRunningChange)
{
    // Without a start the fader begins at 0 and climbs to 0.75. The new message turns it round
    // from there, not from 1: 0.75 - 0.25 = 0.5.
    ObjectWeakPointer<AlphaChangeControl> fader = Make<AlphaChangeControl>(Fader("1"));
    MessageServer::SendMessage("fader", "change alpha to 1.0");
    control->Update(0.75f);
    MessageServer::SendMessage("fader", "change alpha to 0.0");
    control->Update(0.25f);
    EXPECT_FLOAT_EQ(fader->GetCurrentAlpha(), 0.5f);
    control->Update(1);
    EXPECT_FLOAT_EQ(fader->GetCurrentAlpha(), 0.0f);
}

TEST_F(ChangersTest, AZoomerReachesItsLevelAtItsSpeedOrJumpsThere)
{
    ObjectWeakPointer<ZoomChangeControl> zoomer = Make<ZoomChangeControl>(Zoomer("zoom=\"1.0\" speed=\"0.5\""));
    MessageServer::SendMessage("zoomer", "change zoom to big");
    // At speed 0.5 each half second adds 0.25, so the way from 1 to 2 takes four steps and the
    // fifth stays put.
    ExpectOverTime(0.5f, {{0.5f, 1.25f}, {1.0f, 1.5f}, {1.5f, 1.75f}, {2.0f, 2.0f}, {2.5f, 2.0f}},
                   [&] { return zoomer->GetCurrentZoom(); });
    MessageServer::SendMessage("zoomer", "change zoom to small");
    // The speed is the same downwards: 2 - 0.5 * 1 = 1.5, still on the way to 0.5.
    control->Update(1);
    EXPECT_FLOAT_EQ(zoomer->GetCurrentZoom(), 1.5f);
    // A jump also ends the running change. Otherwise the next update would carry the zoom on
    // towards "small".
    MessageServer::SendMessage("zoomer", "jump zoom to normal");
    EXPECT_FLOAT_EQ(zoomer->GetCurrentZoom(), 1.0f);
    control->Update(1);
    EXPECT_FLOAT_EQ(zoomer->GetCurrentZoom(), 1.0f);
}

TEST_F(ChangersTest, BrokenChangersAndMessagesAreReported)
{
    // Where each changer is refused, and what the refusal names: the changer
    // by its element and the name it is heard by, and the value.
    const std::string fader = "the <AlphaChangeControl> element \"fader\"";
    const std::string zoomer = "the <ZoomChangeControl> element \"zoomer\"";
    // A missing or misnamed child is caught while the list is read, in NamedChildList.h; bad
    // values and double names are caught by the changers. A speed of 0 is refused for a zoom,
    // while a fader takes it as an immediate change.
    struct Case {
        std::string xml;
        const char* source;
        std::vector<std::string> named;
    } cases[] = {
        {Fader("1", "0.5"), "ChangerControls.cpp", {fader, "\"start\" 0.5"}},
        {Fader("-1"), "ChangerControls.cpp", {fader, "\"speed\" -1"}},
        {Zoomer("zoom=\"0\" speed=\"1\""), "ChangerControls.cpp", {zoomer, "\"zoom\" 0"}},
        {Zoomer("zoom=\"1\" speed=\"0\""), "ChangerControls.cpp", {zoomer, "\"speed\" 0"}},
        {Zoomer("zoom=\"1\" speed=\"1\"", ""), "NamedChildList.h", {zoomer, "\"namedZooms\"", "\"zoom\""}},
        {Zoomer("zoom=\"1\" speed=\"1\"", "<level name=\"a\" value=\"1\"/>"),
         "NamedChildList.h",
         {zoomer, "\"level\"", "\"zoom\""}},
        {Zoomer("zoom=\"1\" speed=\"1\"", "<zoom name=\"a\" value=\"1\"/><zoom name=\"a\" value=\"2\"/>"),
         "ChangerControls.cpp",
         {zoomer, "\"a\" is named twice"}},
        {Zoomer("zoom=\"1\" speed=\"1\"", "<zoom name=\"a\" value=\"-1\"/>"),
         "ChangerControls.cpp",
         {zoomer, "\"a\" of -1"}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { Build(c.xml); }, c.source, c.named)) << c.xml;

    // The messages below need a sound zoomer to arrive at, since none of the builds above was to
    // succeed.
    Make<ZoomChangeControl>(Zoomer("zoom=\"1\" speed=\"1\""));
    for (const char* message : {"change zoom to huge", "jump zoom to huge"})
        EXPECT_TRUE(Refuses([&] { MessageServer::SendMessage("zoomer", message); }, "ChangerControls.cpp",
                            {"\"zoomer\"", "\"huge\""}))
            << message;
    EXPECT_EQ(Refusal([&] { control->Update(0); }), "Assertion failed in ChangerControls.cpp");
    // An unknown command is reported too; only the mention of its text is checked, not the full
    // wording.
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("zoomer", "zoom"); }).find("zoom"), std::string::npos);

    // This also lets the zoomer go, so only "fader" is there to hear messages from here on.
    Make<AlphaChangeControl>(Fader("1"));
    EXPECT_EQ(FailureOf([] { MessageServer::SendMessage("fader", "change alpha to half"); }),
              "Alpha changer 'fader': message 'change alpha to half' names no opacity");
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("fader", "fade"); }).find("fade"), std::string::npos);
    // Not a number: the change can never end.
    MessageServer::SendMessage("fader", "change alpha to nan");
    // The word "nan" passes as a number, so the message itself is accepted and the assertion comes
    // with the next update.
    EXPECT_EQ(Refusal([&] { control->Update(0.1f); }), "Assertion failed in ValueApproach.h");
}

// A receiver that arms the reminder again whenever it is reminded.
class Rearmer : public MessageReceiver {
public:
    // Writes into the test's own list, which must outlive this receiver.
    Rearmer(Lines& heard) : MessageReceiver(ReceiverXml("Rearmer")), _heard(heard) {}

    void ReceiveMessage(const std::string& message) override
    {
        // This runs while the reminder is still sending. The reminder must therefore have cleared
        // its delay, message and receiver beforehand, or "set delay" would be refused because one
        // is already set.
        _heard.push_back("Rearmer:" + message);
        MessageServer::SendMessage("reminder", "set delay 1");
        MessageServer::SendMessage("reminder", "set message again");
        MessageServer::SendMessage("reminder", "report to Rearmer");
    }

private:
    Lines& _heard;
};

class ReminderTest : public ControlsTest {
protected:
    // The controls are let go in TearDown.
    ~ReminderTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        reminder = BuildAs<ReminderControl>("<ReminderControl><messageReceiver name=\"reminder\"/></ReminderControl>");
    }
    void TearDown() override
    {
        // As with the changers, the control goes before the base fixture is taken down.
        reminder = ObjectSmartPointer<ReminderControl>();
        ControlsTest::TearDown();
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("reminder", message); }

    // Sends the three messages in the one order the reminder accepts: delay, message, receiver. It
    // must be idle beforehand.
    static void Arm(const std::string& delay, const std::string& receiver = "Recorder")
    {
        Send("set delay " + delay);
        Send("set message remember");
        Send("report to " + receiver);
    }

    // The updates of dt it took until the reminder was heard, up to a limit.
    int UpdatesUntilHeard(float dt)
    {
        // The limit ends the loop for a reminder that never speaks. The -1 returned then matches
        // no expected count, so the test fails and does not hang.
        const int LIMIT = 100;
        for (int i = 1; i <= LIMIT; ++i) {
            reminder->Update(dt);
            if (!heard.empty())
                return i;
        }
        return -1;
    }

    ObjectSmartPointer<ReminderControl> reminder;
    // Declared before the recorder, which is given this list when it is constructed.
    Lines heard;
    RecordingReceiver recorder{"Recorder", heard};
};

TEST_F(ReminderTest, AnArmedReminderSpeaksOnceWhenItsDelayHasPassed)
{
    // The reminder speaks at the first update that uses up the delay: 2.1 s in steps of 0.5 takes
    // 5, since 4 reach only 2.0. A delay of 1e-7 is tiny but above 0, so it must still arm. One
    // reminder serves all cases, so each also shows that it can be armed again.
    struct Case {
        const char* delay;
        float dt;
        int updates;
    } cases[] = {
        {"2.0", 0.5f, 4},
        {"2.1", 0.5f, 5},
        {"0.01", 0.5f, 1},
        {"1e-7", 0.02f, 1},
    };
    for (const Case& c : cases) {
        heard.clear();
        EXPECT_TRUE(reminder->IsIdle());
        Arm(c.delay);
        EXPECT_FALSE(reminder->IsIdle());
        EXPECT_EQ(UpdatesUntilHeard(c.dt), c.updates) << c.delay;
        EXPECT_EQ(heard, Lines{"Recorder:remember"});
        EXPECT_TRUE(reminder->IsIdle());
        // Updates of an idle reminder must neither fail nor repeat the message.
        for (int i = 0; i < 10; ++i)
            reminder->Update(c.dt);
        EXPECT_EQ(heard.size(), 1u) << "once";
    }
}

TEST_F(ReminderTest, TheRemindedReceiverMayArmTheReminderAgain)
{
    Rearmer rearmer(heard);
    Arm("0.5", "Rearmer");
    // Six updates make 3 s. The reminder speaks at 0.5, 1.5 and 2.5 s and is then armed for 3.5 s,
    // which is why it is not idle at the end.
    for (int i = 0; i < 6; ++i)
        reminder->Update(0.5f);
    // Reminded after 0.5 s, then every second.
    EXPECT_EQ(heard, (Lines{"Rearmer:remember", "Rearmer:again", "Rearmer:again"}));
    EXPECT_FALSE(reminder->IsIdle());
}

TEST_F(ReminderTest, ARemindedPostReachesItsReceiverThroughTheRoot)
{
    ObjectSmartPointer<ControlContainer> root =
        MakeContainer("<ControlContainer><ReminderControl><messageReceiver name=\"late\"/></ReminderControl>"
                      "</ControlContainer>");
    MessageServer::SendMessage("late", "set delay 0.5");
    MessageServer::SendMessage("late", "set message posted");
    // The "post:" prefix has the message queued for the root to deliver, where a plain name is
    // sent to directly. That is why this reminder sits in a container.
    MessageServer::SendMessage("late", "report to post:Recorder");
    root->Update(0.25f);
    EXPECT_EQ(heard, Lines{});
    // The root delivers what was posted once its children are updated.
    root->Update(0.25f);
    EXPECT_EQ(heard, Lines{"Recorder:posted"});
}

TEST_F(ReminderTest, OnlyTheArmingOrderIsAccepted)
{
    // Each part may be set once, must not be empty and needs the part before it; the failure is
    // the text of the condition that did not hold. The delay must be above 0, and a word such as
    // "soon" fails that same check.
    struct Case {
        std::vector<std::string> messages;
        std::string failure;
    } cases[] = {
        {{"set message remember"}, "_timeToSend > 0"},
        {{"report to Recorder"}, "_timeToSend > 0"},
        {{"set delay 1", "report to Recorder"}, "_message != \"\""},
        {{"set delay 1", "set delay 2"}, "_timeToSend == 0"},
        {{"set delay 1", "set message a", "set message b"}, "_message == \"\""},
        {{"set delay 1", "set message a", "report to Recorder", "report to Recorder"}, "_receiver == \"\""},
        {{"set delay 1", "set message "}, "_message != \"\""},
        {{"set delay 1", "set message a", "report to "}, "_receiver != \"\""},
        {{"set delay 0"}, "_timeToSend > 0"},
        {{"set delay -1"}, "_timeToSend > 0"},
        {{"set delay soon"}, "_timeToSend > 0"},
    };
    for (const Case& c : cases) {
        // A fresh reminder for each case.
        reminder = ObjectSmartPointer<ReminderControl>();
        // The old one was let go just above, so the name "reminder" is free, and no delay or
        // message is carried over from the last case.
        reminder = BuildAs<ReminderControl>("<ReminderControl><messageReceiver name=\"reminder\"/></ReminderControl>");
        std::string failure;
        // Nothing more is sent after the first failure. If a message before the last one failed,
        // its text would be kept and would normally differ from the expected one.
        for (const std::string& message : c.messages)
            if (failure.empty())
                failure = FailureOf([&] { Send(message); });
        EXPECT_EQ(failure, c.failure) << c.messages.back();
    }
    reminder = ObjectSmartPointer<ReminderControl>();
    reminder = BuildAs<ReminderControl>("<ReminderControl><messageReceiver name=\"reminder\"/></ReminderControl>");
    // An unknown command is reported, and there is none to cancel a reminder.
    EXPECT_NE(FailureOf([] { Send("cancel"); }).find("cancel"), std::string::npos);
}

TEST_F(ReminderTest, ADelayThatEndsBeforeTheReminderIsArmedIsReported)
{
    // The receiver is left out on purpose. The update uses up the whole delay, and with nobody to
    // report to the reminder asserts and sends nothing.
    Send("set delay 0.5");
    Send("set message remember");
    EXPECT_EQ(Refusal([&] { reminder->Update(0.5f); }), "Assertion failed in ReminderControl.cpp");
    EXPECT_EQ(heard, Lines{});
}

} // namespace

} // namespace CZ_TEST_FILE
