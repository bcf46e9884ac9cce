#include "../ControlsFixture.h"

#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/InOutMovingControl.h"
#include "game/controls/containers/MovingControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The pace of the main menu's panels: slow at the start, fast at the end.
const char* const QUADRATIC = R"(<path><key time="0.1" value="0.01"/><key time="0.2" value="0.04"/>
    <key time="0.3" value="0.09"/><key time="0.4" value="0.16"/><key time="0.5" value="0.25"/>
    <key time="0.6" value="0.36"/><key time="0.7" value="0.49"/><key time="0.8" value="0.64"/>
    <key time="0.9" value="0.81"/></path>)";

std::string At(int x, int y) { return "<position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>"; }

// A panel from "in" (200, 100) to "out" (0, 300), heard as "mover", holding
// a counter and a probe that takes keys.
std::string InOutPanel(const std::string& time, const std::string& path = "Line", const std::string& at = At(200, 100),
                       const std::string& places = "<position name=\"in\" x=\"200\" y=\"100\"/>"
                                                   "<position name=\"out\" x=\"0\" y=\"300\"/>")
{
    return "<InOutMovingControl time=\"" + time + "\">" + at + "<messageReceiver name=\"mover\"/><namedPositions>" +
           places + "</namedPositions><path templateName=\"" + path +
           "\"/><children><Counter/><ProbeControl name=\"child\" keys=\"true\"/></children></InOutMovingControl>";
}

// A mover at (0, 0) with the places "a" (0, -50), "b" (10, 10), "c" (-10, -10).
std::string Mover(const std::string& speed, const std::string& places = "<position name=\"a\" x=\"0\" y=\"-50\"/>"
                                                                        "<position name=\"b\" x=\"10\" y=\"10\"/>"
                                                                        "<position name=\"c\" x=\"-10\" y=\"-10\"/>")
{
    return "<MovingControl speed=\"" + speed + "\"><messageReceiver name=\"mover\"/><namedPositions>" + places +
           "</namedPositions><children><Counter/></children></MovingControl>";
}

// Both movers built through the factory inside a parent at (10, 20), the
// way a screen holds them.
class MovingContainersTest : public ControlsTest {
protected:
    // The controls are let go in TearDown.
    ~MovingContainersTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        AddTemplate("Line", "<path/>");
        AddTemplate("Quadratic", QUADRATIC);
        AddTemplate("BadKey", "<path><key time=\"1\" value=\"0.5\"/></path>");
        AddTemplate("NotAKey", "<path><point time=\"0.5\" value=\"0.5\"/></path>");
    }
    void TearDown() override
    {
        parent = ObjectSmartPointer<Control>();
        ControlsTest::TearDown();
    }

    // The previous panel goes first: they share their receiver name.
    void Make(const std::string& xml)
    {
        parent = ObjectSmartPointer<Control>();
        parent = Build("<FixedChildrenListControl>" + At(10, 20) + "<children>" + xml +
                       "</children></FixedChildrenListControl>");
    }

    // Where the counter inside the mover is drawn (its screen position).
    std::string Where()
    {
        ProbeLog().clear();
        parent->Draw();
        Lines counts = ProbeLinesWith("count");
        if (counts.size() != 1)
            return "drawn " + std::to_string(counts.size()) + " times";
        return counts[0].substr(counts[0].find(" at ") + 4);
    }

    static void Send(const std::string& message) { MessageServer::SendMessage("mover", message); }

    // Asks for a report of the next arrival, then starts the move, in the
    // order the scripts use.
    static void Move(const std::string& place)
    {
        Send("report arrival to Recorder");
        Send("set arrival message arrived " + place);
        Send("move to " + place);
    }

    ObjectSmartPointer<Control> parent;
    Lines heard;
    RecordingReceiver recorder{"Recorder", heard};
};

TEST_F(MovingContainersTest, APanelSlidesOutAndInOverItsTimeAndReportsEachArrivalOnce)
{
    Make(InOutPanel("1"));
    EXPECT_EQ(Where(), "210,120");
    struct Step {
        float time;
        const char* at;
        std::size_t heard;
    };
    // The curve through the two end keys alone eases in and out: a quarter of
    // the time covers 0.203 of the way, half the time half of it.
    const Step out[] = {
        {0.25f, "169,161", 0}, {0.5f, "110,220", 0}, {0.75f, "51,279", 0}, {1.0f, "10,320", 1}, {1.25f, "10,320", 1}};
    Move("out");
    for (const Step& step : out) {
        parent->Update(0.25f);
        EXPECT_EQ(Where(), step.at) << "at " << step.time;
        EXPECT_EQ(heard.size(), step.heard) << "at " << step.time;
    }
    EXPECT_EQ(heard, Lines{"Recorder:arrived out"});

    // The children go on updating wherever the panel is.
    Move("in");
    parent->Update(0.5f);
    EXPECT_EQ(Where(), "110,220");
    parent->Update(0.5f);
    EXPECT_EQ(Where(), "210,120");
    EXPECT_EQ(heard, (Lines{"Recorder:arrived out", "Recorder:arrived in"}));
    EXPECT_EQ(ProbeLinesWith("count 7").size(), 1u);
}

TEST_F(MovingContainersTest, ThePathTemplateGivesThePaceOfTheMove)
{
    struct Case {
        const char* path;
        float time;
        float share;
    } cases[] = {
        {"Line", 0.5f, 0.5f},
        // At its keys' times the curve takes the keys' values.
        {"Quadratic", 0.2f, 0.04f},
        {"Quadratic", 0.5f, 0.25f},
        {"Quadratic", 0.9f, 0.81f},
    };
    for (const Case& c : cases) {
        Make(InOutPanel("1", c.path));
        Move("out");
        parent->Update(c.time);
        std::string expected = std::to_string(10 + int(std::lround(200 - 200 * c.share))) + "," +
                               std::to_string(20 + int(std::lround(100 + 200 * c.share)));
        EXPECT_EQ(Where(), expected) << c.path << " at " << c.time;
    }
}

TEST_F(MovingContainersTest, AVeryShortTimeCarriesThePanelTheWholeWayInOneUpdate)
{
    Make(InOutPanel("0.000001"));
    Move("out");
    parent->Update(0.02f);
    EXPECT_EQ(Where(), "10,320");
    EXPECT_EQ(heard, Lines{"Recorder:arrived out"});
}

TEST_F(MovingContainersTest, APanelSentBackDuringAMoveReportsFirstAndTurnsWhereItStands)
{
    Make(InOutPanel("1"));
    Move("out");
    parent->Update(0.5f);
    EXPECT_EQ(Where(), "110,220");
    Move("in");
    EXPECT_EQ(heard, Lines{"Recorder:arrived out"}) << "the interrupted move reports at once";
    EXPECT_EQ(Where(), "110,220");
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "169,161");
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "210,120");
    EXPECT_EQ(heard, (Lines{"Recorder:arrived out", "Recorder:arrived in"})) << "half the time was enough";
}

TEST_F(MovingContainersTest, AMoveToThePlaceItStandsAtArrivesAtTheNextUpdate)
{
    Make(InOutPanel("1"));
    Move("in");
    EXPECT_EQ(heard, Lines{});
    parent->Update(0.01f);
    EXPECT_EQ(heard, Lines{"Recorder:arrived in"});
    EXPECT_EQ(Where(), "210,120");
}

TEST_F(MovingContainersTest, APanelStartingAtOutOrWithoutPositionStartsAtThatPlace)
{
    Make(InOutPanel("1", "Line", At(0, 300)));
    EXPECT_EQ(Where(), "10,320");
    Move("in");
    parent->Update(1);
    EXPECT_EQ(Where(), "210,120");

    // No position: the origin, which must then be a place.
    Make(InOutPanel("1", "Line", "",
                    "<position name=\"in\" x=\"0\" y=\"0\"/><position name=\"out\" x=\"-100\" y=\"0\"/>"));
    EXPECT_EQ(Where(), "10,20");
    EXPECT_EQ(Refusal([&] { Make(InOutPanel("1", "Line", "")); }), "Assertion failed in InOutTrip.cpp");
}

// The arrival is told once the move has ended, so whoever hears it may send
// the panel on at once.
TEST_F(MovingContainersTest, TheArrivalMessageMayStartTheNextMove)
{
    Make(InOutPanel("0.5"));
    Send("report arrival to mover");
    Send("set arrival message move to in");
    Send("move to out");
    parent->Update(0.5f);
    EXPECT_EQ(Where(), "10,320");
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "110,220") << "on its way back";
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "210,120");
}

TEST_F(MovingContainersTest, KeysReachNobodyInsideAMovingPanel)
{
    ObjectSmartPointer<ControlContainer> root =
        MakeContainer("<ControlContainer>" + InOutPanel("1") + "<ProbeControl name=\"after\"/></ControlContainer>");
    auto keys = [&] {
        ProbeLog().clear();
        root->OnInputMessage(Message("KeyPress", "-65"));
        return ProbeLinesWith(":key");
    };
    const Lines inside = {"probe:key 65", "child:key 65"};
    EXPECT_EQ(keys(), inside);
    MessageServer::SendMessage("mover", "move to out");
    root->Update(0.5f);
    EXPECT_EQ(keys(), Lines{}) << "neither inside nor after the panel";
    root->Update(0.5f);
    EXPECT_EQ(keys(), inside) << "arrived";
}

TEST_F(MovingContainersTest, BrokenPanelsAndPlacesAreReported)
{
    const std::string ends = "<position name=\"in\" x=\"200\" y=\"100\"/><position name=\"out\" x=\"0\" y=\"300\"/>";
    // Where each description is refused, and what the refusal names: the
    // panel by its element and the name it is heard by, and the value.
    const std::string panel = "the <InOutMovingControl> element \"mover\"";
    const std::string mover = "the <MovingControl> element \"mover\"";
    struct Case {
        std::string xml;
        const char* source;
        std::vector<std::string> named;
    } cases[] = {
        {InOutPanel("0"), "InOutTrip.cpp", {panel, "\"time\" 0"}},
        {InOutPanel("1", "Line", At(5, 5)), "InOutTrip.cpp", {panel, "(5, 5)", "(200, 100)", "(0, 300)"}},
        {InOutPanel("1", "Line", At(200, 100), ends + "<position name=\"in\" x=\"1\" y=\"1\"/>"),
         "InOutTrip.cpp",
         {panel, "\"in\" is named twice"}},
        {InOutPanel("1", "Line", At(200, 100), ends + "<position name=\"side\" x=\"1\" y=\"1\"/>"),
         "InOutTrip.cpp",
         {panel, "3 places"}},
        {InOutPanel("1", "Line", At(200, 100),
                    "<position name=\"in\" x=\"200\" y=\"100\"/><position name=\"over\" x=\"0\" y=\"0\"/>"),
         "InOutTrip.cpp",
         {panel, "\"over\""}},
        {InOutPanel("1", "Line", At(200, 100), ends + "<place name=\"side\" x=\"1\" y=\"1\"/>"),
         "NamedChildList.h",
         {panel, "\"place\"", "\"namedPositions\"", "\"position\""}},
        {InOutPanel("1", "Line", At(200, 100),
                    "<position name=\"in\" x=\"200\" y=\"100\"/><position name=\"out\" x=\"200\" y=\"100\"/>"),
         "InOutTrip.cpp",
         {panel, "both at (200, 100)"}},
        {InOutPanel("1", "BadKey"), "InOutTrip.cpp", {panel, "\"BadKey\"", "time 1"}},
        {InOutPanel("1", "NotAKey"), "InOutTrip.cpp", {panel, "\"NotAKey\"", "\"point\""}},
        {Mover("0"), "MovingControl.cpp", {mover, "\"speed\" 0"}},
        {Mover("10", ""), "NamedChildList.h", {mover, "\"namedPositions\"", "\"position\""}},
        {Mover("10", "<position name=\"a\" x=\"0\" y=\"0\"/><position name=\"a\" x=\"1\" y=\"1\"/>"),
         "MovingControl.cpp",
         {mover, "\"a\" is named twice"}},
        {Mover("10", "<spot name=\"a\" x=\"0\" y=\"0\"/>"), "NamedChildList.h", {mover, "\"spot\"", "\"position\""}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { Make(c.xml); }, c.source, c.named)) << c.xml;

    // A move to a place the panel does not have names the panel and the place.
    Make(InOutPanel("1"));
    EXPECT_TRUE(Refuses([] { Send("move to middle"); }, "InOutMovingControl.cpp", {"\"mover\"", "\"middle\""}));
    EXPECT_NE(FailureOf([] { Send("slide"); }).find("slide"), std::string::npos);
    Make(Mover("10"));
    EXPECT_TRUE(Refuses([] { Send("move to d"); }, "MovingControl.cpp", {"\"mover\"", "\"d\""}));
    EXPECT_NE(FailureOf([] { Send("slide"); }).find("slide"), std::string::npos);
}

TEST_F(MovingContainersTest, AMoverGoesStraightAtItsSpeedAndReportsOnArrival)
{
    Make(Mover("100"));
    Move("a");
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "10,-5");
    EXPECT_EQ(heard, Lines{});
    parent->Update(0.25f);
    EXPECT_EQ(Where(), "10,-30");
    EXPECT_EQ(heard, Lines{"Recorder:arrived a"});
    parent->Update(0.25f);
    EXPECT_EQ(heard, Lines{"Recorder:arrived a"});
}

// The exact place is kept apart; the shown one is cut towards zero.
TEST_F(MovingContainersTest, AMoverShowsItsPlaceCutTowardsZero)
{
    struct Case {
        const char* place;
        const char* afterHalfASecond;
    } cases[] = {
        {"b", "13,23"}, // 3.54, 3.54
        {"c", "7,17"},  // -3.54, -3.54
    };
    for (const Case& c : cases) {
        Make(Mover("10"));
        Move(c.place);
        parent->Update(0.5f);
        EXPECT_EQ(Where(), c.afterHalfASecond) << c.place;
    }
}

TEST_F(MovingContainersTest, AMoverStoppedByAnotherMoveReportsAndTurnsWhereItStands)
{
    Make(Mover("20"));
    Move("a");
    parent->Update(1);
    EXPECT_EQ(Where(), "10,0");
    Move("c");
    EXPECT_EQ(heard, Lines{"Recorder:arrived a"});
    // From (0, -20) to (-10, -10): 14.1 pixels, less than one second away.
    parent->Update(0.5f);
    EXPECT_EQ(heard, Lines{"Recorder:arrived a"});
    parent->Update(0.5f);
    EXPECT_EQ(heard, (Lines{"Recorder:arrived a", "Recorder:arrived c"}));
    EXPECT_EQ(Where(), "0,10");

    // Sent where it stands: the arrival comes with the next update.
    Move("c");
    EXPECT_EQ(heard.size(), 2u);
    parent->Update(0.1f);
    EXPECT_EQ(heard.back(), "Recorder:arrived c");
    EXPECT_EQ(Where(), "0,10");
}

} // namespace

} // namespace CZ_TEST_FILE
