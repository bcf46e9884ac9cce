#include "PlayThroughDriver.h"
#include "game/app/startup/SettingsKeys.h"

namespace CZ_TEST_FILE {

namespace {

class GameTankShopsTest : public PlayThroughTest {};

// A player past the first tank's tutorial with the second tank open, the
// shop's one-off remarks seen, and money for a few decorations.
const char* const SECOND_TANK_OPEN = R"(
        <Variable name="Money" type="int" value="5000"/>
        <Variable name="Current Tank" type="string" value="1"/>
        <Variable name="2 tank unlocked" type="bool" value="true"/>
        <Variable name="inTutorial" type="bool" value="false"/>
        <Variable name="Megapokazateli_msg" type="bool" value="true"/>
        <Variable name="FirstFishWish" type="bool" value="false"/>)";

// The world runs at five times a person's pace: each wait of the road is
// counted in the world's seconds, so it is walked as at the normal pace, in
// fewer frames.
constexpr float ROAD_TIME_SCALE = 5.0f;

// The shop panel's "my tanks" button in its bottom left corner, 90 by 40:
// it leads to the tank choice screen.
const Point MY_TANKS(45, 490 + 20);

std::string Stored(const std::string& name) { return std::to_string(PermanentStorage::GetLocalIntOrDef(name, 0)); }

// The tank choice screen stands still: no book on the move and no cup
// being presented.
bool ChoiceSettled()
{
    if (!ChoiceIdle())
        return false;
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    return screen != NULL && screen->GetActiveItem() == NULL;
}

std::function<bool()> ShopOf(const std::string& tank)
{
    return [tank] { return Receiver("New Shop") && PermanentStorage::GetLocalStringOrDef("Current Tank", "") == tank; };
}

bool DialogShowing() { return MessageServer::SendMessageReply("Shop modal dialog", "get state") == "showing"; }
bool DialogGone() { return MessageServer::SendMessageReply("Shop modal dialog", "get state") == "invisible"; }

// Program seconds the sell basket takes to slide in, and a little more.
constexpr float BASKET_IN = 0.8f;

// What the store holds of both tanks' beauty and of the shells, named after the label.
void NoteBeauty(const std::string& facts, const std::string& label)
{
    Note(facts, label + "-money", Money());
    Note(facts, label + "-cost1", Stored("1 BeautyCost"));
    Note(facts, label + "-cost2", Stored("2 BeautyCost"));
    Note(facts, label + "-shells", Stored("Shell1Amount"));
}

} // namespace

// The first copies of a decoration count whole toward the Beauty of the tank
// they stand in, whatever another tank holds: two pink shells bought in the
// first tank, then one in the second, and the second tank's Beauty grows by
// the shell's whole price ($200), not half of it; sold back by dragging it
// onto the basket, it takes back what it gave, and the first tank's Beauty
// keeps its two.
TEST_F(GameTankShopsTest, TheFirstShellOfTheSecondTankCountsWholeWhateverTheFirstTankHolds)
{
    Rewrite("StorageDefault.xml", "<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>",
            std::string("<Variable name=\"isFullScreen\" type=\"bool\" value=\"false\"/>") + SECOND_TANK_OPEN);
    const std::string facts = looks;
    Steps steps = {
        {"menu", [] { return Receiver("Main menu"); },
         [] {
             PermanentStorage::SetGlobalFloat(SettingsKeys::TIME_SCALE, ROAD_TIME_SCALE);
             ClickAt(PLAY);
         },
         4.6f, false, false},
        {"choose", ChoiceSettled, [] { ClickAt(BOOK_1); }, 1.0f, false, false},
        {"tank 1", ShopOf("1"), nullptr, 2.0f, false, false},
    };
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "t1-shell-a"}, facts, -100, false));
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 150, "t1-shell-b"}, facts, 100, false));
    Append(steps, {
                      // The panel is back in its place before its button is pressed.
                      {"tank 1 shells", nullptr,
                       [facts] {
                           NoteBeauty(facts, "t1");
                           ClickAt(MY_TANKS);
                       },
                       1.5f, true},
                      {"choose again", ChoiceSettled, [] { ClickAt(BOOK_2); }, 1.0f, false, false},
                      {"tank 2", ShopOf("2"), [facts] { NoteBeauty(facts, "t2-before"); }, 2.0f, false, false},
                  });
    Append(steps, PurchaseSteps({Purchase::DECORATION, 0, "Shell1", 200, "t2-shell"}, facts, 0, false));
    Append(steps, {
                      {"tank 2 shell", nullptr,
                       [facts] {
                           NoteBeauty(facts, "t2-bought");
                           MoveTo(DROP.x, DROP.y);
                           win32::testhooks::PushMouseButton(true, true, 1, DROP.x, SCENE_HEIGHT - 1 - DROP.y);
                           MoveTo(DROP.x - 10, DROP.y - 5);
                       },
                       1.5f, true},
                      {"shell lifted", nullptr,
                       [] {
                           for (int step = 1; step <= 10; ++step)
                               MoveTo(DROP.x - 10 + (BASKET.x - DROP.x + 10) * step / 10,
                                      DROP.y - 5 + (BASKET.y - DROP.y + 5) * step / 10);
                       },
                       BASKET_IN, true, false},
                      {"shell over the basket", nullptr,
                       [] { win32::testhooks::PushMouseButton(true, false, 1, BASKET.x, SCENE_HEIGHT - 1 - BASKET.y); },
                       0.5f, true, false},
                      {"shell sell dialog", DialogShowing, [] { ClickAt(DIALOG_OK); }, 0.5f, true, false},
                      {"shell sold", DialogGone,
                       [facts] {
                           NoteBeauty(facts, "t2-sold");
                           Close();
                       },
                       3.0f, true},
                  });
    ExpectCleanRun(Play(steps));
    Keep(Look("tank 1 shells"), "tank-1-shells");
    Keep(Look("tank 2 shell"), "tank-2-shell");
    Keep(Look("shell sold"), "tank-2-shell-sold");
    std::map<std::string, std::string> noted = Facts();
    struct Expected {
        const char* label;
        const char* money;
        const char* cost1;
        const char* cost2;
        const char* shells;
    };
    // The shell costs $150 in the first tank and $200 in the second, and
    // sells back for (200 / 20 + 1) x 15 = $165.
    const Expected expected[] = {
        {"t1", "4700", "300", "0", "2"},
        {"t2-before", "4700", "300", "0", "0"},
        {"t2-bought", "4500", "300", "200", "1"},
        {"t2-sold", "4665", "300", "0", "0"},
    };
    for (const Expected& e : expected) {
        const std::string label = e.label;
        EXPECT_EQ(noted[label + "-money"], e.money) << label;
        EXPECT_EQ(noted[label + "-cost1"], e.cost1) << label << ": the first tank's Beauty";
        EXPECT_EQ(noted[label + "-cost2"], e.cost2) << label << ": the second tank's Beauty";
        EXPECT_EQ(noted[label + "-shells"], e.shells) << label << ": the shells the shop counts in the tank";
    }
}

} // namespace CZ_TEST_FILE
