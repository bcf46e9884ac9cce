#include "ChoiceScreen.h"
#include "PlayThroughDriver.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/input/VirtualKeys.h"

#include <set>

namespace CZ_TEST_FILE {

namespace {

using choicescreen::Cassette;

// The players list panel stands at (200, 135): New, Select and Cancel along
// its bottom, Rename and Delete above them.
const Point DIALOG_SELECT(200 + 145 + 55, 135 + 30 + 18);
const Point DIALOG_CANCEL(200 + 270 + 55, 135 + 30 + 18);
const Point DIALOG_RENAME(200 + 82 + 55, 135 + 70 + 18);
const Point DIALOG_DELETE(200 + 208 + 55, 135 + 70 + 18);
// The name panel's Cancel beside its OK.
const Point NAME_CANCEL(200 + 230 + 55, 135 + 30 + 18);
// The small dialogs over the list: one OK in the middle, or OK and Cancel.
const Point MODAL_OK(345 + 55, 250 + 18);
const Point DELETE_OK(285 + 55, 250 + 18);
// The list's scroll buttons, 24-pixel discs right of its first and fifth rows.
const Point SCROLL_UP(200 + 356 + 12, 385 + 12);
const Point SCROLL_DOWN(200 + 356 + 12, 385 - 136 + 12);
// The list's rows are 300 by 30 buttons from x 250, the first one's bottom at
// y 385, each next one 34 lower; five rows show.
const int ROW_X = 250 + 150;
const int FIRST_ROW_Y = 385 + 15;
constexpr int ROW_DISTANCE = 34;
// The scene's bands above and below the list's five rows: the title and the
// buttons, which no row may cover.
const int LIST_BOTTOM = 385 - 4 * ROW_DISTANCE - 1;
const int LIST_TOP = 385 + 30 + 3;
const int DIALOG_BOTTOM = 135;
const int DIALOG_TOP = 135 + 330;
const int DIALOG_LEFT = 200;
const int DIALOG_RIGHT = 600;

// Eight players besides the default "Player", all after it in the list's
// byte order (the Cyrillic ones last): long names and Cyrillic ones too.
const std::vector<std::string> NINE_PLAYERS = {
    "Quintessa Oak",
    "Rosa",
    "Sven",
    "Tara",
    "Wilhelmina Fox",
    "Xavier",
    "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",         // Анна
    "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F", // Мария
};

Point Row(int index) { return Point(ROW_X, FIRST_ROW_Y - index * ROW_DISTANCE); }

std::string ListActive() { return MessageServer::SendMessageReply("Players listbox", "get active"); }
std::string ListY() { return MessageServer::SendMessageReply("Players listbox vScroll", "get Y"); }
std::string ModalState() { return MessageServer::SendMessageReply("Players modal dialog", "get state"); }
std::string DialogState() { return Receiver("Players dispatcher") ? "open" : "closed"; }
std::string NameValue() { return MessageServer::SendMessageReply("Player name edit", "get value"); }

std::string PlayerNames()
{
    std::string names;
    for (const std::string& name : PermanentStorage::GetAllPlayerNames())
        names += (names.empty() ? "" : ",") + name;
    return names;
}

// Pixels that differ between two looks within a rectangle of the scene (y up).
int ChangedIn(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int left, int bottom, int right,
              int top)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            if (!Near(ScenePixel(a, x, y), ScenePixel(b, x, y), 24))
                ++count;
    return count;
}

void PressKey(int key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        win32::testhooks::PushKey(key, true);
        win32::testhooks::PushKey(key, false);
    }
}

class GamePlayersTest : public PlayThroughTest {
protected:
    // A player beside the default one, with what the store keeps for it.
    void AddPlayer(const std::string& name, const std::string& variables = "")
    {
        const std::string store = folder.File("base/StorageDefault.xml");
        std::string text = TempDir::Read(store);
        const std::string active = "<ActivePlayer";
        ASSERT_NE(text.find(active), std::string::npos);
        text.insert(text.find(active), "<Player name=\"" + name + "\">" + variables + "</Player>\n    ");
        TempDir::Write(store, text);
    }

    static std::string Money(int amount)
    {
        return "<Variable name=\"Money\" type=\"int\" value=\"" + std::to_string(amount) + "\"/>";
    }

    // The store file the program keeps between runs.
    std::string StoreFile() { return TempDir::Read(folder.File("base/Storage.xml")); }

    // The player element of the store file, or "" when there is none.
    std::string StoredPlayer(const std::string& name)
    {
        std::string store = StoreFile();
        std::size_t at = store.find("<Player name=\"" + name + "\"");
        if (at == std::string::npos)
            return "";
        return store.substr(at, store.find("</Player>", at) - at);
    }
};

} // namespace

// A click on another player's row in the players dialog makes that row the
// list's active one, as the arrow keys do, and Select then changes the player.
// The row that is not active is a faint plate: were it not to count as under
// the pointer, the dialog's panel behind it would take the press instead.
TEST_F(GamePlayersTest, AClickOnAPlayersRowSelectsIt)
{
    AddPlayer("Bea");
    const std::string facts = looks;
    // "Bea" comes before "Player": the first row.
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); },
         [facts] {
             Note(facts, "before", ListActive());
             ClickAt(Row(0));
         },
         1.5f},
        {"clicked", nullptr,
         [facts] {
             Note(facts, "clicked", ListActive());
             ClickAt(DIALOG_SELECT);
         },
         0.6f, true},
        {"selected", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         },
         1.0f},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["before"], "Player");
    EXPECT_EQ(noted["clicked"], "Bea") << "the clicked row is the active one";
    EXPECT_EQ(noted["player"], "Bea");
    // The active row's golden plate moved up to the clicked row.
    EXPECT_GT(Changed(Look("players"), Look("clicked")), 2000);
}

// A player made in the players dialog by an impatient hand, on a store whose
// display setting says windowed: the new player sees the cassette on the
// tank choice screen as the first player does, and after a restart the
// window is still a window.
TEST_F(GamePlayersTest, ANewPlayerSeesTheCassetteAndComesBackWindowed)
{
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        // New pressed twice before the list has moved: the name panel opens once.
        {"players", [] { return Receiver("Players listbox"); },
         [] {
             ClickAt(DIALOG_NEW);
             ClickAt(DIALOG_NEW);
         },
         1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("Ann"); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             ClickAt(PLAY);
         }},
        {"choose", ChoiceIdle,
         [facts] {
             Note(facts, "cassette", Cassette() != nullptr && Cassette()->IsShown() ? "shown" : "hidden");
             Close();
         },
         1.0f},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["player"], "Ann");
    EXPECT_EQ(noted["cassette"], "shown");

    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             Note(facts, "restart-full-screen", Core::appInstance->GetWindow()->IsFullScreen() ? "yes" : "no");
             Close();
         },
         4.6f},
    };
    ExpectCleanRun(Play(again));
    noted = Facts();
    EXPECT_EQ(noted["restart-player"], "Ann");
    EXPECT_EQ(noted["restart-full-screen"], "no");
}

// Nine players, the active one first: the list shows five rows in its box
// and scrolls by the wheel and the arrow keys; what lies outside the box,
// the title above and the buttons below, stays as it was while the rows move.
TEST_F(GamePlayersTest, NinePlayersScrollInsideTheListsBox)
{
    for (const std::string& name : NINE_PLAYERS)
        AddPlayer(name);
    const std::string facts = looks;
    Steps steps = {
        // The pointer waits on the dialog's panel, away from its buttons.
        {"menu", [] { return Receiver("Main menu"); },
         [] {
             ClickAt(PLAYERS);
             MoveTo(DIALOG_LEFT + 10, DIALOG_TOP - 10);
         },
         4.6f},
        {"players", [] { return Receiver("Players listbox"); },
         [facts] {
             Note(facts, "start-y", ListY());
             // Over the list, towards the user: the rows further down come up.
             MoveTo(Row(2).x, Row(2).y);
             for (int step = 0; step < 4; ++step)
                 win32::testhooks::PushWheel(-1);
         },
         1.5f},
        {"wheeled", nullptr,
         [facts] {
             Note(facts, "wheel-y", ListY());
             // The pointer leaves the list; the keys walk to its end.
             MoveTo(DIALOG_LEFT + 10, DIALOG_TOP - 10);
             PressKey(win32::VK_DOWN, 8);
         },
         1.5f, true},
        {"at the end", nullptr,
         [facts] {
             Note(facts, "end-active", ListActive());
             Note(facts, "end-y", ListY());
             PressKey(win32::VK_UP, 8);
         },
         1.5f, true},
        {"at the start", nullptr,
         [facts] {
             Note(facts, "start-active", ListActive());
             ClickAt(SCROLL_DOWN);
         },
         1.5f, true},
        {"scrolled by its button", nullptr,
         [facts] {
             Note(facts, "button-y", ListY());
             ClickAt(SCROLL_UP);
         },
         1.5f, true},
        {"back by its button", nullptr,
         [facts] {
             Note(facts, "button-back-y", ListY());
             Close();
         },
         1.5f, true},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["start-y"], "0");
    EXPECT_NE(noted["wheel-y"], noted["start-y"]) << "the wheel scrolls the list";
    EXPECT_EQ(noted["end-active"], NINE_PLAYERS.back());
    EXPECT_NE(noted["end-y"], noted["start-y"]);
    EXPECT_EQ(noted["start-active"], "Player");
    EXPECT_NE(noted["button-y"], "0") << "the lower scroll button brings the later rows up";
    EXPECT_EQ(noted["button-back-y"], "0") << "the upper one takes them back";
    const std::vector<std::uint32_t> first = Look("players");
    // A row is some thousand pixels; an edge of the box may blur by a few.
    constexpr int EDGE = 50;
    for (const char* look : {"wheeled", "at the end", "at the start", "scrolled by its button"}) {
        // The rows move within the box, and nothing outside it changes.
        if (std::string(look) != "at the start") {
            EXPECT_GT(ChangedIn(first, Look(look), DIALOG_LEFT, LIST_BOTTOM, DIALOG_RIGHT, LIST_TOP), 1000) << look;
        }
        EXPECT_LT(ChangedIn(first, Look(look), DIALOG_LEFT, LIST_TOP, DIALOG_RIGHT, DIALOG_TOP), EDGE)
            << look << ": the title is covered";
        EXPECT_LT(ChangedIn(first, Look(look), DIALOG_LEFT, DIALOG_BOTTOM, DIALOG_RIGHT, LIST_BOTTOM), EDGE)
            << look << ": the buttons are covered";
    }
}

// With nine players the rows below the box are not there to be pressed:
// Cancel and Select answer at their centres, and Select takes the list's
// active player, not a row hidden under the button.
TEST_F(GamePlayersTest, WithNinePlayersTheButtonsAnswerAtTheirCentres)
{
    for (const std::string& name : NINE_PLAYERS)
        AddPlayer(name);
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_CANCEL); }, 1.5f},
        {"cancelled", nullptr,
         [facts] {
             Note(facts, "after-cancel", DialogState());
             if (!Receiver("Players dispatcher"))
                 ClickAt(PLAYERS);
         },
         1.5f},
        {"players again", [] { return Receiver("Players listbox"); },
         [facts] {
             Note(facts, "list-active", ListActive());
             ClickAt(DIALOG_SELECT);
         },
         1.5f, true},
        {"selected", nullptr,
         [facts] {
             Note(facts, "after-select", DialogState());
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         },
         1.5f, true},
    };
    ExpectCleanRun(Play(steps));
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["after-cancel"], "closed");
    EXPECT_EQ(noted["list-active"], "Player");
    EXPECT_EQ(noted["after-select"], "closed");
    EXPECT_EQ(noted["player"], "Player");
}

// Delete on the active player is refused with its dialog; another player is
// deleted after a question, a third renamed. After a restart the store file
// holds neither the deleted player nor the old name, the renamed player
// keeps its progress and the active one is untouched.
TEST_F(GamePlayersTest, APlayerIsRenamedAndAnotherDeletedButNeverTheActiveOne)
{
    AddPlayer("Bea", Money(500));
    AddPlayer("Cid", Money(700));
    const std::string facts = looks;
    // "Bea", "Cid", "Player": the active player stands in the third row.
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_DELETE); }, 1.5f},
        {"cannot delete", nullptr,
         [facts] {
             Note(facts, "refusal", ModalState());
             ClickAt(MODAL_OK);
         },
         1.0f, true},
        {"refused", nullptr,
         [facts] {
             Note(facts, "after-refusal", ModalState());
             Note(facts, "names-after-refusal", PlayerNames());
             ClickAt(Row(0));
         },
         1.0f, true},
        {"bea", nullptr, [] { ClickAt(DIALOG_DELETE); }, 0.6f, true},
        {"delete question", nullptr,
         [facts] {
             Note(facts, "question", ModalState());
             ClickAt(DELETE_OK);
         },
         1.0f, true},
        {"deleted", nullptr,
         [facts] {
             Note(facts, "after-delete", ModalState());
             Note(facts, "names-after-delete", PlayerNames());
             Note(facts, "active-after-delete", ListActive());
             ClickAt(Row(0));
         },
         1.0f, true},
        {"cid", nullptr,
         [facts] {
             Note(facts, "to-rename", ListActive());
             ClickAt(DIALOG_RENAME);
         },
         0.6f, true},
        {"rename", [] { return Receiver("Player name edit"); },
         [facts] {
             Note(facts, "name-shown", NameValue());
             PressKey(win32::VK_BACK, 3);
             win32::testhooks::PushText("Dora");
         },
         1.0f},
        {"renamed typed", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
        {"renamed", [] { return !Receiver("Player name edit") && Receiver("Players listbox"); },
         [facts] {
             Note(facts, "names-after-rename", PlayerNames());
             ClickAt(DIALOG_CANCEL);
         },
         1.5f},
        {"closed", [] { return !Receiver("Players dispatcher"); }, [] { Close(); }},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["refusal"], "showing") << "the active player's Delete says why it is refused";
    EXPECT_EQ(noted["after-refusal"], "invisible");
    EXPECT_EQ(noted["names-after-refusal"], "Bea,Cid,Player");
    EXPECT_EQ(noted["question"], "showing") << "a deletion is asked for first";
    EXPECT_EQ(noted["after-delete"], "invisible");
    EXPECT_EQ(noted["names-after-delete"], "Cid,Player");
    EXPECT_EQ(noted["active-after-delete"], "Cid");
    EXPECT_EQ(noted["to-rename"], "Cid");
    EXPECT_EQ(noted["name-shown"], "Cid");
    EXPECT_EQ(noted["names-after-rename"], "Dora,Player");
    // The dialogs are drawn over the list.
    EXPECT_GT(Changed(Look("players"), Look("cannot delete")), 2000);
    EXPECT_GT(Changed(Look("bea"), Look("delete question")), 2000);

    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-names", PlayerNames());
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             Close();
         },
         4.6f},
    };
    ExpectCleanRun(Play(again));
    noted = Facts();
    EXPECT_EQ(noted["restart-names"], "Dora,Player");
    EXPECT_EQ(noted["restart-player"], "Player");
    EXPECT_EQ(StoredPlayer("Bea"), "") << StoreFile();
    EXPECT_EQ(StoredPlayer("Cid"), "") << StoreFile();
    EXPECT_NE(StoredPlayer("Dora").find(Money(700)), std::string::npos) << StoreFile();
    EXPECT_NE(StoredPlayer("Player").find("is show CassetteMovie"), std::string::npos) << StoreFile();
}

// A name that is taken: the "already exists" dialog stands over the name
// panel and holds the keys while it is up; once it is dismissed the field
// takes keys again and a free name makes the player.
TEST_F(GamePlayersTest, ATakenNameIsRefusedWithItsDialog)
{
    AddPlayer("Bea");
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("Bea"); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
        {"taken", nullptr,
         [facts] {
             Note(facts, "taken", ModalState());
             win32::testhooks::PushText("z");
         },
         1.0f, true},
        {"typed under the dialog", nullptr,
         [facts] {
             Note(facts, "under-dialog", NameValue());
             ClickAt(MODAL_OK);
         },
         0.6f, true},
        {"dismissed", nullptr,
         [facts] {
             Note(facts, "dismissed", ModalState());
             win32::testhooks::PushText("2");
         },
         1.0f, true},
        {"retyped", nullptr,
         [facts] {
             Note(facts, "retyped", NameValue());
             ClickAt(NAME_OK);
         },
         0.6f, true},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         }},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["taken"], "showing");
    EXPECT_EQ(noted["under-dialog"], "Bea");
    EXPECT_EQ(noted["dismissed"], "invisible");
    EXPECT_EQ(noted["retyped"], "Bea2");
    EXPECT_EQ(noted["player"], "Bea2");
    // The dialog is seen over the name panel, and gone once dismissed.
    EXPECT_GT(Changed(Look("typed"), Look("taken")), 5000);
    EXPECT_GT(Changed(Look("taken"), Look("dismissed")), 5000);
}

// A taken name typed with a blank after it reads as the taken one in the
// list: it is refused with the same dialog, and no second "Bea" is made.
TEST_F(GamePlayersTest, ATakenNameWithATrailingBlankIsRefusedToo)
{
    AddPlayer("Bea");
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("Bea "); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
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
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["taken"], "showing");
    EXPECT_EQ(noted["names"], "Bea,Player");
}

// The keyboard's road through a taken name: Return in the name field is its
// OK, and Return on the "already exists" dialog dismisses it, so a person who
// types and confirms with Return is told the name is taken, and makes the
// player once the name is free.
TEST_F(GamePlayersTest, ReturnConfirmsANameAndDismissesTheTakenNamesDialog)
{
    AddPlayer("Bea");
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("Bea"); }},
        {"typed", nullptr, [] { PressKey(win32::VK_RETURN); }, 0.6f, true},
        {"taken", nullptr,
         [facts] {
             Note(facts, "taken", ModalState());
             Note(facts, "typed", NameValue());
             PressKey(win32::VK_RETURN);
         },
         1.0f, true},
        {"dismissed", nullptr,
         [facts] {
             Note(facts, "dismissed", ModalState());
             win32::testhooks::PushText("2");
         },
         1.0f, true},
        {"retyped", nullptr,
         [facts] {
             Note(facts, "retyped", NameValue());
             PressKey(win32::VK_RETURN);
         },
         0.6f, true},
        // Not waited for: a Return that did nothing leaves the dialog open.
        {"confirmed", nullptr,
         [facts] {
             Note(facts, "dialog", DialogState());
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         },
         2.0f, true, false},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["taken"], "showing") << "Return on a taken name shows why it is refused";
    EXPECT_EQ(noted["typed"], "Bea") << "Return types nothing into the name";
    EXPECT_EQ(noted["dismissed"], "invisible") << "Return is the dialog's OK";
    EXPECT_EQ(noted["retyped"], "Bea2");
    EXPECT_EQ(noted["dialog"], "closed");
    EXPECT_EQ(noted["player"], "Bea2");
    EXPECT_GT(Changed(Look("typed"), Look("taken")), 5000);
    EXPECT_GT(Changed(Look("taken"), Look("dismissed")), 5000);
}

// A player renamed to the name it has: the name panel goes and the list
// comes back as after Cancel, and takes clicks again.
TEST_F(GamePlayersTest, ARenameToTheSameNameLeavesTheListWorking)
{
    AddPlayer("Bea");
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(Row(0)); }, 1.5f},
        {"bea", nullptr, [] { ClickAt(DIALOG_RENAME); }, 0.6f, true},
        {"rename", [] { return Receiver("Player name edit"); },
         [facts] {
             Note(facts, "name-shown", NameValue());
             ClickAt(NAME_OK);
         },
         1.0f},
        {"list again", [] { return !Receiver("Player name edit") && Receiver("Players listbox"); },
         [facts] {
             Note(facts, "names", PlayerNames());
             ClickAt(Row(1));
         },
         1.5f},
        {"player clicked", nullptr,
         [facts] {
             Note(facts, "clicked", ListActive());
             ClickAt(DIALOG_CANCEL);
         },
         0.6f, true},
        // Not waited for: a list that takes no click stays open.
        {"cancelled", nullptr,
         [facts] {
             Note(facts, "dialog", DialogState());
             Close();
         },
         1.5f, true},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["name-shown"], "Bea");
    EXPECT_EQ(noted["names"], "Bea,Player");
    EXPECT_EQ(noted["clicked"], "Player") << "the list takes a click after the unchanged rename";
    EXPECT_EQ(noted["dialog"], "closed") << "Cancel closes the dialog after the unchanged rename";
}

// A Cyrillic name typed on the shipped Western code page, beside an accented
// Latin one: from the window's text input through the field to the store, and
// after a restart in the players list, drawn in the list's font.
TEST_F(GamePlayersTest, ACyrillicNameIsTypedStoredAndListedAfterARestart)
{
    // "Мария José"
    const std::string name = "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F Jos\xC3\xA9";
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [name] { win32::testhooks::PushText(name); }},
        {"typed", nullptr,
         [facts] {
             Note(facts, "typed", NameValue());
             ClickAt(NAME_OK);
         },
         0.6f, true},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         }},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["typed"], name);
    EXPECT_EQ(noted["player"], name);

    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"listed", [] { return Receiver("Players listbox"); },
         [facts] {
             Note(facts, "restart-active", ListActive());
             Note(facts, "restart-names", PlayerNames());
             Note(facts, "list-width", std::to_string(GetRenderDevice().GetTextWidth("options_text", ListActive())));
             Note(facts, "cyrillic-width",
                  std::to_string(GetRenderDevice().GetTextWidth("options_text", "\xD0\x9C\xD0\xB0\xD1\x80")));
             Close();
         },
         1.5f},
    };
    ExpectCleanRun(Play(again));
    Keep(Look("listed"), "listed");
    noted = Facts();
    EXPECT_EQ(noted["restart-active"], name);
    EXPECT_EQ(noted["restart-names"], "Player," + name);
    EXPECT_GT(std::stoi(noted["cyrillic-width"]), 20) << "the list's font draws Cyrillic";
    EXPECT_GT(std::stoi(noted["list-width"]), std::stoi(noted["cyrillic-width"]));
}

} // namespace CZ_TEST_FILE
