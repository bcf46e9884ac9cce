#include "../FishFixture.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

// Fish in the tank scene control itself, made from its layout.
class FishInTankTest : public FishTest {
protected:
    ~FishInTankTest() noexcept override {}

    void SetUp() override
    {
        FishTest::SetUp();
        setting = std::make_unique<TankSetting>(folder);
        RegisterFishControl();
    }

    void TearDown() override
    {
        tank = ObjectSmartPointer<ZOrderControl>();
        setting.reset();
        FishTest::TearDown();
    }

    std::unique_ptr<TankSetting> setting;
    ObjectSmartPointer<ZOrderControl> tank;
};

TEST_F(FishInTankTest, ASoldFishLeavesTheTankAfterItsLift)
{
    tank = MakeTank(TankText(R"(useStorage="false")",
                             "<defaultLayout>" + SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150) +
                                 SavedFish(FishStates::SWIM, 300, 250, 100, 600, 50, 100) + "</defaultLayout>"));
    ASSERT_EQ(tank->GetClients().size(), 2u);
    ObjectWeakPointer<FishControl> fish = tank->GetClients().front().DynamicCast<FishControl>();
    ASSERT_TRUE(fish != NULL);
    EXPECT_EQ(tank->GetFishMap().count("Guppy"), 1u);

    // The fish swim in the tank's bounds.
    for (int frame = 0; frame < 200; ++frame)
        tank->Update(0.02f);
    for (const auto& client : tank->GetClients()) {
        float x = client->GetLeft();
        EXPECT_GE(x, tank->GetMinX());
        EXPECT_LE(x, tank->GetMaxX());
    }

    EXPECT_FALSE(fish->ExecuteCommand("start sell"));
    for (int frame = 0; frame < 150; ++frame)
        tank->Update(0.02f);
    EXPECT_EQ(tank->GetClients().size(), 2u);
    for (int frame = 0; frame < 60; ++frame)
        tank->Update(0.02f);
    ASSERT_EQ(tank->GetClients().size(), 1u);
    EXPECT_NE(tank->GetClients().front().GetUnchecked(), fish.GetUnchecked());
}

// The names of the fish the store keeps of tank 1, in order.
std::vector<std::string> StoredFish()
{
    std::vector<std::string> names;
    ObjectWeakPointer<XmlElement> saved = PermanentStorage::GetLocalXml("1 Aquarium bottom");
    for (ObjectWeakPointer<XmlElement> e = saved->GetFirstChildElement(); e != NULL; e = e->GetNextElement())
        names.push_back(e->GetStringAttributeOrDef("name", e->NameRef()));
    return names;
}

// A fish busy chasing a partner (the tank's hiding game gives it one) takes
// the group path its kind offered it meanwhile only once the chase is over.
// The sale ends every chase: the fish sold then stays in the net whatever
// path it had joined, is never saved while the net carries it off, and
// leaves the tank after its lift; the other fish stays, and is saved.
TEST_F(FishInTankTest, AFishSoldBeforeItTakesUpAGroupPathItJoinedStillLeavesAndIsNeverSaved)
{
    PermanentStorage::SetLocalXml(
        "1 Aquarium bottom",
        ParseXml("<ZOrderControlState>" + SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150) +
                 SavedFish(FishStates::SWIM, 300, 250, 100, 600, 50, 100) + "</ZOrderControlState>"));
    tank = MakeTank(TankText());
    ASSERT_EQ(tank->GetClients().size(), 2u);
    ObjectWeakPointer<ZOrderClientControl> one = tank->GetClients().front();
    ObjectWeakPointer<ZOrderClientControl> other = tank->GetClients().back();
    one->SetPartner(other);
    other->SetPartner(one);
    ASSERT_TRUE(one->ExecuteCommand("try create group"));
    tank->Update(0.02f);

    tank->ReceiveMessage("sub Guppy");
    for (int frame = 0; frame < 300 && tank->GetClients().size() == 2; ++frame) {
        tank->Update(0.02f);
        tank->BeforePlayerChange();
        ASSERT_EQ(StoredFish(), std::vector<std::string>{"Guppy"}) << "frame " << frame;
    }
    ASSERT_EQ(tank->GetClients().size(), 1u) << "the sold fish left the tank";
    tank->BeforePlayerChange();
    EXPECT_EQ(StoredFish(), std::vector<std::string>{"Guppy"});
}

// A sold fish chases nobody the tank's games give it: the net carries it off
// and it leaves the tank after its lift as ever.
TEST_F(FishInTankTest, ASoldFishTakesNoPartner)
{
    tank = MakeTank(TankText(R"(useStorage="false")",
                             "<defaultLayout>" + SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150) +
                                 SavedFish(FishStates::SWIM, 300, 250, 100, 600, 50, 100) + "</defaultLayout>"));
    ASSERT_EQ(tank->GetClients().size(), 2u);
    ObjectWeakPointer<ZOrderClientControl> sold = tank->GetClients().front();
    ObjectWeakPointer<ZOrderClientControl> other = tank->GetClients().back();
    EXPECT_FALSE(sold->ExecuteCommand("start sell"));
    sold->SetPartner(other);
    for (int frame = 0; frame < 300 && tank->GetClients().size() == 2; ++frame)
        tank->Update(0.02f);
    ASSERT_EQ(tank->GetClients().size(), 1u);
    EXPECT_EQ(tank->GetClients().front().GetUnchecked(), other.GetUnchecked());
}

TEST_F(FishInTankTest, ADrawnFishLeavesTheTankColourForTheNextClient)
{
    tank = MakeTank(
        TankText(R"(useStorage="false")",
                 "<defaultLayout>" + SavedFish(FishStates::SWIM, 400, 200, 150, 100, 700, 150) + "</defaultLayout>"));
    StartFrame();
    tank->Draw();
    d3d8::DWORD color = 0;
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_FOGCOLOR, &color);
    Color tankColor = tank->GetColor();
    EXPECT_EQ(color, (0xFFu << 24) | (tankColor.red << 16) | (tankColor.green << 8) | tankColor.blue);
    FinishFrame();
}

} // namespace CZ_TEST_FILE
