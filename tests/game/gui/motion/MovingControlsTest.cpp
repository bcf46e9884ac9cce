/*
 * Drives panels that move and zoom between two named places, "in" and "out". A panel is built from
 * XML, takes its commands as text messages sent to the name "mover", advances only through Update,
 * and reports its arrival by a message to a recorder. The fixture registers the path templates
 * before any panel is built, since a panel refers to its path by template name. The tests cover
 * pace, interruption, immediate moves, reports, refusals and mouse input.
 */
#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/motion/ZoomAndMoveControl.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The curve of the main menu's panels: a quadratic, slow at the start.
const char* const QUADRATIC = R"(<path><key time="0.1" value="0.01"/><key time="0.3" value="0.09"/>
    <key time="0.5" value="0.25"/><key time="0.7" value="0.49"/><key time="0.9" value="0.81"/></path>)";

// A panel at "in" (136, 102) at zoom 0.83, "out" at the origin at zoom 1,
// with a probe child; its messages are heard by "Recorder".
std::string Panel(const std::string& attributes, const std::string& path = "Line",
                  const std::string& at = "<position x=\"136\" y=\"102\"/>",
                  const std::string& positions = "<position name=\"in\" x=\"136\" y=\"102\"/>"
                                                 "<position name=\"out\" x=\"0\" y=\"0\"/>")
{
    // The attributes go unchanged into the opening tag, so each test chooses its own time and
    // zoom. The child covers 20 by 20 units from (10, 10), which the input test relies on.
    return "<ZoomAndMoveControl " + attributes + ">" + at + "<messageReceiver name=\"mover\"/><namedPositions>" +
           positions +
           "</namedPositions><namedZooms><zoom name=\"in\" value=\"0.83\"/><zoom name=\"out\" "
           "value=\"1.0\"/></namedZooms><path templateName=\"" +
           path +
           "\"/><children><ProbeControl name=\"child\">"
           "<position x=\"10\" y=\"10\"/><area x=\"0\" y=\"0\" width=\"20\" height=\"20\"/></ProbeControl>"
           "</children></ZoomAndMoveControl>";
}

class MovingControlsTest : public ::testing::Test {
protected:
    // The controls are let go in TearDown.
    ~MovingControlsTest() noexcept override {}

    void SetUp() override
    {
        // An empty path means an even pace: after half the time the panel is halfway.
        TemplateLib::RegisterTemplate("Line", ParseElement("<path/>"));
        TemplateLib::RegisterTemplate("Quadratic", ParseElement(QUADRATIC));
    }
    void TearDown() override
    {
        // The panel is let go before the templates it was built with are unregistered.
        mover = ObjectSmartPointer<ZoomAndMoveControl>();
        TemplateLib::UnregisterTemplate("Line");
        TemplateLib::UnregisterTemplate("Quadratic");
    }

    void Make(const std::string& xml)
    {
        RegisterProbe();
        ObjectSmartPointer<Control> control = CreateControl(ObjectWeakPointer<Control>(), ParseElement(xml));
        // A failed ASSERT leaves only this function, so the calling test would go on with the
        // previous mover, which may be empty.
        ASSERT_TRUE(control.IsKindOf<ZoomAndMoveControl>());
        mover = control.DynamicCast<ZoomAndMoveControl>();
    }

    // Asks for a report of the next arrival, then starts the move.
    void Move(const std::string& target)
    {
        // The order matters when a move is still running. The first command ends that move and
        // reports it with the old arrival message, and only then is the new message set.
        MessageServer::SendMessage("mover", "report arrival to Recorder");
        MessageServer::SendMessage("mover", "set arrival message arrived " + target);
        MessageServer::SendMessage("mover", "move to " + target);
    }

    ObjectSmartPointer<ZoomAndMoveControl> mover;
    // Declared before the recorder, which writes into it: members are built in this order and
    // destroyed in reverse, so the list outlives its writer.
    Lines heard;
    RecordingReceiver recorder{"Recorder", heard};
};

TEST_F(MovingControlsTest, APanelReachesTheOtherEndInItsTimeAndReportsTheArrivalOnce)
{
    Make(Panel("time=\"0.75\" zoom=\"0.83\""));
    EXPECT_EQ(mover->GetCurrentPos(), FPoint(136, 102));
    Move("out");
    // Each quarter second is a third of the way; the third step arrives.
    for (int step = 1; step <= 3; ++step) {
        mover->Update(0.25f);
        EXPECT_EQ(heard.size(), step == 3 ? 1u : 0u) << "step " << step;
        EXPECT_EQ(mover->IsMoving(), step < 3);
    }
    EXPECT_EQ(heard, Lines{"Recorder:arrived out"});
    // Compared exactly: on arrival the panel stands on the named place itself, not on a computed
    // point close to it.
    EXPECT_EQ(mover->GetCurrentPos(), FPoint(0, 0));
    EXPECT_FLOAT_EQ(mover->GetCurrentXZoom(), 1.0f);
    EXPECT_FLOAT_EQ(mover->GetCurrentYZoom(), 1.0f);
    // The arrival is used up by its report, so further updates stay silent.
    mover->Update(0.25f);
    EXPECT_EQ(heard.size(), 1u);

    // Back again.
    Move("in");
    // Four steps make 1 s for a trip of 0.75 s. The extra step must neither carry the panel past
    // its place nor report a second time.
    for (int step = 0; step < 4; ++step)
        mover->Update(0.25f);
    EXPECT_EQ(heard, (Lines{"Recorder:arrived out", "Recorder:arrived in"}));
    EXPECT_EQ(mover->GetCurrentPos(), FPoint(136, 102));
    EXPECT_FLOAT_EQ(mover->GetCurrentXZoom(), 0.83f);
}

TEST_F(MovingControlsTest, ThePathTemplateGivesThePace)
{
    // The fraction is the share of the way done after half the time. For "Quadratic" it is the key
    // at 0.5 with value 0.25, so x is 136 * 0.75 = 102 and the zoom is 0.83 + 0.17 * 0.25 =
    // 0.8725; for "Line" x is 68.
    struct Case {
        const char* path;
        float fractionAtHalfTime;
    } cases[] = {
        {"Line", 0.5f},
        {"Quadratic", 0.25f},
    };
    for (const Case& c : cases) {
        Make(Panel("time=\"1\" zoom=\"0.83\"", c.path));
        Move("out");
        mover->Update(0.5f);
        EXPECT_NEAR(mover->GetCurrentPos()._x, 136 * (1 - c.fractionAtHalfTime), 1.5f) << c.path;
        EXPECT_NEAR(mover->GetCurrentPos()._y, 102 * (1 - c.fractionAtHalfTime), 1.5f) << c.path;
        EXPECT_NEAR(mover->GetCurrentXZoom(), 0.83f + 0.17f * c.fractionAtHalfTime, 0.01f) << c.path;
        heard.clear();
        // The old panel is released before the next one is built, because both answer to the name
        // "mover" and the commands must reach the new one alone.
        mover = ObjectSmartPointer<ZoomAndMoveControl>();
    }
}

TEST_F(MovingControlsTest, ACommandDuringAMoveReportsThePendingArrivalAndTheNextMoveStartsWhereItStopped)
{
    Make(Panel("time=\"1\" zoom=\"0.83\""));
    Move("out");
    mover->Update(0.5f);
    // With an even pace over 1 s this is about (68, 51).
    FPoint halfway = mover->GetCurrentPos();
    Move("in");
    EXPECT_EQ(heard, Lines{"Recorder:arrived out"}) << "the interrupted move reports at once";
    // The new command does not shift the panel: the way back begins at the point where the first
    // move was stopped.
    EXPECT_EQ(mover->GetCurrentPos(), halfway);
    mover->Update(0.25f);
    EXPECT_GT(mover->GetCurrentPos()._x, halfway._x);
    // The way back is complete after 0.5 s although the panel's time is 1 s, because only half the
    // distance had to be covered.
    mover->Update(0.25f);
    EXPECT_EQ(heard, (Lines{"Recorder:arrived out", "Recorder:arrived in"}));
    EXPECT_EQ(mover->GetCurrentPos(), FPoint(136, 102));
}

TEST_F(MovingControlsTest, MovesToTheEndItStandsAtOrStrictlyArriveAtTheNextUpdate)
{
    Make(Panel("time=\"0.75\" zoom=\"0.83\""));
    // The cases build on each other. The panel starts at "in", so the first move has no distance
    // to cover; "out strictly" then jumps to the other end and "in strictly" jumps back.
    struct Case {
        const char* target;
        FPoint at;
        float zoom;
    } cases[] = {
        {"in", FPoint(136, 102), 0.83f},
        {"out strictly", FPoint(0, 0), 1.0f},
        {"in strictly", FPoint(136, 102), 0.83f},
    };
    for (const Case& c : cases) {
        heard.clear();
        Move(c.target);
        EXPECT_EQ(mover->GetCurrentPos(), c.at) << c.target << ": at once";
        EXPECT_FLOAT_EQ(mover->GetCurrentXZoom(), c.zoom) << c.target;
        // The place changes at once but the report waits for the next Update, however short that
        // is. A sender therefore never hears of the arrival while it is still giving the command.
        EXPECT_EQ(heard, Lines{}) << c.target;
        mover->Update(0.01f);
        EXPECT_EQ(heard, Lines{"Recorder:arrived " + std::string(c.target)});
        EXPECT_EQ(mover->GetCurrentPos(), c.at) << c.target;
    }
}

TEST_F(MovingControlsTest, AnArrivalIsReportedOnlyWhenBothItsReceiverAndItsMessageWereSet)
{
    // Uses separate zooms for the two axes instead of the single "zoom" and "value", and has no
    // children. Both axes must match the same named zoom, here 0.83 and 2 for "in".
    Make("<ZoomAndMoveControl time=\"0.5\" xZoom=\"0.83\" yZoom=\"2\"><position x=\"136\" y=\"102\"/>"
         "<messageReceiver name=\"mover\"/><namedPositions><position name=\"in\" x=\"136\" y=\"102\"/>"
         "<position name=\"out\" x=\"0\" y=\"0\"/></namedPositions><namedZooms><zoom name=\"in\" xValue=\"0.83\" "
         "yValue=\"2\"/><zoom name=\"out\" xValue=\"1\" yValue=\"1\"/></namedZooms><path templateName=\"Line\"/>"
         "</ZoomAndMoveControl>");
    MessageServer::SendMessage("mover", "report arrival to Recorder");
    // No arrival message has been set, so this move ends without a report although a receiver is
    // known.
    MessageServer::SendMessage("mover", "move to out");
    // One step of 1 s is longer than the whole trip of 0.5 s and still ends exactly at the target
    // zoom.
    mover->Update(1);
    EXPECT_EQ(heard, Lines{});
    EXPECT_FLOAT_EQ(mover->GetCurrentYZoom(), 1.0f);
    // The receiver is kept for the next move that has a message too.
    MessageServer::SendMessage("mover", "set arrival message back");
    MessageServer::SendMessage("mover", "move to in");
    mover->Update(1);
    EXPECT_EQ(heard, Lines{"Recorder:back"});
    EXPECT_FLOAT_EQ(mover->GetCurrentYZoom(), 2.0f);
}

TEST_F(MovingControlsTest, BrokenDescriptionsAndCommandsAreReported)
{
    const std::string ends = "<position name=\"in\" x=\"136\" y=\"102\"/><position name=\"out\" x=\"0\" y=\"0\"/>";
    // Each is refused where it is read and names the panel and the value.
    const std::string panel = "the <ZoomAndMoveControl> element \"mover\"";
    // "source" is the file that must refuse the description, and "named" holds the pieces its
    // failure text must contain, so that whoever wrote the XML can find the panel and the wrong
    // value.
    struct Case {
        std::string xml;
        const char* source;
        std::vector<std::string> named;
    } cases[] = {
        // The trip between the two places refuses no time, a start at neither
        // place and places that are not "in" and "out", each named once.
        {Panel("time=\"0\" zoom=\"0.83\""), "InOutTrip.cpp", {panel, "\"time\" 0"}},
        {Panel("time=\"1\" zoom=\"0.83\"", "Line", "<position x=\"5\" y=\"5\"/>"),
         "InOutTrip.cpp",
         {panel, "(5, 5)", "(136, 102)", "(0, 0)"}},
        {Panel("time=\"1\" zoom=\"0.83\"", "Line", "<position x=\"136\" y=\"102\"/>",
               "<position name=\"in\" x=\"136\" y=\"102\"/><position name=\"over\" x=\"0\" y=\"0\"/>"),
         "InOutTrip.cpp",
         {panel, "\"over\""}},
        {Panel("time=\"1\" zoom=\"0.83\"", "Line", "<position x=\"136\" y=\"102\"/>",
               ends + "<position name=\"in\" x=\"1\" y=\"1\"/>"),
         "InOutTrip.cpp",
         {panel, "\"in\" is named twice"}},
        // The panel needs a zoom, and it must be one of its named zooms.
        {Panel("time=\"1\""), "ZoomAndMoveControl.cpp", {panel, "\"zoom\"", "\"xZoom\""}},
        {Panel("time=\"1\" zoom=\"0.5\""), "ZoomAndMoveControl.cpp", {panel, "0.5", "0.83", "1"}},
        {Panel("time=\"1\" zoom=\"0\""), "ZoomAndMoveControl.cpp", {panel, "zoom 0 "}},
    };
    // Make assigns the mover only after the factory has succeeded, so a refused description leaves
    // no panel behind for the next case.
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { Make(c.xml); }, c.source, c.named)) << c.xml;

    Make(Panel("time=\"1\" zoom=\"0.83\""));
    MessageServer::SendMessage("mover", "report arrival to Recorder");
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("mover", "report arrival to Other"); }),
              "Assertion failed in CommonMovingControl.cpp");
    // A move without a target is refused by the common base code, while a target that is no known
    // place gets as far as the panel, which names both itself and the word.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("mover", "move to "); }),
              "Assertion failed in CommonMovingControl.cpp");
    EXPECT_TRUE(Refuses([] { MessageServer::SendMessage("mover", "move to middle"); }, "ZoomAndMoveControl.cpp",
                        {"\"mover\"", "\"middle\""}));
    // An unknown command must be repeated in the failure text; the rest of the wording is left
    // open.
    EXPECT_NE(FailureOf([] { MessageServer::SendMessage("mover", "jump"); }).find("jump"), std::string::npos);
}

TEST_F(MovingControlsTest, InputReachesTheChildrenAtTheirUnmovedPlaces)
{
    RegisterProbe();
    // Here the container owns the panel and the fixture's mover stays empty. The container is
    // local to the test, so it is gone before TearDown unregisters the templates.
    ObjectSmartPointer<ControlContainer> root =
        MakeContainer("<ControlContainer>" + Panel("time=\"0.5\" zoom=\"0.83\"") + "</ControlContainer>");
    // A strict move changes the place at once, so a single Update is enough to finish it.
    MessageServer::SendMessage("mover", "move to out strictly");
    root->Update(0.1f);
    // The panel's place is in the drawing only: the child stands at (10, 10)
    // in the tree, wherever the panel is drawn.
    ProbeLog().clear();
    // The child would lie under this point if the panel's place at "in" counted: 136 + 10 = 146
    // and 102 + 10 = 112 would be its corner. The press must miss.
    root->OnLeftButtonDown(150, 115);
    root->OnLeftButtonUp(150, 115);
    // Inside the child's own area, which runs from 10 to 30 on both axes.
    root->OnLeftButtonDown(15, 15);
    root->OnLeftButtonUp(15, 15);
    Lines downs;
    // The log also holds other calls to the child, so only the presses are picked out. Exactly one
    // may remain, the one at (15, 15).
    for (const std::string& line : ProbeLog())
        if (line.find(":down") != std::string::npos)
            downs.push_back(line);
    EXPECT_EQ(downs, Lines{"child:down"});
}

} // namespace

} // namespace CZ_TEST_FILE
