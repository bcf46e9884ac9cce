/*
 * Checks a definition container from creation to release: its children take effect in document
 * order, and releasing the container undoes them in the same order. A message receiver notes, for
 * each message, whether a template is registered at that moment, which makes the order visible. A
 * second test feeds the factory incomplete definitions and expects each to be refused.
 */
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/StoreTestSupport.h"
#include "support/Failures.h"
#include "../GuiFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;

// Writes down each message with whether the template "Held" is registered.
class Witness : public MessageReceiver {
public:
    // The receiver gets its name "witness" from this element, and the definitions address it by
    // that name. The vector is only referenced, so it must outlive the witness.
    explicit Witness(Lines& heard)
        : MessageReceiver(ParseElement("<c><messageReceiver name=\"witness\"/></c>")), _heard(heard)
    {
    }
    void ReceiveMessage(const std::string& message) override
    {
        // The registry is asked while the message is being delivered, so the line shows what had
        // already happened by then.
        _heard.push_back(message + (TemplateLib::IsTemplateRegistered("Held") ? " with" : " without"));
    }

private:
    Lines& _heard;
};

class DefinitionsTest : public StoreTest {};

TEST_F(DefinitionsTest, HolderMakesItsDefinitionsInOrderAndReleasesThemInOrder)
{
    // The file has to exist before the container is built, since the constant is read right after
    // that.
    TempDir::Write(dir.File("Constants.xml"),
                   R"(<Constants><Variable name="speed" type="int" value="7"/></Constants>)");
    Lines heard;
    ObjectSmartPointer<Witness> witness(new Witness(heard));
    ObjectSmartPointer<Control> holder =
        CreateControl(ObjectWeakPointer<Control>(), ParseElement(R"(<DefinitionContainerControl><children>
            <GameplayConst filename=")" + dir.File("Constants.xml") +
                                                                 R"("/>
            <Template templateName="Held"><a/></Template>
            <CreationMessageDefinition><construction receiver="witness" message="made"/>
                <destruction receiver="witness" message="gone"/></CreationMessageDefinition>
            </children></DefinitionContainerControl>)"));
    EXPECT_EQ(GameplayConst::GetInt("speed"), 7);
    // The Template stands before the message definition in the XML, so it is already registered
    // when "made" arrives.
    EXPECT_EQ(heard, Lines{"made with"});
    holder = ObjectSmartPointer<Control>();
    // The template went first, and the destruction message is sent once.
    EXPECT_EQ(heard, (Lines{"made with", "gone without"}));
}

TEST_F(DefinitionsTest, MissingPartsOfDefinitionsAreReported)
{
    // An empty failure text means that some failure must occur, whatever its wording.
    struct Case {
        const char* xml;
        const char* failure;
    } cases[] = {
        {"<DefinitionContainerControl/>", "Assertion failed in DefinitionContainerControl.cpp"},
        {"<DefinitionContainerControl><children><Template/></children></DefinitionContainerControl>", ""},
        {"<DefinitionContainerControl><children><template templateName=\"x\"><a/></template></children>"
         "</DefinitionContainerControl>",
         "Assertion failed in DefinitionFactory.cpp"},
    };
    for (const Case& c : cases) {
        std::string failure = Refusal([&] { CreateControl(ObjectWeakPointer<Control>(), ParseElement(c.xml)); });
        if (*c.failure)
            EXPECT_EQ(failure, c.failure) << c.xml;
        else
            EXPECT_NE(failure, "") << c.xml;
    }
}

} // namespace

} // namespace CZ_TEST_FILE
