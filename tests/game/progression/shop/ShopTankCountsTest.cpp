#include "ShopTradeFixture.h"

namespace CZ_TEST_FILE {

namespace {

using ShopTankCountsTest = ShopTradeTest;

// Pink shells standing on the tank's floor as its layout keeps them, side by side.
std::string Shells(int count)
{
    std::string shells;
    for (int i = 0; i < count; ++i)
        shells += "<InsertWaterPlantControl item=\"Shell1\" x=\"" + std::to_string(200 + 100 * i) + "\" y=\"100\"/>";
    return shells;
}

} // namespace

// A store kept while the shop counted a decoration's copies once per player
// ("Shell1Amount", raised by every tank's purchases) goes on working: opened
// on a tank, the shop counts the shells standing in that tank, and the next
// shell bought there adds what that count gives: its whole cost while the
// tank held fewer than two, half of it from the third on. The money and the
// tank's Beauty cost kept in the store stay as they were until then.
TEST_F(ShopTankCountsTest, AShellCountsByTheShellsOfItsTankWhateverTheStoreKeptOfTheOthers)
{
    struct Case {
        const char* tank;
        int standing;
        int kept;
        int cost;
        int added;
    };
    const Case cases[] = {
        // Two shells bought in tank 1: the first in tank 2 counts whole.
        {"2", 0, 2, 200, 200},
        {"3", 0, 3, 300, 300},
        // Tank 1's third shell counts half, as ever.
        {"1", 2, 3, 150, 75},
        // One shell in tank 1, the others bought elsewhere: the second counts whole.
        {"1", 1, 3, 150, 150},
    };
    for (const Case& c : cases) {
        const std::string number = c.tank;
        SCOPED_TRACE("tank " + number + ", " + std::to_string(c.standing) + " standing");
        shop::ResetPlayer();
        PermanentStorage::SetLocalString("Current Tank", number);
        PermanentStorage::SetLocalBool("Show podskazka pro mouse", false);
        const int before = c.standing * c.cost;
        PermanentStorage::SetLocalInt(number + " BeautyCost", before);
        PermanentStorage::SetLocalInt("Shell1Amount", c.kept);
        tank = ObjectSmartPointer<ZOrderControl>();
        tank = MakeTank(TankText("useStorage=\"false\"", "<defaultLayout>" + Shells(c.standing) + "</defaultLayout>"));
        BuildPanel();
        EXPECT_EQ(Money(), 1000);
        EXPECT_EQ(Stored(number + " BeautyCost"), before);
        EXPECT_EQ(Stored("Shell1Amount"), c.standing) << "the shells the shop counts in the tank";
        SetTab(SHOP_BEAUTY);
        ASSERT_EQ(Strip().GetItems(SHOP_BEAUTY)[0].id, "Shell1");
        Select(0);
        Press();
        // Held, out of the panel and over the tank, and put down on its
        // floor, in front of the place of every tank's farthest items.
        MoveTo(400, 300, true);
        PutDownInTank(420, 150);
        EXPECT_EQ(tank->GetClients().size(), std::size_t(c.standing + 1));
        EXPECT_EQ(Money(), 1000 - c.cost);
        EXPECT_EQ(Stored(number + " BeautyCost"), before + c.added);
        EXPECT_EQ(Stored("Shell1Amount"), c.standing + 1);
        panel = ObjectSmartPointer<Control>();
    }
}

} // namespace CZ_TEST_FILE
