/*
 * Checks how a changer fades from one picture to the next and works through its waiting changes,
 * by stepping it with Update and reading back the colour it draws. The test pictures fill one
 * channel each, so the value of a channel is the share of its picture in the blend, in 255ths.
 * During a change, a step takes time * speed off the share of the old picture, which starts at 1,
 * so the expected numbers follow from the speed given to the constructor.
 */
#include "game/movies/MovieFixture.h"

#include "game/movies/animation/ME_SmoothTextureChanger.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The colours have full alpha, which the scene's pixels leave out, so the expectations mask it off
// with 0xFFFFFF.
const std::uint32_t RED = 0xFFFF0000u;
const std::uint32_t BLUE = 0xFF0000FFu;
const std::uint32_t GREEN = 0xFF00FF00u;
const int SIDE = 8;
const int AT = 100;

// The channel of a colour that the picture of each test colour fills.
int Red(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF); }
int Green(std::uint32_t rgb) { return int((rgb >> 8) & 0xFF); }
int Blue(std::uint32_t rgb) { return int(rgb & 0xFF); }

class SmoothTextureChangerTest : public MovieTextureTest {
protected:
    void SetUp() override
    {
        // The base class comes first, as the pictures are uploaded to the device it prepares.
        MovieTextureTest::SetUp();
        red = SolidTexture(SIDE, SIDE, RED);
        blue = SolidTexture(SIDE, SIDE, BLUE);
        green = SolidTexture(SIDE, SIDE, GREEN);
    }

    void TearDown() override
    {
        // Resetting a picture also releases its device texture, so this has to happen before the
        // base class takes its part down.
        red.reset();
        blue.reset();
        green.reset();
        MovieTextureTest::TearDown();
    }

    // The colour drawn in the middle of the picture.
    std::uint32_t Drawn(ME_SmoothTextureChanger& changer)
    {
        Frame frame = DrawFrame([&] { changer.Draw(AT, AT); });
        return frame.Scene(AT + SIDE / 2, AT + SIDE / 2);
    }

    // The changers are given plain pointers to these pictures, so they must outlive every changer
    // in a test.
    OwnTexture red, blue, green;
};

} // namespace

TEST_F(SmoothTextureChangerTest, FadesAtItsSpeedWithTheLargerShareBelow)
{
    ME_SmoothTextureChanger changer(red.get(), 8.0f);
    EXPECT_EQ(Drawn(changer), RED & 0xFFFFFFu);
    changer.ChangeTexture(blue.get());

    // Share 1 -> 0.6: red below, blue over it at 0.4.
    changer.Update(0.05f);
    std::uint32_t first = Drawn(changer);
    EXPECT_NEAR(Red(first), 153, 2);
    EXPECT_NEAR(Blue(first), 102, 2);

    // 0.6 -> 0.2: blue below, red over it at 0.2.
    changer.Update(0.05f);
    std::uint32_t second = Drawn(changer);
    EXPECT_NEAR(Red(second), 51, 2);
    EXPECT_NEAR(Blue(second), 204, 2);

    // -0.2: blue is the picture, at a full share; what fell below 0 is dropped.
    changer.Update(0.05f);
    EXPECT_EQ(Drawn(changer), BLUE & 0xFFFFFFu);
    // Idle: any step, even none, changes nothing.
    changer.Update(0.0f);
    changer.Update(-1.0f);
    EXPECT_EQ(Drawn(changer), BLUE & 0xFFFFFFu);
}

TEST_F(SmoothTextureChangerTest, QueuedChangesFollowOneAnother)
{
    ME_SmoothTextureChanger changer(red.get(), 10.0f);
    changer.ChangeTexture(blue.get());
    // Green waits until blue is reached. If it took blue's place, the first whole change would
    // already show green.
    changer.ChangeTexture(green.get());
    // A whole change per update: blue, then green from a full share.
    changer.Update(0.1f);
    EXPECT_EQ(Drawn(changer), BLUE & 0xFFFFFFu);
    // 0.05 * 10 is half a change, so both pictures have a share of 0.5.
    changer.Update(0.05f);
    std::uint32_t half = Drawn(changer);
    EXPECT_NEAR(Blue(half), 127, 2);
    EXPECT_NEAR(Green(half), 127, 2);
    changer.Update(0.05f);
    EXPECT_EQ(Drawn(changer), GREEN & 0xFFFFFFu);
}

TEST_F(SmoothTextureChangerTest, ChangesAreToldApartByTexture)
{
    struct Case {
        const char* name;
        std::vector<char> changes;        // r, b, g
        std::vector<std::uint32_t> shown; // after each whole change
    };
    // In the third case blue is asked for again while green waits: blue moves behind green, so red
    // goes to green first and then to blue. Red, shown at the start, is ignored while idle but is
    // a real change once blue is waiting.
    const std::vector<Case> cases = {
        {"the picture shown while idle", {'r'}, {RED}},
        {"back to the picture shown during a change", {'b', 'r'}, {BLUE, RED}},
        {"a queued picture moves to the end", {'b', 'g', 'b'}, {GREEN, BLUE, BLUE}},
        {"the last queued picture again", {'b', 'g', 'g'}, {BLUE, GREEN, GREEN}},
    };
    for (const Case& c : cases) {
        // A new changer for each case, so that no waiting change is carried over.
        ME_SmoothTextureChanger changer(red.get(), 10.0f);
        for (char change : c.changes)
            changer.ChangeTexture(change == 'r' ? red.get() : change == 'b' ? blue.get() : green.get());
        for (std::uint32_t expected : c.shown) {
            changer.Update(0.1f);
            EXPECT_EQ(Drawn(changer), expected & 0xFFFFFFu) << c.name;
        }
    }
}

// Each action must be stopped by an assertion in the changer's own source. The last one is the
// counterpart of the idle steps above: a step of 0 is accepted while nothing changes, but refused
// once a change is waiting.
TEST_F(SmoothTextureChangerTest, ChecksItsArguments)
{
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    RectangleTexture* none = nullptr;
    const std::vector<Case> cases = {
        {"no start picture", [&] { ME_SmoothTextureChanger changer(none); }},
        {"no start picture at a speed", [&] { ME_SmoothTextureChanger changer(none, 8.0f); }},
        {"no start picture at no speed", [&] { ME_SmoothTextureChanger changer(none, 0.0f); }},
        {"a start picture at no speed", [&] { ME_SmoothTextureChanger changer(red.get(), 0.0f); }},
        {"no captioned start picture", [&] { ME_SmoothTextureChanger changer(CaptionedTexture{}); }},
        {"no new picture", [&] { ME_SmoothTextureChanger(red.get()).ChangeTexture(none); }},
        {"no new captioned picture", [&] { ME_SmoothTextureChanger(red.get()).ChangeTexture(CaptionedTexture{}); }},
        {"no step during a change",
         [&] {
             ME_SmoothTextureChanger changer(red.get());
             changer.ChangeTexture(blue.get());
             changer.Update(0.0f);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.action), "Assertion failed in ME_SmoothTextureChanger.cpp") << c.name;
}

TEST_F(SmoothTextureChangerTest, CaptionFadesWithItsPicture)
{
    // Both pictures are black, so any light comes from the caption. Two textures are needed all
    // the same, because changes are told apart by texture and asking for the one already shown
    // would start nothing.
    OwnTexture black = SolidTexture(40, 40, 0xFF000000u);
    OwnTexture gray = SolidTexture(40, 40, 0xFF000000u);
    CaptionedTexture captioned{black.get(), "A", "box16", 20, 20, 1.0f, Color(255, 255, 255)};
    ME_SmoothTextureChanger changer(captioned);
    // Centred on the point in both directions: the box covers 15..25 x 12..28.
    Frame shown = DrawFrame([&] { changer.Draw(AT, AT); });
    EXPECT_EQ(shown.Scene(AT + 20, AT + 20), 0xFFFFFFu);
    EXPECT_EQ(shown.Scene(AT + 10, AT + 20), 0x000000u);

    // Going to another picture: at u = 0.3 the caption's own alpha is 76,
    // inside the upper picture's 0.3.
    changer.ChangeTexture(gray.get());
    // A step of 0.1, which at the default speed of 7 takes 0.7 off the share.
    changer.Update(1.0f / 7.0f * 0.7f);
    Frame fading = DrawFrame([&] { changer.Draw(AT, AT); });
    // The share counts twice, once in the caption and once in the picture that carries it: 76.5 *
    // 76 / 255 is 22.8, cut to 22. Counted once, it would be about 76.
    int expected = int(255 * 0.3f * (76 / 255.0f));
    EXPECT_NEAR(Red(fading.Scene(AT + 20, AT + 20)), expected, 2);
}

} // namespace CZ_TEST_FILE
