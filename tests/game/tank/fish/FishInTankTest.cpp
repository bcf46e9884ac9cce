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
