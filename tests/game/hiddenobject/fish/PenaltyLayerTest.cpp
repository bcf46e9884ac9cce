/*
 * Runs the penalty layer as a whole: three fish spawned together, their life times and removal,
 * the bubbles in the layer, and the clicks that either of them takes. SetUp loads the level's Lua
 * script for the fish speeds and writes a constants file with known bubble values, then builds the
 * layer. Run advances the layer in fixed steps and delivers posted messages after each one, so
 * timings are checked just before and just after the moment they fall due.
 */
#include "game/hiddenobject/levels/LevelSounds.h"
#include "SwimFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/core/geometry/Math.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/fish/PenaltyLayer.h"
#include "game/hiddenobject/fish/ScriptPenaltyFishSpeeds.h"
#include "game/storage/GameplayConst.h"
#include "support/Failures.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

using Names = std::vector<std::string>;

constexpr float STEP = 0.05f;
// Must equal the lifeTime that SetUp writes into the fish template; the four bubble values below
// go into the constants file instead.
constexpr float LIFE_TIME = 2.0f;
constexpr float SURFACE_HEIGHT = 100.0f;
constexpr float SURFACE_TIME = 4.0f;
constexpr float BURST_TIME = 0.5f;
constexpr float KILL_DELAY = 0.2f;

// A gameplay constant; a range's upper end lies 0.001 above its lower one,
// so that every draw from it gives the lower end.
std::string Constant(const std::string& name, const std::string& type, float value)
{
    // std::to_string prints six decimals, so 0.5 becomes "0.500000" and the 0.001 between a
    // range's two ends survives the way through the file.
    return "<Variable name=\"" + name + "\" type=\"" + type + "\" value=\"" + std::to_string(value) + "\"/>";
}

std::string Range(const std::string& name, float low)
{
    return Constant(name + "Min", "float", low) + Constant(name + "Max", "float", low + 0.001f);
}

} // namespace

// The search field's penalty layer with the level script's fish speeds, a
// "penaltyfish2" that lives two seconds, and bubbles of a white 20 x 20
// picture that rise 100 units in 4 s without swaying.
class PenaltyLayerTest : public SwimTest {
protected:
    ~PenaltyLayerTest() noexcept override {}

    void SetUp() override
    {
        SwimTest::SetUp();
        // The fish speeds come from Lua, so the state and its bindings must exist before the level
        // script runs.
        ScriptMap::OpenLuaState();
        ScriptMap::RegisterLuaBindings();
        std::ifstream script(std::string(CZ_LEVEL_DATA_DIR) + "/LevelScript.lua");
        std::stringstream text;
        text << script.rdbuf();
        ScriptMap::RunString(text.str());
        if (TemplateLib::IsTemplateRegistered(PenaltyLayer::FISH_TEMPLATE))
            TemplateLib::UnregisterTemplate(PenaltyLayer::FISH_TEMPLATE);
        TemplateLib::RegisterTemplate(PenaltyLayer::FISH_TEMPLATE,
                                      ParseElement("<template>" + FishXml() +
                                                   "<lifeTime value='2'/><bubbles minPeriod='0.5' maxPeriod='1.5'/>"
                                                   "</template>"));
        // The name is the one given as PenaltyBubbleTexture below. Half of its 20 units, 10, is
        // the rim from which the click test measures.
        AddPicture("penalty_bubble", 20, 20, 0xFFFFFFFFu);
        TempDir::Write(
            folder.File("penalty.xml"),
            "<GameplayConstants><Variable name=\"PenaltyBubbleTexture\" type=\"string\" "
            "value=\"penalty_bubble\"/>" +
                Range("PenaltyBubblesScale", 1) + Range("PenaltyBubblesSurfaceHeight", SURFACE_HEIGHT) +
                Range("PenaltyBubblesSurfaceTime", SURFACE_TIME) + Range("PenaltyBubbleKillDelay", KILL_DELAY) +
                Constant("PenaltyBubblesBurstTime", "float", BURST_TIME) +
                Constant("PenaltyBubblesAppearTime", "float", 0.5f) + Constant("PenaltyBubblesDx", "float", 0) +
                "<Variable name=\"PenaltyBubbleRenderAdd\" type=\"bool\" value=\"false\"/>"
                "</GameplayConstants>");
        GameplayConst::LoadFromFile(folder.File("penalty.xml"));
        field = std::make_unique<RecordingReceiver>("GameField", heard);
        sounds = std::make_unique<LevelSounds>();
        layer = std::make_unique<PenaltyLayer>(speeds);
    }

    void TearDown() override
    {
        MessageServer::ProcessPostedMessages();
        layer.reset();
        field.reset();
        sounds.reset();
        SwimTest::TearDown();
    }

    // Frames of the layer; the bubble posts of the fish go to the double.
    void Run(float seconds)
    {
        // The half step taken off the end keeps rounding in the summed t from adding a frame:
        // Run(0.15f) stops at t < 0.125 and so takes exactly three steps, at 0, 0.05 and 0.1.
        for (float t = 0; t < seconds - STEP / 2; t += STEP) {
            layer->Update(STEP);
            MessageServer::ProcessPostedMessages();
        }
    }

    int Leaving() const
    {
        int count = 0;
        for (const ObjectSmartPointer<PenaltyFish>& fish : layer->GetFishes())
            count += fish->IsLeaving() ? 1 : 0;
        return count;
    }

    Lines heard;
    std::unique_ptr<RecordingReceiver> field;
    std::unique_ptr<LevelSounds> sounds;
    ScriptPenaltyFishSpeeds speeds;
    std::unique_ptr<PenaltyLayer> layer;
};

TEST_F(PenaltyLayerTest, FishLiveTheirLifeTimeThenLeaveAndAreRemovedAndTheirBubblesBurstSoonAfter)
{
    layer->SpawnFish(false);
    ASSERT_EQ(layer->GetFishes().size(), 3u);
    EXPECT_EQ(sounds->Heard(), Names{"bad_fish_appear"});
    layer->SpawnFish(false);
    EXPECT_EQ(layer->GetFishes().size(), 3u) << "never more than three";
    // Whatever the second call sounded is dropped here, so the later check hears nothing but the
    // leaving.
    sounds->Heard();

    // This runs 38 steps, 1.9 seconds; the 0.15 below brings it to 2.05, one step past the life
    // time.
    Run(LIFE_TIME - 0.1f);
    EXPECT_EQ(Leaving(), 0);
    EXPECT_FALSE(heard.empty()) << "they blow bubbles meanwhile";
    // The fishes' own bubble posts end in the double, so the test hands the layer a bubble itself.
    layer->AddBubble(FPoint(400, 100));
    Run(0.15f);
    EXPECT_EQ(Leaving(), 3) << "all leave as their life time ends";
    EXPECT_EQ(sounds->Heard(), Names{}) << "leaving by itself is silent";
    ObjectSmartPointer<PenaltyBubble> bubble = layer->GetBubbles().front();
    // The script hurries a fleeing fish: off the screen within seconds.
    float time = 0;
    while (!layer->GetFishes().empty() && time < 20) {
        EXPECT_GT(bubble->GetKillDelay(), 900) << "no kill delay while a fish swims";
        Run(STEP);
        time += STEP;
    }
    EXPECT_TRUE(layer->GetFishes().empty());
    EXPECT_LT(time, 10);
    // The delay of 0.2 has already been counted down by one step of 0.05, leaving 0.15. The
    // Run(0.2f) below covers that in three steps and has one to spare.
    EXPECT_NEAR(bubble->GetKillDelay(), KILL_DELAY - STEP, 1e-3) << "set in the step the last fish went";
    EXPECT_FALSE(bubble->IsBursting());
    Run(0.2f);
    EXPECT_TRUE(bubble->IsBursting());
    EXPECT_FALSE(bubble->IsClicked());
    Run(BURST_TIME + 0.1f);
    EXPECT_TRUE(layer->GetBubbles().empty());
}

TEST_F(PenaltyLayerTest, AClickNearAFishScaresItOffAndIsTakenEvenWhileItLeaves)
{
    layer->SpawnFish(false);
    sounds->Heard();
    // Half a second in, the fish are 1.5 seconds from leaving by themselves, so the clicked one
    // gets a head start and is the first to be removed.
    Run(0.5f);
    ObjectSmartPointer<PenaltyFish> fish = layer->GetFishes().front();
    FPoint at = fish->GetPosition();
    EXPECT_TRUE(layer->HitTest(at._x + 30, at._y + 30));
    EXPECT_TRUE(fish->IsLeaving());
    EXPECT_EQ(sounds->Heard(), Names{"fish_click"});
    EXPECT_EQ(Leaving(), 1) << "one fish per click, the first near it";
    // No update comes between the two clicks, so the same spot still meets the fish.
    EXPECT_TRUE(layer->HitTest(at._x + 30, at._y + 30)) << "a leaving fish still takes the click";
    EXPECT_EQ(sounds->Heard(), Names{}) << "but nothing sounds";
    float time = 0;
    while (layer->GetFishes().size() == 3 && time < 10) {
        Run(STEP);
        time += STEP;
    }
    EXPECT_EQ(layer->GetFishes().size(), 2u) << "removed at its exit";
    for (const ObjectSmartPointer<PenaltyFish>& other : layer->GetFishes())
        EXPECT_NE(other.GetUnchecked(), fish.GetUnchecked()) << "the clicked one went";
}

TEST_F(PenaltyLayerTest, HeldFishStayUntilReleasedThenLiveTheirWholeLifeTime)
{
    layer->SpawnFish(true);
    // Six seconds are three life times, none of which may count for a held fish.
    Run(3 * LIFE_TIME);
    EXPECT_EQ(Leaving(), 0);
    layer->ReleaseFish();
    Run(LIFE_TIME - 0.1f);
    EXPECT_EQ(Leaving(), 0);
    Run(0.15f);
    EXPECT_EQ(Leaving(), 3);
}

TEST_F(PenaltyLayerTest, ABubbleRisesToItsSurfaceAndTakesClicksOnlyWhileItFloats)
{
    layer->AddBubble(FPoint(400, 200));
    ObjectSmartPointer<PenaltyBubble> bubble = layer->GetBubbles().front();
    Run(1.0f);
    FPoint at = bubble->GetPosition();
    // One of the 4 seconds lifts the bubble by a quarter of 100, from 200 to 225.
    EXPECT_NEAR(at._y, 200 + SURFACE_HEIGHT * 1.0f / SURFACE_TIME, 1e-3);
    EXPECT_LE(std::fabs(at._x - 400), 60.0f) << "drifted sideways at most 60";
    // The appear time of 0.5 is over after one second, so the bubble is fully opaque and draws
    // pure white.
    EXPECT_EQ(bubble->GetAlpha(), 1.0f);
    Frame frame = DrawFrame([&] { layer->Draw(); });
    EXPECT_EQ(frame.Scene(Math::round(at._x), Math::round(at._y)), WHITE);
    EXPECT_EQ(frame.Scene(Math::round(at._x) + 12, Math::round(at._y)), BLACK);

    // The picture reaches 10 units from its centre, so 12 lies outside it and outside the extra
    // pixel of the hit area, while 10 still hits.
    EXPECT_FALSE(layer->HitTest(at._x + 12, at._y)) << "beyond its rim and a pixel";
    EXPECT_TRUE(layer->HitTest(at._x + 10, at._y));
    EXPECT_TRUE(bubble->IsBursting());
    EXPECT_TRUE(bubble->IsClicked());
    EXPECT_EQ(sounds->Heard(), Names{"bad_bubble_click"});
    EXPECT_FALSE(layer->HitTest(at._x, at._y)) << "a bursting bubble lets clicks through";
    Run(BURST_TIME + 0.1f);
    EXPECT_TRUE(layer->GetBubbles().empty());

    // Unclicked, it bursts at its surface.
    layer->AddBubble(FPoint(400, 200));
    bubble = layer->GetBubbles().front();
    Run(SURFACE_TIME - 0.1f);
    EXPECT_FALSE(bubble->IsBursting());
    Run(0.15f);
    EXPECT_TRUE(bubble->IsBursting());
    // After 81 steps, 4.05 seconds, the bubble stands at 200 + 101.25 = 301.25, a little beyond
    // its surface at 300.
    EXPECT_NEAR(bubble->GetPosition()._y, 200 + SURFACE_HEIGHT * (SURFACE_TIME + 0.05f) / SURFACE_TIME, 0.1f);
    // A bubble that is already bursting refuses another Burst with an assertion, so a caller has
    // to know its state first.
    EXPECT_EQ(Refusal([&] { bubble->Burst(true); }), "Assertion failed in PenaltyBubble.cpp");
}

} // namespace CZ_TEST_FILE
