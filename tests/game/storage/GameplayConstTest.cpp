#include "game/storage/GameplayConst.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

class GameplayConstTest : public StoreTest {
protected:
    std::string WriteConstants(const std::string& name, const std::string& variables)
    {
        std::string file = dir.File(name);
        TempDir::Write(file, "<GameplayConstants>\n" + variables + "</GameplayConstants>\n");
        return file;
    }
};

} // namespace

TEST_F(GameplayConstTest, DefinitionLoadsTheNamedFileWithoutTheStore)
{
    std::string file =
        WriteConstants("consts.xml", "  <Variable name=\"Fish Price\" type=\"int\" value=\"150\"/>\n"
                                     "  <Variable name=\"Hint Delay\" type=\"float\" value=\"2.5\"/>\n"
                                     "  <Variable name=\"Hard Mode\" type=\"bool\" value=\"false\"/>\n"
                                     "  <Variable name=\"First Tank\" type=\"string\" value=\"tank1\"/>\n");
    ObjectSmartPointer<XmlElement> definition(new XmlElement("GameplayConst"));
    definition->SetAttribute("filename", file);
    GameplayConst::LoadFromDefinition(definition); // the store is not loaded: not needed

    EXPECT_EQ(GameplayConst::GetInt("Fish Price"), 150);
    EXPECT_EQ(GameplayConst::GetFloat("Hint Delay"), 2.5f);
    EXPECT_EQ(GameplayConst::GetBool("Hard Mode"), false);
    EXPECT_EQ(GameplayConst::GetString("First Tank"), "tank1");
    EXPECT_FAILS_WITH(GameplayConst::GetInt("Plant Price"), "Error: Int variable Plant Price does not exist");
}

TEST_F(GameplayConstTest, ASecondFileReplacesTheConstantsOfTheFirst)
{
    GameplayConst::LoadFromFile(WriteConstants("a.xml", "<Variable name=\"A\" type=\"int\" value=\"1\"/>"));
    GameplayConst::LoadFromFile(WriteConstants("b.xml", "<Variable name=\"B\" type=\"int\" value=\"2\"/>"));
    EXPECT_EQ(GameplayConst::GetInt("B"), 2);
    EXPECT_FALSE(GameplayConst::GetConstants().IsDefined("A"));
}

} // namespace CZ_TEST_FILE
