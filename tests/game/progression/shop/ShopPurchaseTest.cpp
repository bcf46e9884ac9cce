#include "ShopFixture.h"

#include "game/app/scripts/ILuaFunctionCaller.h"
#include "support/Failures.h"

#include <algorithm>

namespace CZ_TEST_FILE {

namespace {

// The shop script's functions: each call noted as "lua:name:text".
class LuaCalls : public ILuaFunctionCaller {
public:
    explicit LuaCalls(Lines& heard) : _heard(heard) {}
    void CallLuaFunction(const std::string& name, const std::string& text) override
    {
        _heard.push_back("lua:" + name + ":" + text);
    }

private:
    Lines& _heard;
};

class ShopPurchaseTest : public ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        MessageServer::SetLuaFunctionCaller(&_lua);
    }
    void TearDown() override
    {
        ShopTest::TearDown();
        MessageServer::SetLuaFunctionCaller(nullptr);
    }

    // A click on the slot, at the point of it given.
    void Click(int slot, Point inSlot)
    {
        MoveTo(shop::STRIP.x + ButtonList::FIRST_SLOT_X + slot * shop::STEP + inSlot.x, shop::STRIP.y + inSlot.y);
        Panel().Update(0.0f);
        heard.clear();
        Press();
        Release();
    }

    static bool Told(const Lines& lines, const std::string& what)
    {
        return std::find(lines.begin(), lines.end(), what) != lines.end();
    }

private:
    LuaCalls _lua{heard};
};

const Point AWAY_FROM_CORNER(60, 35);
const Point IN_CORNER(5, 5);

} // namespace

// A click on a device the money covers buys it: cost and indicator of the
// tank, the device's own variable, the money and its effect, the panels out
// and back in, the cup's check, the last item and the counter; the indicator
// reaching the silver level starts its effect. A second click on it does
// nothing; a device the money does not cover is refused.
TEST_F(ShopPurchaseTest, ADeviceIsBoughtByAClick)
{
    PermanentStorage::SetLocalString("1 Cup", "None");
    PermanentStorage::SetLocalInt("1 ComfortCost", 1300);
    PermanentStorage::SetLocalString("1 LastItemBougth", "fish Fish2");
    PermanentStorage::SetLocalInt("1 SameItemsBougthCounter", 2);
    BuildPanel();
    SetTab(SHOP_COMFORT);
    sounds->Heard();
    Click(0, AWAY_FROM_CORNER);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 Sunlight"), 1);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 650);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 ComfortCost"), 1650);
    EXPECT_FLOAT_EQ(PermanentStorage::GetLocalFloat("1 ComfortIndicator"), 1.0f + 150.0f / 4000);
    EXPECT_EQ(PermanentStorage::GetLocalString("1 LastItemBougth"), "comfort 1 Sunlight");
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 SameItemsBougthCounter"), 1);
    // The money rises from the slot's middle at a third of the strip's height.
    int effectX = shop::STRIP.x + shop::SLOT_WIDTH / 2;
    int effectY = shop::STRIP.y + 80 / 3;
    EXPECT_EQ(heard, (Lines{"Description:hide",
                            "Money effect:- A350B," + std::to_string(effectX) + "," + std::to_string(effectY),
                            "lua:MoveShopPanels:out", "ComfortIndicator:start effect at 4.0"}));
    heard.clear();
    Panel().Update(3.5f);
    EXPECT_EQ(heard, Lines{"lua:MoveShopPanels:in"});
    Panel().Update(0.7f);
    EXPECT_TRUE(Told(heard, "CupRenderElement:CheckForNewCup"));

    Click(0, AWAY_FROM_CORNER);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 650);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 Sunlight"), 1);
    EXPECT_FALSE(Told(heard, "NotEnouthMoney:create top instance"));

    Click(2, AWAY_FROM_CORNER);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 Medic"), 0);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 650);
    EXPECT_EQ(HeardBy("NotEnouthMoney"),
              (Lines{"clear children list", "template NotEnouthMoneyTemplate", "create top instance"}));
    EXPECT_EQ(sounds->Heard(), (Lines{"over_shop_icon", "not_allow"}));
}

// A device bought with the cup already gold starts no indicator effect.
TEST_F(ShopPurchaseTest, NoIndicatorEffectPastTheLastCup)
{
    PermanentStorage::SetLocalString("1 Cup", "Gold");
    PermanentStorage::SetLocalInt("1 ComfortCost", 1300);
    BuildPanel();
    SetTab(SHOP_COMFORT);
    Click(0, AWAY_FROM_CORNER);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 Sunlight"), 1);
    EXPECT_FALSE(Told(heard, "ComfortIndicator:start effect at 4.0"));
}

// A click on a fish buys one through the panel and shows hearts on the fish
// near the tank's top middle; a click in the slot's corner, where its
// buttons are, belongs to the buttons.
TEST_F(ShopPurchaseTest, AFishClickAndACornerClick)
{
    BuildPanel();
    SetTab(SHOP_FISH);
    auto hearts = [] {
        return std::count_if(ClientLog().begin(), ClientLog().end(),
                             [](const std::string& line) { return line.find(":show harts") != std::string::npos; });
    };
    ClientLog().clear();
    Click(0, IN_CORNER);
    EXPECT_EQ(Strip().GetHovered(), 0) << "the corner is on the slot";
    EXPECT_EQ(hearts(), 0);
    Click(0, AWAY_FROM_CORNER);
    EXPECT_GT(hearts(), 0);
}

// A device is bought the way every item is: a stored value the purchase
// cannot read as a number is reported by its name before anything changes
// (neither the money, the device, the kind's cost nor the panels move); with
// the store good again the same click buys the device.
TEST_F(ShopPurchaseTest, ADeviceIsBoughtTheWayOfEveryPurchase)
{
    const char* const watched[] = {"Money", "1 Sunlight", "1 ComfortCost", "1 SameItemsBougthCounter"};
    // What each holds before the click.
    const int kept[] = {1000, 0, 0, 3};
    auto ready = [] {
        shop::ResetPlayer();
        PermanentStorage::SetLocalInt("1 Sunlight", 0);
        PermanentStorage::SetLocalInt("1 ComfortCost", 0);
        PermanentStorage::SetLocalInt("1 SameItemsBougthCounter", 3);
        PermanentStorage::SetLocalString("1 LastItemBougth", "comfort 1 Sunlight");
    };
    for (const char* spoilt : watched) {
        ready();
        BuildPanel();
        SetTab(SHOP_COMFORT);
        // The pointer rests on the device before the value goes bad: the
        // strip's own hover reads the money and the count.
        MoveTo(shop::STRIP.x + ButtonList::FIRST_SLOT_X + AWAY_FROM_CORNER.x, shop::STRIP.y + AWAY_FROM_CORNER.y);
        Panel().Update(0.0f);
        heard.clear();
        PermanentStorage::SetLocalString(spoilt, "lots");
        std::string failure = FailureOf([this] {
            Press();
            Release();
        });
        EXPECT_NE(failure.find(spoilt), std::string::npos) << spoilt << ": " << failure;
        for (std::size_t i = 0; i < std::size(watched); ++i) {
            if (std::string(watched[i]) != spoilt) {
                EXPECT_EQ(PermanentStorage::GetLocalInt(watched[i]), kept[i]) << spoilt << ": " << watched[i];
            }
        }
        EXPECT_FALSE(Told(heard, "lua:MoveShopPanels:out")) << spoilt;
        EXPECT_EQ(HeardBy("Money effect"), Lines{}) << spoilt;
        panel = ObjectSmartPointer<Control>();
    }
    ready();
    BuildPanel();
    SetTab(SHOP_COMFORT);
    Click(0, AWAY_FROM_CORNER);
    EXPECT_EQ(PermanentStorage::GetLocalInt("Money"), 650);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 Sunlight"), 1);
    EXPECT_EQ(PermanentStorage::GetLocalInt("1 ComfortCost"), 350);
}

} // namespace CZ_TEST_FILE
