/*
 * Exercises how the store creates, activates, renames, deletes and backs up players, and what this
 * does to listeners and to variable objects bound to the active player's values. The listener
 * calls are collected in one shared list of strings, and the reference count of a variable object
 * shows whether the store still holds a registration of it. When the active player is switched,
 * renamed or replaced by a new one, listeners are told first, then the local registrations are
 * released, and listeners are told again once the new name is active.
 */
#include "game/storage/store/PermanentStorage.h"

#include "../StoreTestSupport.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/PlayerChangeListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace CZ_TEST_FILE {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Outlives the single test, as it belongs to no fixture, so it must be emptied before each one.
std::vector<std::string> events;

// Records each notification with the player that is active when it arrives.
class PlayerWatcher : public PlayerChangeListener {
public:
    explicit PlayerWatcher(std::string name) : _name(std::move(name)) {}
    ~PlayerWatcher() noexcept(false) override { AllowDestruction(); }

    // The player being left is still active here, so its name is the one recorded. Without an
    // active player the name is empty and the entry reads "w before ", with the space at its end.
    void BeforePlayerChange() override
    {
        events.push_back(_name + " before " + PermanentStorage::GetActivePlayerName());
    }
    void AfterPlayerChange() override { events.push_back(_name + " after " + PermanentStorage::GetActivePlayerName()); }

private:
    std::string _name;
};

// Reads a local variable object when told before a change, as an object that
// stores its per-player state may.
class ReadingWatcher : public PlayerChangeListener {
public:
    ObjectSmartPointer<PermanentVariable<Local, int>> money;

    ~ReadingWatcher() noexcept(false) override { AllowDestruction(); }

    // The reading registers the object with the store at the last moment before the change, which
    // is the case a release done too early would miss.
    void BeforePlayerChange() override
    {
        if (money != NULL)
            money->GetValue();
    }
    void AfterPlayerChange() override {}
};

class PermanentStoragePlayersTest : public StoreTest {
protected:
    // Pointer members may report from their destructors; a test fixture may not.
    ~PermanentStoragePlayersTest() noexcept override {}

    void SetUp() override
    {
        StoreTest::SetUp();
        events.clear();
    }
    void TearDown() override
    {
        // As a member the watcher would otherwise last until the fixture is destroyed, after the
        // base class has torn down.
        watcher = ObjectSmartPointer<PlayerWatcher>();
        StoreTest::TearDown();
    }

    // Ann and Bo, Ann active, each with a "Money" of their own.
    void LoadTwoPlayers()
    {
        LoadStore("<Storage><Globals/>"
                  "<Player name=\"Ann\"><Variable name=\"Money\" type=\"int\" value=\"10\"/></Player>"
                  "<Player name=\"Bo\"><Variable name=\"Money\" type=\"int\" value=\"20\"/></Player>"
                  "<ActivePlayer name=\"Ann\"/></Storage>");
    }
    // Call it after the preparing steps: what they recorded is dropped, so a test can compare the
    // whole list with the step it checks.
    void Watch()
    {
        watcher = ObjectSmartPointer<PlayerWatcher>(new PlayerWatcher("w"));
        events.clear();
    }
    // Keeps the order in which the store gives the names, and ElementsAre compares that order too:
    // "Ann backup 1" is expected between Ann and Bo, not at the end.
    std::vector<std::string> Players() const
    {
        auto names = PermanentStorage::GetAllPlayerNames();
        return std::vector<std::string>(names.begin(), names.end());
    }

    ObjectSmartPointer<PlayerWatcher> watcher;
};

} // namespace

TEST_F(PermanentStoragePlayersTest, CreateActivatesANewEmptyPlayerBetweenTheNotifications)
{
    LoadTwoPlayers();
    Watch();
    PermanentStorage::CreatePlayer("Cy");
    EXPECT_THAT(events, ElementsAre("w before Ann", "w after Cy"));
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Cy");
    // The new player takes over nothing from Ann, whose Money is 10.
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Money"));
    EXPECT_THAT(Players(), ElementsAre("Ann", "Bo", "Cy"));
    // Bo is not active at this point, so it is the taken name that is refused.
    EXPECT_REFUSED_IN(PermanentStorage::CreatePlayer("Bo"), "PermanentStorage.cpp");
}

TEST_F(PermanentStoragePlayersTest, SetActivePlayerSwitchesTheLocalVariables)
{
    LoadTwoPlayers();
    Watch();
    ObjectSmartPointer<PermanentVariable<Local, int>> money(new PermanentVariable<Local, int>("Money"));
    // The first reading also registers the object, so that the switch below has something to
    // release.
    EXPECT_EQ(money->GetValue(), 10);

    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_THAT(events, ElementsAre("w before Ann", "w after Bo"));
    // Nobody wrote to Money, but the name now stands for Bo's 20 instead of Ann's 10.
    EXPECT_TRUE(money->IsChanged());
    EXPECT_EQ(money->GetValue(), 20);

    // The active player again: both notifications, and every local object reads anew.
    events.clear();
    PermanentStorage::SetActivePlayer("Bo");
    EXPECT_THAT(events, ElementsAre("w before Bo", "w after Bo"));
    EXPECT_FALSE(money->IsChanged()); // re-read: same value
    // The switch released the registration and IsChanged made a new one when it read again, hence
    // one and not zero or two.
    EXPECT_EQ(money->GetReferenceCount(), 1);

    EXPECT_REFUSED_IN(PermanentStorage::SetActivePlayer("Nobody"), "PermanentStorage.cpp");
}

TEST_F(PermanentStoragePlayersTest, ChangesReleaseLocalRegistrationsOnlyAfterTheListenersWereToldBefore)
{
    LoadTwoPlayers();
    ObjectSmartPointer<PermanentVariable<Local, int>> money(new PermanentVariable<Local, int>("Money"));
    ObjectSmartPointer<ReadingWatcher> reader(new ReadingWatcher);
    // Both now hold the same object, so every notification before a change reads and registers it
    // again.
    reader->money = money;

    // Whatever a listener registered while told before is released with the rest.
    PermanentStorage::SetActivePlayer("Bo");
    // Zero although the test and the reader both hold the object, so their smart pointers are not
    // counted here. Had the store released the registrations before telling the listeners, the
    // reader's GetValue would have added one again and the count would be 1.
    EXPECT_EQ(money->GetReferenceCount(), 0);
    EXPECT_EQ(money->GetValue(), 20);

    // Bo is active, so the rename goes through the same notifications and release as a switch, and
    // his 20 must be found under the new name.
    PermanentStorage::RenamePlayer("Bo", "Bob");
    EXPECT_EQ(money->GetReferenceCount(), 0);
    EXPECT_EQ(money->GetValue(), 20);

    PermanentStorage::CreatePlayer("Cy");
    EXPECT_EQ(money->GetReferenceCount(), 0);
    // The reader last read Money while Bob was active, and that must not define it for Cy.
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Money"));

    reader->money = ObjectSmartPointer<PermanentVariable<Local, int>>();
}

// The first player of a first start: what was set before it stays out of its
// values and out of the list of players.
TEST_F(PermanentStoragePlayersTest, CreatingWithoutActivePlayerLeavesNoEmptyNamedPlayer)
{
    LoadEmptyStore();
    // No player is active, so the 3 is kept under the empty name and must not pass to Ann when she
    // is created.
    PermanentStorage::SetLocalInt("Money", 3);
    Watch();
    PermanentStorage::CreatePlayer("Ann");
    EXPECT_THAT(events, ElementsAre("w before ", "w after Ann"));
    EXPECT_THAT(Players(), ElementsAre("Ann"));
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist(""));
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("Money"));
    PermanentStorage::DeleteInactivePlayers(); // only the active one: nothing to do
    EXPECT_THAT(Players(), ElementsAre("Ann"));
}

TEST_F(PermanentStoragePlayersTest, AnEmptyNameIsNeverAPlayer)
{
    LoadTwoPlayers();
    EXPECT_REFUSED_IN(PermanentStorage::CreatePlayer(""), "PermanentStorage.cpp");
    // Bo exists and could be renamed, so the refusal is due to the empty new name alone.
    EXPECT_REFUSED_IN(PermanentStorage::RenamePlayer("Bo", ""), "PermanentStorage.cpp");
    EXPECT_REFUSED_IN(PermanentStorage::SetActivePlayer(""), "PermanentStorage.cpp");
    EXPECT_FALSE(PermanentStorage::DoesPlayerExist(""));
    EXPECT_THAT(Players(), ElementsAre("Ann", "Bo"));
}

// Earlier versions left a player of the empty name in the store: such a store
// loads, the name is no player, and its values stay what a start without an
// active player reads.
TEST_F(PermanentStoragePlayersTest, AStoreWithAnEmptyNamedPlayerFromBeforeStillLoads)
{
    // The first round has Ann active and reads her 10, the second has no active player and reads
    // the nameless entry's 7.
    for (const char* active : {"Ann", ""}) {
        SCOPED_TRACE(active);
        // Loading a store while one is loaded is refused, so the second round has to drop the
        // first one's.
        PermanentStorage::Unload();
        LoadStore(std::string("<Storage><Globals/>"
                              "<Player name=\"\"><Variable name=\"Money\" type=\"int\" value=\"7\"/></Player>"
                              "<Player name=\"Ann\"><Variable name=\"Money\" type=\"int\" value=\"10\"/></Player>"
                              "<ActivePlayer name=\"") +
                  active + "\"/></Storage>");
        EXPECT_THAT(Players(), ElementsAre("Ann"));
        EXPECT_FALSE(PermanentStorage::DoesPlayerExist(""));
        EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), active[0] == 0 ? 7 : 10);
        CommitAndReload();
        // The 7 has to be written back in both rounds, also when Ann is active and nothing reads
        // it; otherwise a commit would lose it.
        EXPECT_THAT(StoreText(), ::testing::HasSubstr("value=\"7\""));
        EXPECT_THAT(Players(), ElementsAre("Ann"));
    }
}

TEST_F(PermanentStoragePlayersTest, RenamingAnInactivePlayerTellsNobody)
{
    LoadTwoPlayers();
    ObjectSmartPointer<XmlElement> tree(new XmlElement("Shop"));
    // Local writes go to the active player, so Bo must be active to receive the tree. The watcher
    // comes only after switching back, which keeps these two switches out of the list.
    PermanentStorage::SetActivePlayer("Bo");
    PermanentStorage::SetLocalXml("Shop", tree);
    PermanentStorage::SetActivePlayer("Ann");
    Watch();

    PermanentStorage::RenamePlayer("Bo", "Bob");
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Ann");
    EXPECT_THAT(Players(), ElementsAre("Ann", "Bob"));
    PermanentStorage::SetActivePlayer("Bob");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 20);
    EXPECT_EQ(Address(PermanentStorage::GetLocalXml("Shop")), Address(tree)); // shared, not copied
}

TEST_F(PermanentStoragePlayersTest, RenamingTheActivePlayerKeepsItActive)
{
    LoadTwoPlayers();
    Watch();
    ObjectSmartPointer<PermanentVariable<Local, int>> money(new PermanentVariable<Local, int>("Money"));
    EXPECT_EQ(money->GetValue(), 10);

    PermanentStorage::RenamePlayer("Ann", "Anna");
    EXPECT_THAT(events, ElementsAre("w before Ann", "w after Anna"));
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Anna");
    EXPECT_THAT(Players(), ElementsAre("Anna", "Bo"));
    EXPECT_EQ(money->GetReferenceCount(), 0); // released before the copy
    // Read anew from Anna's values, to which the 10 was carried over.
    EXPECT_EQ(money->GetValue(), 10);

    // A name that is already taken is refused, even when it is the player's own.
    EXPECT_REFUSED_IN(PermanentStorage::RenamePlayer("Bo", "Bo"), "PermanentStorage.cpp");
    // Ann no longer exists after the rename above, so there is nobody to rename.
    EXPECT_REFUSED_IN(PermanentStorage::RenamePlayer("Ann", "Cy"), "PermanentStorage.cpp");
}

TEST_F(PermanentStoragePlayersTest, DeletingPlayersSendsNoNotification)
{
    LoadTwoPlayers();
    // Creating Cy also activates him, which leaves Ann inactive and free to be deleted below.
    PermanentStorage::CreatePlayer("Cy");
    Watch();
    // The active player cannot be deleted, and neither can one that does not exist, as Dee on the
    // next line.
    EXPECT_REFUSED_IN(PermanentStorage::DeletePlayer("Cy"), "PermanentStorage.cpp");
    EXPECT_REFUSED_IN(PermanentStorage::DeletePlayer("Dee"), "PermanentStorage.cpp");
    PermanentStorage::DeletePlayer("Ann");
    EXPECT_THAT(Players(), ElementsAre("Bo", "Cy"));
    PermanentStorage::DeleteInactivePlayers();
    EXPECT_THAT(Players(), ElementsAre("Cy"));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PermanentStoragePlayersTest, DeleteInactivePlayersNeedsAPlayer)
{
    LoadEmptyStore();
    // The call is accepted where a player is active, even if there is nothing to delete; here it
    // is the lack of an active player that is refused.
    EXPECT_REFUSED_IN(PermanentStorage::DeleteInactivePlayers(), "PermanentStorage.cpp");
}

TEST_F(PermanentStoragePlayersTest, BackupCopiesThroughTheTextFormsWithoutTemporaries)
{
    LoadTwoPlayers();
    // 0.65 has no exact binary form, so the exact comparison below holds only if the text form
    // brings back the very same float.
    PermanentStorage::SetLocalFloat("Volume", 0.65f);
    PermanentStorage::SetLocalInt("temp:score", 3);
    ObjectSmartPointer<XmlElement> tree(new XmlElement("Tank"));
    PermanentStorage::SetLocalXml("Tank", tree);
    ObjectSmartPointer<PermanentVariable<Local, int>> money(new PermanentVariable<Local, int>("Money"));
    EXPECT_EQ(money->GetValue(), 10);
    Watch();

    // The argument is a suffix, joined to the active name as it stands: "Ann" and " backup 1" give
    // "Ann backup 1", with the space coming from the suffix.
    PermanentStorage::BackupActivePlayer(" backup 1");
    EXPECT_THAT(events, ElementsAre("w before Ann", "w after Ann"));
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Ann");
    EXPECT_EQ(money->GetReferenceCount(), 1); // nothing released
    EXPECT_FALSE(money->IsChanged());
    EXPECT_THAT(Players(), ElementsAre("Ann", "Ann backup 1", "Bo"));

    money = ObjectSmartPointer<PermanentVariable<Local, int>>();
    // Local reads see the active player only, so the copy has to be activated before its values
    // can be checked.
    PermanentStorage::SetActivePlayer("Ann backup 1");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 10);
    EXPECT_EQ(PermanentStorage::GetLocalFloat("Volume"), 0.65f);
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("temp:score"));
    EXPECT_EQ(PermanentStorage::GetLocalXml("Tank")->GetName(), "Tank");
    EXPECT_NE(Address(PermanentStorage::GetLocalXml("Tank")), Address(tree)); // a deep copy

    // With the copy still active the new name would be "Ann backup 1 backup 1", which is free;
    // only from Ann does the suffix lead to a taken name.
    PermanentStorage::SetActivePlayer("Ann");
    EXPECT_REFUSED_IN(PermanentStorage::BackupActivePlayer(" backup 1"), "PermanentStorage.cpp");
}

TEST_F(PermanentStoragePlayersTest, PlayersSurviveCommitAndRestart)
{
    LoadTwoPlayers();
    PermanentStorage::CreatePlayer("Cy");
    // Goes to Cy, whom the line above made active, and leaves Bo's 20 alone.
    PermanentStorage::SetLocalInt("Money", 30);
    PermanentStorage::RenamePlayer("Bo", "Bob");
    CommitAndReload();
    EXPECT_THAT(Players(), ElementsAre("Ann", "Bob", "Cy"));
    EXPECT_EQ(PermanentStorage::GetActivePlayerName(), "Cy");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 30);
    // The rename must have reached the file together with the values, so Bo's 20 is now found
    // under Bob.
    PermanentStorage::SetActivePlayer("Bob");
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 20);
}

} // namespace CZ_TEST_FILE
