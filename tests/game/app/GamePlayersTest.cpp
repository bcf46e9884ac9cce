#include "ChoiceScreen.h"
#include "PlayThroughDriver.h"

namespace CZ_TEST_FILE {

namespace {

using choicescreen::Cassette;

// The players list panel stands at (200, 135) with New, Select and Cancel
// along its bottom.
const Point DIALOG_SELECT(200 + 145 + 55, 135 + 30 + 18);
// The list's rows are 300 by 30 buttons from x 250, the first one's bottom at
// y 375, each next one 34 lower.
const int ROW_X = 250 + 150;
const int FIRST_ROW_Y = 375 + 15;
constexpr int ROW_DISTANCE = 34;

Point Row(int index) { return Point(ROW_X, FIRST_ROW_Y - index * ROW_DISTANCE); }

std::string ListActive() { return MessageServer::SendMessageReply("Players listbox", "get active"); }

class GamePlayersTest : public PlayThroughTest {
protected:
    // A second player beside the default one, so that the list has a row to pick.
    void AddPlayer(const std::string& name)
    {
        const std::string store = folder.File("base/StorageDefault.xml");
        std::string text = TempDir::Read(store);
        const std::string active = "<ActivePlayer";
        ASSERT_NE(text.find(active), std::string::npos);
        text.insert(text.find(active), "<Player name=\"" + name + "\"/>\n    ");
        TempDir::Write(store, text);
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

} // namespace CZ_TEST_FILE
