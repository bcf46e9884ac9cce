#include "ChoiceScreen.h"
#include "PlayThroughDriver.h"
#include "ShownTexts.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/input/VirtualKeys.h"

#include <algorithm>
#include <set>

namespace CZ_TEST_FILE {

namespace {

using choicescreen::Cassette;

// The list's scroll buttons, 24-pixel discs right of its first and fifth rows.
const Point SCROLL_UP(200 + 356 + 12, 385 + 12);
const Point SCROLL_DOWN(200 + 356 + 12, 385 - 136 + 12);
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

std::string ListActive() { return MessageServer::SendMessageReply("Players listbox", "get active"); }
std::string ListY() { return MessageServer::SendMessageReply("Players listbox vScroll", "get Y"); }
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

// Gold pixels (the chosen row's plate, the hovered row's outline) in a row.
int GoldIn(const std::vector<std::uint32_t>& scene, Point row)
{
    if (scene.size() != std::size_t(SCENE_WIDTH) * SCENE_HEIGHT)
        return -1;
    constexpr int HALF_WIDTH = 150, HALF_HEIGHT = 15;
    int count = 0;
    for (int y = row.y - HALF_HEIGHT; y < row.y + HALF_HEIGHT; ++y)
        for (int x = row.x - HALF_WIDTH; x < row.x + HALF_WIDTH; ++x) {
            std::uint32_t p = ScenePixel(scene, x, y);
            int red = int((p >> 16) & 0xFF), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
            if (red > 170 && green > 110 && blue < red - 60)
                ++count;
        }
    return count;
}

// Presses a point once a little while, so many times, as a person does.
std::function<bool()> ClickingAt(Point at, int times)
{
    constexpr float BETWEEN = 0.15f;
    auto done = std::make_shared<int>(0);
    auto last = std::make_shared<float>(-BETWEEN);
    return [at, times, done, last] {
        if (*done < times && ProgramSeconds() - *last >= BETWEEN) {
            ClickAt(at);
            ++*done;
            *last = ProgramSeconds();
        }
        return *done >= times;
    };
}

// The menu's Options button and the options dialog's field hints box.
const Point OPTIONS(400, 243);
const Point FIELD_HINTS(408, 250);

bool MenuIdle() { return Receiver("Main menu") && !Receiver("Players dispatcher") && !Receiver("Options dispatcher"); }

bool ModalUp() { return Receiver("Players modal dialog") && ModalState() == "showing"; }
bool ListIdle() { return Receiver("Players listbox") && !Receiver("Player name edit") && ModalState() == "invisible"; }

std::string Hints() { return PermanentStorage::GetLocalBoolOrDef("Show game field hints", true) ? "on" : "off"; }
std::string OptionsState() { return Receiver("Options dispatcher") ? "open" : "closed"; }

// One row of the keyboard's table: the steps that bring a dialog up, the
// keys then pressed (twice in a row where a person's double press must do
// no more than one), and what is seen a moment later.
struct KeyCase {
    std::string name;
    Steps reach;
    std::vector<int> keys;
    std::function<std::string()> outcome;
    std::string expected;
    // What closes a dialog the keys left open, before the next row.
    std::function<void()> leave = nullptr;
};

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

// Thirty players besides the default one: P05 is clicked, and the list's
// down button, the wheel and the up button move the view away and back
// while P05 stays the chosen row. Delete asks about P05 by name and deletes
// P05 only; Rename names the player it renames. An arrow key moves the
// choice on from a row scrolled out of sight and brings it back into view.
TEST_F(GamePlayersTest, ScrollingMovesTheViewAndTheChoiceStays)
{
    std::vector<std::string> added;
    for (int i = 1; i <= 30; ++i) {
        added.push_back((i < 10 ? "P0" : "P") + std::to_string(i));
        AddPlayer(added.back());
    }
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        // Home shows the list's start; the fifth row is P05.
        {"players", [] { return Receiver("Players listbox"); }, [] { PressKey(win32::VK_HOME); }, 1.5f},
        {"home", nullptr, [] { ClickAt(Row(4)); }, 0.6f, true},
        {"p05 chosen", nullptr,
         [facts] {
             Note(facts, "clicked", ListActive());
             Note(facts, "clicked-y", ListY());
         },
         0.6f, true},
        // Eight presses of the list's down button, one after another.
        {"scrolled down", ClickingAt(SCROLL_DOWN, 8),
         [] {
             MoveTo(Row(2).x, Row(2).y);
             for (int step = 0; step < 3; ++step)
                 win32::testhooks::PushWheel(-1);
         },
         1.0f, true},
        {"wheeled", nullptr,
         [facts] {
             Note(facts, "scrolled-active", ListActive());
             Note(facts, "scrolled-y", ListY());
             ClickAt(DIALOG_DELETE);
         },
         1.0f, true},
        {"delete question", [] { return ModalState() == "showing"; },
         [facts] {
             Note(facts, "question", showntexts::Shown());
             ClickAt(DELETE_OK);
         },
         0.6f},
        {"deleted", [] { return ModalState() == "invisible"; },
         [facts] {
             Note(facts, "names", PlayerNames());
             Note(facts, "after-delete", ListActive());
             ClickAt(DIALOG_RENAME);
         },
         0.6f},
        {"rename", [] { return Receiver("Player name edit"); },
         [facts] {
             Note(facts, "rename-panel", showntexts::Shown());
             ClickAt(NAME_CANCEL);
         },
         1.0f},
        // The wheel takes the view far from the chosen row; Down chooses the
        // next one and shows it.
        {"list again", [] { return !Receiver("Player name edit") && Receiver("Players listbox"); },
         [] {
             MoveTo(Row(2).x, Row(2).y);
             for (int step = 0; step < 12; ++step)
                 win32::testhooks::PushWheel(-1);
         },
         1.5f},
        {"wheeled away", nullptr,
         [facts] {
             Note(facts, "away-active", ListActive());
             Note(facts, "away-y", ListY());
             PressKey(win32::VK_DOWN);
         },
         1.0f, true},
        {"arrow", nullptr,
         [facts] {
             Note(facts, "arrow-active", ListActive());
             Note(facts, "arrow-y", ListY());
             Close();
         },
         1.0f, true},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["clicked"], "P05");
    EXPECT_EQ(noted["scrolled-active"], "P05") << "scrolling moved the choice";
    EXPECT_GT(std::stoi(noted["scrolled-y"]), std::stoi(noted["clicked-y"]) + 8 * ROW_DISTANCE)
        << "the buttons and the wheel scroll the view";
    EXPECT_NE(noted["question"].find("Delete P05?"), std::string::npos) << noted["question"];
    const std::string names = noted["names"];
    EXPECT_EQ(names.find("P05"), std::string::npos) << names;
    EXPECT_NE(names.find("P11"), std::string::npos) << names;
    EXPECT_NE(names.find("P09"), std::string::npos) << names;
    EXPECT_EQ(noted["after-delete"], "P06");
    EXPECT_NE(noted["rename-panel"].find("Rename P06"), std::string::npos) << noted["rename-panel"];
    EXPECT_EQ(noted["away-active"], "P06") << "the wheel moved the choice";
    // P07 is the sixth name now: its row, counted from the view's top, is one
    // of the five shown.
    EXPECT_EQ(noted["arrow-active"], "P07");
    const int row = (5 * ROW_DISTANCE - std::stoi(noted["arrow-y"])) / ROW_DISTANCE;
    EXPECT_GE(row, 0) << noted["arrow-y"];
    EXPECT_LE(row, 4) << noted["arrow-y"];
}

// The pointer over a row that is not the chosen one outlines it: the chosen
// row keeps the only gold plate, so a person sees which row is chosen.
TEST_F(GamePlayersTest, TheRowUnderThePointerLooksApartFromTheChosenOne)
{
    AddPlayer("Bea");
    AddPlayer("Cid");
    // "Bea", "Cid", "Player": the chosen row is the third.
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); },
         [] {
             ClickAt(PLAYERS);
             MoveTo(DIALOG_LEFT + 10, DIALOG_TOP - 10);
         },
         4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { MoveTo(Row(0).x, Row(0).y); }, 1.5f},
        {"hovered", nullptr, [] { Close(); }, 0.6f, true},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    const std::vector<std::uint32_t> before = Look("players"), hovered = Look("hovered");
    const int chosen = GoldIn(hovered, Row(2));
    const int outlined = GoldIn(hovered, Row(0));
    EXPECT_GT(chosen, 5000) << "the chosen row is a gold plate";
    EXPECT_GT(outlined, 300) << "the row under the pointer shows it";
    EXPECT_LT(outlined, chosen / 3) << "the row under the pointer looks as the chosen one";
    EXPECT_EQ(GoldIn(before, Row(0)), 0);
    EXPECT_GT(ChangedIn(before, hovered, DIALOG_LEFT, Row(0).y - 15, DIALOG_RIGHT, Row(0).y + 15), 300);
}

// A name of blanks only: OK says why it takes no such name, and once that is
// dismissed the field takes a name again.
TEST_F(GamePlayersTest, ABlankNameIsRefusedWithItsReason)
{
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAYERS); }, 4.6f},
        {"players", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_NEW); }, 1.5f},
        {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("   "); }},
        {"typed", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
        {"blank", nullptr,
         [facts] {
             Note(facts, "blank", Receiver("Players modal dialog") ? ModalState() : "no dialog");
             Note(facts, "said", showntexts::Shown());
             ClickAt(MODAL_OK);
         },
         1.0f, true},
        {"dismissed", [] { return ModalState() == "invisible"; }, [] { win32::testhooks::PushText("Ann"); }, 0.6f},
        {"retyped", nullptr, [] { ClickAt(NAME_OK); }, 0.6f, true},
        {"new player", [] { return !Receiver("Players dispatcher"); },
         [facts] {
             Note(facts, "player", PermanentStorage::GetActivePlayerName());
             Close();
         }},
    };
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["blank"], "showing") << "OK on a blank name says nothing";
    EXPECT_NE(noted["said"].find("Type a name first"), std::string::npos) << noted["said"];
    EXPECT_EQ(noted["player"], "Ann");
    EXPECT_GT(Changed(Look("typed"), Look("blank")), 5000);
}

// Every dialog of the menu takes Escape as its Cancel and Return as its
// default button, a second press of either doing no more than the first; Tab
// leaves the options dialog as it was. One run goes through the table, each
// row from where the row before left the screen.
TEST_F(GamePlayersTest, EveryDialogTakesEscapeAndReturn)
{
    AddPlayer("Bea");
    const int ESC = win32::VK_ESCAPE, RET = win32::VK_RETURN, TAB = win32::VK_TAB;
    auto players = [] { return DialogState() + " " + PermanentStorage::GetActivePlayerName(); };
    auto modal = [] { return ModalState() + " " + DialogState() + " " + PlayerNames(); };
    auto named = [] { return ModalState() + " [" + NameValue() + "]"; };
    const Step openOptions{"menu", MenuIdle, [] { ClickAt(OPTIONS); }, 0.6f};
    const Step openPlayers{"menu", MenuIdle, [] { ClickAt(PLAYERS); }, 0.6f};
    const std::vector<KeyCase> table = {
        {"options escape",
         {openOptions, {"options", [] { return Receiver("Options dispatcher"); }, [] { ClickAt(FIELD_HINTS); }, 1.0f}},
         {ESC, ESC},
         [] { return OptionsState() + " " + Hints(); },
         "closed on"},
        {"options return",
         {openOptions, {"options", [] { return Receiver("Options dispatcher"); }, [] { ClickAt(FIELD_HINTS); }, 1.0f}},
         {RET, RET},
         [] { return OptionsState() + " " + Hints(); },
         "closed off"},
        {"options tab",
         {openOptions, {"options", [] { return Receiver("Options dispatcher"); }, nullptr, 1.0f}},
         {TAB, TAB},
         [] { return OptionsState() + " " + Hints(); },
         "open off",
         [] { PressKey(win32::VK_ESCAPE); }},
        // "Bea" is the first row, "Player" (in play) the second.
        {"list escape",
         {openPlayers, {"list", [] { return Receiver("Players listbox"); }, [] { ClickAt(Row(0)); }, 1.5f}},
         {ESC, ESC},
         players,
         "closed Player"},
        {"list return",
         {openPlayers, {"list", [] { return Receiver("Players listbox"); }, [] { ClickAt(Row(0)); }, 1.5f}},
         {RET, RET},
         players,
         "closed Bea"},
        // Bea is in play now: Delete on her is refused.
        {"refusal escape",
         {openPlayers,
          {"list", [] { return Receiver("Players listbox"); }, [] { ClickAt(DIALOG_DELETE); }, 1.5f},
          {"refusal", ModalUp, nullptr}},
         {ESC, ESC},
         modal,
         "invisible open Bea,Player"},
        {"refusal return",
         {{"list", ListIdle, [] { ClickAt(DIALOG_DELETE); }}, {"refusal", ModalUp, nullptr}},
         {RET, RET},
         modal,
         "invisible open Bea,Player"},
        {"question escape",
         {{"list", ListIdle, [] { ClickAt(Row(1)); }},
          {"player", nullptr, [] { ClickAt(DIALOG_DELETE); }, 0.6f, true},
          {"question", ModalUp, nullptr}},
         {ESC, ESC},
         modal,
         "invisible open Bea,Player"},
        {"question return",
         {{"list", ListIdle, [] { ClickAt(DIALOG_DELETE); }}, {"question", ModalUp, nullptr}},
         {RET, RET},
         modal,
         "invisible open Bea"},
        {"name escape",
         {{"list", ListIdle, [] { ClickAt(DIALOG_NEW); }},
          {"name", [] { return Receiver("Player name edit"); }, nullptr, 1.0f}},
         {ESC, ESC},
         [] { return std::string(Receiver("Player name edit") ? "name" : "list") + " " + DialogState(); },
         "list open"},
        {"blank return",
         {{"list", ListIdle, [] { ClickAt(DIALOG_NEW); }},
          {"name", [] { return Receiver("Player name edit"); }, [] { win32::testhooks::PushText("  "); }, 1.0f}},
         {RET},
         named,
         "showing [  ]"},
        {"blank escape", {{"blank", ModalUp, nullptr}}, {ESC, ESC}, named, "invisible [  ]"},
        {"taken return",
         {{"typed", [] { return ModalState() == "invisible"; }, [] { win32::testhooks::PushText("Bea"); }}},
         {RET},
         named,
         "showing [  Bea]"},
        {"taken escape",
         {{"taken", ModalUp, nullptr}},
         {ESC, ESC},
         [named] { return named() + " " + DialogState(); },
         "invisible [  Bea] open"},
    };
    const std::string facts = looks;
    // A fact's name is one word.
    auto key = [](std::string name) {
        std::replace(name.begin(), name.end(), ' ', '-');
        return name;
    };
    Steps steps;
    for (const KeyCase& row : table) {
        for (Step step : row.reach) {
            step.name = row.name + ": " + step.name;
            steps.push_back(step);
        }
        std::function<void()> reached = steps.back().act;
        std::vector<int> keys = row.keys;
        steps.back().act = [reached, keys] {
            if (reached)
                reached();
            for (int key : keys)
                PressKey(key);
        };
        std::function<std::string()> outcome = row.outcome;
        std::function<void()> leave = row.leave;
        steps.push_back({row.name, nullptr,
                         [facts, name = key(row.name), outcome, leave] {
                             Note(facts, name, outcome());
                             if (leave)
                                 leave();
                         },
                         1.0f, true, false});
    }
    steps.back().act = [facts, name = key(table.back().name), outcome = table.back().outcome] {
        Note(facts, name, outcome());
        Close();
    };
    for (Step& step : steps)
        step.look = false;
    ExpectCleanRun(Play(steps));
    std::map<std::string, std::string> noted = Facts();
    for (const KeyCase& row : table)
        EXPECT_EQ(noted[key(row.name)], row.expected) << row.name;
}

} // namespace CZ_TEST_FILE
