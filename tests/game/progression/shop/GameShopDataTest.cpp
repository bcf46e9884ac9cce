#include "ShopFixture.h"

#include "game/progression/shop/ShopTrade.h"

#include <limits>
#include <sstream>

namespace CZ_TEST_FILE {

namespace {

const char* const TAB_NAMES[SHOP_TAB_COUNT] = {"fish", "beauty", "comfort"};

constexpr int TANKS = 3;
constexpr int UNBOUNDED = std::numeric_limits<int>::max();

// The most a tank's shop can add to one bar's cost, as the shop counts a
// purchase: a device once, as it is bought once; a fish or decoration as
// often as the player likes, from the copies the shop counts in the tank on,
// the first copies at full cost and every further one at the share the shop
// counts it at. One copy more that still counts for something makes the sum
// as large as any cup asks.
int MostToward(const ShopContent& content, int tab)
{
    int most = 0;
    for (const ShopItem& item : content.items[tab]) {
        if (tab == SHOP_COMFORT) {
            most += std::max(item.cost, 0);
            continue;
        }
        int count = item.GetAmount();
        for (; count < ShopTrade::FULL_PRICE_COUNT; ++count)
            most += std::max(ShopTrade::CostShare(item.cost, count), 0);
        if (ShopTrade::CostShare(item.cost, count) > 0)
            return UNBOUNDED;
    }
    return most;
}

// Every cup of a tank that what its shop sells cannot win, each named with
// its tank, bar and cup and what it falls short by. A cup is won once every
// bar reaches it: the silver one at the bar's first value, the gold one at
// its first and second together.
std::vector<std::string> CupsOutOfReach(const ShopContent& content, const std::string& tank)
{
    std::vector<std::string> faults;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab) {
        const ShopContent::Utility& utility = content.utility[tab];
        const int most = MostToward(content, tab);
        const std::pair<const char*, int> cups[] = {{"silver", utility.first},
                                                    {"gold", utility.first + utility.second}};
        for (const auto& [cup, needed] : cups) {
            if (most >= needed)
                continue;
            std::ostringstream fault;
            fault << "tank " << tank << ", " << TAB_NAMES[tab] << " bar, " << cup << " cup: needs " << needed
                  << ", the shop sells " << most << ", short by " << needed - most;
            faults.push_back(fault.str());
        }
    }
    return faults;
}

// The shop files of the game over an empty tank: a player comes to a tank
// after buying in the others.
class GameShopDataTest : public ShopTest {
protected:
    // A tank's shop as the game opens it on the tank, empty, after the player
    // bought two of every fish and decoration of every tank's shop elsewhere:
    // the shop file's items, each with the copies the shop counts in the tank.
    ShopContent OpenedAfterTheOtherTanks(const std::string& number)
    {
        for (int other = 1; other <= TANKS; ++other) {
            ShopContent bought = ButtonList::ReadContentFile(folder.File("Shop" + std::to_string(other) + ".xml"));
            for (int tab : {SHOP_FISH, SHOP_BEAUTY})
                for (const ShopItem& item : bought.items[tab])
                    item.amount->SetValue(ShopTrade::FULL_PRICE_COUNT);
        }
        PermanentStorage::SetLocalString("Current Tank", number);
        panel = ObjectSmartPointer<Control>();
        tank = ObjectSmartPointer<ZOrderControl>();
        tank = MakeTank(TankText("useStorage=\"false\"", "<defaultLayout/>"));
        BuildPanel();
        ShopContent content = ButtonList::ReadContentFile(folder.File("Shop" + number + ".xml"));
        panel = ObjectSmartPointer<Control>();
        return content;
    }
};

} // namespace

// Every cup the game offers can be won by what the tanks' shops sell, in
// whatever order the player comes to the tanks: the copies bought in one tank
// take nothing from what those of another count.
TEST_F(GameShopDataTest, EveryTanksShopSellsEnoughForBothItsCups)
{
    for (int tank = 1; tank <= TANKS; ++tank) {
        const std::string file = "Shop" + std::to_string(tank) + ".xml";
        ShopContent content = OpenedAfterTheOtherTanks(std::to_string(tank));
        for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
            EXPECT_FALSE(content.items[tab].empty()) << file << ": " << TAB_NAMES[tab];
        EXPECT_EQ(CupsOutOfReach(content, std::to_string(tank)), Lines()) << file;
    }
}

// A section of a shop file given other contents.
std::string WithSection(std::string text, const std::string& section, const std::string& contents)
{
    const std::string open = "<" + section + ">", close = "</" + section + ">";
    const std::size_t from = text.find(open) + open.size();
    return text.replace(from, text.find(close) - from, contents);
}

// The check names each cup out of reach, with its tank, bar and shortfall:
// devices count once each, and a kind whose further copies count for
// nothing adds only its first ones in the tank, whatever the other tanks
// hold of it.
TEST_F(GameShopDataTest, ACupOutOfReachIsNamedWithItsShortfall)
{
    struct Case {
        const char* name;
        const char* section;
        std::string contents; // empty: the file as it is
        Lines faults;
    };
    const std::string utility = "<utility first=\"2000\" second=\"5000\"/><starsPrice/>";
    const Case cases[] = {
        {"the shop as it is", "Comfort", "", {}},
        // The shop as it once was: a lamp and a filter, $1,300 against $2,000.
        {"two devices",
         "Comfort",
         utility + "<comfort id=\"2 Sunlight\" cost=\"500\" icon=\"shop_comfort_lamp\"/>"
                   "<comfort id=\"2 AquaFilter\" cost=\"800\" icon=\"shop_comfort_filter\"/>",
         {"tank 2, comfort bar, silver cup: needs 2000, the shop sells 1300, short by 700",
          "tank 2, comfort bar, gold cup: needs 7000, the shop sells 1300, short by 5700"}},
        {"devices enough for silver only",
         "Comfort",
         utility + "<comfort id=\"2 Sunlight\" cost=\"2500\" icon=\"shop_comfort_lamp\"/>"
                   "<comfort id=\"2 AquaFilter\" cost=\"4400\" icon=\"shop_comfort_filter\"/>",
         {"tank 2, comfort bar, gold cup: needs 7000, the shop sells 6900, short by 100"}},
        // Fish of $1 count whole twice, and nothing from the third on.
        {"fish whose further copies count for nothing",
         "Fish",
         "<utility first=\"4\" second=\"100\"/><starsPrice/><fish id=\"Fish3\" cost=\"1\"/>",
         {"tank 2, fish bar, silver cup: needs 4, the shop sells 2, short by 2",
          "tank 2, fish bar, gold cup: needs 104, the shop sells 2, short by 102"}},
        // Decorations of $1 count whole twice in the tank, though the
        // player holds two of them in another.
        {"decorations whose further copies count for nothing",
         "Beauty",
         "<utility first=\"4\" second=\"100\"/><starsPrice/><item id=\"Shell1\" cost=\"1\"/>",
         {"tank 2, beauty bar, silver cup: needs 4, the shop sells 2, short by 2",
          "tank 2, beauty bar, gold cup: needs 104, the shop sells 2, short by 102"}},
        // A decoration of $2 counts $1 from its third copy on: any cup is in reach.
        {"decorations that count on",
         "Beauty",
         "<utility first=\"3000\" second=\"9000\"/><starsPrice/><item id=\"Shell1\" cost=\"2\"/>",
         {}},
    };
    const std::string shop2 = TempDir::Read(folder.File("Shop2.xml"));
    for (const Case& c : cases) {
        TempDir::Write(folder.File("Shop2.xml"),
                       c.contents.empty() ? shop2 : WithSection(shop2, c.section, c.contents));
        EXPECT_EQ(CupsOutOfReach(OpenedAfterTheOtherTanks("2"), "2"), c.faults) << c.name;
    }
}

} // namespace CZ_TEST_FILE
