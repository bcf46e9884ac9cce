/*
 * Checks a typed variable object that reads one named setting from two scopes of the store, the
 * active player's and the global one, and keeps the two in step. Each test starts from the same
 * small store, where Ann is active, drives the object and then looks into the store directly. The
 * order of the calls matters, because GetValue and IsChanged can themselves write to the store, so
 * a check moved up or down may see other values.
 */
#include "game/storage/store/PermanentGlobalLocalVariable.h"

#include "../StoreTestSupport.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

class PermanentGlobalLocalVariableTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Ann overrides isFullScreen, while Music Volume exists as a global alone, so each
        // direction of the copying has a case.
        LoadStore("<Storage><Globals>"
                  "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>"
                  "<Variable name=\"Music Volume\" type=\"float\" value=\"0.5\"/>"
                  "</Globals>"
                  "<Player name=\"Ann\"><Variable name=\"isFullScreen\" type=\"bool\" value=\"true\"/></Player>"
                  "<Player name=\"Bo\"/>"
                  "<ActivePlayer name=\"Ann\"/></Storage>");
    }
};

} // namespace

TEST_F(PermanentGlobalLocalVariableTest, ThePlayersValueWinsOverTheGlobalOne)
{
    ObjectSmartPointer<PermanentGlobalLocalVariable<bool>> fullScreen(
        new PermanentGlobalLocalVariable<bool>("isFullScreen"));
    // An object that has not been read yet counts as changed; the first GetValue settles it.
    EXPECT_TRUE(fullScreen->IsChanged());
    EXPECT_TRUE(fullScreen->GetValue());
    // The global was loaded as false, so true here shows that the reading copied Ann's value over
    // it.
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("isFullScreen"));
    EXPECT_FALSE(fullScreen->IsChanged());
    EXPECT_TRUE(fullScreen->GetValue());
}

TEST_F(PermanentGlobalLocalVariableTest, APlayerWithoutTheVariableTakesTheGlobalValue)
{
    ObjectSmartPointer<PermanentGlobalLocalVariable<float>> volume(
        new PermanentGlobalLocalVariable<float>("Music Volume"));
    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_EQ(volume->GetValue(), 0.5f);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Music Volume"), 0.5f);
    EXPECT_FALSE(volume->IsChanged());

    // Back to Ann, who lacks it too: merely asking defines it for her, and as the
    // value is the same, nothing has changed.
    PermanentStorage::SetActivePlayer("Ann");
    // Has to come before IsChanged, which defines the variable for Ann.
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Music Volume"));
    EXPECT_FALSE(volume->IsChanged());
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Music Volume"), 0.5f);
}

TEST_F(PermanentGlobalLocalVariableTest, SetValueWritesBothScopes)
{
    ObjectSmartPointer<PermanentGlobalLocalVariable<float>> volume(
        new PermanentGlobalLocalVariable<float>("Music Volume"));
    // Without this first reading IsChanged would be true below whatever SetValue did.
    volume->GetValue();
    volume->SetValue(0.25f);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Music Volume"), 0.25f);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.25f);
    // The object's own write counts as a change too, until the next GetValue takes in the 0.25.
    EXPECT_TRUE(volume->IsChanged());
    EXPECT_EQ(volume->GetValue(), 0.25f);
    EXPECT_FALSE(volume->IsChanged());

    // A script changing the player's value alone: the object brings the global along.
    PermanentStorage::SetLocalFloat("Music Volume", 0.75f);
    EXPECT_TRUE(volume->IsChanged());
    EXPECT_EQ(volume->GetValue(), 0.75f);
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("Music Volume"), 0.75f);
}

TEST_F(PermanentGlobalLocalVariableTest, ASettingTheStoreLacksTakesItsDefaultInBothScopes)
{
    ObjectSmartPointer<PermanentGlobalLocalVariable<bool>> option(
        new PermanentGlobalLocalVariable<bool>("isOption", true));
    EXPECT_TRUE(option->GetValue());
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("isOption"));
    EXPECT_TRUE(PermanentStorage::GetLocalBool("isOption"));
    // Makes the global differ from the default of true, so that Bo's reading below shows which of
    // them he got.
    option->SetValue(false);
    // Another player takes the global value, not the default.
    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_FALSE(option->GetValue());
    EXPECT_FALSE(PermanentStorage::GetLocalBool("isOption"));

    // A stored value wins over the default.
    ObjectSmartPointer<PermanentGlobalLocalVariable<float>> volume(
        new PermanentGlobalLocalVariable<float>("Music Volume", 0.9f));
    EXPECT_EQ(volume->GetValue(), 0.5f);
}

} // namespace CZ_TEST_FILE
