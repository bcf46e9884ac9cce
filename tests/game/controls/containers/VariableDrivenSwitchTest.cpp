/*
 * Checks a control that shows one child at a time, chosen by the value of a stored variable.
 * Switch writes the XML, the fixture's templates supply probes that log their updates and draws,
 * and Frame runs one update and one draw and returns the log, so the lines tell which child is
 * present. The tests change the variable in PermanentStorage between frames; the control takes up
 * the new value at its next update. Further tests cover the references allowed inside a variable's
 * name, the refusal of bad descriptions, and the reading of state values by type.
 */
#include "game/controls/ControlsFixture.h"
#include "game/controls/containers/VariableDrivenSwitchControl.h"

#include <gtest/gtest.h>

#include <functional>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Both arguments are raw XML: the attributes of the variable, and the whole state elements. The
// position shows up again in the counter's lines as "at 5,5".
std::string Switch(const std::string& variable, const std::string& states)
{
    return "<VariableDrivenSwitchControl><position x=\"5\" y=\"5\"/><variable " + variable + "/><states>" + states +
           "</states></VariableDrivenSwitchControl>";
}

class VariableDrivenSwitchTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // Each probe bears the name of its template, so a log line such as "Rocks:draw" tells
        // which template was built.
        for (const char* name : {"Sand", "Rocks", "Plain"})
            AddTemplate(name, std::string("<ProbeControl name=\"") + name + "\"/>");
    }

    // What the switch shows: its child's draws, then the child's update.
    Lines Frame(ObjectSmartPointer<Control>& control)
    {
        // The log also holds what building the control or changing its child wrote earlier;
        // clearing it leaves the lines of this frame alone.
        ProbeLog().clear();
        // The update must come before the draw, because the child is exchanged in it. The new
        // child is then updated and drawn within the same frame.
        control->Update(0.5f);
        control->Draw();
        return ProbeLog();
    }
};

TEST_F(VariableDrivenSwitchTest, TheChildFollowsTheVariable)
{
    ObjectSmartPointer<Control> control =
        Build(Switch(R"(type="string" scope="local" name="Decoration" defaultValue="sand")",
                     R"(<state variableValue="sand" templateName="Sand"/><!-- between -->
                        <state variableValue="rocks" templateName="Rocks"/>
                        <state variableValue="none" templateName=""/>
                        <state default="true" templateName="Plain"/>
                        <state variableValue="also sand" templateName="Sand"/>)"));
    // Built with the child of the default value, which is stored.
    EXPECT_EQ(PermanentStorage::GetLocalString("Decoration"), "sand");
    EXPECT_EQ(Frame(control), (Lines{"Sand:update 0.500000", "Sand:draw"}));
    // The same value again gives the same lines. Whether the child itself was kept cannot be told
    // from a probe; the counter in the next test shows that.
    EXPECT_EQ(Frame(control), (Lines{"Sand:update 0.500000", "Sand:draw"}));
    // A value without a state, "unknown", falls back to the default template Plain. The value
    // "none" has a state of its own, so the default does not step in and the frame stays empty.
    struct Step {
        const char* value;
        Lines frame;
    } steps[] = {
        {"rocks", {"Rocks:update 0.500000", "Rocks:draw"}},
        {"unknown", {"Plain:update 0.500000", "Plain:draw"}},
        {"none", {}},
        {"sand", {"Sand:update 0.500000", "Sand:draw"}},
    };
    for (const Step& step : steps) {
        PermanentStorage::SetLocalString("Decoration", step.value);
        EXPECT_EQ(Frame(control), step.frame) << step.value;
    }
}

TEST_F(VariableDrivenSwitchTest, EveryChangeBuildsTheChildAfresh)
{
    AddTemplate("Count", "<Counter/>");
    ObjectSmartPointer<Control> control = Build(Switch(R"(type="int" scope="global" name="Level" defaultValue="1")",
                                                       R"(<state variableValue="1" templateName="Count"/>
                                                          <state variableValue="2" templateName="Count"/>)"));
    EXPECT_EQ(Frame(control), Lines{"count 1 at 5,5"});
    // The counter adds one at each update, so 2 proves that the child of the first frame is still
    // there.
    EXPECT_EQ(Frame(control), Lines{"count 2 at 5,5"});
    // Another value of the same template: a new child, the old one gone first.
    PermanentStorage::SetGlobalInt("Level", 2);
    // "gone 2" is the old counter reporting its last count as it is destroyed. It stands before
    // the new counter's line, which starts again at 1 although the template is the same.
    EXPECT_EQ(Frame(control), (Lines{"gone 2", "count 1 at 5,5"}));
    // A change undone before the update leaves the child as it is.
    PermanentStorage::SetGlobalInt("Level", 1);
    PermanentStorage::SetGlobalInt("Level", 2);
    // The count goes on from 1 to 2: the value at the time of the update decides, not the number
    // of changes since the last one.
    EXPECT_EQ(Frame(control), Lines{"count 2 at 5,5"});
    // No state and no default: no child.
    PermanentStorage::SetGlobalInt("Level", 3);
    // The child is destroyed during this frame and nothing takes its place, so the next frame has
    // no lines at all.
    EXPECT_EQ(Frame(control), Lines{"gone 2"});
    EXPECT_EQ(Frame(control), Lines{});
}

TEST_F(VariableDrivenSwitchTest, BoolSwitchesOfBothScopes)
{
    // The order of the scopes matters. The first round leaves the global Splash false, yet the
    // local switch must still start with Sand, which shows that the two scopes keep separate
    // values under one name.
    for (const char* scope : {"global", "local"}) {
        ObjectSmartPointer<Control> control =
            Build(Switch(std::string("type=\"bool\" scope=\"") + scope + "\" name=\"Splash\" defaultValue=\"true\"",
                         R"(<state variableValue="false" templateName="Plain"/>
                            <state variableValue="true" templateName="Sand"/>)"));
        EXPECT_EQ(Frame(control), (Lines{"Sand:update 0.500000", "Sand:draw"})) << scope;
        if (std::string(scope) == "global")
            PermanentStorage::SetGlobalBool("Splash", false);
        else
            PermanentStorage::SetLocalBool("Splash", false);
        EXPECT_EQ(Frame(control), (Lines{"Plain:update 0.500000", "Plain:draw"})) << scope;
    }
}

TEST_F(VariableDrivenSwitchTest, TheVariableNameMayReferToAnotherVariable)
{
    PermanentStorage::SetLocalString("Current Tank", "reef");
    PermanentStorage::SetGlobalString("reef style", "rocks");
    // The reference becomes "reef", so the switch follows the global variable "reef style". That
    // variable already holds "rocks", so the default "sand" is not used.
    ObjectSmartPointer<Control> control =
        Build(Switch(R"(type="string" scope="global" name="#local-string:Current Tank# style" defaultValue="sand")",
                     R"(<state variableValue="sand" templateName="Sand"/>
                        <state variableValue="rocks" templateName="Rocks"/>)"));
    EXPECT_EQ(Frame(control), (Lines{"Rocks:update 0.500000", "Rocks:draw"}));
}

TEST_F(VariableDrivenSwitchTest, ExpandsTheFirstReferenceOnly)
{
    PermanentStorage::SetLocalString("Current Tank", "reef");
    PermanentStorage::SetLocalInt("Visits", 7);
    PermanentStorage::SetGlobalString("Mode", "night");
    PermanentStorage::SetGlobalInt("Cups", -2);
    // A reference reads #kind:name/default#, and the default counts only while the variable is
    // missing, so "Mode/x/y" still gives "night". A lone '#' leaves the text unchanged, a '/'
    // before the reference is ordinary text, and an int default that is no number, such as "abc",
    // gives 0.
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"plain name", "plain name"},
        {"one # only", "one # only"},
        {"#local-string:Current Tank# style", "reef style"},
        {"n#local-int:Visits#", "n7"},
        {"#global-string:Mode#", "night"},
        {"#global-int:Cups#", "-2"},
        {"#global-string:Absent/fallback#!", "fallback!"},
        {"#local-int:Absent int/12#", "12"},
        {"#global-int:No number/abc#", "0"},
        {"#global-int:Empty default#", "0"},
        {"#global-string:Mode# and #global-int:Cups#", "night and #global-int:Cups#"},
        {"a/b #global-string:Mode/x/y# c", "a/b night c"},
    };
    for (const Case& c : cases) {
        // The expansion rewrites its argument in place, so each case works on a copy of its text.
        std::string text = c.text;
        ExpandVariableReference(text);
        EXPECT_EQ(text, c.expanded) << c.text;
    }
    // Reading a missing variable defines it with the default.
    EXPECT_EQ(PermanentStorage::GetGlobalString("Absent"), "fallback");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Absent int"), 12);
    // With a '/' in the default, the first '/' ends the name.
    EXPECT_EQ(PermanentStorage::GetGlobalString("Mode"), "night");
}

TEST_F(VariableDrivenSwitchTest, ChecksItsDescription)
{
    // This text is expected for an unknown kind inside a reference in the name. An unknown type of
    // the variable itself is refused with a message of its own, as in the first case.
    const std::string unknownKind = "!\"unrecognised data type\"";
    // Many of the expected texts are the very expressions that the control asserts, so renaming
    // _templateNames or oneStateXml there changes what must be written here. The name "#global-int
    // Cups#" lacks the ':' between kind and name, which is what the check on pos3 catches.
    struct Case {
        std::string variable;
        std::string states;
        std::string failure;
    } cases[] = {
        {R"(type="float" scope="global" name="v" defaultValue="1")", R"(<state default="true" templateName="Sand"/>)",
         "the <variable> of the <VariableDrivenSwitchControl> has the type \"float\", not \"string\", \"int\" or "
         "\"bool\""},
        {R"(type="int" scope="player" name="v" defaultValue="1")", R"(<state default="true" templateName="Sand"/>)",
         "the <variable> of the <VariableDrivenSwitchControl> has the scope \"player\", not \"local\" or \"global\""},
        {R"(type="int" scope="global" name="v" defaultValue="1")", "<!-- none -->", "oneStateXml != NULL"},
        {R"(type="int" scope="global" name="v" defaultValue="1")", R"(<choice variableValue="1" templateName="Sand"/>)",
         "oneStateXml->GetName() == \"state\""},
        {R"(type="int" scope="global" name="v" defaultValue="1")",
         R"(<state default="true" templateName="Sand"/><state default="true" templateName="Rocks"/>)",
         "_defaultTemplateName == \"\""},
        {R"(type="int" scope="global" name="v" defaultValue="1")", R"(<state default="true" templateName=""/>)",
         "_defaultTemplateName != \"\""},
        {R"(type="int" scope="global" name="v" defaultValue="1")",
         R"(<state variableValue="2" templateName="Sand"/><state variableValue="2" templateName="Rocks"/>)",
         "_templateNames.find(variableValue) == _templateNames.end()"},
        {R"(type="int" scope="global" name="#global-int Cups#" defaultValue="1")",
         R"(<state default="true" templateName="Sand"/>)", "pos3 != std::string::npos"},
        {R"(type="int" scope="global" name="#global-float:Cups#" defaultValue="1")",
         R"(<state default="true" templateName="Sand"/>)", unknownKind},
        {R"(type="bool" scope="global" name="v" defaultValue="yes")", R"(<state default="true" templateName="Sand"/>)",
         ""},
    };
    for (const Case& c : cases) {
        std::string failure = FailureOf([&] { Build(Switch(c.variable, c.states)); });
        // A case without a text accepts any failure, but there must be one.
        if (c.failure.empty())
            EXPECT_NE(failure, "") << c.variable;
        else
            EXPECT_EQ(failure, c.failure) << c.variable << c.states;
    }
}

TEST_F(VariableDrivenSwitchTest, ValuesAreReadByTheSwitchType)
{
    ObjectSmartPointer<XmlElement> xe =
        ParseElement(R"(<state int="-12" padded=" 7" trailing="3 cups" yes="true" no="false" text="Gold" empty=""/>)");
    using IntSwitch = VariableDrivenSwitchControl<Global, int>;
    using BoolSwitch = VariableDrivenSwitchControl<Local, bool>;
    using StringSwitch = VariableDrivenSwitchControl<Local, std::string>;
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 7" gives 7 and "3 cups" gives 3.
    struct IntCase {
        const char* attribute;
        int value;
    } ints[] = {{"int", -12}, {"padded", 7}, {"trailing", 3}};
    for (const IntCase& c : ints)
        EXPECT_EQ(IntSwitch::ReadValue(xe, c.attribute), c.value) << c.attribute;
    EXPECT_TRUE(BoolSwitch::ReadValue(xe, "yes"));
    EXPECT_FALSE(BoolSwitch::ReadValue(xe, "no"));
    EXPECT_EQ(StringSwitch::ReadValue(xe, "text"), "Gold");
    EXPECT_EQ(StringSwitch::ReadValue(xe, "empty"), "");
    // A string switch takes the attribute as it is written, even where it looks like a number.
    EXPECT_EQ(StringSwitch::ReadValue(xe, "int"), "-12");

    // Text without a leading number is an error here, unlike in a reference's default, where it
    // gives 0. For missing attributes the wording is left open and just the failure is required.
    struct Failure {
        const char* what;
        std::function<void()> read;
        std::string failure;
    } failures[] = {
        {"an int that is no number", [&] { IntSwitch::ReadValue(xe, "text"); },
         "Error: Attribute 'text' is not a decimal integer: \"Gold\""},
        {"an empty int", [&] { IntSwitch::ReadValue(xe, "empty"); },
         "Error: Attribute 'empty' is not a decimal integer: \"\""},
        {"a bool that is no bool", [&] { BoolSwitch::ReadValue(xe, "text"); },
         "Error: attribute 'text' of element <state> has the value \"Gold\"; expected true or false\nin XML text, line "
         "1"},
        {"a missing int", [&] { IntSwitch::ReadValue(xe, "absent"); }, ""},
        {"a missing bool", [&] { BoolSwitch::ReadValue(xe, "absent"); }, ""},
        {"a missing string", [&] { StringSwitch::ReadValue(xe, "absent"); }, ""},
    };
    for (const Failure& c : failures) {
        std::string failure = Refusal(c.read);
        if (c.failure.empty())
            EXPECT_NE(failure, "") << c.what;
        else
            EXPECT_EQ(failure, c.failure) << c.what;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
