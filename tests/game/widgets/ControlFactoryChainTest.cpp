/*
 * Checks how an element's name decides which control is built, and what becomes of names that the
 * control factories don't know. One table pairs element text with a check of the resulting class,
 * and both tests walk it. The first test sends each element through the whole chain, then tries
 * misspelt names until they end up as definitions. The second calls single factory links directly
 * and expects null for names that belong elsewhere. Null is how a link passes an element on, so a
 * link that answered too much would hide the ones after it.
 */
#include "game/controls/ControlsFixture.h"
#include "game/controls/status/FpsControl.h"
#include "game/controls/containers/LongLifeParentControl.h"
#include "game/controls/containers/MutableChildrenListControl.h"
#include "game/controls/containers/LongLifeStorageControl.h"
#include "game/controls/status/StartupProgressControl.h"
#include "game/controls/forms/StaticTextControl.h"
#include "game/controls/changers/TimeScaleControl.h"
#include "game/controls/containers/VariableDrivenSwitchControl.h"
#include "game/gui/factory/DefinitionContainerControl.h"
#include "game/gui/factory/DefinitionFactory.h"
#include "game/gui/TextFonts.h"
#include "game/widgets/GameControlFactory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace CZ_TEST_FILE {

namespace {

class ControlFactoryChainTest : public ControlsTest {
protected:
    // The base fixture goes first; the registrations, pictures and template must then be in place
    // before a test builds a row.
    void SetUp() override
    {
        ControlsTest::SetUp();
        RegisterGameControls();
        AddTextTestFonts();
        // These three pictures are the ones the StartupProgressControl row names as its start,
        // body and end.
        AddPicture("bar start", 10, 20);
        AddPicture("bar body", 100, 20);
        AddPicture("bar end", 10, 20);
        // The storage row and two of the switch rows name this template.
        AddTemplate("Empty", "<ProbeControl name=\"empty\"/>");
    }
};

// The null test comes first, so a factory that built nothing gives a failed check and not a call
// through a null pointer.
template <class T>
bool Is(ObjectSmartPointer<Control>& control)
{
    return control != NULL && control.IsKindOf<T>();
}

// The elements with their insides; the name is set apart so that its
// misspellings can be tried on the same element.
struct Row {
    const char* name;
    const char* inside;
    // Holds an instance of Is, so that one loop can check rows of unrelated classes.
    std::function<bool(ObjectSmartPointer<Control>&)> is;
};

// VariableDrivenSwitchControl stands here three times because the variable's scope and type
// attributes select the template instance: global bool, local int and global string.
const Row ROWS[] = {
    {"FpsControl", R"(<variable name="showFps" defaultValue="true"/><font name="arial"/>)", &Is<FpsControl>},
    {"TimeScaleControl", R"(<font name="arial"/><scales a="1.0" b="2.0"/>)", &Is<TimeScaleControl>},
    {"StartupProgressControl", R"(<texture start="bar start" body="bar body" end="bar end"/>)",
     &Is<StartupProgressControl>},
    {"LongLifeStorageControl", R"(<messageReceiver name="Chain storage"/><template name="Empty"/>)",
     &Is<LongLifeStorageControl>},
    {"VariableDrivenSwitchControl",
     R"(<variable type="bool" scope="global" name="flag" defaultValue="true"/>
        <states><state variableValue="true" templateName="Empty"/></states>)",
     &Is<VariableDrivenSwitchControl<Global, bool>>},
    {"VariableDrivenSwitchControl",
     R"(<variable type="int" scope="local" name="level" defaultValue="1"/>
        <states><state default="true" templateName="Empty"/></states>)",
     &Is<VariableDrivenSwitchControl<Local, int>>},
    {"VariableDrivenSwitchControl",
     R"(<variable type="string" scope="global" name="style" defaultValue="a"/>
        <states><state variableValue="a" templateName=""/></states>)",
     &Is<VariableDrivenSwitchControl<Global, std::string>>},
    {"StaticTextControl", R"(<div fontName="narrow"><line>Loading</line></div>)", &Is<StaticTextControl>},
    {"MutableChildrenListControl", R"(<messageReceiver name="Chain list"/>)", &Is<MutableChildrenListControl>},
};

// For example, "FpsControl" and "<font/>" give "<FpsControl><font/></FpsControl>".
std::string Element(const std::string& name, const std::string& inside)
{
    return "<" + name + ">" + inside + "</" + name + ">";
}

TEST_F(ControlFactoryChainTest, EachNameBuildsItsClassAndMisspeltNamesBecomeDefinitions)
{
    for (const Row& row : ROWS) {
        ObjectSmartPointer<Control> control = Build(Element(row.name, row.inside));
        EXPECT_TRUE(row.is(control)) << row.name;
        // The new control's only hard link is the one returned.
        EXPECT_EQ(control.GetLinkInfo()->_hardLinkCount, 1) << row.name;
        // Drops the link counted above, so the control is gone before the misspelt names are
        // tried.
        control = ObjectSmartPointer<Control>();

        // A trailing blank: no element can carry it (names are checked when
        // set), and no table knows it.
        for (ControlFactoryLink link : {ControlFactoryLink::COMMON, ControlFactoryLink::GAME})
            EXPECT_FALSE(GetControlTable(link).Has(std::string(row.name) + " ")) << row.name;
        // Letter case: the chain hands the element on as a definition.
        std::string lower = row.name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // For "FpsControl" the two misses are "fpscontrol" and "xFpsControl".
        for (const std::string& miss : {lower, std::string("x") + row.name}) {
            ObjectSmartPointer<XmlElement> xml(new XmlElement(miss));
            EXPECT_TRUE(CommonControlFactory(ObjectWeakPointer<Control>(), xml) == NULL) << miss;
            EXPECT_TRUE(GameControlFactory(ObjectWeakPointer<Control>(), xml) == NULL) << miss;
            DefinitionCreatorTable& definitions = GetDefinitionTable(DefinitionFactoryLink::GAME_OBJECTS);
            // The table keeps what is added to it, and VariableDrivenSwitchControl comes up three
            // times. Its later rows find their misses already registered, so the refusal can be
            // tried only the first time; without this check it would be expected of a name that
            // now builds.
            if (!definitions.Has(miss)) {
                // Known to no link of either chain: the end of the program.
                EXPECT_EQ(Refusal([&] { CreateControl(ObjectWeakPointer<Control>(), xml); }),
                          "Assertion failed in DefinitionFactory.cpp")
                    << miss;
                definitions.Add(miss, &MakeDefinition<Definition>);
            }
            // The same call that was refused before the name was registered now succeeds, and the
            // definition arrives wrapped in a container control.
            ObjectSmartPointer<Control> held = CreateControl(ObjectWeakPointer<Control>(), xml);
            EXPECT_TRUE(Is<DefinitionContainerControl>(held)) << miss;
        }
    }
}

TEST_F(ControlFactoryChainTest, TheLinksAnswerOnlyTheirOwnNames)
{
    for (const Row& row : ROWS) {
        // The complete element is passed, so a null answer comes from the name and not from
        // missing attributes or children.
        ObjectSmartPointer<XmlElement> xml = ParseElement(Element(row.name, row.inside));
        ObjectWeakPointer<Control> none;
        EXPECT_TRUE(GameControlFactory(none, xml) == NULL) << row.name;
        EXPECT_TRUE(EmptyControlFactory(none, xml) == NULL) << row.name;
    }
    // Names of later links pass the common one by.
    for (const char* later : {"MoneyControl", "ISpyFieldControl", "IfControl"}) {
        // A bare element is enough here, since the links are expected to turn it down by its name.
        ObjectSmartPointer<XmlElement> xml(new XmlElement(later));
        EXPECT_TRUE(CommonControlFactory(ObjectWeakPointer<Control>(), xml) == NULL) << later;
        EXPECT_TRUE(EmptyControlFactory(ObjectWeakPointer<Control>(), xml) == NULL) << later;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
