#include "PlayThroughDriver.h"

namespace CZ_TEST_FILE {

namespace {

std::string NameValue() { return MessageServer::SendMessageReply("Player name edit", "get value"); }

std::string PlayerNames()
{
    std::string names;
    for (const std::string& name : PermanentStorage::GetAllPlayerNames())
        names += (names.empty() ? "" : ",") + name;
    return names;
}

bool MenuIdle() { return Receiver("Main menu") && !Receiver("Players dispatcher"); }

class GamePlayerNamesTest : public PlayThroughTest {
protected:
    // A player beside the default one, stored under the name as it is given.
    void AddPlayer(const std::string& name)
    {
        const std::string store = folder.File("base/StorageDefault.xml");
        std::string text = TempDir::Read(store);
        const std::string active = "<ActivePlayer";
        ASSERT_NE(text.find(active), std::string::npos);
        text.insert(text.find(active), "<Player name=\"" + name + "\"></Player>\n    ");
        TempDir::Write(store, text);
    }
};

} // namespace

// The name field takes letters until its width is full, so a long name typed
// whole is cut, here after a blank: the player is made under the name without
// it. Then a name that differs from a stored one by blanks at its ends alone
// is refused as taken. The store of an earlier version, which kept "Bea "
// with its blank, loads, and keeps that name as it was.
TEST_F(GamePlayerNamesTest, ANameIsKeptWithoutBlanksAtItsEnds)
{
    AddPlayer("Bea ");
    const std::string facts = looks;
    // Steps within the dialog are not looked at: the facts say what happened.
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f, false, false},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f, false, false},
        {"name", [] { return Receiver("Player name edit"); },
         [] { win32::testhooks::PushText("Wolfgang Amadeus Mozart"); }, 0.6f, false, false},
        {"typed", nullptr,
         [facts] {
             Note(facts, "typed", "[" + NameValue() + "]");
             ClickAt(NAME_OK);
         },
         0.6f, true, false},
        {"new player", MenuIdle,
         [facts] {
             Note(facts, "player", "[" + PermanentStorage::GetActivePlayerName() + "]");
             ClickAt(PLAYERS);
         },
         1.0f, false, false},
        {"players again", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f, false, false},
        {"name again", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("  Bea  "); }, 0.6f,
         false, false},
        {"typed again", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true, false},
        // Not waited for: a name taken in silence makes the player and closes the dialog.
        {"taken", nullptr,
         [facts] {
             Note(facts, "taken", Receiver("Players modal dialog") ? ModalState() : "no dialog");
             Note(facts, "names", PlayerNames());
             Close();
         },
         1.0f, true, false},
    };
    ExpectCleanRun(Play(steps));
    std::map<std::string, std::string> noted = Facts();
    // The field was full after a blank: what the name is kept without.
    EXPECT_EQ(noted["typed"], "[Wolfgang Amad ]");
    EXPECT_EQ(noted["player"], "[Wolfgang Amad]");
    EXPECT_EQ(noted["taken"], "showing");
    EXPECT_EQ(noted["names"], "Bea ,Player,Wolfgang Amad");
    const std::string store = TempDir::Read(folder.File("base/Storage.xml"));
    EXPECT_NE(store.find("<Player name=\"Wolfgang Amad\""), std::string::npos) << store;
    EXPECT_NE(store.find("<Player name=\"Bea \""), std::string::npos) << store;
}

} // namespace CZ_TEST_FILE
