#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scenery/SpriteRolShowVariable.h"
#include "game/tank/scenery/SpriteVariable.h"
#include "../FloorSound.h"
#include "../SpriteFixture.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

// A step of the timelines below: a power of two, so that the timers reach
// their marks exactly.
constexpr float STEP = 0.125f;
constexpr std::size_t STEP_FRAMES = 5512;

const char* const VARIABLE = "2 Dno";

// What a draw showed, in short: each picture's name, the alpha it was drawn
// with, "+" when added to what was there, and the part of it shown.
struct Shown {
    std::string name;
    float alpha;
    bool additive;
    float vFrom, vTo;
};

class VariableSpriteTest : public BackgroundSpriteTest {
protected:
    void SetUp() override
    {
        BackgroundSpriteTest::SetUp();
        PermanentStorage::SetLocalInt(VARIABLE, 0);
        ASSERT_NO_FATAL_FAILURE(OpenFloorSound());
    }

    template <class Kind>
    std::vector<Shown> Show(const ObjectSmartPointer<Kind>& sprite)
    {
        std::vector<Shown> shown;
        for (const DrawnPicture& d : DrawOnce(sprite))
            shown.push_back(
                {d.name, d.deviceAlpha, d.blendMode == RenderDevice::BLEND_ADDITIVE, d.window.yStart, d.window.yEnd});
        EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
        return shown;
    }

    // Whether the step's sound was heard.
    static bool Heard() { return soundcapture::Heard(soundcapture::Pull(STEP_FRAMES)) > 1.0; }
};

void ExpectShown(const std::vector<Shown>& shown, const std::vector<Shown>& expected, const std::string& when)
{
    ASSERT_EQ(shown.size(), expected.size()) << when;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        EXPECT_EQ(shown[k].name, expected[k].name) << when;
        EXPECT_NEAR(shown[k].alpha, expected[k].alpha, 2e-3) << when << " " << shown[k].name;
        EXPECT_EQ(shown[k].additive, expected[k].additive) << when << " " << shown[k].name;
        EXPECT_NEAR(shown[k].vFrom, expected[k].vFrom, 1e-4) << when << " " << shown[k].name;
        EXPECT_NEAR(shown[k].vTo, expected[k].vTo, 1e-4) << when << " " << shown[k].name;
    }
}

} // namespace

TEST_F(VariableSpriteTest, APictureWhoseVariableTurnsOnWaitsThenFadesIn)
{
    ObjectSmartPointer<SpriteVariable> sprite(new SpriteVariable(Picture("coral", 20, 10), VARIABLE));
    EXPECT_TRUE(Show(sprite).empty());
    sprite->Update(STEP);
    PermanentStorage::SetLocalInt(VARIABLE, 5);
    // Seen by the next update, which starts the wait.
    sprite->Update(STEP);
    EXPECT_TRUE(sprite->IsAppearing());
    struct Case {
        int steps;
        std::vector<Shown> shown;
    };
    const Case timeline[] = {
        {0, {}},
        {4, {}},
        {5, {{"coral", 0.25f, false, 0, 1}}},
        {6, {{"coral", 2.0f / 3, false, 0, 1}}},
        {7, {{"coral", 1, false, 0, 1}}},
        {12, {{"coral", 1, false, 0, 1}}},
    };
    int done = 0;
    for (const Case& c : timeline) {
        for (; done < c.steps; ++done)
            sprite->Update(STEP);
        ExpectShown(Show(sprite), c.shown, "after " + std::to_string(c.steps) + " steps");
    }
    EXPECT_FALSE(sprite->IsAppearing());

    // Back to 0: gone at once, before any update.
    PermanentStorage::SetLocalInt(VARIABLE, 0);
    EXPECT_TRUE(Show(sprite).empty());
}

TEST_F(VariableSpriteTest, APictureWhoseVariableIsOnAlreadyIsThereAtOnce)
{
    PermanentStorage::SetLocalInt(VARIABLE, 5);
    ObjectSmartPointer<SpriteVariable> sprite(new SpriteVariable(Picture("coral", 20, 10), VARIABLE));
    ExpectShown(Show(sprite), {{"coral", 1, false, 0, 1}}, "built");
    sprite->Update(STEP);
    EXPECT_FALSE(sprite->IsAppearing());
    ExpectShown(Show(sprite), {{"coral", 1, false, 0, 1}}, "updated");
}

TEST_F(VariableSpriteTest, ABoughtFloorRollsOutWithItsSoundThenGlows)
{
    ObjectSmartPointer<SpriteRolShowVariable> floor(
        new SpriteRolShowVariable(Picture("floor", 40, 16), Picture("mask", 40, 16), VARIABLE));
    floor->Update(STEP);
    PermanentStorage::SetLocalInt(VARIABLE, 1);
    floor->Update(STEP);
    EXPECT_FALSE(Heard());
    // Glow phases g: the picture at 1 - 0.4 g, the mask added at 0.2 g.
    auto glow = [](float g) {
        return std::vector<Shown>{{"floor", 1 - 0.4f * g, false, 0, 1}, {"mask", 0.2f * g, true, 0, 1}};
    };
    struct Case {
        int steps;
        // Steps since the last case in which the sample was heard.
        int heard;
        std::vector<Shown> shown;
    };
    const Case timeline[] = {
        // The wait of half a second.
        {1, 0, {}},
        {3, 0, {}},
        // The roll-out starts with the sample (in the fourth step), the shown
        // part and its soft edge growing.
        {5, 1, {{"floor", 0.25f, false, 0, 0.125f}, {"floor", 0.25f, false, 0.125f, 0.1875f}}},
        {6, 0, {{"floor", 0.5f, false, 0, 0.25f}, {"floor", 0.5f, false, 0.25f, 0.375f}}},
        {8, 0, {{"floor", 1, false, 0, 0.5f}, {"floor", 1, false, 0.5f, 0.75f}}},
        // The glow comes up and goes away.
        {12, 0, glow(0)},
        {13, 0, glow(1 - 0.175f / 0.3f)},
        {15, 0, glow(1)},
        {16, 0, glow(0.175f / 0.3f)},
        // Then the plain picture.
        {18, 0, {{"floor", 1, false, 0, 1}}},
        {30, 0, {{"floor", 1, false, 0, 1}}},
    };
    int done = 0;
    for (const Case& c : timeline) {
        int heard = 0;
        for (; done < c.steps; ++done) {
            floor->Update(STEP);
            heard += Heard() ? 1 : 0;
        }
        EXPECT_EQ(heard, c.heard) << "at step " << c.steps;
        ExpectShown(Show(floor), c.shown, "after " + std::to_string(c.steps) + " steps");
    }
}

TEST_F(VariableSpriteTest, TheRollOutsLeadingEdgeIsFeathered)
{
    ObjectSmartPointer<SpriteRolShowVariable> floor(
        new SpriteRolShowVariable(Picture("floor", 40, 16), Picture("mask", 40, 16), VARIABLE));
    floor->SetPosition(Point(100, 30));
    PermanentStorage::SetLocalInt(VARIABLE, 1);
    for (int step = 0; step <= 8; ++step)
        floor->Update(STEP);
    std::vector<DrawnPicture> quads = DrawOnce(floor);
    ASSERT_EQ(quads.size(), 2u);
    // Half rolled out: solid to 8 pixels up, fading out from there to 12.
    EXPECT_EQ(quads[0].corners[0], FPoint(100, 30));
    EXPECT_EQ(quads[0].corners[3], FPoint(140, 38));
    EXPECT_EQ(quads[1].corners[0], FPoint(100, 38));
    EXPECT_EQ(quads[1].corners[3], FPoint(140, 42));
    EXPECT_EQ(std::vector<int>(quads[0].alphas, quads[0].alphas + 4), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(std::vector<int>(quads[1].alphas, quads[1].alphas + 4), (std::vector<int>{255, 255, 0, 0}));
}

TEST_F(VariableSpriteTest, AFloorOwnedAlreadyLiesThereWithoutARollOut)
{
    PermanentStorage::SetLocalInt(VARIABLE, 1);
    ObjectSmartPointer<SpriteRolShowVariable> floor(
        new SpriteRolShowVariable(Picture("floor", 40, 16), Picture("mask", 40, 16), VARIABLE));
    for (int step = 0; step < 20; ++step) {
        floor->Update(STEP);
        EXPECT_FALSE(Heard());
        ExpectShown(Show(floor), {{"floor", 1, false, 0, 1}}, "step " + std::to_string(step));
    }
}

TEST_F(VariableSpriteTest, AFloorSoldDuringItsRollOutVanishesAtOnce)
{
    ObjectSmartPointer<SpriteRolShowVariable> floor(
        new SpriteRolShowVariable(Picture("floor", 40, 16), Picture("mask", 40, 16), VARIABLE));
    PermanentStorage::SetLocalInt(VARIABLE, 1);
    for (int step = 0; step <= 6; ++step)
        floor->Update(STEP);
    EXPECT_FALSE(Show(floor).empty());
    PermanentStorage::SetLocalInt(VARIABLE, 0);
    for (int step = 0; step < 20; ++step) {
        EXPECT_TRUE(Show(floor).empty()) << step;
        floor->Update(STEP);
    }
}

} // namespace CZ_TEST_FILE
