/*
 * Plays mouse input and shop messages into a tank and checks what becomes of a plant that is
 * clicked, dragged, dropped, sold, mirrored or bought. Two records are compared: the commands the
 * plant receives, kept in the client log, and the messages the shop's parts receive, kept in the
 * fixture's list. Time passes only through explicit updates, so glides and queued messages can be
 * checked at chosen moments. Tests that need the shop open it before they make the tank.
 */
#include "game/app/RecordingReceiver.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/RightButtonDownEvent.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/plants/BottomControl.h"
#include "support/Failures.h"
#include "../TankFixture.h"
#include "../TankScript.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// A floor plant 40 pixels wide and 50 high standing on its position, which
// writes down the commands it gets.
class TestPlant : public BottomControl {
public:
    using BottomControl::BottomControl;
    void Draw() override {}
    ObjectSmartPointer<XmlElement> SaveState() override { return ObjectSmartPointer<XmlElement>(); }
    std::string GetTemplateName() override { return ZOrderControl::WATER_PLANT; }
    float GetLeft() override { return float(GetPosition().x); }
    float GetTop() override { return float(GetPosition().y); }
    float GetWidth() override { return 40; }
    float GetHeight() override { return 50; }
    bool IsOpaqueAt(int, int) override { return true; }
    bool IsMouseOver() override
    {
        // The hit box is centred on x and runs on from y: for a plant at (400, 100) it spans 380
        // to 420 and 100 to 150, edges included, so the tests' (405, 110) hits it.
        Point mouse = GetLastMousePos();
        return std::abs(mouse.x - GetPosition().x) <= 20 && mouse.y >= GetPosition().y &&
               mouse.y <= GetPosition().y + 50;
    }
    bool ExecuteCommand(const std::string& command) override
    {
        // The prefix is what PlantOrders() picks these lines out by. The command still goes on to
        // the base class, so the plant acts on it as well as logging it.
        ClientLog().push_back("plant:" + command);
        return BottomControl::ExecuteCommand(command);
    }
};

// Receivers are made under these names, and each line they record starts with the name, as in
// "Sell mover:move to out".
const char* const SHOP_PARTS[] = {"Sell target",      "Sell mover", "Shop mover",
                                  "Mouse help mover", "New Shop",   "BeautyIndicator"};

class TankInputTest : public TankSceneTest {
protected:
    void SetUp() override
    {
        TankSceneTest::SetUp();
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        // The table may still hold the kind from an earlier test, so it is added only when absent.
        if (!table.Has("TestPlantControl"))
            table.Add("TestPlantControl", &MakeControl<TestPlant>);
    }

    void TearDown() override
    {
        // The receivers go before the base fixture is taken down; a test that never opened the
        // shop has none to clear.
        _shop.clear();
        TankSceneTest::TearDown();
    }

    // Kept out of SetUp() so that a test can also run a tank with no shop to answer it.
    void OpenShop()
    {
        for (const char* name : SHOP_PARTS)
            _shop.push_back(std::make_unique<RecordingReceiver>(name, heard));
    }

    // A tank with one plant at (400, 100) and a fish far from it.
    ObjectSmartPointer<ZOrderControl> PlantTank()
    {
        return MakeTank(
            TankText("useStorage=\"false\"",
                     R"(<defaultLayout><TestPlantControl><position x="400" y="100"/><icon textureId="icon_cnw5"/>
                                    <shopItem tankItemId="cnw5"/></TestPlantControl>)" +
                         Client("fish", "Fish1ControlTemplate", 0.5f, 700, 400) + "</defaultLayout>"));
    }

    static TestPlant& PlantOf(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        for (const auto& client : tank->GetClients())
            if (client.IsKindOf<TestPlant>())
                return *client.DynamicCast<TestPlant>().GetUnchecked();
        throw std::runtime_error("no plant");
    }

    static void Move(const ObjectSmartPointer<ZOrderControl>& tank, int x, int y)
    {
        tank->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(x, y, false)));
    }
    // The event carries no place, so a press acts where the last Move() left the mouse. Every test
    // that presses has to move first.
    static void Press(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        tank->OnMouseDown(ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(false)));
    }
    static void Release(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        tank->OnMouseUp(ObjectSmartPointer<MouseUpEvent>(new MouseUpEvent(false)));
    }

    // Declared ahead of _shop, so it is destroyed after the receivers that were given it to write
    // into.
    Lines heard;

private:
    // Presses on empty water ask for bubbles that these tests do not load.
    TemporaryLog _log;
    std::vector<std::unique_ptr<RecordingReceiver>> _shop;
};

std::vector<std::string> PlantOrders()
{
    std::vector<std::string> orders;
    for (const std::string& line : Orders())
        if (line.rfind("plant:", 0) == 0)
            orders.push_back(line);
    return orders;
}

} // namespace

TEST_F(TankInputTest, AClickOnAPlantThatDoesNotMoveIt)
{
    OpenShop();
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 405, 110);
    Press(tank);
    EXPECT_TRUE(tank->IsArmed());
    tank->Update(0.01f);
    Release(tank);
    // With no move between press and release the plant is still picked up and dropped, but it
    // stays at its place and the shop is not told of any selling mode.
    EXPECT_EQ(PlantOrders(), (Lines{"plant:dragIn", "plant:startEffect", "plant:drop"}));
    EXPECT_EQ(heard, (Lines{"Sell mover:move to out"}));
    EXPECT_TRUE(tank->GetActiveControl() == NULL);
    EXPECT_EQ(PlantOf(tank).GetPosition(), Point(400, 100));
    EXPECT_EQ(tank->GetEffects().Count(), 0u);
}

TEST_F(TankInputTest, DraggingAPlantToAnotherPlaceOfTheFloor)
{
    OpenShop();
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 405, 110);
    Press(tank);
    // The press at (405, 110) took the plant 5 right of and 10 past its position, so the mouse at
    // (505, 130) puts it at (500, 120).
    Move(tank, 505, 130);
    // The grabbed point stays under the mouse although the plant shrinks further back.
    EXPECT_EQ(PlantOf(tank).GetPosition(), Point(500, 120));
    tank->Update(0.01f);
    tank->Update(0.01f);
    // The first-drag messages each frame; the help on selling once.
    EXPECT_EQ(heard, (Lines{"Shop mover:move to out", "Sell target:mode sell", "Sell mover:move to in",
                            "Mouse help mover:move to in", "Sell target:show help sell", "Shop mover:move to out",
                            "Sell target:mode sell", "Sell mover:move to in"}));
    // The flag is false once the help has been shown, and the second frame's messages above go
    // without the help.
    EXPECT_FALSE(PermanentStorage::GetLocalBool("Show podskazka pro mouse 2"));
    heard.clear();
    Release(tank);
    // A drop on the floor makes the new place the rest position, the one a plant returns to when a
    // later drop fails.
    EXPECT_EQ(PlantOf(tank).GetRestPosition(), Point(500, 120));
    EXPECT_EQ(heard, (Lines{"Sell mover:move to out"}));
    EXPECT_EQ(tank->CountHelpMessages(), 2u);
    EXPECT_EQ(tank->CountMoverMessages(), 1u);
    // The queued help and mover messages come on time.
    heard.clear();
    // The three steps add up to 3.1 seconds, enough for the two help messages and the one mover
    // message counted above.
    tank->Update(0.6f);
    tank->Update(2.2f);
    tank->Update(0.3f);
    EXPECT_EQ(heard, (Lines{"Shop mover:move to in", "Mouse help mover:move to out", "Sell target:hide help"}));
}

TEST_F(TankInputTest, APlantDroppedOffTheFloorGlidesBack)
{
    OpenShop();
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 405, 110);
    Press(tank);
    Move(tank, 405, 400);
    Release(tank);
    TestPlant& plant = PlantOf(tank);
    // The rest position is untouched by the failed drop. Only the shown position is off, and it
    // must still be on its way after 0.1 seconds and back after 0.6.
    EXPECT_EQ(plant.GetRestPosition(), Point(400, 100));
    EXPECT_NE(plant.GetPosition(), Point(400, 100));
    tank->Update(0.1f);
    EXPECT_NE(plant.GetPosition(), Point(400, 100));
    tank->Update(0.5f);
    EXPECT_EQ(plant.GetPosition(), Point(400, 100));
}

TEST_F(TankInputTest, SellingAPlantOverTheSellTarget)
{
    OpenShop();
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 405, 110);
    Press(tank);
    Move(tank, 600, 500);
    // The reply is the textureId of the plant's icon in PlantTank(). Once asked, the tank shows
    // the plant as an icon, and the release that follows is handled as a sale.
    EXPECT_EQ(tank->ReceiveMessageReply("iconTextureId"), "icon_cnw5");
    EXPECT_TRUE(tank->IsIconMode());
    heard.clear();
    Release(tank);
    EXPECT_EQ(heard, (Lines{"Sell target:freeze", "New Shop:rem icon icon_cnw5", "New Shop:item sell cnw5"}));
    // The sale stays open until the shop answers. "remove the chosen one" takes the plant out,
    // which leaves the fish as the one client; the next test gives the other answer.
    EXPECT_TRUE(tank->IsSelling());
    // A press while shown as an icon does nothing.
    Press(tank);
    EXPECT_FALSE(tank->IsArmed());
    tank->ReceiveMessage("remove the chosen one");
    EXPECT_FALSE(tank->IsSelling());
    EXPECT_EQ(tank->GetClients().size(), 1u);
    EXPECT_TRUE(tank->GetActiveControl() == NULL);
}

TEST_F(TankInputTest, AShopThatKeepsThePlantSendsItBack)
{
    OpenShop();
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 405, 110);
    Press(tank);
    Move(tank, 600, 500);
    tank->ReceiveMessageReply("iconTextureId");
    Release(tank);
    // The refusal takes two messages: the first gives the plant back, and after "basket out" the
    // icon mode is over. One second is then enough for the glide home.
    tank->ReceiveMessage("restore the chosen one");
    tank->ReceiveMessage("basket out");
    EXPECT_FALSE(tank->IsIconMode());
    tank->Update(1.0f);
    EXPECT_EQ(PlantOf(tank).GetPosition(), Point(400, 100));
    EXPECT_EQ(tank->GetClients().size(), 2u);
}

TEST_F(TankInputTest, TheScreensaverDragsWithoutTheShop)
{
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    EXPECT_EQ(FailureOf([&] {
                  Move(tank, 405, 110);
                  Press(tank);
                  Move(tank, 500, 150);
                  tank->Update(0.01f);
                  Release(tank);
                  // Four seconds is longer than the 3.1 in which the dragging test's queued
                  // messages come, so late messages would also find no receiver here. An empty
                  // failure text means nothing was thrown.
                  tank->Update(4.0f);
              }),
              "");
    EXPECT_EQ(PlantOrders(), (Lines{"plant:dragIn", "plant:stop if study", "plant:drop"}));
}

TEST_F(TankInputTest, APressOnEmptyWaterBlowsBubbles)
{
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    Move(tank, 100, 500);
    Press(tank);
    EXPECT_EQ(tank->GetEffects().Count(), 1u);
    EXPECT_FALSE(tank->IsArmed());
    // A press on the fish is the fish's own.
    Move(tank, 700, 400);
    Press(tank);
    // No update runs between the presses, so the first effect is still counted and a second one
    // would show as 2.
    EXPECT_EQ(tank->GetEffects().Count(), 1u);
}

TEST_F(TankInputTest, ARightClickMirrorsThePlantUnderTheMouse)
{
    ObjectSmartPointer<ZOrderControl> tank = PlantTank();
    // A right press is a kind of move event and enters through OnMouseMove(). It brings its own
    // point, so no Move() is needed before it.
    tank->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new RightButtonDownEvent(Point(405, 110), false)));
    EXPECT_EQ(PlantOrders(), (Lines{"plant:mirror"}));
}

TEST_F(TankInputTest, ABoughtPlantIsPlacedWithAClickOrTakenBack)
{
    OpenShop();
    // "add Cnw5" finds its plant under this name. The library is shared between tests, hence the
    // removal at the end.
    TemplateLib::RegisterTemplate("Cnw5ControlTemplate",
                                  ParseXml(R"(<TestPlantControl><position x="0" y="0"/></TestPlantControl>)"));
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    // The new plant holds on where the mouse takes it, at its corner.
    PermanentStorage::SetLocalBool("inItemBuy", true);
    tank->ReceiveMessage("add Cnw5");
    EXPECT_TRUE(tank->GetActiveControl() != NULL);
    EXPECT_EQ(heard, (Lines{"Mouse help mover:move to in", "Sell target:show help cancel"}));
    heard.clear();
    // Placed on the floor.
    Move(tank, 300, 150);
    Press(tank);
    EXPECT_EQ(heard, (Lines{"Sell mover:move to out", "New Shop:placed"}));
    EXPECT_FALSE(PermanentStorage::GetLocalBool("inItemBuy"));
    Release(tank);

    // Off the floor: the purchase is taken back.
    heard.clear();
    // Placing the first plant cleared the flag, so it is set again for the second purchase.
    PermanentStorage::SetLocalBool("inItemBuy", true);
    tank->ReceiveMessage("add Cnw5");
    Move(tank, 300, 450);
    Press(tank);
    // The help on cancelling is missing here, as it was shown with the first purchase. The one
    // client left is the plant placed before.
    EXPECT_EQ(heard, (Lines{"Sell mover:move to out", "BeautyIndicator:hint value add 0.0"}));
    EXPECT_EQ(tank->GetClients().size(), 1u);
    TemplateLib::UnregisterTemplate("Cnw5ControlTemplate");
}

} // namespace CZ_TEST_FILE
