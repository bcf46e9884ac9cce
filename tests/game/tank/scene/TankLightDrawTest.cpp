#include "game/media/TextureFixture.h"
#include "game/storage/store/PermanentStorage.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t DARK = 0x0000FFu;
constexpr std::uint32_t LIT = 0xFF0000u;

// A tank whose one light layer shows a red picture when lit and a blue one
// in the same place when dark, over black, between the caustic fans.
class TankLightDrawTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        PermanentStorage::SetLocalString("Current Tank", "1");
        _setting = std::make_unique<TankSetting>(folder);
        Picture("lit", LIT);
        Picture("dark", DARK);
        TemplateLib::UnregisterTemplate("1 Background");
        TemplateLib::RegisterTemplate("1 Background", ParseXml(R"(<background color="#000000">
            <layer name="front light"><sprite textureId="lit" x="100" y="400"/>
                <else><sprite textureId="dark" x="100" y="400"/></else></layer></background>)"));
    }
    void TearDown() override
    {
        _setting.reset();
        TextureTest::TearDown();
    }

    void Picture(const std::string& id, std::uint32_t rgb)
    {
        std::string path = WritePicture(id + ".png", 20, 20, [rgb](int, int) { return 0xFF000000u | rgb; });
        registered[id] = TextureFactory(
            Description({{"path", path}, {"upload", "refcount"}, {"storage", "disk-preload"}, {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(id, registered[id]);
    }

    std::uint32_t Shown(const ObjectSmartPointer<ZOrderControl>& tank)
    {
        StartFrame();
        tank->Draw();
        return FinishFrame().Scene(110, 410);
    }

private:
    std::unique_ptr<TankSetting> _setting;
};

// c1 drawn at alpha a1 over black, then c2 at alpha a2 over that.
std::uint32_t Over(std::uint32_t c1, float a1, std::uint32_t c2, float a2)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        float first = float((c1 >> shift) & 0xFF) * a1;
        float second = float((c2 >> shift) & 0xFF) * a2 + first * (1 - a2);
        out |= std::uint32_t(second + 0.5f) << shift;
    }
    return out;
}

} // namespace

// After the purchase the light layers stay dark for 0.55 s, cross-fade to
// lit in the next 0.3 s and stay lit.
TEST_F(TankLightDrawTest, TheLightLayersCrossFadeWhileTheLampComesOn)
{
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    const float step = 0.125f;
    tank->Update(step);
    EXPECT_EQ(Shown(tank), DARK);
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    struct Case {
        int steps;
        std::uint32_t shown;
    };
    const Case timeline[] = {
        {4, DARK}, {5, Over(DARK, 0.75f, LIT, 0.25f)}, {6, Over(DARK, 1.0f / 3, LIT, 2.0f / 3)}, {7, LIT}, {20, LIT},
    };
    int done = 0;
    for (const Case& c : timeline) {
        for (; done < c.steps; ++done)
            tank->Update(step);
        std::uint32_t shown = Shown(tank);
        EXPECT_TRUE(Near(shown, c.shown, 3)) << c.steps << ": " << std::hex << shown << " not " << c.shown;
    }
}

TEST_F(TankLightDrawTest, ALampThatIsThereAlreadyShinesAtOnceAndASoldOneGoesDark)
{
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    ObjectSmartPointer<ZOrderControl> tank = MakeTank(TankText());
    EXPECT_EQ(Shown(tank), LIT);
    tank->Update(0.125f);
    EXPECT_EQ(Shown(tank), LIT);
    PermanentStorage::SetLocalInt("1 Sunlight", 0);
    tank->Update(0.125f);
    EXPECT_EQ(Shown(tank), DARK);
}

} // namespace CZ_TEST_FILE
