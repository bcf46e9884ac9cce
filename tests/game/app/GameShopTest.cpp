#include "PlayThroughDriver.h"
#include "game/app/frame/WindowProcedure.h"
#include "game/progression/shop/ButtonList.h"
#include "game/progression/shop/ShopControl.h"
#include "game/progression/tutorial/TutorialControl.h"
#include "game/controls/forms/StaticTextControl.h"
#include "game/gui/text/DescriptionControl.h"
#include "game/widgets/basket/BasketControl.h"
#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/win32/window/MessageQueue.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace CZ_TEST_FILE {

namespace {

class GameShopTest : public PlayThroughTest {};

// Windows' virtual keys the sell dialogs listen to.
constexpr int KEY_RETURN = 13;
constexpr int KEY_ESCAPE = 27;
// The Menu buttons' middles: on the shop's game panel and in the tank
// choice's corner.
const Point SHOP_MENU(10 + 55, 10 + 18);
const Point CHOICE_MENU(20 + 55, 545 + 18);
// The second fish card's plus, 57 pixels into its slot.
const Point SECOND_FISH_PLUS(254 + 3 + 1 + 57 + 9 + SLOT_STEP, 490 + 22 + 48 + 9);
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

// A decoration card pressed in the strip, carried out of the panel in small
// steps and let go at a point: the steps named after the label, the look
// after the release named "<label> dropped".
Steps CarryCard(const std::string& label, int slot, Point to)
{
    const Point from = Slot(slot);
    return {
        {label + " pressed", nullptr,
         [from] {
             MoveTo(from.x, from.y);
             win32::testhooks::PushMouseButton(true, true, 1, from.x, SCENE_HEIGHT - 1 - from.y);
         },
         0.5f, true},
        {label + " carried", nullptr,
         [from, to] {
             for (int step = 1; step <= 10; ++step)
                 MoveTo(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
         },
         0.3f, true},
        {label + " let go", nullptr,
         [to] { win32::testhooks::PushMouseButton(true, false, 1, to.x, SCENE_HEIGHT - 1 - to.y); }, 0.5f, true},
    };
}

// What the shop holds once a carried card was let go: the money, the
// shells, the things in the tank, the strip's taken card and whether a
// purchase is still open.
void NoteCarried(const std::string& facts, const std::string& label)
{
    NoteShop(facts, label);
    ButtonList* strip = Strip();
    Note(facts, label + "-taken", strip == nullptr ? "no strip" : std::to_string(strip->GetTaken()));
    Note(facts, label + "-buying", PermanentStorage::GetLocalBoolOrDef("inItemBuy", false) ? "yes" : "no");
}

// The shop's note of short money stands over the tank's middle.
constexpr int NOTE_LEFT = 250, NOTE_BOTTOM = 250, NOTE_RIGHT = 550, NOTE_TOP = 340;

// The box of the note's two lines, centred one and a half and two and a half
// of the font's lines below its place at (400, 330).
constexpr int LINES_LEFT = 250, LINES_BOTTOM = 234, LINES_RIGHT = 550, LINES_TOP = 298;

// Frames the note takes at the slowest: its 3.3 seconds at a tenth of a second a frame.
constexpr int NOTE_FRAMES = 40;

// Pixels that differ between two looks within a rectangle of the scene (y up).
int ChangedWithin(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int left, int bottom,
                  int right, int top)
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

// Pixels that differ between two looks within the note's place.
int ChangedUnderTheNote(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    return ChangedWithin(a, b, NOTE_LEFT, NOTE_BOTTOM, NOTE_RIGHT, NOTE_TOP);
}

// White enough to be a letter of the balloon's or of the note's.
bool Letter(std::uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200; }

// Within a rectangle of the scene: the letter pixels of the look before, and
// how many of them are still letter pixels in the look after.
std::pair<int, int> LettersKept(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after,
                                int left, int bottom, int right, int top)
{
    int letters = 0, kept = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            if (Letter(ScenePixel(before, x, y))) {
                ++letters;
                kept += Letter(ScenePixel(after, x, y)) ? 1 : 0;
            }
    return {letters, kept};
}

// The hovered card's balloon, once it has faded in; null otherwise.
DescriptionControl* ShownBalloon()
{
    if (!Receiver("Description"))
        return nullptr;
    auto* balloon = dynamic_cast<DescriptionControl*>(MessageServer::GetReceiver("Description").GetUnchecked());
    return balloon != nullptr && balloon->GetOpacity() >= 1.0f ? balloon : nullptr;
}

// Where the balloon stands in the scene, as "left bottom right top".
std::string BalloonPlace()
{
    DescriptionControl* balloon = ShownBalloon();
    if (balloon == nullptr)
        return "none";
    Point at = balloon->GetScreenPos();
    return std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.x + balloon->GetWidth()) + " " +
           std::to_string(at.y + balloon->GetHeight());
}

// Where the program notes the device textures made while it handled the
// window's close.
std::string closeFacts;

win32::LRESULT CountTexturesAtClose(win32::WindowHandle window, win32::UINT message, win32::WPARAM wParam,
                                    win32::LPARAM lParam)
{
    if (message != win32::WM_CLOSE)
        return WindowProcedure::Handle(window, message, wParam, lParam);
    const std::size_t before = d3d8::testhooks::TexturesMade();
    win32::LRESULT result = WindowProcedure::Handle(window, message, wParam, lParam);
    Note(closeFacts, "close-textures", std::to_string(d3d8::testhooks::TexturesMade() - before));
    return result;
}

// The window's close, with the textures made while it is handled noted.
void CloseCountingTextures(const std::string& facts)
{
    closeFacts = facts;
    win32::RegisterWindowProcedure(Core::appInstance->GetWindow()->GetHandle(), CountTexturesAtClose);
    Close();
}

// Where the player stands after a key over the tutorial's question: "question"
// (still asked), "step N" (back at the tutorial's step N), "left" (the
// tutorial left, the shop still there), "menu" or "elsewhere".
std::string TutorialPlace()
{
    if (!Receiver("New Shop"))
        return Receiver("Main menu") ? "menu" : "elsewhere";
    if (!PermanentStorage::GetLocalBoolOrDef("inTutorial", true))
        return "left";
    auto* tutorial = Receiver("Tutorial")
                         ? dynamic_cast<TutorialControl*>(MessageServer::GetReceiver("Tutorial").GetUnchecked())
                         : nullptr;
    if (tutorial == nullptr)
        return "elsewhere";
    if (tutorial->IsQuestionShown())
        return "question";
    return "step " + std::to_string(PermanentStorage::GetLocalIntOrDef("Current tutorial messages", -1));
}

// Program seconds a key's answer may take to show: a key that does nothing
// ends the wait, and the run, in seconds.
constexpr float ANSWER_SECONDS = 3.0f;

// Ready once the place is no longer the question, or once the answer's time is out.
std::function<bool()> Answered()
{
    return [since = std::make_shared<float>(-1.0f)] {
        if (*since < 0)
            *since = ProgramSeconds();
        return TutorialPlace() != "question" || ProgramSeconds() - *since > ANSWER_SECONDS;
    };
}

// The tutorial's question answered by the keyboard: Escape, then Skip asks it
// again and Return answers. Notes "escape-answer", "asked-again" and
// "return-answer": where each left the player. A key that went wrong ends the
// run there.
Steps LeaveByKeys(const std::string& facts)
{
    return {
        {"question", nullptr, [] { PressKey(KEY_ESCAPE); }, 1.5f},
        {"question answered by Escape", Answered(),
         [facts] {
             const std::string place = TutorialPlace();
             Note(facts, "escape-answer", place);
             if (place.rfind("step ", 0) == 0)
                 ClickAt(TUTORIAL_SKIP);
             else
                 Close();
         },
         1.0f, true},
        {"question asked again", nullptr,
         [facts] {
             Note(facts, "asked-again", TutorialPlace());
             PressKey(KEY_RETURN);
         },
         1.5f, true},
        {"question answered by Return", Answered(),
         [facts] {
             const std::string place = TutorialPlace();
             Note(facts, "return-answer", place);
             if (place != "left")
                 Close();
         },
         1.0f, true},
    };
}

} // namespace

// With no money, a fish card's plus is refused with the note that the money
// is short. The hand goes on along the strip meanwhile: the first card's
// balloon comes up where the note stands, and the note shows over it, both
// its lines, on a plate that keeps the balloon's text from among them.
TEST_F(GameShopTest, TheShortMoneyNoteShowsOverTheHoveredCardsBalloon)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Broke", facts, [] {
        PermanentStorage::SetLocalInt("Money", 0);
        ClickAt(FISH_TAB);
    });
    Append(steps,
           {
               {"fish tab", nullptr, [] { MoveTo(Slot(0).x, Slot(0).y); }, 1.0f, true},
               {"first balloon", [] { return ShownBalloon() != nullptr; },
                [] { MoveTo(SECOND_FISH_PLUS.x, SECOND_FISH_PLUS.y); }, 0.3f, true},
               {"balloon up", [] { return ShownBalloon() != nullptr; },
                [facts] {
                    Note(facts, "balloon", BalloonPlace());
                    ClickAt(SECOND_FISH_PLUS);
                },
                0.3f, true},
               // The press puts the balloon away; the hand goes back to
               // the first card, whose balloon comes up while the note stays.
               {"plus pressed", nullptr, [] { MoveTo(Slot(0).x, Slot(0).y); }, 0.2f, true},
               {"plus refused",
                [since = std::make_shared<int>(0)] { return ShownBalloon() != nullptr || ++*since > NOTE_FRAMES / 2; },
                [facts] {
                    Note(facts, "refused-balloon", BalloonPlace());
                    NoteShop(facts, "refused");
                    Close();
                },
                0.3f, true},
           });
    ExpectCleanRun(Play(steps));
    Keep(Look("first balloon"), "first-balloon");
    Keep(Look("plus refused"), "plus-refused");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["refused-money"], "0");
    EXPECT_EQ(noted["refused-fish"], "0");
    ASSERT_NE(noted["balloon"], "none");
    ASSERT_NE(noted["refused-balloon"], "none") << "the next card's balloon came up";
    int left = 0, bottom = 0, right = 0, top = 0;
    std::stringstream(noted["refused-balloon"]) >> left >> bottom >> right >> top;
    // The note's lines cross the balloon: within it, the look with the note
    // differs from the same balloon's before by the note's lines.
    left = std::max(left, NOTE_LEFT);
    bottom = std::max(bottom, NOTE_BOTTOM);
    right = std::min(right, NOTE_RIGHT);
    top = std::min(top, NOTE_TOP);
    ASSERT_LT(left, right);
    ASSERT_LT(bottom, top);
    const int over = ChangedWithin(Look("first balloon"), Look("plus refused"), left, bottom, right, top);
    EXPECT_GT(over, 1000) << "the note hidden under the balloon within " << left << " " << bottom << " " << right << " "
                          << top;
    // And both read: the balloon's white letters do not show among the
    // note's white lines. Within the lines' box, a letter of the balloon's
    // stays white only where a letter of the note's happens to fall on it.
    const auto [letters, kept] =
        LettersKept(Look("first balloon"), Look("plus refused"), std::max(left, LINES_LEFT),
                    std::max(bottom, LINES_BOTTOM), std::min(right, LINES_RIGHT), std::min(top, LINES_TOP));
    ASSERT_GT(letters, 500) << "the balloon's text within the note's lines";
    EXPECT_LT(kept * 3, letters) << kept << " of the balloon's " << letters
                                 << " letter pixels show among the note's lines";
}

// A shell of 150 carried into the tank with less money than that is not
// bought: the shop says the money is short, the card stays in its strip,
// nothing stands in the tank and the money stays. The note goes by itself
// after a few seconds.
TEST_F(GameShopTest, ADecorationTheMoneyCannotPayIsNotBought)
{
    for (int money : {0, 118}) {
        SCOPED_TRACE(money);
        const std::string facts = looks;
        std::filesystem::remove(facts + "/facts.txt");
        Steps steps = NewPlayerSteps("Poor" + std::to_string(money), facts, [money] {
            PermanentStorage::SetLocalInt("Money", money);
            ClickAt(BEAUTY_TAB);
        });
        steps.push_back({"poor shop", nullptr, nullptr, 1.0f, true});
        Append(steps, CarryCard("shell", 0, DROP));
        Append(steps, {
                          {"shell dropped", nullptr, [facts] { NoteCarried(facts, "dropped"); }, 1.0f, true},
                          // The note's time runs at most a tenth of a second a
                          // frame: a slow machine's frames count too.
                          {"a while later", [frames = std::make_shared<int>(0)] { return ++*frames > NOTE_FRAMES; },
                           [facts] {
                               NoteCarried(facts, "later");
                               Close();
                           },
                           5.0f, true},
                      });
        ExpectCleanRun(Play(steps));
        const std::string m = std::to_string(money);
        Keep(Look("poor shop"), "poor-" + m);
        Keep(Look("shell dropped"), "refused-" + m);
        Keep(Look("a while later"), "later-" + m);
        std::map<std::string, std::string> noted = Facts();
        for (const char* when : {"dropped", "later"}) {
            const std::string w = when;
            EXPECT_EQ(noted[w + "-money"], m) << w;
            EXPECT_EQ(noted[w + "-shell"], "0") << w;
            EXPECT_EQ(noted[w + "-tank"], "0") << w << ": nothing placed";
            EXPECT_EQ(noted[w + "-taken"], "-1") << w << ": the card back in its strip";
            EXPECT_EQ(noted[w + "-buying"], "no") << w;
        }
        // The note shows over the tank, and a few seconds on it is gone.
        EXPECT_GT(ChangedUnderTheNote(Look("poor shop"), Look("shell dropped")), 300) << "no note of the short money";
        // The plants behind it sway meanwhile: some hundreds of pixels; the
        // note's two lines are thousands.
        EXPECT_LT(ChangedUnderTheNote(Look("poor shop"), Look("a while later")), 1500) << "the note stays";
        std::filesystem::remove_all(looks);
        std::filesystem::create_directories(looks);
    }
}

// The game panel at the bottom of the shop is no place for a decoration: a
// shell let go over it is taken back as one let go outside the tank is, and
// nothing is paid. The same shell let go over the tank's floor is bought.
TEST_F(GameShopTest, ADecorationLetGoOverTheGamePanelIsNotBought)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Low", facts, [] { ClickAt(BEAUTY_TAB); });
    steps.push_back({"shop", nullptr, nullptr, 1.0f, true});
    Append(steps, CarryCard("on the panel", 0, Point(DROP.x, 60)));
    steps.push_back({"on the panel dropped", nullptr, [facts] { NoteCarried(facts, "panel"); }, 2.0f, true});
    Append(steps, CarryCard("on the floor", 0, DROP));
    steps.push_back({"on the floor dropped", nullptr,
                     [facts] {
                         NoteCarried(facts, "floor");
                         Close();
                     },
                     1.0f, true});
    ExpectCleanRun(Play(steps));
    Keep(Look("on the panel let go"), "panel-let-go");
    Keep(Look("on the panel dropped"), "panel-dropped");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["panel-money"], "1000");
    EXPECT_EQ(noted["panel-shell"], "0");
    EXPECT_EQ(noted["panel-tank"], "0") << "the shell taken back";
    EXPECT_EQ(noted["panel-buying"], "no");
    EXPECT_EQ(noted["floor-money"], "850");
    EXPECT_EQ(noted["floor-shell"], "1");
    EXPECT_EQ(noted["floor-tank"], "1");
}

// The basket's words as the window shows them: where their left edge
// stands, or "none" while the basket shows none.
std::string HelpLeftEdge()
{
    auto* basket = dynamic_cast<BasketControl*>(MessageServer::GetReceiver("Sell target").GetUnchecked());
    if (basket == nullptr)
        return "no basket";
    auto* text = dynamic_cast<StaticTextControl*>(basket->GetHelp().GetUnchecked());
    if (text == nullptr)
        return "none";
    std::vector<FPoint> points;
    text->Inscribe(points);
    float left = SCENE_WIDTH;
    for (const FPoint& p : points)
        left = std::min(left, p._x);
    return std::to_string(int(std::floor(left)));
}

// The basket's words on the first purchase ("Not here") stay a while after
// the shell is let go, while the basket slides out of the window: they go
// with it and stay whole in the window, never cut at its left edge.
TEST_F(GameShopTest, TheBasketsWordsStayWholeInTheWindowWhileTheBasketLeaves)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Words", facts, [] { ClickAt(BEAUTY_TAB); });
    steps.push_back({"shop", nullptr, nullptr, 1.0f, true});
    Append(steps, CarryCard("shell", 0, DROP));
    // Notes from the release on: the basket is out after 0.4 seconds, its
    // words go three seconds after the release.
    const float times[] = {0.2f, 0.8f, 1.5f, 3.5f};
    for (std::size_t k = 0; k < std::size(times); ++k)
        steps.push_back({"words " + std::to_string(k), nullptr,
                         [facts, k] { Note(facts, "words-" + std::to_string(k), HelpLeftEdge()); },
                         k == 0 ? times[0] : times[k] - times[k - 1], true});
    steps.push_back({"end", nullptr, [] { Close(); }, 0.2f, true});
    ExpectCleanRun(Play(steps));
    Keep(Look("words 2"), "basket-words-leaving");
    std::map<std::string, std::string> noted = Facts();
    EXPECT_NE(noted["words-0"], "none") << "the basket says where the shell may not go";
    for (std::size_t k = 0; k < std::size(times); ++k) {
        const std::string edge = noted["words-" + std::to_string(k)];
        if (edge != "none") {
            EXPECT_GE(std::atoi(edge.c_str()), 0) << "the words cut at the window's edge " << times[k] << " s after";
        }
    }
    EXPECT_EQ(noted["words-3"], "none");
}

// From the shop and from the tank choice, Escape and the Menu button lead
// back to the main menu, and the store is saved on the way as on the way to a
// level: a program that ends there without a word (no save at its close)
// comes back with the fish bought before. Over the tutorial's question
// whether to leave it, the keys answer it as in every dialog and the shop
// stays: Escape says No (back to the step it interrupted), Return says Yes.
TEST_F(GameShopTest, EscapeAndTheMenuButtonLeadBackToTheMainMenu)
{
    const std::string facts = looks;
    auto menu = [] { return Receiver("Main menu") && !Receiver("New Shop") && !Receiver("ChooseScreen"); };
    auto shop = [] { return Receiver("New Shop") && Receiver("Aquarium bottom"); };
    Steps steps = NewPlayerSteps(
        "Back", facts, [] {}, LeaveByKeys(facts));
    Append(steps, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "fish"}, facts, 0, false));
    Append(steps, {
                      {"shop left by Escape", nullptr, [] { PressKey(KEY_ESCAPE); }, 0.5f, true},
                      {"menu from the shop", menu, [] { ClickAt(PLAY); }, 1.0f},
                      {"choice left by Escape", ChoiceIdle, [] { PressKey(KEY_ESCAPE); }, 1.0f},
                      {"menu from the choice", menu, [] { ClickAt(PLAY); }, 1.0f},
                      {"choice left by its button", ChoiceIdle, [] { ClickAt(CHOICE_MENU); }, 1.0f},
                      {"menu by the choice's button", menu, [] { ClickAt(PLAY); }, 1.0f},
                      {"choice to the shop", ChoiceIdle, [] { ClickAt(BOOK_1); }, 1.0f},
                      {"shop left by its button", shop, [] { ClickAt(SHOP_MENU); }, 1.5f},
                      {"menu by the shop's button", menu,
                       [facts] {
                           Note(facts, "left", "menu");
                           std::_Exit(0);
                       },
                       1.0f},
                  });
    ExpectCleanRun(Play(steps));
    CheckLooks(steps);
    for (const char* shot : {"shop left by Escape", "choice left by Escape"})
        Keep(Look(shot), std::string("way-back-") + shot);
    Steps again = {
        {"restarted menu", [] { return Receiver("Main menu"); },
         [facts] {
             Note(facts, "restart-player", PermanentStorage::GetActivePlayerName());
             NoteShop(facts, "restart");
             Close();
         },
         2.0f},
    };
    ExpectCleanRun(Play(again));
    std::map<std::string, std::string> noted = Facts();
    EXPECT_EQ(noted["escape-answer"], "step 1") << "Escape over the question";
    EXPECT_EQ(noted["asked-again"], "question");
    EXPECT_EQ(noted["return-answer"], "left") << "Return over the question";
    EXPECT_EQ(noted["left"], "menu");
    EXPECT_EQ(noted["restart-player"], "Back");
    EXPECT_EQ(noted["restart-money"], "700");
    EXPECT_EQ(noted["restart-fish"], "1");
}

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
// The close loads no picture: the program is ending, and the tank's pictures
// loaded once more held a lost display's end up for seconds.
TEST_F(GameShopTest, ClosingTheWindowInTheShopKeepsThePurchasesAndLoadsNoPictures)
{
    const std::string facts = looks;
    Steps steps = NewPlayerSteps("Lou", facts, [] {});
    Append(steps, PurchaseSteps({Purchase::FISH, 0, "Fish2", 300, "fish"}, facts, 0, false));
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "shell"}, facts, 0, false));
    steps.push_back({"bought", nullptr, [facts] { CloseCountingTextures(facts); }, 1.0f, true});
    ExpectCleanRun(Play(steps));
    EXPECT_EQ(Facts()["close-textures"], "0");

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
