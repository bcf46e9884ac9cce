#include "game/gui/events/MouseMoveEvent.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"
#include "../FishFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t RED = 0xFF0000u;
constexpr std::uint32_t BLUE = 0x0000FFu;
constexpr std::uint32_t YELLOW = 0xFFFF00u;

// Layers drawn as meshes reach the screen with their full alpha scaled by
// the device's (255 x 255) / 256 = 254, so a channel may fall one short.
bool Shows(std::uint32_t seen, std::uint32_t colour)
{
    for (int shift : {0, 8, 16}) {
        int difference = int((seen >> shift) & 0xFFu) - int((colour >> shift) & 0xFFu);
        if (difference < -1 || difference > 1)
            return false;
    }
    return true;
}

// Plants drawn on the device: "halves" is 20 x 40, red on the left and blue on
// the right; "stripes" is 20 x 100 of one-pixel columns, alternately white and
// black; "mark" is the 4 x 4 yellow sign of a place where a plant may not stand.
class WaterPlantDrawTest : public FishTest {
protected:
    void SetUp() override
    {
        FishTest::SetUp();
        WritePicture("halves.png", 20, 40, [](int x, int) { return x < 10 ? Rgba(255, 0, 0) : Rgba(0, 0, 255); });
        WritePicture("stripes.png", 20, 100, [](int x, int) { return x % 2 ? Rgba(255, 255, 255) : Rgba(0, 0, 0); });
        WritePicture("mark.png", 4, 4, [](int, int) { return Rgba(255, 255, 0); });
        std::string dir = folder.Folder() + "/";
        TempDir::Write(folder.File("plants.xml"), R"(<Resources><Textures storage="disk-preload" filter="point">
            <texture id="halves" path=")" + dir + R"(halves.png" upload="refcount"/>
            <texture id="stripes" path=")" + dir + R"(stripes.png" upload="refcount"/>
            <texture id="placement_disallowed" path=")" +
                                                      dir + R"(mark.png" upload="refcount"/>
          </Textures></Resources>)");
        resources.LoadResourceFile(folder.File("plants.xml"));
    }

    // An unfogged plant at (400, 100).
    static ObjectSmartPointer<ExtendedWaterPlantControl> Plant(const std::string& inner,
                                                               const std::string& attributes = "")
    {
        auto doc = ReadText("<ExtendedWaterPlantControl fog=\"false\" " + attributes +
                            R"(><position x="400" y="100"/>)" + inner + "</ExtendedWaterPlantControl>");
        return ObjectSmartPointer<ExtendedWaterPlantControl>(
            new ExtendedWaterPlantControl(ObjectWeakPointer<Control>(), doc->GetRootElement()));
    }

    Frame DrawOnly(const ObjectSmartPointer<ExtendedWaterPlantControl>& plant)
    {
        StartFrame();
        plant->Draw();
        return FinishFrame();
    }
};

const char* const HALVES = R"(<layers><static textureId="halves" x="0" y="0"/></layers>)";

} // namespace

TEST_F(WaterPlantDrawTest, APlantStandsCentredOnItsPlaceAndMirrorsAboutIt)
{
    struct Case {
        const char* attributes;
        std::uint32_t left;
        std::uint32_t right;
    };
    const Case cases[] = {{"", RED, BLUE}, {"mirror=\"true\"", BLUE, RED}};
    for (const Case& c : cases) {
        Frame frame = DrawOnly(Plant(HALVES, c.attributes));
        EXPECT_PRED2(Shows, frame.Scene(391, 120), c.left) << c.attributes;
        EXPECT_PRED2(Shows, frame.Scene(408, 120), c.right) << c.attributes;
        EXPECT_PRED2(Shows, frame.Scene(388, 120), 0u) << c.attributes;
        EXPECT_PRED2(Shows, frame.Scene(411, 120), 0u) << c.attributes;
        EXPECT_PRED2(Shows, frame.Scene(400, 98), 0u) << c.attributes;
        EXPECT_NE(frame.Scene(400, 101), 0u) << c.attributes;
        EXPECT_PRED2(Shows, frame.Scene(400, 141), 0u) << c.attributes;
    }
    // A layer flipped on its own, and shifted when the plant is mirrored.
    Frame own = DrawOnly(Plant(R"(<layers><static textureId="halves" x="20" y="0" mirror="true"/></layers>)"));
    EXPECT_PRED2(Shows, own.Scene(385, 120), BLUE);
    EXPECT_PRED2(Shows, own.Scene(395, 120), RED);
    EXPECT_PRED2(Shows, own.Scene(405, 120), 0u);
    Frame shifted = DrawOnly(Plant(
        R"(<layers><static textureId="halves" x="20" y="0" skipMirrorX="-20"/></layers><mirrored><static textureId="halves" x="20" y="0" skipMirrorX="-20"/></mirrored>)",
        "mirror=\"true\""));
    EXPECT_PRED2(Shows, shifted.Scene(395, 120), 0u);
    EXPECT_PRED2(Shows, shifted.Scene(405, 120), BLUE);
    EXPECT_PRED2(Shows, shifted.Scene(415, 120), RED);
}

TEST_F(WaterPlantDrawTest, APlantBendsOnlyHighUp)
{
    // Still up to 20; the bending band's rows lie 20 apart from there, and
    // those up to the still line's height above its foot stand still too.
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = Plant(
        R"(<layers><mesh textureId="stripes" x="0" y="0" bottomStaticLine="20" meshWidth="1" meshHeight="4" maxShift="6"/></layers>)");
    Frame still = DrawOnly(plant);
    for (int step = 0; step < 40; ++step)
        plant->Update(0.05f);
    Frame swayed = DrawOnly(plant);
    int changedBelow = 0;
    int changedAbove = 0;
    for (int y = 101; y < 200; ++y)
        for (int x = 380; x < 420; ++x)
            if (still.Scene(x, y) != swayed.Scene(x, y))
                ++(y < 140 ? changedBelow : changedAbove);
    EXPECT_EQ(changedBelow, 0);
    EXPECT_GT(changedAbove, 100);
}

TEST_F(WaterPlantDrawTest, FlaresAndFadingLayersShowOnlyInTheirTime)
{
    // The flare waits 1 s and lasts 1 s; the fading layer hides 1 s, fades in for 0.5 s.
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = Plant(R"(<layers>
        <flare textureId="halves" x="-10" y="0" flareLife="1" flareOnce="true" minFlarePause="0" maxFlarePause="0" beforeFirstFlare="1"/>
        <alpha textureId="halves" x="10" y="0" visible="5" hide="1" change="0.5" variety="0"/></layers>)");
    // The plant is 30 wide: the flare covers 385..404, the fading picture 405..424.
    struct Step {
        float dt;
        std::uint32_t flare;
        std::uint32_t fading;
    };
    const Step steps[] = {{0, 0, 0}, {0.5f, 0, 0}, {1.0f, RED, RED}, {1.5f, 0, RED}};
    for (const Step& s : steps) {
        plant->Update(s.dt);
        Frame frame = DrawOnly(plant);
        EXPECT_PRED2(Shows, frame.Scene(390, 120), s.flare) << s.dt;
        EXPECT_PRED2(Shows, frame.Scene(410, 120), s.fading) << s.dt;
    }
}

TEST_F(WaterPlantDrawTest, ADraggedPlantShowsWhereItMayNotStand)
{
    ObjectSmartPointer<ExtendedWaterPlantControl> plant =
        Plant(std::string(R"(<disallowed centerX="10" centerY="20"/>)") + HALVES);
    // Taken by its floor point.
    plant->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(400, 100, false)));
    plant->ExecuteCommand("dragIn");
    // At (400, 100) it may stand: no sign where it would be.
    EXPECT_PRED2(Shows, DrawOnly(plant).Scene(399, 119), RED);
    // Beyond the back of tank 1's floor: the 4 x 4 sign centred on the mark's
    // centre, 10 right of the plant's left edge and 20 up.
    plant->OnMouseMove(ObjectSmartPointer<MouseMoveEvent>(new MouseMoveEvent(400, 400, false)));
    Frame frame = DrawOnly(plant);
    EXPECT_PRED2(Shows, frame.Scene(398, 418), YELLOW);
    EXPECT_PRED2(Shows, frame.Scene(401, 421), YELLOW);
    EXPECT_PRED2(Shows, frame.Scene(399, 423), RED);
}

TEST_F(WaterPlantDrawTest, AnEndlessFishEffectRunsFromTheStartAndIsRestartedOnDemand)
{
    // Particle pictures live in their own folder of the data.
    std::filesystem::create_directories(folder.File("textures/Particles"));
    WritePicture("textures/Particles/dot.png", 4, 4, [](int, int) { return Rgba(255, 255, 0); });
    TempDir::Write(folder.File("endless.xml"), R"(<Effects><Effect name="Shimmer">
        <ParticleSystem texture="dot.png" numOfParticles="5" lifeInitial="0.5" startTime="0">
          <Param name="size" initial="4"/></ParticleSystem></Effect></Effects>)");
    GetEffectLibrary().LoadEffects(folder.File("endless.xml"));
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = Plant(
        R"(<layers><static textureId="halves" x="0" y="0"/><onFishEffect name="Shimmer" x="5" y="10"/></layers>)");
    ASSERT_EQ(plant->GetLoopingEffects().Count(), 1u);
    const ParticleEffect* effect = plant->GetLoopingEffects().GetEffects()[0];
    // Already seven seconds in flow.
    EXPECT_NEAR(effect->Time(), 7.0f, 0.11f);
    EXPECT_EQ(effect->x, 5.0f);
    EXPECT_EQ(effect->y, 10.0f);
    EXPECT_TRUE(plant->ExecuteCommand("is effect?"));
    // Started anew, with no second copy.
    EXPECT_FALSE(plant->ExecuteCommand("startEffect"));
    EXPECT_LT(effect->Time(), 0.01f);
    EXPECT_EQ(plant->GetEffects().Count(), 0u);
    EXPECT_EQ(plant->GetLoopingEffects().Count(), 1u);
    EXPECT_NO_FATAL_FAILURE(DrawOnly(plant));
}

TEST_F(WaterPlantDrawTest, APlantIsHitWhereItsPictureIsDrawnSolid)
{
    // Solid red only in the lower left quarter of the picture as it is seen.
    WritePicture("corner.png", 20, 40, [](int x, int row) { return x < 10 && row >= 20 ? Rgba(255, 0, 0) : 0; });
    TempDir::Write(folder.File("corner.xml"), R"(<Resources><Textures storage="disk-preload" filter="point">
        <texture id="corner" path=")" + folder.File("corner.png") +
                                                  R"(" upload="refcount"/></Textures></Resources>)");
    resources.LoadResourceFile(folder.File("corner.xml"));
    ObjectSmartPointer<ExtendedWaterPlantControl> plant =
        Plant(R"(<layers><static textureId="corner" x="0" y="0"/></layers>)", "canBeMirrored=\"true\"");
    for (bool mirrored : {false, true}) {
        Frame frame = DrawOnly(plant);
        // Points of the picture as it is seen, x from its left and y from its foot.
        struct Case {
            int x;
            int y;
            bool solid;
        };
        const Case cases[] = {{2, 2, true}, {8, 18, true}, {12, 2, false}, {2, 22, false}, {17, 37, false}};
        for (const Case& c : cases) {
            int screenX = mirrored ? 409 - c.x : 390 + c.x;
            EXPECT_EQ(Shows(frame.Scene(screenX, 100 + c.y), RED), c.solid) << c.x << "," << c.y << " " << mirrored;
            EXPECT_EQ(plant->IsOpaqueAt(mirrored ? 20 - c.x : c.x, c.y), c.solid)
                << c.x << "," << c.y << " " << mirrored;
        }
        plant->ExecuteCommand("mirror");
    }
}

} // namespace CZ_TEST_FILE
