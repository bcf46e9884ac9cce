#include "game/storage/store/PermanentVariable.h"

#include "../StoreTestSupport.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

template <class Scope, class T>
using Stored = ObjectSmartPointer<PermanentVariable<Scope, T>>;
template <class Scope, class T>
using StoredOrDef = ObjectSmartPointer<PermanentVariableOrDef<Scope, T>>;

class PermanentVariableTest : public StoreTest {
protected:
    void LoadTwoPlayers()
    {
        LoadStore("<Storage><Globals>"
                  "<Variable name=\"Music Volume\" type=\"int\" value=\"50\"/>"
                  "</Globals>"
                  "<Player name=\"Ann\"><Variable name=\"Money\" type=\"int\" value=\"10\"/></Player>"
                  "<Player name=\"Bo\"><Variable name=\"Money\" type=\"int\" value=\"20\"/></Player>"
                  "<ActivePlayer name=\"Ann\"/></Storage>");
    }
};

} // namespace

TEST_F(PermanentVariableTest, NewObjectIsChangedWithoutTouchingTheStore)
{
    // Built and asked before the store is loaded: no store access, so no failure.
    Stored<Global, int> volume(new PermanentVariable<Global, int>("Music Volume"));
    EXPECT_TRUE(volume->IsChanged());
    LoadTwoPlayers();
    EXPECT_TRUE(volume->IsChanged());
    EXPECT_EQ(volume->GetValue(), 50);
    EXPECT_FALSE(volume->IsChanged());
    EXPECT_EQ(volume->GetReferenceCount(), 1);

    PermanentStorage::SetGlobalInt("Music Volume", 60);
    EXPECT_EQ(volume->GetReferenceCount(), 0);
    EXPECT_TRUE(volume->IsChanged());
    EXPECT_TRUE(volume->IsChanged()); // stays changed until read
    EXPECT_EQ(volume->GetValue(), 60);
    EXPECT_FALSE(volume->IsChanged());
}

TEST_F(PermanentVariableTest, WritingThroughOneObjectMakesEveryBoundObjectChanged)
{
    LoadTwoPlayers();
    Stored<Global, int> a(new PermanentVariable<Global, int>("Music Volume"));
    Stored<Global, int> b(new PermanentVariable<Global, int>("Music Volume"));
    a->GetValue();
    b->GetValue();

    a->SetValue(70);
    EXPECT_TRUE(a->IsChanged());
    EXPECT_TRUE(b->IsChanged());
    EXPECT_EQ(a->GetValue(), 70);
    EXPECT_EQ(b->GetValue(), 70);
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Music Volume"), 70);
}

TEST_F(PermanentVariableTest, SettingTheSameValueFromOutsideMakesObjectsReRegisterButNotChanged)
{
    LoadTwoPlayers();
    Stored<Global, int> a(new PermanentVariable<Global, int>("Music Volume"));
    a->GetValue();
    PermanentStorage::SetGlobalInt("Music Volume", 50);
    EXPECT_EQ(a->GetReferenceCount(), 0); // stale
    EXPECT_FALSE(a->IsChanged());
    EXPECT_EQ(a->GetReferenceCount(), 1); // current again
    EXPECT_FALSE(a->IsChanged());
}

TEST_F(PermanentVariableTest, SettingTheCachedValueOnACurrentObjectWritesNothing)
{
    LoadTwoPlayers();
    Stored<Global, int> writer(new PermanentVariable<Global, int>("Music Volume"));
    Stored<Global, int> other(new PermanentVariable<Global, int>("Music Volume"));
    writer->GetValue();
    other->GetValue();

    writer->SetValue(50);
    EXPECT_EQ(other->GetReferenceCount(), 1); // nobody told
    EXPECT_FALSE(other->IsChanged());

    // The same call on a stale object writes and tells.
    PermanentStorage::SetGlobalInt("Music Volume", 50);
    other->GetValue();
    writer->SetValue(50);
    EXPECT_EQ(other->GetReferenceCount(), 0);
}

TEST_F(PermanentVariableTest, MissingNamesAndWrongTypesFailAtTheFirstRead)
{
    LoadTwoPlayers();
    Stored<Global, bool> missing(new PermanentVariable<Global, bool>("showFPS"));
    EXPECT_TRUE(missing->IsChanged()); // never read: no store access yet
    EXPECT_FAILS_WITH(missing->GetValue(), "Error: Bool variable showFPS does not exist");
    Stored<Global, float> wrong(new PermanentVariable<Global, float>("Music Volume"));
    EXPECT_REFUSED_IN(wrong->GetValue(), "PermanentValue.cpp");
}

TEST_F(PermanentVariableTest, OrDefDefinesTheVariableEvenWhenOnlyAskedIfChanged)
{
    LoadTwoPlayers();
    StoredOrDef<Global, bool> fps(new PermanentVariableOrDef<Global, bool>("showFPS", true));
    EXPECT_TRUE(fps->GetValue());
    EXPECT_TRUE(PermanentStorage::GetGlobalBool("showFPS"));

    StoredOrDef<Global, std::string> theme(new PermanentVariableOrDef<Global, std::string>("Theme", "sea"));
    theme->GetValue();
    PermanentStorage::UndefGlobalName("Theme");
    EXPECT_FALSE(theme->IsChanged()); // defined again with the default, which equals the cache
    EXPECT_EQ(PermanentStorage::GetGlobalString("Theme"), "sea");
}

TEST_F(PermanentVariableTest, LocalObjectsFollowTheActivePlayer)
{
    LoadTwoPlayers();
    Stored<Local, int> money(new PermanentVariable<Local, int>("Money"));
    StoredOrDef<Local, float> volume(new PermanentVariableOrDef<Local, float>("Volume", 0.5f));
    EXPECT_EQ(money->GetValue(), 10);
    volume->SetValue(0.75f);
    EXPECT_EQ(volume->GetValue(), 0.75f);

    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_TRUE(money->IsChanged());
    EXPECT_EQ(money->GetValue(), 20);
    EXPECT_TRUE(volume->IsChanged()); // Bo lacks it: defined with the default
    EXPECT_EQ(volume->GetValue(), 0.5f);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Volume"), 0.5f);

    money->SetValue(25);
    PermanentStorage::SetActivePlayer("Ann");
    EXPECT_EQ(money->GetValue(), 10);
    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_EQ(money->GetValue(), 25);
}

// Nothing to compare: the fault would be a use of freed memory (the address
// sanitizer stops the test) or a store access after the unload (a failed
// check that ends the test program).
TEST_F(PermanentVariableTest, DestroyingACurrentObjectUnregistersAndAStaleOneLeavesTheStoreAlone)
{
    // Besides the values checked here, the address sanitizer (a change told
    // through a dead object) and the store's own checks (a stale object
    // touching an unloaded store) are what fail this test.
    LoadTwoPlayers();
    {
        Stored<Global, int> current(new PermanentVariable<Global, int>("Music Volume"));
        current->GetValue();
    }
    // A registration left behind would now be told through a dead object.
    PermanentStorage::SetGlobalInt("Music Volume", 1);
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Music Volume"), 1);

    Stored<Global, int> stale(new PermanentVariable<Global, int>("Music Volume"));
    EXPECT_EQ(stale->GetValue(), 1);
    PermanentStorage::SetGlobalInt("Music Volume", 2);
    EXPECT_EQ(stale->GetValue(), 2);
    PermanentStorage::Unload(); // any store access would now fail
    EXPECT_EQ(FailureText([&] { stale = Stored<Global, int>(); }), "") << "letting go touches no store";
}

TEST_F(PermanentVariableTest, NotANumberNeverEqualsTheCache)
{
    LoadTwoPlayers();
    PermanentStorage::SetGlobalFloat("Gain", std::nanf(""));
    Stored<Global, float> gain(new PermanentVariable<Global, float>("Gain"));
    EXPECT_TRUE(std::isnan(gain->GetValue()));
    EXPECT_FALSE(gain->IsChanged()); // current: no comparison made
    PermanentStorage::SetGlobalFloat("Gain", std::nanf(""));
    EXPECT_TRUE(gain->IsChanged());
}

} // namespace CZ_TEST_FILE
