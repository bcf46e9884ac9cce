#include "game/tank/menu/BubblesBackGround.h"
#include "../DecorationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t GREY = 0x808080u;
constexpr std::uint32_t BUBBLE = 0x4080C0u;

struct Column {
    int emitters = 3;
    int width = 600;
    int height = 200;
    std::string minPause = "1.0";
    std::string maxPause = "2.0";
    std::string minSpeed = "20.0";
    std::string maxSpeed = "40.0";
    std::string amplitude = "20.0";
    std::string period = "10.0";
    std::string blendMode = "alpha";
    // Constant full size by default.
    std::string ranges = "<range min='1.0' max='1.0'/>";
};

std::string Bubbles(const Column& d)
{
    return "<BubblesBackGround><position x='100' y='50'/><description textureId='bubble' width='" +
           std::to_string(d.width) + "' height='" + std::to_string(d.height) + "' minPause='" + d.minPause +
           "' maxPause='" + d.maxPause + "' minSpeed='" + d.minSpeed + "' maxSpeed='" + d.maxSpeed + "' amplitude='" +
           d.amplitude + "' period='" + d.period + "' blendMode='" + d.blendMode + "' emitters='" +
           std::to_string(d.emitters) + "'/><scale>" + d.ranges + "</scale></BubblesBackGround>";
}

class BubblesBackGroundTest : public DecorationTest {
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        Solid("bubble", 4, 4, BUBBLE);
    }

    // Every bubble's place on the screen: its column's wavy line at its height.
    static std::vector<FPoint> Places(const ObjectSmartPointer<BubblesBackGround>& bubbles)
    {
        std::vector<FPoint> places;
        for (int e = 0; e < bubbles->GetEmitterCount(); ++e)
            for (const BubblesBackGround::Bubble& bubble : bubbles->GetBubbles(e))
                places.emplace_back(100 + bubbles->EmitterX(e) + 20 * std::sin(bubble.height / 10), 50 + bubble.height);
        return places;
    }
};

} // namespace

// Right after construction every column is full: its oldest bubble passes the
// top before the emitter's next bubble is due. Younger, faster bubbles may
// have overtaken it; those above the top go with the first update.
TEST_F(BubblesBackGroundTest, TheColumnsAreFullFromTheStart)
{
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        Random::Srand(seed);
        ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(Column()));
        ASSERT_EQ(bubbles->GetEmitterCount(), 3);
        for (int e = 0; e < 3; ++e) {
            const std::vector<BubblesBackGround::Bubble>& column = bubbles->GetBubbles(e);
            ASSERT_GE(column.size(), 3u) << seed;
            float pause = bubbles->GetPause(e);
            EXPECT_GT(pause, 0) << seed;
            EXPECT_LE(pause, 2.0f) << seed;
            EXPECT_GE(column.front().height + column.front().speed * pause, 200.0f) << seed;
            for (const BubblesBackGround::Bubble& bubble : column) {
                EXPECT_GE(bubble.height, 0) << seed;
                EXPECT_GE(bubble.speed, 20 - 0.01f);
                EXPECT_LE(bubble.speed, 40);
            }
        }
    }
}

// Bubbles rise at their speeds (a long frame counts as a tenth of a second),
// leave once above the top and come at the emitters' pauses, so the columns
// stay full.
TEST_F(BubblesBackGroundTest, BubblesRiseLeaveAtTheTopAndKeepComing)
{
    ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(Column()));
    std::vector<float> expected;
    for (const BubblesBackGround::Bubble& bubble : bubbles->GetBubbles(1))
        if (bubble.height + 0.1f * bubble.speed <= 200)
            expected.push_back(bubble.height + 0.1f * bubble.speed);
    bubbles->Update(5.0f);
    const std::vector<BubblesBackGround::Bubble>& after = bubbles->GetBubbles(1);
    ASSERT_GE(after.size(), expected.size());
    ASSERT_LE(after.size(), expected.size() + 1);
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_FLOAT_EQ(after[k].height, expected[k]);
    std::size_t most = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        bubbles->Update(1 / 60.0f);
        for (int e = 0; e < 3; ++e) {
            ASSERT_FALSE(bubbles->GetBubbles(e).empty());
            for (const BubblesBackGround::Bubble& bubble : bubbles->GetBubbles(e))
                ASSERT_LE(bubble.height, 200.0f);
            most = std::max(most, bubbles->GetBubbles(e).size());
        }
    }
    // 200 high at 20 to 40 a second, one every 1 to 2 s: ten at once at most.
    EXPECT_LE(most, 11u);
}

// A bubble born in an update takes its speed, then the emitter's next
// interval, then its size profile from the random sequence, one draw each,
// so that a seeded sequence gives the same columns every time.
TEST_F(BubblesBackGroundTest, ABornBubbleDrawsSpeedThenIntervalThenProfile)
{
    Column d;
    d.emitters = 1;
    d.ranges = "<range min='0.5' max='1.5'/><range min='2.0' max='4.0'/>";
    ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(d));
    // Up to just before the next bubble is due.
    while (bubbles->GetPause(0) >= 0.05f)
        bubbles->Update(0.04f);
    float pause = bubbles->GetPause(0);
    std::size_t count = bubbles->GetBubbles(0).size();
    const float step = pause + 0.02f;
    Random::Srand(4321);
    bubbles->Update(step);
    const std::vector<BubblesBackGround::Bubble>& column = bubbles->GetBubbles(0);
    ASSERT_GE(column.size(), 1u);
    ASSERT_LE(column.size(), count + 1);
    const BubblesBackGround::Bubble& born = column.back();

    Random::Srand(4321);
    const float speed = 20 + RandomFloat(40 - 20);
    const float interval = 1 + RandomFloat(2 - 1);
    const float first = 0.5f + RandomFloat(1.5f - 0.5f);
    const float second = 2 + RandomFloat(4 - 2);
    float overdue = pause;
    overdue -= step;
    EXPECT_FLOAT_EQ(born.speed, speed);
    EXPECT_FLOAT_EQ(born.height, -speed * overdue);
    EXPECT_FLOAT_EQ(bubbles->GetPause(0), overdue + interval);
    ASSERT_EQ(born.scale.keys.size(), 2u);
    EXPECT_FLOAT_EQ(born.scale.keys[0].value, first);
    EXPECT_FLOAT_EQ(born.scale.keys[1].value, second);
}

// Each bubble is drawn centred on its column's wavy line, at its size.
TEST_F(BubblesBackGroundTest, EachBubbleIsDrawnOnItsWavyLine)
{
    ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(Column()));
    for (int step = 0; step < 3; ++step) {
        Frame frame = DrawFrame(bubbles);
        std::vector<FPoint> places = Places(bubbles);
        ASSERT_GE(places.size(), 9u);
        for (const FPoint& place : places) {
            int x = int(std::floor(place._x));
            int y = int(std::floor(place._y));
            if (y < 600) {
                EXPECT_EQ(frame.Scene(x, y), BUBBLE) << x << "," << y;
            }
        }
        // Between the columns there is only water.
        for (int y = 50; y < 250; y += 3)
            EXPECT_EQ(frame.Scene(250, y), BLACK);
        for (int frames = 0; frames < 30; ++frames)
            bubbles->Update(1 / 30.0f);
    }
}

TEST_F(BubblesBackGroundTest, EachBlendModeMixesTheBubblesWithWhatIsBelow)
{
    const struct {
        const char* mode;
        std::uint32_t seen;
    } modes[] = {{"alpha", BUBBLE}, {"add", 0xC0FFFFu}, {"multiply", 0x204060u}};
    for (const auto& mode : modes) {
        Column d;
        d.blendMode = mode.mode;
        ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(d));
        Frame frame = DrawFrame(bubbles, GREY);
        FPoint place = Places(bubbles).front();
        std::uint32_t pixel = frame.Scene(int(std::floor(place._x)), int(std::floor(place._y)));
        EXPECT_TRUE(Near(pixel, mode.seen, 2)) << mode.mode << " " << std::hex << pixel;
    }
}

// A size profile from nothing to nothing: the bubbles are born and vanish
// at (almost) no size, and are biggest on the way.
TEST_F(BubblesBackGroundTest, BubblesGrowAndShrinkByTheirProfiles)
{
    Column d;
    d.ranges = "<range min='0.0' max='0.0'/><range min='3.0' max='3.0'/><other min='0.0' max='0.0'/>";
    d.emitters = 2;
    d.width = 400;
    ObjectSmartPointer<BubblesBackGround> bubbles = BuildAs<BubblesBackGround>(Bubbles(d));
    for (const BubblesBackGround::Bubble& bubble : bubbles->GetBubbles(0)) {
        ASSERT_EQ(bubble.scale.keys.size(), 3u) << "every element after the first range counts";
        EXPECT_NEAR(bubble.scale.getGlobalFrame(0), 0, 0.002f);
        EXPECT_NEAR(bubble.scale.getGlobalFrame(0.5f), 3, 0.002f);
        EXPECT_NEAR(bubble.scale.getGlobalFrame(1), 0, 0.002f);
    }
    // Drawn over two and a half times as big (above 10 units) near half-way up.
    Frame frame = DrawFrame(bubbles);
    int lit = 0;
    for (const FPoint& place : Places(bubbles)) {
        float rise = place._y - 50;
        int x = int(std::floor(place._x));
        int y = int(std::floor(place._y));
        if (rise > 75 && rise < 125) {
            EXPECT_EQ(frame.Scene(x + 4, y), BUBBLE) << x << "," << y;
            ++lit;
        }
    }
    EXPECT_GT(lit, 0) << "a bubble half-way up";
}

TEST_F(BubblesBackGroundTest, OneEmitterStandsAtTheLeftEdgeAndNoneDrawsNothing)
{
    Column one;
    one.emitters = 1;
    ObjectSmartPointer<BubblesBackGround> single = BuildAs<BubblesBackGround>(Bubbles(one));
    EXPECT_EQ(single->EmitterX(0), 0);
    Frame frame = DrawFrame(single);
    for (const FPoint& place : Places(single))
        EXPECT_EQ(frame.Scene(int(std::floor(place._x)), int(std::floor(place._y))), BUBBLE);

    Column none;
    none.emitters = 0;
    ObjectSmartPointer<BubblesBackGround> empty = BuildAs<BubblesBackGround>(Bubbles(none));
    empty->Update(0.05f);
    Frame blank = DrawFrame(empty);
    for (int x = 0; x < 800; x += 5)
        for (int y = 0; y < 600; y += 5)
            ASSERT_EQ(blank.Scene(x, y), BLACK);
}

// Ranges in which the filling would never end (no pause, no rise) and other
// broken descriptions are refused, naming the values, the element and the file.
TEST_F(BubblesBackGroundTest, RangesThatNeverFillAndBrokenDescriptionsAreRefused)
{
    auto with = [](auto change) {
        Column d;
        change(d);
        return Bubbles(d);
    };
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {with([](Column& d) {
             d.minPause = "0";
             d.maxPause = "0";
         }),
         "minPause 0 to maxPause 0"},
        {with([](Column& d) { d.minPause = "0"; }), "minPause 0 to maxPause 2"},
        {with([](Column& d) {
             d.minSpeed = "0";
             d.maxSpeed = "0";
         }),
         "minSpeed 0 to maxSpeed 0"},
        {with([](Column& d) {
             d.minSpeed = "-5";
             d.maxSpeed = "10";
         }),
         "minSpeed -5 to maxSpeed 10"},
        {with([](Column& d) {
             d.minSpeed = "30";
             d.maxSpeed = "10";
         }),
         "minSpeed 30 to maxSpeed 10"},
        {with([](Column& d) { d.blendMode = "screen"; }), "blendMode \"screen\""},
        {with([](Column& d) { d.emitters = -2; }), "emitters -2"},
        {with([](Column& d) { d.ranges = ""; }), "\"range\""},
        {"<BubblesBackGround><scale><range min='0' max='1'/></scale></BubblesBackGround>", "\"description\""},
        {with([](Column&) {}).replace(Bubbles(Column()).find("bubble'"), 6, "nothing"), "'nothing'"},
    };
    for (const auto& broken : cases) {
        std::string report = BuildFailure(broken.text);
        EXPECT_NE(report.find(broken.says), std::string::npos) << broken.text << "\n" << report;
        EXPECT_NE(report.find("while reading the <BubblesBackGround> element"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("while reading ") + SCREEN_FILE), std::string::npos) << report;
    }
}

} // namespace CZ_TEST_FILE
