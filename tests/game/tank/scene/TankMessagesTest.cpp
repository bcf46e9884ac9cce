#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"
#include "../TankFixture.h"
#include "../TankScript.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Lines = std::vector<std::string>;
using TankMessagesTest = TankSceneTest;

ObjectSmartPointer<ZOrderControl> TankOf(const std::string& clients)
{
    return MakeTank(TankText("useStorage=\"false\"", "<defaultLayout>" + clients + "</defaultLayout>"));
}

} // namespace

TEST_F(TankMessagesTest, HeartsAroundABoughtDeviceAndAtLeastFour)
{
    std::string clients =
        Client("near", "Fish1ControlTemplate", 0.5f, 400, 300) + Client("plant", "WaterPlant", 0.5f, 400, 300);
    for (int i = 0; i < 5; ++i)
        clients += Client("far" + std::to_string(i), "Fish2ControlTemplate", 0.5f, 0, 600);
    ObjectSmartPointer<ZOrderControl> tank = TankOf(clients);
    ClientLog().clear();
    tank->ReceiveMessage("comfort 400,300");
    EXPECT_EQ(Orders(), (Lines{"near:show harts", "near:show harts", "far0:show harts", "far1:show harts"}));
}

TEST_F(TankMessagesTest, AScareReachesFishNearInPlaceAndDepth)
{
    ObjectSmartPointer<ZOrderControl> tank = TankOf(Client("close", "Fish1ControlTemplate", 0.6f, 150, 150) +
                                                    Client("deep", "Fish1ControlTemplate", 0.2f, 100, 100) +
                                                    Client("away", "Fish2ControlTemplate", 0.5f, 400, 400));
    ClientLog().clear();
    tank->ReceiveMessage("action 100,100,0.5");
    EXPECT_EQ(Orders(), (Lines{"close:run away 100,100"}));
}

TEST_F(TankMessagesTest, AFishCommandGoesToTheFrontFish)
{
    {
        ObjectSmartPointer<ZOrderControl> plants = TankOf(Client("p", "WaterPlant", 0.9f));
        ClientLog().clear();
        plants->ReceiveMessage("fish command swim 20");
        EXPECT_TRUE(Orders().empty());
    }

    ObjectSmartPointer<ZOrderControl> tank =
        TankOf(Client("a", "Fish1ControlTemplate", 0.7f) + Client("b", "Fish1ControlTemplate", 0.7f) +
               Client("c", "Fish1ControlTemplate", 0.2f) + Client("p", "WaterPlant", 0.9f));
    ClientLog().clear();
    tank->ReceiveMessage("fish command swim 20");
    // Of equal depths the later one.
    EXPECT_EQ(Orders(), (Lines{"b:swim 20"}));
}

TEST_F(TankMessagesTest, RecountWritesTheNumbersOfEachKind)
{
    ObjectSmartPointer<ZOrderControl> tank =
        TankOf(Client("a", "Fish1ControlTemplate", 0.7f) + Client("b", "Fish1ControlTemplate", 0.7f));
    PermanentStorage::SetLocalXml("FishesTemporary",
                                  ParseXml(R"(<fishes><Fish1 amount="9"/><Fish9 amount="3"/></fishes>)"));
    tank->ReceiveMessage("recount FishesTemporary");
    ObjectWeakPointer<XmlElement> counts = PermanentStorage::GetLocalXml("FishesTemporary");
    EXPECT_EQ(counts->GetFirstChildElement("Fish1")->GetIntAttribute("amount"), 2);
    EXPECT_EQ(counts->GetFirstChildElement("Fish9")->GetIntAttribute("amount"), 0);
    // The kind asked for is now a kind of the tank.
    EXPECT_EQ(tank->GetFishMap().count("Fish9"), 1u);
}

TEST_F(TankMessagesTest, AddingAndSellingFish)
{
    TemplateLib::RegisterTemplate(
        "Fish4ControlTemplate",
        ParseXml(R"(<TestClientControl name="new" kind="Fish4ControlTemplate" left="400" top="60" depth="1"/>)"));
    ObjectSmartPointer<ZOrderControl> tank = TankOf(Client("old", "Fish4ControlTemplate", 0.2f, 0, 300));
    tank->ReceiveMessage("add Fish4");
    EXPECT_EQ(Names(tank), (Lines{"old", "new"}));
    EXPECT_EQ(tank->GetFishMap().at("Fish4").size(), 2u);
    EXPECT_EQ(tank->GetFishCount(), 2);
    EXPECT_TRUE(tank->GetActiveControl() == NULL);
    ClientLog().clear();
    // The fish nearest the middle of the front goes; the count stays.
    tank->ReceiveMessage("sub Fish4");
    EXPECT_EQ(Orders(), (Lines{"old:partner none", "new:partner none", "new:start sell"}));
    EXPECT_EQ(tank->GetFishMap().at("Fish4").size(), 1u);
    EXPECT_EQ(tank->GetFishCount(), 2);
    EXPECT_EQ(Names(tank), (Lines{"old", "new"}));
    TemplateLib::UnregisterTemplate("Fish4ControlTemplate");
}

TEST_F(TankMessagesTest, TheShopStateComesAndGoes)
{
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    tank->ReceiveMessage("shop set in empty");
    EXPECT_EQ(PermanentStorage::GetLocalXml("empty")->NameRef(), "shopState");
    PermanentStorage::SetLocalXml("shop", ParseXml(R"(<shopState tab="2"/>)"));
    tank->ReceiveMessage("shop get from shop");
    EXPECT_EQ(tank->GetShopState()->GetStringAttribute("tab"), "2");
    tank->ReceiveMessage("shop set in copy");
    EXPECT_EQ(PermanentStorage::GetLocalXml("copy")->GetStringAttribute("tab"), "2");
}

TEST_F(TankMessagesTest, QueuesAndClearing)
{
    ObjectSmartPointer<ZOrderControl> tank = TankOf(Client("a", "Fish1ControlTemplate", 0.7f));
    tank->ReceiveMessage("write to log");
    EXPECT_EQ(tank->CountLogMessages(), 1u);
    tank->ReceiveMessage("exit from shop");
    tank->ReceiveMessage("clear reminder");
    tank->ReceiveMessage("clear");
    EXPECT_TRUE(tank->GetClients().empty());
    EXPECT_TRUE(tank->GetFishMap().empty());
    EXPECT_EQ(tank->GetFishCount(), 1);
    EXPECT_EQ(tank->ReceiveMessageReply("iconTextureId"), "");
}

TEST_F(TankMessagesTest, WrongMessagesAreReported)
{
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    // A shop message it does not know, and taking back a chosen fish when none is chosen.
    struct Case {
        const char* message;
        const char* named; // what the refusal names, or empty
    };
    const Case cases[] = {
        {"shop sell all", "shop message \"sell all\""},
        {"remove the chosen one", ""},
        {"restore the chosen one", ""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Refuses([&] { tank->ReceiveMessage(c.message); }, "ZOrderControlMessages.cpp", {c.named}))
            << c.message;
    EXPECT_NE(Refusal([&] { tank->ReceiveMessage("no such thing"); }), "");
}

TEST_F(TankMessagesTest, ChangingTheTankKeepsEachLayout)
{
    PermanentStorage::SetLocalXml("1 Aquarium bottom",
                                  ParseXml("<ZOrderControlState>" + Client("a", "Fish1ControlTemplate", 0.7f, 10, 20) +
                                           Client("p", "WaterPlant", 0.3f, 30, 40) +
                                           Client("b", "Fish1ControlTemplate", 0.1f, 50, 60) +
                                           "<shopState tab=\"1\"/></ZOrderControlState>"));
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    tank->Draw();
    // The same tank: nothing happens.
    tank->ReceiveMessage("Change Aquarium");
    EXPECT_EQ(Names(tank), (Lines{"a", "p", "b"}));
    // Tank 2 was never stocked: an empty tank.
    PermanentStorage::SetLocalString("Current Tank", "2");
    tank->ReceiveMessage("Change Aquarium");
    EXPECT_TRUE(tank->GetClients().empty());
    EXPECT_TRUE(tank->GetShopState() == NULL);
    PermanentStorage::SetLocalString("Current Tank", "1");
    tank->ReceiveMessage("Change Aquarium");
    EXPECT_EQ(Names(tank), (Lines{"a", "p", "b"}));
    EXPECT_EQ(tank->GetFishCount(), 2);
    EXPECT_EQ(tank->GetFishMap().at("Fish1").size(), 2u);
    EXPECT_EQ(tank->GetInterestPoints().size(), 1u);
    EXPECT_EQ(tank->GetShopState()->GetStringAttribute("tab"), "1");
    // Each client as it was.
    Lines states;
    for (const auto& client : tank->GetClients()) {
        ObjectSmartPointer<XmlElement> state = client->SaveState();
        states.push_back(state->GetStringAttribute("left") + " " + state->GetStringAttribute("top"));
    }
    EXPECT_EQ(states, (Lines{"10.000000 20.000000", "30.000000 40.000000", "50.000000 60.000000"}));
}

} // namespace CZ_TEST_FILE
