/*
 * Runs script calls that upload and release a resource group, with fake builders counting the
 * textures that a real device would hold.
 */
#include "game/app/FakeResourceBuilders.h"
#include "game/app/LuaFixture.h"
#include "game/app/resources/ResourceManager.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// Scripts upload and release the program's resource groups by name.
class ResourceGroupScriptTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        GetResourceManager().SetBuilders(&builders);
    }

    void TearDown() override
    {
        // The manager outlives this fixture and holds a pointer to its builders member, so it is
        // emptied and the pointer dropped before that member is destroyed.
        GetResourceManager().Clear();
        GetResourceManager().SetBuilders(nullptr);
        LuaTest::TearDown();
    }

    FakeResourceBuilders builders;
};

TEST_F(ResourceGroupScriptTest, UploadAndReleaseTakeTheGroupName)
{
    // The manual texture is needed beside the 2-D one: uploading a group without any is refused.
    TempDir::Write(dir.File("list.xml"), R"(<Resources>
      <Textures2D><texture2D id="bg" path="bg.jpg" upload="false" group="ScriptLevel"/></Textures2D>
      <Textures upload="manual"><texture id="reef" path="reef.png" groups="ScriptLevel"/></Textures>
    </Resources>)");
    GetResourceManager().LoadResourceFile(dir.File("list.xml"));
    ScriptMap::RunString("UploadResourceGroup('ScriptLevel')");
    EXPECT_EQ(builders.deviceTextures, 2);
    ScriptMap::RunString("ReleaseResourceGroup('ScriptLevel')");
    EXPECT_EQ(builders.deviceTextures, 0);
    EXPECT_EQ(RefusalsWithin(FailureText([] { ScriptMap::RunString("ReleaseResourceGroup('ScriptLevel')"); })),
              std::vector<std::string>{"Assertion failed in Texture.cpp"});
}

} // namespace CZ_TEST_FILE
