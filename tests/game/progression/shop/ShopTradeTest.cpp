#include "ShopTradeFixture.h"

#include "game/core/text/Float.h"

namespace CZ_TEST_FILE {

namespace {

// Tank 1's shop with its decorations at the costs given, in the order Shell1,
// Stone1, Shell2, Stone2, Shell3, Stone3.
std::string ShopWithDecorationCosts(const std::string& shopFile, const std::vector<int>& costs)
{
    static const char* const IDS[] = {"Shell1", "Stone1", "Shell2", "Stone2", "Shell3", "Stone3"};
    std::string text = TempDir::Read(shopFile);
    std::string items;
    for (std::size_t i = 0; i < costs.size(); ++i)
        items += std::string("<item id=\"") + IDS[i] + "\" cost=\"" + std::to_string(costs[i]) + "\"/>";
    std::size_t from = text.find("<item ");
    std::size_t to = text.find("</Beauty>");
    return text.substr(0, from) + items + text.substr(to);
}

} // namespace

// Fish of one kind bought one after another count in full twice, then at
// half; selling them takes off exactly what each purchase added. Money, the
// kind's cost, the count and the indicator move together in the store, and
// every payment rises as a money text with its sign.
TEST_F(ShopTradeTest, TheKindsCostCountsTwoInFullThenHalfAndSalesUndoIt)
{
    PermanentStorage::SetLocalInt("Money", 5000);
    BuildPanel();
    SetTab(SHOP_FISH);
    Select(1);
    ASSERT_EQ(Strip().GetItems(SHOP_FISH)[1].id, "Fish3");
    struct Step {
        bool buy;
        int fishCost;
        int count;
        int money;
        const char* moneyText;
    };
    // Fish3 costs 500 and sells for (500 / 20 + 1) x 15 = 390.
    const Step steps[] = {
        {true, 500, 1, 4500, "- A500B"},   {true, 1000, 2, 4000, "- A500B"}, {true, 1250, 3, 3500, "- A500B"},
        {false, 1000, 2, 3890, "+ A390B"}, {false, 500, 1, 4280, "+ A390B"}, {false, 0, 0, 4670, "+ A390B"},
    };
    for (const Step& s : steps) {
        HeardBy("Money effect");
        if (s.buy) {
            Panel().ReceiveMessage("plus");
        } else {
            Panel().ReceiveMessage("minus");
            MessageServer::SendMessage("New Shop", "minus confirmed Fish3");
        }
        EXPECT_EQ(Stored("1 FishCost"), s.fishCost);
        EXPECT_EQ(Stored("Fish3Amount"), s.count);
        EXPECT_EQ(Money(), s.money);
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 FishIndicator"), float(s.fishCost) / 2200);
        EXPECT_EQ(HeardBy("Money effect"), Lines{StripMoney(s.moneyText)});
    }
    EXPECT_EQ(PermanentStorage::GetLocalString("1 LastItemBougth"), "fish Fish3");
    EXPECT_EQ(Stored("1 SameItemsBougthCounter"), 3);
}

// The shop pays back 15 for every started 20 of an item's cost, at the price
// its dialog offered, into the store's money.
TEST_F(ShopTradeTest, ADecorationSellsForFifteenPerStartedTwenty)
{
    struct Case {
        int cost;
        int price;
    };
    const Case cases[] = {{19, 15}, {20, 30}, {39, 30}, {40, 45}, {300, 240}, {1700, 1290}};
    std::vector<int> costs;
    for (const Case& c : cases)
        costs.push_back(c.cost);
    TempDir::Write(folder.File("Shop1.xml"), ShopWithDecorationCosts(folder.File("Shop1.xml"), costs));
    const char* const ids[] = {"Shell1", "Stone1", "Shell2", "Stone2", "Shell3", "Stone3"};
    PermanentStorage::SetLocalInt("1 BeautyCost", 5000);
    // The shop's messages to the tank are only noted here.
    StandInForTheTank();
    BuildPanel();
    // The stand-in counts nothing into the shop: the tank holds one of each.
    for (const char* id : ids)
        PermanentStorage::SetLocalInt(std::string(id) + "Amount", 1);
    int money = Money();
    int beautyCost = 5000;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        dialog->said.clear();
        Panel().ReceiveMessage("rem icon shop_beauty_shell");
        Panel().ReceiveMessage(std::string("item sell ") + ids[i]);
        EXPECT_TRUE(Has(dialog->said, "defineText [playerSellCost] " + std::to_string(cases[i].price)))
            << cases[i].cost;
        Panel().ReceiveMessage("confirmed item sell 1");
        money += cases[i].price;
        beautyCost -= cases[i].cost;
        EXPECT_EQ(Money(), money) << cases[i].cost;
        EXPECT_EQ(Stored("1 BeautyCost"), beautyCost) << cases[i].cost;
        EXPECT_EQ(Stored(std::string(ids[i]) + "Amount"), 0);
    }
}

// A fish is bought when the money covers it, down to nothing; one short, the
// shop's list says why, the refusal is heard, and nothing else changes.
TEST_F(ShopTradeTest, AFishIsBoughtWhenTheMoneyCoversIt)
{
    struct Case {
        int money;
        bool bought;
    };
    const Case cases[] = {{300, true}, {299, false}};
    for (const Case& c : cases) {
        PermanentStorage::SetLocalInt("Money", c.money);
        PermanentStorage::SetLocalInt("1 FishCost", 0);
        BuildPanel();
        SetTab(SHOP_FISH);
        Select(0);
        std::size_t clients = tank->GetClients().size();
        int count = Stored("Fish2Amount");
        heard.clear();
        sounds->Heard();
        Panel().ReceiveMessage("plus");
        Lines refusal = HeardBy("NotEnouthMoney");
        EXPECT_EQ(Money(), c.bought ? 0 : c.money);
        EXPECT_EQ(Stored("Fish2Amount"), count + (c.bought ? 1 : 0));
        EXPECT_EQ(tank->GetClients().size(), clients + (c.bought ? 1 : 0));
        EXPECT_EQ(refusal,
                  c.bought ? Lines{}
                           : (Lines{"clear children list", "template NotEnouthMoneyTemplate", "create top instance"}));
        EXPECT_EQ(sounds->Heard(), Lines{c.bought ? "fish_buy" : "not_allow"}) << c.money;
        if (!c.bought) {
            EXPECT_EQ(Stored("1 FishCost"), 0);
        }
        panel = ObjectSmartPointer<Control>();
    }
}

// A click on a fish of the strip buys one: it swims in the tank, the money
// goes, the tank's fish cost rises by half (it holds two of the kind
// already) and with it the indicator; the cup is checked, and a second later
// the indicator hears what one more would add.
TEST_F(ShopTradeTest, ABoughtFishSwimsInTheTank)
{
    PermanentStorage::SetLocalInt("1 FishCost", 2000);
    BuildPanel();
    SetTab(SHOP_FISH);
    Select(0);
    ASSERT_EQ(Stored("Fish2Amount"), 2);
    heard.clear();
    sounds->Heard();
    Press();
    Release();
    EXPECT_EQ(sounds->Heard(), Lines{"fish_buy"});
    EXPECT_EQ(Money(), 700);
    EXPECT_EQ(Stored("1 FishCost"), 2150);
    EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 FishIndicator"), 2150.0f / 2200);
    EXPECT_EQ(Stored("Fish2Amount"), 3);
    EXPECT_EQ(HeardBy("CupRenderElement"), Lines{"CheckForNewCup"});
    EXPECT_EQ(HeardBy("Money effect"), Lines{StripMoney("- A300B")});
    EXPECT_EQ(PermanentStorage::GetLocalString("1 LastItemBougth"), "fish Fish2");
    EXPECT_EQ(Stored("1 SameItemsBougthCounter"), 1);

    std::vector<ObjectWeakPointer<FishControl>> bought = FishOf("Fish2");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(tank->GetFishMap().at("Fish2").size(), 3u);
    float startX = bought[0]->GetLeft();
    float startY = bought[0]->GetTop();
    RunTank(1.1f);
    // Three of the kind now: one more counts at half, 150 of the first 2200.
    Lines hints = HeardBy("FishIndicator");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(), "hint value add " + Float::ToStoredString(150.0f / 2200));
    RunTank(3.0f);
    EXPECT_TRUE(bought[0]->GetLeft() != startX || bought[0]->GetTop() != startY) << "the fish swims";
    EXPECT_GE(bought[0]->GetLeft(), tank->GetMinX());
    EXPECT_LE(bought[0]->GetLeft(), tank->GetMaxX());
}

// A decoration pressed in the strip and dragged out of the panel comes into
// the tank under the pointer; the panel slides away and the basket in. Put
// down on the floor it stays there, and only then is it paid for: its cost,
// or the fixed price the drag was offered at, which is also what the money
// text says.
TEST_F(ShopTradeTest, ADecorationDraggedIntoTheTankIsPlacedAndCharged)
{
    struct Case {
        int fixedPrice;
        int charged;
    };
    const Case cases[] = {{-1, 150}, {40, 40}};
    for (const Case& c : cases) {
        shop::ResetPlayer();
        PermanentStorage::SetLocalBool("Show podskazka pro mouse", false);
        PermanentStorage::SetLocalInt("1 BeautyCost", 0);
        PermanentStorage::SetLocalInt("Shell1Amount", 0);
        tank = ObjectSmartPointer<ZOrderControl>();
        tank = MakeTank(TankText("useStorage=\"false\"", "<defaultLayout/>"));
        BuildPanel();
        SetTab(SHOP_BEAUTY);
        if (c.fixedPrice >= 0)
            Strip().SetFixedPrice(c.fixedPrice);
        Select(0);
        heard.clear();
        sounds->Heard();
        Press();
        EXPECT_EQ(Strip().GetPressed(), 0);
        // Held, out of the panel and over the tank.
        MoveTo(400, 300, true);
        EXPECT_EQ(HeardBy("Shop mover"), Lines{"move to out"});
        EXPECT_EQ(HeardBy("Sell target"), Lines{"mode cancel"});
        EXPECT_EQ(HeardBy("Sell mover"), Lines{"move to in"});
        EXPECT_TRUE(PermanentStorage::GetLocalBool("inItemBuy"));
        ASSERT_EQ(tank->GetClients().size(), 1u);
        ObjectWeakPointer<ExtendedWaterPlantControl> plant =
            tank->GetClients().front().DynamicCast<ExtendedWaterPlantControl>();
        ASSERT_TRUE(plant != NULL);
        EXPECT_TRUE(plant->IsDragging());
        EXPECT_EQ(Money(), 1000) << "nothing is paid before it is placed";

        PutDownInTank(420, 250);
        EXPECT_FALSE(plant->IsDragging());
        EXPECT_EQ(tank->GetClients().size(), 1u);
        EXPECT_EQ(Money(), 1000 - c.charged);
        EXPECT_EQ(HeardBy("Money effect"), Lines{"- A" + std::to_string(c.charged) + "B,420,250"});
        EXPECT_EQ(Stored("1 BeautyCost"), 150);
        EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 BeautyIndicator"), 150.0f / 1800);
        EXPECT_EQ(Stored("Shell1Amount"), 1);
        EXPECT_FALSE(PermanentStorage::GetLocalBool("inItemBuy"));
        EXPECT_FALSE(Strip().HasFixedPrice());
        EXPECT_EQ(PermanentStorage::GetLocalString("1 LastItemBougth"), "beauty Shell1");
        Lines samples = sounds->Heard();
        EXPECT_TRUE(Has(samples, "beauty_take"));
        EXPECT_TRUE(Has(samples, "beauty_buy"));
        panel = ObjectSmartPointer<Control>();
    }
}

// A decoration the money cannot pay is not carried out of the panel: with
// the tutorial's hand (which takes any card) or without, the shop says once
// that the money is short (its note and "not_allow"), nothing comes into the
// tank, nothing is paid and the card is back in its strip.
TEST_F(ShopTradeTest, ADecorationTheMoneyCannotPayIsNotCarriedOut)
{
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        shop::ResetPlayer();
        PermanentStorage::SetLocalInt("Money", 118);
        PermanentStorage::SetLocalBool("inTutorial", tutorial);
        PermanentStorage::SetLocalInt("1 BeautyCost", 0);
        PermanentStorage::SetLocalInt("Shell1Amount", 0);
        tank = ObjectSmartPointer<ZOrderControl>();
        tank = MakeTank(TankText("useStorage=\"false\"", "<defaultLayout/>"));
        BuildPanel();
        SetTab(SHOP_BEAUTY);
        Select(0);
        heard.clear();
        sounds->Heard();
        Press();
        MoveTo(400, 300, true);
        ReleaseOverTank();
        EXPECT_EQ(HeardBy("NotEnouthMoney"),
                  (Lines{"clear children list", "template NotEnouthMoneyTemplate", "create top instance"}));
        Lines samples = sounds->Heard();
        EXPECT_EQ(std::count(samples.begin(), samples.end(), "not_allow"), 1);
        EXPECT_FALSE(Has(samples, "beauty_buy"));
        EXPECT_TRUE(HeardBy("Shop mover").empty()) << "the panel stays";
        EXPECT_TRUE(tank->GetClients().empty());
        EXPECT_EQ(Money(), 118);
        EXPECT_EQ(Stored("Shell1Amount"), 0);
        EXPECT_FALSE(PermanentStorage::GetLocalBoolOrDef("inItemBuy", false));
        EXPECT_EQ(Strip().GetTaken(), -1);
        panel = ObjectSmartPointer<Control>();
    }
}

// A fish sold through its dialog: the dialog shows the fish's side picture,
// its two lines and the price; confirmed, the money comes in, the dialog
// hides, the fish is netted out of the tank and the kind's cost goes down.
TEST_F(ShopTradeTest, AFishSoldThroughItsDialogLeavesTheTank)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    Select(1);
    Panel().ReceiveMessage("plus");
    ASSERT_EQ(FishOf("Fish3").size(), 1u);
    RunTank(1.0f);
    heard.clear();
    sounds->Heard();
    Panel().ReceiveMessage("minus");
    EXPECT_EQ(dialog->said, (Lines{"template FishSellDialog", "defineText [animationId] shop_fish_gold_side",
                                   "defineText [SellFishDialogLine1] Sell this fish?",
                                   "defineText [SellFishDialogLine2] The shop pays back part of its price.",
                                   "defineText [playerSellCost] 390", "defineText [fish] Fish3", "create instance"}));
    EXPECT_FALSE(TemplateLib::IsTemplateRegistered("FishSellDialog"));
    EXPECT_EQ(Money(), 500) << "nothing is paid before the dialog is confirmed";
    dialog->said.clear();
    MessageServer::SendMessage("New Shop", "minus confirmed Fish3");
    EXPECT_EQ(dialog->said, Lines{"hide"});
    EXPECT_EQ(Money(), 890);
    EXPECT_EQ(HeardBy("Money effect"), Lines{StripMoney("+ A390B")});
    EXPECT_EQ(Stored("Fish3Amount"), 0);
    EXPECT_EQ(Stored("1 FishCost"), 0);
    EXPECT_EQ(sounds->Heard(), Lines{"fish_sell"});
    RunTank(6.0f);
    EXPECT_TRUE(FishOf("Fish3").empty());
    EXPECT_EQ(tank->GetFishMap().count("Fish3") == 0 || tank->GetFishMap().at("Fish3").empty(), true);
}

// The sell dialog of a schooling fish shows it four times in a diamond, each
// crab of the dialog followed by three copies; another fish shows once.
TEST_F(ShopTradeTest, ASchoolingFishIsShownFourTimesInItsSellDialog)
{
    struct Case {
        int slot;
        const char* id;
        int price;
        std::vector<Point> crabs;
    };
    const Case cases[] = {
        {0, "Fish2", 240, {Point(150, 90)}},
        {2, "Fish4", 495, {Point(160, 109), Point(160, 69), Point(130, 89), Point(190, 89)}},
    };
    PermanentStorage::SetLocalInt("1 FishCost", 2000);
    BuildPanel();
    SetTab(SHOP_FISH);
    for (const Case& c : cases) {
        Select(c.slot);
        int money = Money();
        std::size_t ofKind = tank->GetFishMap().at(c.id).size();
        dialog->tree = ObjectSmartPointer<XmlElement>();
        Panel().ReceiveMessage("minus");
        ASSERT_TRUE(dialog->tree != NULL) << c.id;
        EXPECT_EQ(trade::CrabPlaces(dialog->tree), c.crabs) << c.id;
        // The rest of the dialog stays as it was, in order.
        Lines names;
        for (ObjectWeakPointer<XmlElement> e = dialog->tree->GetFirstChildElement("children")->GetFirstChildElement();
             e != NULL; e = e->GetNextElement())
            names.push_back(e->GetName());
        EXPECT_EQ(names.front(), "KeyListeningControl");
        EXPECT_EQ(names.back(), "StaticTextureControl");
        // The keys, three texts, two buttons with their labels and two pictures.
        EXPECT_EQ(names.size(), c.crabs.size() + 10);
        MessageServer::SendMessage("New Shop", std::string("minus confirmed ") + c.id);
        EXPECT_EQ(Money(), money + c.price);
        EXPECT_EQ(tank->GetFishMap().at(c.id).size(), ofKind - 1) << "one of the kind is netted";
    }
}

// A decoration dropped on the basket is offered for its price; confirmed,
// the basket closes over it, and after 0.75 s the basket goes and the panel
// comes back, unless the player is rearranging the tank. Called off, the
// item goes back, the basket goes after 0.75 s and the panel comes after 0.2 s.
TEST_F(ShopTradeTest, ADecorationSaleMovesTheBasketAndThePanelLater)
{
    struct Case {
        bool confirmed;
        bool moveMode;
        Lines now;
        Lines after02;
        Lines after075;
    };
    const Case cases[] = {
        {true,
         false,
         {"Aquarium bottom:remove the chosen one", "Sell target:play animation then"},
         {},
         {"Sell mover:move to out", "Shop mover:move to in"}},
        {true,
         true,
         {"Aquarium bottom:remove the chosen one", "Sell target:play animation then"},
         {},
         {"Sell mover:move to out"}},
        {false,
         false,
         {"Aquarium bottom:restore the chosen one", "Sell target:unfreeze"},
         {"Shop mover:move to in"},
         {"Sell mover:move to out"}},
        {false,
         true,
         {"Aquarium bottom:restore the chosen one", "Sell target:unfreeze"},
         {},
         {"Sell mover:move to out"}},
    };
    StandInForTheTank();
    PermanentStorage::SetLocalInt("1 BeautyCost", 250);
    BuildPanel();
    // The stand-in counts nothing into the shop: the tank holds the stone.
    PermanentStorage::SetLocalInt("Stone1Amount", 1);
    for (const Case& c : cases) {
        PermanentStorage::SetLocalBool("Move mode", c.moveMode);
        int money = Money();
        Panel().ReceiveMessage("rem icon shop_beauty_stone");
        Panel().ReceiveMessage("item sell Stone1");
        EXPECT_EQ(dialog->said,
                  (Lines{"template ItemSellDialogTemplate", "defineText [iconTextureId] shop_beauty_stone",
                         "defineText [itemId] Stone1", "defineText [sellItemDialogLine1] Sell this decoration?",
                         "defineText [sellItemDialogLine2] The basket takes it away.",
                         "defineText [playerSellCost] 195", "create instance"}));
        dialog->said.clear();
        heard.clear();
        sounds->Heard();
        Panel().ReceiveMessage(c.confirmed ? "confirmed item sell 1" : "cancel item sell");
        EXPECT_EQ(dialog->said, Lines{"hide"});
        EXPECT_EQ(Moves(), c.now) << c.confirmed << c.moveMode;
        EXPECT_EQ(Money(), money + (c.confirmed ? 195 : 0));
        EXPECT_EQ(Stored("Stone1Amount"), c.confirmed ? 0 : 1);
        EXPECT_EQ(Stored("1 BeautyCost"), c.confirmed ? 0 : 250);
        EXPECT_EQ(sounds->Heard(), c.confirmed ? Lines{"beauty_sell"} : Lines{});
        if (c.confirmed) {
            EXPECT_EQ(HeardBy("Money effect"), Lines{"+ A195B,725,100"});
        }
        heard.clear();
        Panel().Update(0.25f);
        EXPECT_EQ(Moves(), c.after02) << c.confirmed << c.moveMode;
        Panel().Update(0.55f);
        EXPECT_EQ(Moves(), c.after075) << c.confirmed << c.moveMode;
        dialog->said.clear();
        PermanentStorage::SetLocalInt("Stone1Amount", 1);
        PermanentStorage::SetLocalInt("1 BeautyCost", 250);
    }
}

} // namespace CZ_TEST_FILE
