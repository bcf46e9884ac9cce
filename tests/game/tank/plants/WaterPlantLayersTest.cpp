#include "game/tank/plants/PlantVisibility.h"
#include "../PlantFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

using WaterPlantLayersTest = PlantTest;

const char* const UNFOGGED = "fog=\"false\"";

void RunFor(const ObjectSmartPointer<ExtendedWaterPlantControl>& plant, int steps, float dt = 0.05f)
{
    for (int i = 0; i < steps; ++i)
        plant->Update(dt);
}

} // namespace

TEST_F(WaterPlantLayersTest, ABendingGridSwaysMoreTheFartherItLiesAboveItsStillBand)
{
    // 200 high, still below 50: the bending band's rows lie at 0, 50, 100 and 150.
    Picture("stem", 40, 200);
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = MakePlant(
        R"(<layers><mesh textureId="stem" x="0" y="0" bottomStaticLine="50" meshWidth="2" meshHeight="3" maxShift="12"/></layers>)",
        400, 100, UNFOGGED);
    const PlantLayer& layer = plant->GetLayers().at(0);
    TextureMesh& band = *layer.meshes[0].operator->();
    TextureMesh& still = *layer.meshes[1].operator->();
    ASSERT_EQ(band.GetGridPoint(0, 3)._y, 150.0f);
    ASSERT_EQ(still.GetGridPoint(1, 1)._y, 50.0f);

    const float amplitudes[] = {0, 0, 12 * std::sqrt(50.0f / 150), 12 * std::sqrt(100.0f / 150)};
    FPoint before = band.GetPoint(2, 3);
    RunFor(plant, 30);
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 2; ++i) {
            FPoint grid = band.GetGridPoint(i, j);
            FPoint now = band.GetPoint(i, j);
            // The offset runs on a circle of the row's amplitude, flattened to 0.3 upright.
            float dx = now._x - grid._x;
            float dy = (now._y - grid._y) / 0.3f;
            EXPECT_NEAR(std::hypot(dx, dy), amplitudes[j], 2e-3) << i << "," << j;
        }
    EXPECT_TRUE(band.GetPoint(2, 3) != before);
    // The band below stands still.
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i)
            EXPECT_TRUE(still.GetPoint(i, j) == still.GetGridPoint(i, j)) << i << "," << j;
}

TEST_F(WaterPlantLayersTest, EachLayerMovesByItsOwnRule)
{
    Picture("leaf", 20, 40);
    struct Case {
        const char* layer;
        // The layer's angle, checked after each step from the one before.
        std::function<void(float before, float after)> check;
    };
    const float dt = 0.05f;
    const Case cases[] = {
        // A swing rocks within its amplitude in degrees.
        {R"(<rotation textureId="leaf" x="0" y="0" pivotX="10" pivotY="0" maxShift="15" cyclic="false"/>)",
         [](float, float after) { EXPECT_LE(std::fabs(after), 15.001f); }},
        // A spin turns on at pi/6 to pi/2 a second, times its factor.
        {R"(<rotation textureId="leaf" x="0" y="0" pivotX="10" pivotY="0" maxShift="20" cyclic="true"/>)",
         [dt](float before, float after) {
             float turned = std::fmod(after - before + 360.0f, 360.0f);
             EXPECT_GE(turned, Math::PI / 6 * 20 * dt - 1e-3);
             EXPECT_LT(turned, Math::PI / 2 * 20 * dt);
         }},
        // Slowed to nothing.
        {R"(<rotation textureId="leaf" x="0" y="0" pivotX="10" pivotY="0" maxShift="20" cyclic="true" timeMult="0"/>)",
         [](float before, float after) { EXPECT_EQ(after, before); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        ObjectSmartPointer<ExtendedWaterPlantControl> plant =
            MakePlant(std::string("<layers>") + c.layer + "</layers>", 400, 100, UNFOGGED);
        float lowest = 0;
        float highest = 0;
        for (int step = 0; step < 100; ++step) {
            float before = plant->GetLayers()[0].angle;
            plant->Update(dt);
            float after = plant->GetLayers()[0].angle;
            c.check(before, after);
            lowest = std::min(lowest, after);
            highest = std::max(highest, after);
        }
        if (plant->GetLayers()[0].timeMult > 0) {
            EXPECT_GT(highest - lowest, 1.0f);
        }
    }
}

TEST_F(WaterPlantLayersTest, AStallDoesNotJerkTheSway)
{
    Picture("stem", 40, 200);
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = MakePlant(
        R"(<layers><mesh textureId="stem" x="0" y="0" bottomStaticLine="50" meshWidth="1" meshHeight="2" maxShift="12"/></layers>)",
        400, 100, UNFOGGED);
    RunFor(plant, 3);
    TextureMesh& band = *plant->GetLayers()[0].meshes[0].operator->();
    FPoint before = band.GetPoint(1, 2);
    plant->Update(0.5f);
    EXPECT_TRUE(band.GetPoint(1, 2) == before);
}

TEST(PlantVisibilityTest, WithoutSpreadACycleRepeatsHiddenFadingInShownFadingOut)
{
    Random::Srand(7);
    // Hidden 1 s, fading 0.5 s, shown 2 s: a cycle of 4 s.
    PlantVisibility visible(2.0f, 1.0f, 0.5f, 0.0f);
    struct Step {
        float dt;
        float alpha;
    };
    const Step steps[] = {
        {0, 0},
        {0.5f, 0},
        {0.75f, 0.5f},
        {0.25f, 1},
        {2.0f, 1},
        {0.25f, 0.5f},
        {0.25f, 0},
        {0.001f, 0},
        // The second cycle is the first again.
        {0.999f, 0},
        {0.25f, 0.5f},
        {0.25f, 1},
    };
    float time = 0;
    for (const Step& s : steps) {
        visible.Update(s.dt);
        time += s.dt;
        EXPECT_NEAR(visible.GetAlpha(), s.alpha, 2e-3) << "at " << time;
    }
}

TEST(PlantVisibilityTest, WithoutFadeALayerIsShownOrGoneAndNeverNotANumber)
{
    // Without times at all the cycle is always at its end.
    for (float times : {1.0f, 0.0f}) {
        PlantVisibility visible(times, times, 0.0f, 0.0f);
        for (int step = 0; step < 40; ++step) {
            float alpha = visible.GetAlpha();
            EXPECT_TRUE(alpha == 0 || alpha == 1) << times << " at " << step << ": " << alpha;
            visible.Update(0.125f);
        }
    }
}

TEST(PlantVisibilityTest, ANegativeFadeIsRefusedNamingIt)
{
    PlantVisibility visible(1.0f, 0.0f, -5.0f, 0.0f);
    EXPECT_TRUE(Refuses([&] { static_cast<void>(visible.GetAlpha()); }, "PlantVisibility.cpp", {"change \"-5\""}));
}

TEST_F(WaterPlantLayersTest, TheSizeComesFromTheNormalLayersAtTheFloorScale)
{
    Picture("a", 30, 40);
    Picture("b", 50, 60);
    struct Case {
        const char* layers;
        float width;
        float height;
    };
    const Case cases[] = {
        {R"(<static textureId="a" x="5" y="2"/>)", 35, 42},
        // A swinging picture reaches from its pivot; half its height counts.
        {R"(<rotation textureId="b" x="3" y="4" pivotX="10" pivotY="0" maxShift="5" cyclic="false"/>)", 43, 34},
        // A flare or a fading picture adds height but no width.
        {R"(<static textureId="a" x="0" y="0"/><flare textureId="b" x="0" y="10" flareLife="1" flareOnce="false"
             minFlarePause="1" maxFlarePause="2" beforeFirstFlare="0"/>)",
         30, 70},
        {R"(<alpha textureId="b" x="20" y="0" visible="1" hide="1" change="1" variety="0"/>)", 0, 60},
        // The fish-effect layer has no picture.
        {R"(<static textureId="a" x="0" y="0"/><onFishEffect name="Bloom" x="500" y="500"/>)", 30, 40},
        // A mask is measured like a picture.
        {R"(<static maskId="b" x="0" y="0"/>)", 50, 60},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::string inner = std::string("<layers>") + c.layers + "</layers>";
        ObjectSmartPointer<ExtendedWaterPlantControl> plant = MakePlant(inner, 400, 100, UNFOGGED);
        EXPECT_EQ(plant->GetWidth(), c.width) << c.layers;
        EXPECT_EQ(plant->GetHeight(), c.height) << c.layers;
        // At floor y 160 a fogged plant is drawn at 0.8 of its size.
        ObjectSmartPointer<ExtendedWaterPlantControl> far = MakePlant(inner, 400, 160);
        EXPECT_NEAR(far->GetWidth(), 0.8f * c.width, 1e-4) << c.layers;
        EXPECT_NEAR(far->GetHeight(), 0.8f * c.height, 1e-4) << c.layers;
    }
    // The mirrored set does not enter.
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = MakePlant(
        R"(<layers><static textureId="a" x="0" y="0"/></layers><mirrored><static textureId="b" x="0" y="0"/></mirrored>)",
        400, 100, UNFOGGED + std::string(" mirror=\"true\""));
    EXPECT_EQ(plant->GetWidth(), 30);
}

TEST_F(WaterPlantLayersTest, OnlySolidPixelsOfTheLayersAreHit)
{
    // The leaf's left half is solid; the mask marks its own top right corner.
    Picture("leaf", 20, 30, [](int x, int) { return x < 10; });
    Picture("mask", 20, 30, [](int x, int y) { return x >= 15 && y >= 25; });
    ObjectSmartPointer<ExtendedWaterPlantControl> plant = MakePlant(
        R"(<ground groundLine="4"/><layers><static textureId="leaf" x="10" y="0"/><static maskId="mask" x="10" y="0"/>
           <onFishEffect name="Bloom" x="0" y="0"/></layers>)",
        400, 100, UNFOGGED + std::string(" canBeMirrored=\"true\""));
    struct Case {
        int x;
        int y;
        bool hit;
    };
    // Local points: the layers stand 10 to the right; the ground line lifts the picture by 4.
    const Case cases[] = {
        {10, -4, true}, {19, -4, true},  {20, -4, false}, {9, -4, false}, {10, 25, true},  {10, 26, false},
        {26, 21, true}, {24, 21, false}, {26, 20, false}, {29, 25, true}, {30, 25, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plant->IsOpaqueAt(c.x, c.y), c.hit) << c.x << "," << c.y;
    // Mirrored, the plant's 30 columns run the other way.
    plant->ExecuteCommand("mirror");
    ASSERT_TRUE(plant->IsMirrored());
    for (const Case& c : cases)
        EXPECT_EQ(plant->IsOpaqueAt(30 - c.x, c.y), c.hit) << "mirrored " << c.x << "," << c.y;
}

TEST_F(WaterPlantLayersTest, TheMouseHitsOnASolidPixelOrOneBesideIt)
{
    // One solid pixel at (7, 5) of a 16 x 10 picture.
    Picture("dot", 16, 10, [](int x, int y) { return x == 7 && y == 5; });
    ObjectSmartPointer<ExtendedWaterPlantControl> plant =
        MakePlant(R"(<disallowed centerX="0" centerY="0"/><layers><static textureId="dot" x="0" y="0"/></layers>)", 400,
                  100, UNFOGGED);
    // The plant's middle stands at its x: the picture starts 8 to the left.
    const int px = 400 - 8 + 7;
    const int py = 100 + 5;
    struct Case {
        int x;
        int y;
        bool over;
    };
    const Case cases[] = {
        {px, py, true},          {px + 1, py, true},  {px - 1, py, true},  {px, py + 1, true},    {px, py - 1, true},
        {px + 1, py + 1, false}, {px + 2, py, false}, {px, py - 2, false}, {px - 400, py, false},
    };
    for (const Case& c : cases) {
        MoveMouse(plant, c.x, c.y);
        EXPECT_EQ(plant->IsMouseOver(), c.over) << c.x << "," << c.y;
    }
}

TEST_F(WaterPlantLayersTest, AFixedPlantTakesNoMouse)
{
    Picture("leaf", 20, 20);
    ObjectSmartPointer<ExtendedWaterPlantControl> plant =
        MakePlant(R"(<layers><static textureId="leaf" x="0" y="0"/></layers>)", 400, 100, UNFOGGED);
    EXPECT_TRUE(plant->IsMouseIgnored());
    MoveMouse(plant, 400, 110);
    EXPECT_FALSE(plant->IsMouseOver());
    EXPECT_TRUE(plant->SaveState() == NULL);
}

TEST_F(WaterPlantLayersTest, ALayerOfNoKnownKindIsReported)
{
    Picture("leaf", 20, 20);
    ObjectSmartPointer<ExtendedWaterPlantControl> plant;
    EXPECT_TRUE(Refuses([&] { plant = MakePlant(R"(<layers><waving textureId="leaf" x="0" y="0"/></layers>)"); },
                        "ExtendedWaterPlantLayers.cpp", {"<waving>"}));
}

} // namespace CZ_TEST_FILE
