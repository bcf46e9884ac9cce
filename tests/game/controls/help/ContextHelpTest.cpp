/*
 * Checks when a help panel appears over a control, where it stands and when it goes away. A server
 * control holds clients, each watching one probe; a mouse move lets the client under the pointer
 * ask the server for its panel, and the following update counts the delay and then raises the
 * panel's alpha. The fixture therefore plays whole frames, a move and then an update, and reads
 * HasHelp, GetAlpha and the drawn lines. Pressing the mouse, hiding the help by message or
 * choosing another template changes what the client asks for.
 */
#include "game/app/messages/MessageServer.h"
#include "game/controls/help/ContextHelpServerControl.h"
#include "game/gui/tree/HelpTimes.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "../ControlsFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// A client over a 50 x 50 probe at (x, y), with its help template and times.
std::string Client(const std::string& element, int x, const std::string& name, const char* initial, const char* reshow,
                   const std::string& templateName = "help")
{
    // The plain client listens to no messages, so it gets no receiver. The variable one gets no
    // template here, because its help is chosen later by message.
    std::string receiver = element == "ContextHelpClientControl" ? "" : "<messageReceiver name=\"" + name + "\"/>";
    std::string show =
        element == "VariableContextHelpControl" ? "" : "<controlToShow templateName=\"" + templateName + "\"/>";
    return "<" + element + "><position x=\"" + std::to_string(x) + "\" y=\"100\"/>" + receiver +
           "<controlToMonitor><ProbeControl name=\"" + name +
           "\"><area x=\"0\" y=\"0\" width=\"50\" height=\"50\"/></ProbeControl></controlToMonitor>" + show +
           "<times initial=\"" + initial + "\" reshow=\"" + reshow + "\"/></" + element + ">";
}

class ContextHelpTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The panel stands 60 above its client and shows where it is drawn.
        AddTemplate("help", R"(<Counter name="panel"><position x="0" y="60"/></Counter>)");
    }

    void MakeServer(const std::string& clients)
    {
        // _held owns the server; _server is a plain pointer into it for short calls and is good
        // only until TearDown or the next MakeServer.
        _held = std::make_unique<ObjectSmartPointer<ContextHelpServerControl>>(BuildAs<ContextHelpServerControl>(
            "<ContextHelpServerControl><children>" + clients + "</children></ContextHelpServerControl>"));
        _server = _held->operator->();
    }

    void Move(int x, int y, bool captured = false)
    {
        ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, captured));
        _server->OnMouseMove(e);
    }

    void Press()
    {
        // Press and release carry no position and act where the last Move put the pointer.
        ObjectSmartPointer<MouseDownEvent> e(new MouseDownEvent(false));
        _server->OnMouseDown(e);
    }

    void Release()
    {
        ObjectSmartPointer<MouseUpEvent> e(new MouseUpEvent(true));
        _server->OnMouseUp(e);
    }

    // A frame as the root runs it: the repeated move, then the update.
    void Frame(int x, int y, float dt, bool captured = false)
    {
        Move(x, y, captured);
        _server->Update(dt);
    }

    // Seconds of frames at the pointer until the panel starts to show.
    float TimeUntilShown(int x, int y, float dt = 0.01f)
    {
        float waited = 0;
        // At least one frame runs, so a panel that shows at once gives one dt, not 0. The limit of
        // 5 s ends the loop when no panel comes, and the result then misses the expected time.
        do {
            Frame(x, y, dt);
            waited += dt;
        } while (_server->GetAlpha() <= 0 && waited < 5);
        return waited;
    }

    Lines Drawn()
    {
        ProbeLog().clear();
        _server->Draw();
        Lines drawn;
        // rfind with position 0 tests whether the line starts with "count", which keeps only the
        // panels' lines.
        for (const std::string& line : ProbeLog())
            if (line.rfind("count", 0) == 0)
                drawn.push_back(line);
        return drawn;
    }

    ObjectWeakPointer<Control> Self() { return ObjectWeakPointer<Control>(_server); }

    void TearDown() override
    {
        // The plain pointer is cleared before its owner lets the server go.
        _server = nullptr;
        _held.reset();
        ControlsTest::TearDown();
    }

    // Held apart: a fixture's members may not throw on destruction.
    std::unique_ptr<ObjectSmartPointer<ContextHelpServerControl>> _held;
    ContextHelpServerControl* _server = nullptr;
};

TEST_F(ContextHelpTest, HelpShowsAfterTheMouseRestsAndFadesIn)
{
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0.14", "0.0"));
    Frame(300, 300, 0.1f);
    EXPECT_FALSE(_server->HasHelp());
    float shown = TimeUntilShown(110, 110);
    // The tolerance allows for one frame of 0.01 s and some rounding.
    EXPECT_NEAR(shown, 0.14f, 0.015f);
    // The panel stands at its client's (100, 100) plus the template's offset of (0, 60).
    EXPECT_EQ(Drawn(), Lines{"count 0 at 100,160"});
    float full = shown;
    while (_server->GetAlpha() < 1) {
        Frame(110, 110, 0.01f);
        full += 0.01f;
    }
    // The fade-in takes a sixth of a second after the delay, about 0.307 s in all.
    EXPECT_NEAR(full, 0.14f + 1 / 6.0f, 0.025f);
    // Once visible, moving within the control keeps it.
    Frame(120, 115, 0.01f);
    EXPECT_GE(_server->GetAlpha(), 1.0f);
    // Leaving takes it away at the next pass.
    Move(300, 300);
    EXPECT_FALSE(_server->HasHelp());
    EXPECT_EQ(Drawn(), Lines{});
}

TEST_F(ContextHelpTest, MovingBeforeThePanelShowsRestartsTheDelay)
{
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0.2", "0.0"));
    // 15 frames make 0.15 s, short of the 0.2 s delay. Moving by one pixel then costs the full 0.2
    // s again, not the 0.05 s that were left.
    for (int i = 0; i < 15; ++i)
        Frame(110, 110, 0.01f);
    EXPECT_EQ(_server->GetAlpha(), 0.0f);
    EXPECT_NEAR(TimeUntilShown(111, 110), 0.2f, 0.015f);
}

TEST_F(ContextHelpTest, NoDelayShowsAtTheFirstUpdate)
{
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0", "0"));
    Move(110, 110);
    EXPECT_TRUE(_server->HasHelp());
    // The move alone only asks for help; the alpha waits for the update, where 0.05 s of a sixth
    // of a second gives 0.3.
    EXPECT_EQ(_server->GetAlpha(), 0.0f);
    _server->Update(0.05f);
    EXPECT_FLOAT_EQ(_server->GetAlpha(), 0.3f);
}

TEST_F(ContextHelpTest, TheNextPanelShowsAtOnceWithinTheReshowTime)
{
    // The second client has a long delay of 0.5 s, so showing within one frame can only come from
    // its reshow time.
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0.1", "0.0") +
               Client("ContextHelpClientControl", 300, "b", "0.5", "0.3"));
    TimeUntilShown(110, 110);
    // Straight from a visible panel to the next control: no resting delay,
    // and the panel stands at its own client.
    EXPECT_NEAR(TimeUntilShown(310, 110), 0.01f, 0.001f);
    EXPECT_EQ(Drawn(), Lines{"count 0 at 300,160"});
    // After more than the reshow time away, the full delay again.
    Frame(200, 300, 0.4f);
    EXPECT_NEAR(TimeUntilShown(310, 110), 0.5f, 0.015f);
}

TEST_F(ContextHelpTest, APressedControlAsksForNoHelp)
{
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0", "0"));
    Frame(110, 110, 0.1f);
    EXPECT_TRUE(_server->HasHelp());
    Press();
    // The move is marked as captured, as it is while a button is held, and the client then stops
    // asking for help.
    Frame(110, 110, 0.1f, true);
    EXPECT_FALSE(_server->HasHelp());
    Release();
    Frame(111, 110, 0.1f);
    EXPECT_TRUE(_server->HasHelp());
}

TEST_F(ContextHelpTest, HiddenHelpStaysAwayUntilTheMouseLeaves)
{
    MakeServer(Client("MRContextHelpClientControl", 100, "a", "0", "0"));
    Frame(110, 110, 0.1f);
    EXPECT_TRUE(_server->HasHelp());
    MessageServer::SendMessage("a", "hide help");
    Frame(110, 110, 0.1f);
    EXPECT_FALSE(_server->HasHelp());
    // Moving within the control does not bring the hidden help back; only leaving it and coming in
    // again does.
    Frame(120, 110, 0.1f);
    EXPECT_FALSE(_server->HasHelp());
    Frame(300, 300, 0.1f);
    Frame(110, 110, 0.1f);
    EXPECT_TRUE(_server->HasHelp());
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("a", "show help"); }), "");
}

TEST_F(ContextHelpTest, VariableHelpAsksOnlyOnceAHelpIsChosen)
{
    AddTemplate("other help", R"(<Counter name="other"><position x="5" y="0"/></Counter>)");
    MakeServer(Client("VariableContextHelpControl", 100, "v", "0", "0"));
    Frame(110, 110, 0.1f);
    EXPECT_FALSE(_server->HasHelp());
    // The message is itself the name of the template to show. The panel then stands at (100, 100)
    // plus its own offset (5, 0).
    MessageServer::SendMessage("v", "other help");
    Frame(111, 110, 0.1f);
    EXPECT_EQ(Drawn(), Lines{"count 0 at 105,100"});
    // "none" takes the choice back, while a name without a template fails as soon as it is sent.
    MessageServer::SendMessage("v", "none");
    Frame(112, 110, 0.1f);
    EXPECT_FALSE(_server->HasHelp());
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("v", "no such help"); }), "");
}

TEST_F(ContextHelpTest, MisuseIsReported)
{
    MakeServer(Client("ContextHelpClientControl", 100, "a", "0", "0"));
    ObjectSmartPointer<HelpTimes> times(new HelpTimes(ParseElement(R"(<times initial="0" reshow="0"/>)")));
    const std::string refused = "Assertion failed in ContextHelpServerControl.cpp";
    // An update of no time is refused, and so is a request without a template name.
    EXPECT_EQ(Refusal([&] { _server->Update(0); }), refused);
    EXPECT_EQ(Refusal([&] { _server->RequestHelp("", Self(), times); }), refused);
    _server->RequestHelp("help", Self(), times);
    // The same request was accepted just before, so what is refused here is a second one on top of
    // it.
    EXPECT_EQ(Refusal([&] { _server->RequestHelp("help", Self(), times); }), refused);
    EXPECT_EQ(Refusal([&] { _server->SetInactiveParent(ObjectWeakPointer<Control>()); }), refused);

    // A client needs a server above it the first time the mouse comes.
    ObjectSmartPointer<Control> lonely = Build(Client("ContextHelpClientControl", 100, "a", "0", "0"));
    ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(110, 110, false));
    EXPECT_EQ(Refusal([&] { lonely->OnMouseMove(e); }), refused);
    // The help template must be there when the client is built.
    EXPECT_NE(FailureOf([&] { Build(Client("ContextHelpClientControl", 0, "b", "0", "0", "missing")); }), "");
}

} // namespace

} // namespace CZ_TEST_FILE
