#include "PlayThroughDriver.h"
#include "game/progression/shop/ButtonList.h"
#include "game/progression/shop/ShopControl.h"

namespace CZ_TEST_FILE {

namespace {

class GameShopTest : public PlayThroughTest {};

// Windows' virtual keys the sell dialogs listen to.
constexpr int KEY_RETURN = 13;
// The first fish card's minus button: the strip's first slot, the button 4
// and 48 pixels into it (as the strip forwards the pointer), 18 wide.
const Point FIRST_FISH_MINUS(254 + 3 + 1 + 4 + 9, 490 + 22 + 48 + 9);
// The sell basket's middle once it has slid in; a dialog's OK button.
const Point BASKET(10 + 60, 120 + 35);
const Point DIALOG_OK(230 + 55, 141 + 18);
// Program seconds the basket takes to slide in, and a little more.
constexpr float BASKET_IN = 0.8f;

void PressKey(int key)
{
    win32::testhooks::PushKey(key, true);
    win32::testhooks::PushKey(key, false);
}

bool DialogShowing() { return MessageServer::SendMessageReply("Shop modal dialog", "get state") == "showing"; }
bool DialogGone() { return MessageServer::SendMessageReply("Shop modal dialog", "get state") == "invisible"; }

std::string Amount(const std::string& name) { return std::to_string(PermanentStorage::GetLocalIntOrDef(name, -1)); }

ButtonList* Strip()
{
    auto* shop = dynamic_cast<ShopControl*>(MessageServer::GetReceiver("New Shop").GetUnchecked());
    return shop == nullptr ? nullptr : shop->GetContent().operator->();
}

// Notes of the money, the counts of the fish and the shell
// and the things in the tank, named after the label.
void NoteShop(const std::string& facts, const std::string& label)
{
    Note(facts, label + "-money", Money());
    Note(facts, label + "-fish", Amount("Fish2Amount"));
    Note(facts, label + "-shell", Amount("Shell1Amount"));
    Note(facts, label + "-tank", std::to_string(TankClients()));
}

} // namespace

// Both things bought are sold back through the window's input: the fish by
// its card's minus and the sell dialog's Enter key, the shell by dragging it
// from the tank onto the basket (whose lid sounds as it opens) and the sell
// dialog's OK. Each sale pays 15 for every started 20 of the price.
TEST_F(GameShopTest, AFishAndADecorationAreSoldBackThroughTheirDialogs)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Sam", facts, [] {});
    Append(steps, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "fish"}, facts, 0, false));
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "shell"}, facts, 0, false));
    Append(steps, {
                      {"fish tab", nullptr, [] { ClickAt(FISH_TAB); }, 1.0f, true},
                      {"fish card", nullptr, [] { MoveTo(FIRST_FISH_MINUS.x, FIRST_FISH_MINUS.y); }, 0.5f, true},
                      {"fish minus", nullptr, [] { ClickAt(FIRST_FISH_MINUS); }, 0.3f, true},
                      {"fish sell dialog", DialogShowing, [] { PressKey(KEY_RETURN); }, 0.5f},
                      {"fish sold", DialogGone,
                       [facts] {
                           NoteShop(facts, "fish-sold");
                           MoveTo(DROP.x, DROP.y);
                           win32::testhooks::PushMouseButton(true, true, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y);
                           MoveTo(DROP.x - 10, DROP.y - 5);
                       },
                       4.0f},
                      {"shell lifted", nullptr,
                       [] {
                           for (int step = 1; step <= 10; ++step)
                               MoveTo(DROP.x - 10 + (BASKET.x - DROP.x + 10) * step / 10,
                                      DROP.y - 5 + (BASKET.y - DROP.y + 5) * step / 10);
                       },
                       BASKET_IN, true},
                      {"shell over the basket", nullptr,
                       [] { win32::testhooks::PushMouseButton(true, false, 1, BASKET.x, SCENE_HEIGHT - 1 - BASKET.y); },
                       0.5f, true},
                      {"shell sell dialog", DialogShowing, [] { ClickAt(DIALOG_OK); }, 0.5f},
                      {"shell sold", DialogGone,
                       [facts] {
                           NoteShop(facts, "shell-sold");
                           Close();
                       },
                       3.0f},
                  });
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["shell-money"], "550") << "a fish of 300 and a shell of 150 bought";
    EXPECT_EQ(noted["fish-sold-money"], "790") << "the fish sold for 240";
    EXPECT_EQ(noted["fish-sold-fish"], "0");
    EXPECT_EQ(noted["fish-sold-shell"], "1");
    EXPECT_EQ(noted["shell-sold-money"], "910") << "the shell sold for 120";
    EXPECT_EQ(noted["shell-sold-shell"], "0");
    EXPECT_EQ(noted["shell-sold-tank"], "0") << "the fish netted out and the shell in the basket";
}

// A click on a decoration's card carries nothing: the card keeps its picture
// and the money stays. The pointer then goes over the tank and back, and the
// next card pressed is dragged into the tank and bought as ever.
TEST_F(GameShopTest, AClickOnADecorationCardCarriesNothing)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Kim", facts, [] {});
    Append(steps, {
                      {"beauty tab", nullptr, [] { ClickAt(BEAUTY_TAB); }, 1.0f, true},
                      {"card clicked", nullptr, [] { ClickAt(Slot(0)); }, 0.5f, true},
                      {"pointer over the tank", nullptr,
                       [facts] {
                           ButtonList* strip = Strip();
                           Note(facts, "clicked-taken",
                                strip == nullptr ? "no strip" : std::to_string(strip->GetTaken()));
                           Note(facts, "clicked-money", Money());
                           for (int step = 1; step <= 10; ++step)
                               MoveTo(Slot(0).x + (DROP.x - Slot(0).x) * step / 10,
                                      Slot(0).y + (DROP.y - Slot(0).y) * step / 10);
                       },
                       0.5f, true},
                  });
    Append(steps, PurchaseSteps({Purchase::DECORATION, 1, "Stone1", 250, "stone"}, facts));
    steps.push_back({"stone placed", nullptr, [] { Close(); }, 1.0f, true});
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["clicked-taken"], "-1") << "the card keeps its shell";
    EXPECT_EQ(noted["clicked-money"], "1000");
    EXPECT_EQ(noted["stone-money"], "750");
    EXPECT_EQ(noted["stone-amount"], "1");
}

// The title bar's close in the shop keeps what was bought since the last
// save point: after a restart the money, the fish and the shell are there.
TEST_F(GameShopTest, ClosingTheWindowInTheShopKeepsThePurchases)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Lou", facts, [] {});
    Append(steps, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "fish"}, facts, 0, false));
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "shell"}, facts, 0, false));
    steps.push_back({"bought", nullptr, [] { Close(); }, 1.0f, true});
    ExpectCleanRun(Play(steps));

    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             NoteShop(facts, "restart");
             ClickAt(PLAY);
         },
         4.6f},
        {"restarted choice", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
        {"restarted shop", [] { return Receiver("New Shop") && Receiver("Aquarium bottom"); },
         [facts] {
             Note(facts, "restart-in-tank", std::to_string(TankClients()));
             Close();
         },
         1.0f},
    };
    ExpectCleanRun(Play(again));
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["restart-money"], "550");
    EXPECT_EQ(noted["restart-fish"], "1");
    EXPECT_EQ(noted["restart-shell"], "1");
    EXPECT_EQ(noted["restart-in-tank"], "2");
}

} // namespace CZ_TEST_FILE
