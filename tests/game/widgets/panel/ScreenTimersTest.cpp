/*
 * Drives controls that work through values in PermanentStorage: two that add the frame time to a
 * named variable, a panel that slides as a state variable and the mouse tell it, and one that
 * writes the value of "Current Tank" into its children's XML. Each test builds a control from XML
 * text, calls Update with chosen steps and reads back the variables, the log or the control. The
 * storage is shared by the whole program, so SetUp clears the variables that one test could leave
 * to the next.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/widgets/panel/ReplaceTextByCurTankControl.h"
#include "game/widgets/panel/SmartMoveControl.h"
#include "support/Failures.h"

namespace CZ_TEST_FILE {

namespace {

// Only the creation message varies; the destruction message is fixed, so a test can count both
// texts in the log. The variable starts from the default 0.0 only while nothing is stored under
// its name.
std::string Counter(const std::string& onCreate)
{
    return "<SimpleTimeCounter><variable name='Shop Time' defaultValue='0.0'/><logMessages onCreate='" + onCreate +
           "' onDestroy='left the shop'/></SimpleTimeCounter>";
}

// The event is sent as not captured. Only the control passed in hears of it.
void MoveMouse(ObjectSmartPointer<Control>& control, int x, int y)
{
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, false));
    control->OnMouseMove(move);
}

} // namespace

class ScreenTimersTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        // The list holds the names written in the XML and those that arise when the placeholder is
        // replaced, such as "1 Time" from "TANK Time". The check comes first because not every
        // test defines all of them.
        for (const char* name : {"Shop Time", "Current Tank", "1 Time", "2 Time", "2 TANK Time", "TANK Time"})
            if (PermanentStorage::IsLocalNameDefined(name))
                PermanentStorage::UndefLocalName(name);
        PermanentStorage::SetGlobalBool("betaLog", false);
        // A registered template may still be there from an earlier test, so it is added only when
        // missing. Its one key stands at value 0, time 0; the control supplies the closing key.
        if (!TemplateLib::IsTemplateRegistered("slide path"))
            TemplateLib::RegisterTemplate("slide path", ParseElement("<path><key value='0' time='0'/></path>"));
    }
};

TEST_F(ScreenTimersTest, ACounterAddsEachFrameAndLogsItsCreationInBetaOnly)
{
    for (bool beta : {false, true}) {
        TemporaryLog log;
        // The round before left 0.75 here. Without this the second counter would not start from
        // its default and the check for 0 would fail.
        if (PermanentStorage::IsLocalNameDefined("Shop Time"))
            PermanentStorage::UndefLocalName("Shop Time");
        PermanentStorage::SetGlobalBool("betaLog", beta);
        ObjectSmartPointer<Control> counter = Build(Counter("entered the shop"));
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("Shop Time"), 0.0f);
        counter->Update(0.25f);
        counter->Update(0.5f);
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("Shop Time"), 0.75f);
        // Giving up the counter before the log is read lets its destruction happen first, so the
        // count of 0 for the farewell text means something in both rounds.
        counter = ObjectSmartPointer<Control>();
        EXPECT_EQ(CountOf(log.Text(), "entered the shop"), beta ? 1 : 0) << beta;
        EXPECT_EQ(CountOf(log.Text(), "left the shop"), 0);
    }
    // The build stands outside the Refusal and has to succeed; only the update with a step of 0 is
    // expected to fail. The timer in the next test accepts such a step.
    ObjectSmartPointer<Control> counter = Build(Counter(""));
    EXPECT_EQ(Refusal([&] { counter->Update(0); }), "Assertion failed in ScreenTimers.cpp");
}

TEST_F(ScreenTimersTest, ATimerAddsEveryStepToItsVariable)
{
    // A value already stored is continued, not reset: 2.0 + 0.5 + 0 = 2.5.
    PermanentStorage::SetLocalFloat("Shop Time", 2.0f);
    ObjectSmartPointer<Control> timer = Build("<TimerControl variableName='Shop Time'/>");
    timer->Update(0.5f);
    timer->Update(0);
    EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("Shop Time"), 2.5f);
}

TEST_F(ScreenTimersTest, APanelSlidesAsItsStateSaysAndHidesWhenTheMouseRests)
{
    // Stored before the build on purpose, so that the check after it shows the value being
    // overwritten.
    PermanentStorage::SetLocalString("Panel State", "in");
    ObjectSmartPointer<Control> control =
        Build("<SmartMoveControl time='0.3' hideOut='2.0' pathTemplate='slide path'><position x='0' y='600'/>"
              "<inPosition x='0' y='551'/><stateVariable name='Panel State'/><children/></SmartMoveControl>");
    auto panel = As<SmartMoveControl>(control);
    // Building it says "out" whatever was stored.
    EXPECT_EQ(PermanentStorage::GetLocalString("Panel State"), "out");
    struct Step {
        const char* state; // set before the step, or nothing
        bool moveMouse;
        float dt;
        int action;
        int y;
    };
    const int IN = SmartMoveControl::ACTION_IN, OUT = SmartMoveControl::ACTION_OUT;
    const int MOVING_IN = SmartMoveControl::ACTION_MOVING_IN, MOVING_OUT = SmartMoveControl::ACTION_MOVING_OUT;
    // The rows build on each other. The rest time shows in the sixth and seventh: after the mouse
    // moves, 1.5 s pass and the panel stays, then 1.5 + 0.6 = 2.1 s exceed the hideOut of 2.0. The
    // action changes at the end of that step, so y is still 551 and the slide itself begins with
    // the next one.
    const Step steps[] = {
        {nullptr, true, 0.1f, OUT, 600},        // the mouse alone does not bring it while "out"
        {"in", false, 0.1f, MOVING_IN, 600},    // the change is seen at the end of the step
        {nullptr, false, 0.1f, MOVING_IN, 583}, // 551 + 49 x (0.2 / 0.3), truncated
        {nullptr, false, 0.25f, IN, 551},
        {nullptr, false, 5.0f, IN, 551}, // no mouse seen yet: it stays
        {nullptr, true, 1.5f, IN, 551},
        {nullptr, false, 0.6f, MOVING_OUT, 551}, // 2 s without movement
        {nullptr, false, 0.3f, OUT, 600},
        {nullptr, true, 0.1f, MOVING_IN, 583},   // moving the mouse brings it back
        {"out", false, 0.1f, MOVING_OUT, 567},   // turned 0.2 s into the slide
        {nullptr, false, 0.1f, MOVING_OUT, 584}, // back from where it was
        {nullptr, false, 0.15f, OUT, 600},
        {nullptr, true, 0.1f, OUT, 600}, // no longer brought back by the mouse
    };
    // Grows by 10 with each move, so every event brings a new position.
    int x = 0;
    for (const Step& s : steps) {
        if (s.state != nullptr)
            PermanentStorage::SetLocalString("Panel State", s.state);
        if (s.moveMouse)
            MoveMouse(control, x += 10, 300);
        // The state and the mouse move are set before the update, so the panel meets both within
        // the same step.
        control->Update(s.dt);
        EXPECT_EQ(panel->GetAction(), s.action) << "step " << (&s - steps);
        EXPECT_EQ(panel->GetPosition().y, s.y) << "step " << (&s - steps);
    }
}

TEST_F(ScreenTimersTest, APanelReadsTheKeysOfItsPathTemplate)
{
    // A template without keys leaves the closing key alone, which is no path.
    if (!TemplateLib::IsTemplateRegistered("empty path"))
        TemplateLib::RegisterTemplate("empty path", ParseElement("<path/>"));
    // Differs from the panel of the test above only in its template, and the failure already comes
    // while building, before any update.
    const std::string panel = "<SmartMoveControl time='0.3' hideOut='2.0' pathTemplate='empty path'>"
                              "<position x='0' y='600'/><inPosition x='0' y='551'/>"
                              "<stateVariable name='Panel State'/><children/></SmartMoveControl>";
    EXPECT_EQ(Refusal([&] { Build(panel); }), "Assertion failed in KeySpline.h");
}

TEST_F(ScreenTimersTest, TheCurrentTankReplacesThePlaceholderOnTheFirstChildPath)
{
    // The two timers are alike, so only their order among the children can make them write to
    // different variables.
    const std::string xml = "<ReplaceTextByCurTankControl what='TANK'><children>"
                            "<TimerControl variableName='TANK Time'/><TimerControl variableName='TANK Time'/>"
                            "</children></ReplaceTextByCurTankControl>";
    // Without a current tank the first one is taken, and stored.
    {
        ObjectSmartPointer<Control> control = Build(xml);
        // One second goes to both timers: the first writes to "1 Time", the second still to "TANK
        // Time".
        control->Update(1);
        EXPECT_EQ(PermanentStorage::GetLocalString("Current Tank"), "1");
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 Time"), 1.0f);
        // The second child is not on the path of first children.
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("TANK Time"), 1.0f);
    }
    // A tank that is already stored is used as it is, so "TANK TANK Time" becomes "2 TANK Time".
    PermanentStorage::SetLocalString("Current Tank", "2");
    ObjectSmartPointer<Control> control =
        Build("<ReplaceTextByCurTankControl what='TANK'><children><TimerControl variableName='TANK TANK Time'/>"
              "</children></ReplaceTextByCurTankControl>");
    control->Update(0.5f);
    // Only the first occurrence in a value.
    EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("2 TANK Time"), 0.5f);
    EXPECT_EQ(As<ReplaceTextByCurTankControl>(control)->GetChildren().size(), 1u);

    // The path of first children runs a, c, e. The element g is the second child of a, so its
    // attribute has to keep the placeholder, while each attribute of a, c and e is changed once.
    ObjectSmartPointer<XmlElement> tree =
        ParseElement("<a what='TANK' b='xTANKyTANK'><c d='TANK'><e f='TANK'/></c><g h='TANK'/></a>");
    ReplaceTextByCurTankControl::ReplaceTextInTree(tree, "TANK", "3");
    EXPECT_EQ(tree->GetStringAttribute("what"), "3");
    EXPECT_EQ(tree->GetStringAttribute("b"), "x3yTANK");
    EXPECT_EQ(tree->GetFirstChildElement("c")->GetStringAttribute("d"), "3");
    EXPECT_EQ(tree->GetFirstChildElement("c")->GetFirstChildElement("e")->GetStringAttribute("f"), "3");
    EXPECT_EQ(tree->GetFirstChildElement("g")->GetStringAttribute("h"), "TANK");

    // The children element may be left out; the control then builds with an empty list.
    ObjectSmartPointer<Control> empty = Build("<ReplaceTextByCurTankControl what='TANK'/>");
    EXPECT_TRUE(As<ReplaceTextByCurTankControl>(empty)->GetChildren().empty());
}

} // namespace CZ_TEST_FILE
