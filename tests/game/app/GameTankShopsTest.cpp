#include "GameTankShopsSteps.h"
#include "PlayThroughDriver.h"
#include "game/app/startup/SettingsKeys.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "game/tank/scene/ZOrderClientControl.h"

#include <csignal>

#include <tinyxml.h>

namespace CZ_TEST_FILE {

namespace {

using namespace tankshops;

class GameTankShopsTest : public PlayThroughTest {};

// A player past the first tank's tutorial with the second tank open, the
// shop's one-off remarks seen, and money for a few decorations. The second
// tank holds the third tank's great stone and one of its fish, which its own
// shop does not sell (a store from other data).
const char* const SECOND_TANK_OPEN = R"(
        <Variable name="Money" type="int" value="5000"/>
        <Variable name="Current Tank" type="string" value="1"/>
        <Variable name="2 tank unlocked" type="bool" value="true"/>
        <Variable name="inTutorial" type="bool" value="false"/>
        <Variable name="Megapokazateli_msg" type="bool" value="true"/>
        <Variable name="FirstFishWish" type="bool" value="false"/>
        <Variable name="2 Aquarium bottom" type="xml">
            <ZOrderControlState>
                <InsertWaterPlantControl item="Stone4" x="620" y="120"/><FishControl name="Fish8"/>
            </ZOrderControlState>
        </Variable>)";

// The world runs at five times a person's pace: each wait of the road is
// counted in the world's seconds, so it is walked as at the normal pace, in
// fewer frames.
constexpr float ROAD_TIME_SCALE = 5.0f;

// The shop panel's "my tanks" button in its bottom left corner, 90 by 40:
// it leads to the tank choice screen.
const Point MY_TANKS(45, 490 + 20);
// The Menu button on the shop's game panel.
const Point SHOP_MENU(10 + 55, 10 + 18);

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

// A player's store as a game left it that saved a fish while it was being
// sold: tank 2 holds five decorations, two goldfish and, under its sale's
// name, the third goldfish, sold and paid for ($420) before the save. The
// store is damaged besides: three decorations whose place is missing,
// garbled or far off the floor, two fish whose saved way has no start or
// starts at no number, and two controls that no tank holds.
const char* const STORE_WITH_A_SOLD_FISH = R"(<Storage>
    <Globals>
        <Variable name="Music Volume" type="float" value="0.5"/>
        <Variable name="Sound Volume" type="float" value="0.5"/>
        <Variable name="isCursorCustom" type="bool" value="false"/>
        <Variable name="Number of UpdateLoadScreen calls in game" type="int" value="20"/>
    </Globals>
    <Player name="Deco">
        <Variable name="isFullScreen" type="bool" value="false"/>
        <Variable name="is show CassetteMovie" type="bool" value="true"/>
        <Variable name="Money" type="int" value="240940"/>
        <Variable name="Current Tank" type="string" value="2"/>
        <Variable name="2 tank unlocked" type="bool" value="true"/>
        <Variable name="inTutorial" type="bool" value="false"/>
        <Variable name="Megapokazateli_msg" type="bool" value="true"/>
        <Variable name="FirstFishWish" type="bool" value="false"/>
        <Variable name="Fish3Amount" type="int" value="2"/>
        <Variable name="Shell1Amount" type="int" value="2"/>
        <Variable name="Shell2Amount" type="int" value="1"/>
        <Variable name="Stone1Amount" type="int" value="2"/>
        <Variable name="2 FishCost" type="int" value="1100"/>
        <Variable name="2 BeautyCost" type="int" value="1450"/>
        <Variable name="2 FishIndicator" type="float" value="2.750000e-001/0x3E8CCCCD"/>
        <Variable name="2 BeautyIndicator" type="float" value="4.833333e-001/0x3EF77777"/>
        <Variable name="2 Aquarium bottom" type="xml">
            <ZOrderControlState>
                <InsertWaterPlantControl item="Shell1" x="220" y="139"/>
                <InsertWaterPlantControl item="Stone1" x="520" y="139"/>
                <InsertWaterPlantControl item="Shell2" x="670" y="139"/>
                <InsertWaterPlantControl item="Shell1" x="170" y="159"/>
                <InsertWaterPlantControl item="Stone1" x="470" y="159"/>
                <FishControl name="Fish3">
                    <state fishSize="8.313194e-001/0x3F54D159" isObject="false" stateId="0" angle="-1.979830e+000/0xBFFD6B11">
                        <position x="3.997556e+002/0x43C7E0B6" y="5.296699e+002/0x44046ADF" z="107"/>
                        <currentDest x="5.695238e+002/0x440E6186" y="5.262661e+002/0x44039108" z="107" angle="-8.945435e-002/0xBDB733D8"/>
                        <oldDest x="4.618842e+001/0x4238C0F0" y="5.400303e+002/0x440701F0" z="120" angle="-2.879468e-003/0xBB3CB573"/>
                    </state>
                </FishControl>
                <FishControl name="Fish3">
                    <state fishSize="8.164279e-001/0x3F51016C" isObject="false" stateId="0" angle="0.000000e+000/0x00000000">
                        <position x="5.223934e+002/0x4402992E" y="5.000000e+002/0x43FA0000" z="107"/>
                        <currentDest x="5.833680e+002/0x4411D78D" y="5.000000e+002/0x43FA0000" z="107" angle="0.000000e+000/0x00000000"/>
                        <oldDest x="5.835263e+001/0x42696918" y="5.000000e+002/0x43FA0000" z="92" angle="0.000000e+000/0x00000000"/>
                    </state>
                </FishControl>
                <FishControl name="Fish3Sold">
                    <state fishSize="8.419111e-001/0x3F57877C" isObject="false" stateId="0" angle="-0.000000e+000/0x80000000">
                        <position x="7.311570e+002/0x4436CA0C" y="5.000000e+002/0x43FA0000" z="77"/>
                        <currentDest x="4.191094e+002/0x43D18E02" y="5.000000e+002/0x43FA0000" z="73" angle="-0.000000e+000/0x80000000"/>
                        <oldDest x="7.311570e+002/0x4436CA0C" y="5.000000e+002/0x43FA0000" z="87" angle="-0.000000e+000/0x80000000"/>
                    </state>
                </FishControl>
                <InsertWaterPlantControl item="Shell1"/>
                <InsertWaterPlantControl item="Stone1" x="abc" y="139"/>
                <InsertWaterPlantControl item="Shell2" x="99999" y="-99999"/>
                <FishControl name="Fish4">
                    <state fishSize="0.9" isObject="false" stateId="0" angle="0">
                        <currentDest x="500" y="500" z="100" angle="0"/>
                        <oldDest x="400" y="500" z="100" angle="0"/>
                    </state>
                </FishControl>
                <FishControl name="Fish5">
                    <state fishSize="0.9" isObject="false" stateId="0" angle="0">
                        <position x="nan" y="500" z="100"/>
                        <currentDest x="500" y="500" z="100" angle="0"/>
                        <oldDest x="400" y="500" z="100" angle="0"/>
                    </state>
                </FishControl>
                <ButtonControl name="b"/>
                <ZOrderControl/>
                <shopState tab="1" slide0="0.000000e+000/0x00000000" slide1="0.000000e+000/0x00000000" slide2="0.000000e+000/0x00000000"/>
            </ZOrderControlState>
        </Variable>
    </Player>
    <ActivePlayer name="Deco"/>
</Storage>)";

std::string StoredText(const std::string& name) { return std::to_string(PermanentStorage::GetLocalIntOrDef(name, -1)); }

// The two goldfish chase each other, as the tank's hiding game has a fish
// chase another, and are then offered a group path, as the tank's group
// timer offers one to the fish of a kind: a fish busy chasing takes the
// path it joined once the chase is over. "yes" when both joined.
std::string ChasingGoldfishJoinAGroup()
{
    std::vector<ObjectWeakPointer<ZOrderClientControl>> fish = TankFish("Fish3ControlTemplate");
    if (fish.size() != 2)
        return "goldfish " + std::to_string(fish.size());
    fish[0]->SetPartner(fish[1]);
    fish[1]->SetPartner(fish[0]);
    return fish[0]->ExecuteCommand("try create group") ? "yes" : "no";
}

// The ways the game is ended at once after a fish is sold.
void LeaveByMenu() { ClickAt(SHOP_MENU); }
void StopSignal() { kill(getpid(), SIGTERM); }

} // namespace

// The first copies of a decoration count whole toward the Beauty of the tank
// they stand in, whatever another tank holds: two pink shells bought in the
// first tank, then one in the second, and the second tank's Beauty grows by
// the shell's whole price ($200), not half of it; sold back by dragging it
// onto the basket, it takes back what it gave, and the first tank's Beauty
// keeps its two. The third tank's stone, kept in the second tank, is then
// dropped on the basket in turn: the shop, which does not sell it, does not
// buy it either, and the game goes on.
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
                      {"shell sold", DialogGone, [facts] { NoteBeauty(facts, "t2-sold"); }, 3.0f, true},
                  });
    // The third tank's stone, which this shop does not sell, dragged onto the
    // basket: the shop does not buy it and says so; it goes back where it
    // stood, and the money and the tank's books stay as they were.
    auto stone = std::make_shared<Point>();
    Append(steps, {
                      {"stone taken up", nullptr,
                       [stone] {
                           *stone = DecorationMiddle("Stone4");
                           MoveTo(stone->x, stone->y);
                           win32::testhooks::PushMouseButton(true, true, 1, stone->x, SCENE_HEIGHT - 1 - stone->y);
                           MoveTo(stone->x - 10, stone->y - 5);
                       },
                       0.5f, true, false},
                      {"stone lifted", nullptr,
                       [stone] {
                           for (int step = 1; step <= 10; ++step)
                               MoveTo(stone->x - 10 + (BASKET.x - stone->x + 10) * step / 10,
                                      stone->y - 5 + (BASKET.y - stone->y + 5) * step / 10);
                       },
                       BASKET_IN, true, false},
                      {"stone over the basket", nullptr,
                       [] { win32::testhooks::PushMouseButton(true, false, 1, BASKET.x, SCENE_HEIGHT - 1 - BASKET.y); },
                       0.5f, true, false},
                      {"stone refused", nullptr,
                       [facts] {
                           NoteBeauty(facts, "t2-stone");
                           Note(facts, "stone-dialog", DialogShowing() ? "shown" : "none");
                           Note(facts, "stones", std::to_string(TankDecorations("Stone4").size()));
                       },
                       0.3f, true},
                      {"stone back", nullptr,
                       [facts, stone] {
                           Point back = DecorationMiddle("Stone4");
                           Note(facts, "stone-back",
                                back.x == stone->x && back.y == stone->y ? "where it stood" : "moved");
                           Close();
                       },
                       1.5f, true},
                  });
    ExpectCleanRun(Play(steps));
    Keep(Look("tank 1 shells"), "tank-1-shells");
    Keep(Look("tank 2 shell"), "tank-2-shell");
    Keep(Look("shell sold"), "tank-2-shell-sold");
    Keep(Look("stone refused"), "tank-2-stone-refused");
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
        {"t1", "4700", "300", "0", "2"},          {"t2-before", "4700", "300", "0", "0"},
        {"t2-bought", "4500", "300", "200", "1"}, {"t2-sold", "4665", "300", "0", "0"},
        {"t2-stone", "4665", "300", "0", "0"},
    };
    for (const Expected& e : expected) {
        const std::string label = e.label;
        EXPECT_EQ(noted[label + "-money"], e.money) << label;
        EXPECT_EQ(noted[label + "-cost1"], e.cost1) << label << ": the first tank's Beauty";
        EXPECT_EQ(noted[label + "-cost2"], e.cost2) << label << ": the second tank's Beauty";
        EXPECT_EQ(noted[label + "-shells"], e.shells) << label << ": the shells the shop counts in the tank";
    }
    EXPECT_EQ(noted["stone-dialog"], "none") << "no price is offered for the stone";
    EXPECT_EQ(noted["stones"], "1");
    EXPECT_EQ(noted["stone-back"], "where it stood");
    EXPECT_EQ(CountOf(Log(), "does not buy the decoration \"Stone4\""), 1) << Log();
    const std::string store = TempDir::Read(folder.File("base/Storage.xml"));
    EXPECT_NE(store.find("item=\"Stone4\""), std::string::npos) << "the stone stays in the second tank";
    EXPECT_NE(store.find("name=\"Fish8\""), std::string::npos) << "so does the third tank's fish";
}

// A store that holds a fish saved while it was being sold (as a game wrote
// it that saved the fish in its net) opens its tank: the sold fish is left
// out and named in the log, its money is not paid again, and all else in
// the tank stays. So does a store whose entries the game cannot make as they
// stand: what the player paid for stays (a decoration whose place is lost is
// set on the floor where the shop shows it, a fish let into the tank afresh),
// what no tank holds is left out, and each is named in the log with the tank.
// Such a decoration is taken up where it is drawn, above the shop's game
// panel, dropped on the basket and sold. Sold again in that tank and the game
// ended at once (by the shop's Menu, the close box or a stop signal), the
// goldfish in the net is saved at no moment of its leaving, even one that had
// joined a group path while it chased another fish: the store keeps the tank
// without it and the log names only the old one, once.
TEST_F(GameTankShopsTest, AFishBeingSoldIsNeverSavedAndAStoreThatHoldsOneOpensItsTank)
{
    struct Way {
        const char* name;
        void (*end)();
    };
    const Way ways[] = {{"menu", LeaveByMenu}, {"close box", Close}, {"stop signal", StopSignal}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        TempDir::Write(folder.File("base/StorageDefault.xml"), STORE_WITH_A_SOLD_FISH);
        for (const char* file : {"base/Storage.xml", "base/Storage.xml.bak", "base/log.htm"})
            std::filesystem::remove(folder.File(file));
        std::filesystem::remove(looks + "/facts.txt");
        const std::string facts = looks;
        // On the first way a decoration whose place was lost is sold first.
        const bool sellsMended = way.end == LeaveByMenu;
        Steps steps = {
            // Its buttons take a press at once: the logo's rise is not waited for.
            {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY); }, 1.0f, false, false},
            {"choose", ChoiceSettled, [] { ClickAt(BOOK_2); }, 1.0f, false, false},
            {"tank 2", ShopOf("2"),
             [facts, sellsMended] {
                 Note(facts, "opened-money", Money());
                 Note(facts, "opened-goldfish", StoredText("Fish3Amount"));
                 Note(facts, "opened-tank", std::to_string(TankClients()));
                 Note(facts, "opened-in-tank", std::to_string(TankFish("Fish3ControlTemplate").size()));
                 Note(facts, "grouped", ChasingGoldfishJoinAGroup());
                 NoteMendedPlace(facts);
                 if (!sellsMended)
                     ClickAt(FISH_TAB);
             },
             2.0f},
        };
        auto mended = std::make_shared<Point>();
        if (sellsMended)
            Append(
                steps,
                {
                    // Taken up where it is drawn, when no fish swims over it.
                    {"mended taken up",
                     [] {
                         ExtendedWaterPlantControl* decoration = MendedDecoration();
                         return decoration != nullptr && NoFishNear(MiddleOf(*decoration));
                     },
                     [facts, mended] {
                         ExtendedWaterPlantControl* decoration = MendedDecoration();
                         *mended = MiddleOf(*decoration);
                         Note(facts, "mended-item", decoration->GetShopId());
                         MoveTo(mended->x, mended->y);
                         win32::testhooks::PushMouseButton(true, true, 1, mended->x, SCENE_HEIGHT - 1 - mended->y);
                         MoveTo(mended->x - 10, mended->y - 5);
                     },
                     0.5f, true, false},
                    {"mended lifted", nullptr,
                     [facts, mended] {
                         // A press that took nothing up ends the road at once.
                         if (!InTheHand()) {
                             Note(facts, "mended-taken-up", "no");
                             Close();
                             return;
                         }
                         for (int step = 1; step <= 10; ++step)
                             MoveTo(mended->x - 10 + (BASKET.x - mended->x + 10) * step / 10,
                                    mended->y - 5 + (BASKET.y - mended->y + 5) * step / 10);
                     },
                     BASKET_IN, true, false},
                    {"mended over the basket", nullptr,
                     [] { win32::testhooks::PushMouseButton(true, false, 1, BASKET.x, SCENE_HEIGHT - 1 - BASKET.y); },
                     0.5f, true, false},
                    {"mended sell dialog", DialogShowing, [] { ClickAt(DIALOG_OK); }, 0.5f, true, false},
                    {"mended sold", DialogGone,
                     [facts] {
                         Note(facts, "mended-sold-money", Money());
                         Note(facts, "mended-left", MendedDecoration() != nullptr ? "some" : "none");
                     },
                     1.5f, true, false},
                    {"back in the shop", nullptr, [] { ClickAt(FISH_TAB); }, 1.0f, true, false},
                });
        Append(steps,
               {
                   {"fish tab", nullptr, [] { MoveTo(FIRST_FISH_MINUS.x, FIRST_FISH_MINUS.y); }, 0.5f, true, false},
                   {"fish card", nullptr, [] { ClickAt(FIRST_FISH_MINUS); }, 0.3f, true, false},
                   {"sell dialog", DialogShowing, [] { ClickAt(DIALOG_OK); }, 0.5f, true, false},
                   {"sold", DialogGone,
                    [facts, way] {
                        Note(facts, "sold-money", Money());
                        Note(facts, "sold-goldfish", StoredText("Fish3Amount"));
                        way.end();
                    },
                    0.3f, true, false},
               });
        // The Menu leads to the main menu, where the close box ends the game.
        if (way.end == LeaveByMenu)
            steps.push_back({"main menu", [] { return Receiver("Main menu") && !Receiver("New Shop"); }, Close, 0.5f,
                             false, false});
        ExpectCleanRun(Play(steps));
        Keep(Look("tank 2"), std::string("tank-2-opened-") + way.name);
        std::map<std::string, std::string> noted = Facts();
        EXPECT_EQ(noted["opened-money"], "240940") << "the sold fish is not paid again";
        EXPECT_EQ(noted["opened-goldfish"], "2");
        EXPECT_EQ(noted["opened-tank"], "12") << "eight decorations, two goldfish and two other fish";
        EXPECT_EQ(noted["opened-in-tank"], "2");
        EXPECT_EQ(noted["grouped"], "yes");
        // The decoration sold first, at its shop's price.
        EXPECT_EQ(noted["mended-on-floor"], "yes") << noted["mended-place"];
        EXPECT_EQ(noted["mended-above-panel"], "yes") << noted["mended-place"];
        int mendedPrice = 0;
        if (sellsMended) {
            mendedPrice = SellPrice(noted["mended-item"]);
            EXPECT_GT(mendedPrice, 0) << "the decoration taken up: " << noted["mended-item"];
            EXPECT_EQ(noted["mended-taken-up"], "") << "a press where it is drawn takes it up";
            EXPECT_EQ(noted["mended-sold-money"], std::to_string(240940 + mendedPrice));
            EXPECT_EQ(noted["mended-left"], "some") << "three were set there; two stay";
        }
        EXPECT_EQ(noted["sold-money"], std::to_string(241360 + mendedPrice));
        EXPECT_EQ(noted["sold-goldfish"], "1");
        // What the game left out is named in the log, once: the sold fish
        // was not saved again.
        const std::string log = Log();
        EXPECT_EQ(CountOf(log, "Fish3Sold"), 1) << log;
        EXPECT_EQ(CountOf(log, "\"2 Aquarium bottom\" of player \"Deco\" mends its stored"), 5) << log;
        EXPECT_EQ(CountOf(log, "a tank holds no such kind of control"), 2) << log;
        // The log is a page: it writes the elements' brackets as the page's text.
        for (const char* named : {"&lt;ButtonControl&gt;", "&lt;ZOrderControl&gt;", "has no x", "\"abc\"", "\"99999\"",
                                  "has no &lt;position&gt;", "\"nan\""})
            EXPECT_EQ(CountOf(log, named), 1) << named << "\n" << log;

        EXPECT_EQ(TempDir::Read(folder.File("base/Storage.xml")).find("Sold"), std::string::npos);
        TiXmlDocument store;
        ASSERT_TRUE(store.LoadFile(folder.File("base/Storage.xml").c_str()) && store.RootElement() != nullptr);
        std::map<std::string, int> layout;
        int setInSight = 0;
        std::string money;
        for (const TiXmlElement* p = store.RootElement()->FirstChildElement("Player"); p;
             p = p->NextSiblingElement("Player"))
            for (const TiXmlElement* v = p->FirstChildElement("Variable"); v; v = v->NextSiblingElement("Variable")) {
                const std::string name = v->Attribute("name") != nullptr ? v->Attribute("name") : "";
                if (name == "Money")
                    money = v->Attribute("value");
                if (name != "2 Aquarium bottom" || v->FirstChildElement() == nullptr)
                    continue;
                for (const TiXmlElement* e = v->FirstChildElement()->FirstChildElement(); e;
                     e = e->NextSiblingElement()) {
                    ++layout[std::string(e->Value()) + " " + (e->Attribute("name") ? e->Attribute("name") : "")];
                    if (e->Attribute("x") != nullptr &&
                        std::string(e->Attribute("x")) + "," + e->Attribute("y") == noted["mended-place"])
                        ++setInSight;
                }
            }
        EXPECT_EQ(money, std::to_string(241360 + mendedPrice));
        EXPECT_EQ(layout, (std::map<std::string, int>{{"FishControl Fish3", 1},
                                                      {"FishControl Fish4", 1},
                                                      {"FishControl Fish5", 1},
                                                      {"InsertWaterPlantControl ", sellsMended ? 7 : 8},
                                                      {"shopState ", 1}}));
        EXPECT_EQ(setInSight, sellsMended ? 2 : 3) << "the decorations whose place was lost, less the one sold";
    }
}

} // namespace CZ_TEST_FILE
