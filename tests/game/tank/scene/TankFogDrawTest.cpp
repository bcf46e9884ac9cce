/*
 * Checks on drawn pixels that clients fade into their tank's colour by height. The test's own
 * client, made from the layout text through the control table, turns its top into a fog rate and
 * that into a depth for a white square. One frame is drawn through the tank and compared with a
 * blend worked out here.
 */
#include "game/media/DeviceFixture.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// A client that draws a white square at its left, fogged by the height of its
// top as a fish is.
class FoggedClient : public TestClient {
public:
    using TestClient::TestClient;

    void Draw() override
    {
        RenderDevice& device = GetRenderDevice();
        device.SetFogEnabled(true);
        device.PushMatrix();
        // The rate reaches the device as a depth, so the shift must precede the rectangle; popping
        // the matrix keeps it from later clients.
        device.Translate(0, 0, FogToDepthZ(GetFogRate(int(GetTop()))));
        device.DrawRect(int(GetLeft()), 0, SIZE, SIZE);
        device.PopMatrix();
        device.SetFogEnabled(false);
    }

    static constexpr int SIZE = 20;
};

class TankFogDrawTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        _setting = std::make_unique<TankSetting>(folder);
        ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCENE);
        if (!table.Has("FoggedClientControl"))
            table.Add("FoggedClientControl", &MakeControl<FoggedClient>);
    }
    void TearDown() override
    {
        _setting.reset();
        DeviceTest::TearDown();
    }

private:
    std::unique_ptr<TankSetting> _setting;
};

// White seen through the fog amount f of the colour.
std::uint32_t Fogged(Color fog, float f)
{
    // For red 0x0A and f 0.15 this gives 255 * 0.85 + 10 * 0.15 = 218.25, rounded to 218.
    auto mix = [f](int channel) { return std::uint32_t(std::lround(255 * (1 - f) + channel * f)); };
    return mix(fog.red) << 16 | mix(fog.green) << 8 | mix(fog.blue);
}

} // namespace

TEST_F(TankFogDrawTest, ClientsFadeIntoTheTankColourWithTheirFog)
{
    // Red differs from the tank's colour, so the check below passes only if making the tank
    // replaces it.
    device.SetFogColor(Color(255, 0, 0));
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText(R"(useStorage="false")", R"(<defaultLayout>
        <FoggedClientControl name="clear" depth="0.9" left="0" top="60"/>
        <FoggedClientControl name="middle" depth="0.5" left="40" top="207"/>
        <FoggedClientControl name="deep" depth="0.1" left="80" top="298"/></defaultLayout>)"));
    // The tank hands its colour to the device as the fog colour.
    const Color tankColor(0x0A, 0x1B, 0x2C);
    EXPECT_EQ(device.GetFogColor(), tankColor);

    StartFrame();
    tank->Draw();
    Frame frame = FinishFrame();
    struct Case {
        int x;
        float fog;
    };
    // Each x lies 10 pixels inside its square, as the lefts are 0, 40 and 80.
    const Case cases[] = {{10, 0.0f}, {50, 0.15f}, {90, 0.475f}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(frame.Scene(c.x, 10), Fogged(tankColor, c.fog), 2))
            << c.x << ": " << std::hex << frame.Scene(c.x, 10) << " not " << Fogged(tankColor, c.fog);
    EXPECT_FALSE(device.IsFogEnabled());
}

} // namespace CZ_TEST_FILE
