// The sound layer first: the JPEG library's header defines TRUE and FALSE.
#include "game/gui/SoundsHeard.h"

#include "../DecorationFixture.h"
#include "game/tank/menu/GameLogoControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t BALL = 0xC00000u;
constexpr std::uint32_t WHITE = 0xFFFFFFu;
constexpr int BALL_SIZE = 32;

// Bubbles 100 apart along the logo's row, at (200, 300) on the screen.
std::string Logo(int bubbles, const std::string& options, const std::string& radius = "0",
                 const std::string& extra = "")
{
    std::string text = "<GameLogoControl><position x='200' y='300'/><options " + options + "/>";
    for (int j = 0; j < bubbles; ++j)
        text += "<bubble bottom='ball' letter='letter' letterX='0' letterY='0' radius='" + radius + "' x='" +
                std::to_string(100 * j) + "' y='0'/>";
    return text + extra + "</GameLogoControl>";
}

class GameLogoControlTest : public DecorationTest {
protected:
    void SetUp() override
    {
        DecorationTest::SetUp();
        Solid("ball", BALL_SIZE, BALL_SIZE, BALL);
        Solid("shine", BALL_SIZE, BALL_SIZE, 0x0000FF);
        Solid("bigShine", BALL_SIZE + 2, BALL_SIZE, 0x0000FF);
        Solid("letter", 8, 8, WHITE);
        Solid("plant", 40, 40, 0x00C000);
    }

    // Every logo plays its sound as it is made.
    SoundsHeard sounds{{GameLogoControl::SOUND}};
};

// Where the white letter's pixels lie, on average, in a box of the screen.
FPoint LetterCentre(const Frame& frame, int left, int bottom, int size)
{
    float x = 0, y = 0;
    int count = 0;
    for (int px = left; px < left + size; ++px)
        for (int py = bottom; py < bottom + size; ++py)
            if (Near(frame.Scene(px, py), WHITE, 0x30)) {
                x += float(px);
                y += float(py);
                ++count;
            }
    return count == 0 ? FPoint(-1, -1) : FPoint(x / float(count), y / float(count));
}

} // namespace

TEST_F(GameLogoControlTest, ItsSoundIsHeardOnceWhenItIsMade)
{
    ObjectSmartPointer<Control> logo = Build(Logo(1, "delta='0.2' showTime='1.0'"));
    EXPECT_EQ(sounds.Heard(), std::vector<std::string>{GameLogoControl::SOUND});
    for (int frame = 0; frame < 30; ++frame)
        logo->Update(1 / 30.0f);
    EXPECT_TRUE(sounds.Heard().empty());
}

// Bubble j comes in over its share of the show: progress = phase (n delta + 1) - j delta.
TEST_F(GameLogoControlTest, BubblesComeInOneAfterAnother)
{
    ObjectSmartPointer<GameLogoControl> five = BuildAs<GameLogoControl>(Logo(5, "delta='0.2' showTime='1.0'"));
    const struct {
        int j;
        float phase;
        float progress;
    } shares[] = {{0, 0, 0}, {0, 0.5f, 1}, {4, 0.4f, 0}, {4, 0.65f, 0.5f}, {4, 0.9f, 1}, {2, 0.2f, 0}};
    for (const auto& share : shares)
        EXPECT_NEAR(five->Progress(share.j, share.phase), share.progress, 1e-5f) << share.j << " " << share.phase;
    ObjectSmartPointer<GameLogoControl> together = BuildAs<GameLogoControl>(Logo(3, "delta='0' showTime='1.0'"));
    EXPECT_NEAR(together->Progress(2, 0.3f), 0.3f, 1e-6f);
}

// At the start nothing shows; half-way in, a bubble is three quarters big,
// half opaque and lower by 200 (1 - cos 0.5) scaled; once the show is over
// every bubble is full size, opaque and in place.
TEST_F(GameLogoControlTest, ABubbleDropsInGrowingAndBecomingOpaque)
{
    ObjectSmartPointer<GameLogoControl> logo = BuildAs<GameLogoControl>(Logo(2, "delta='0.5' showTime='2.0'"));
    Frame start = DrawFrame(logo);
    for (int x = 150; x < 350; x += 2)
        for (int y = 250; y < 340; y += 2)
            ASSERT_EQ(start.Scene(x, y), BLACK) << x << "," << y;

    // A quarter into the show the first bubble is half in, the second not yet.
    logo->Update(0.5f);
    EXPECT_NEAR(logo->GetPhase(), 0.25f, 1e-5f);
    Frame half = DrawFrame(logo);
    float drop = 0.75f * Bubble::DROP * (std::cos(-0.5f) - 1);
    int centreY = int(std::lround(300 + drop));
    EXPECT_TRUE(Near(half.Scene(190, centreY - 8), 0x600000u, 2)) << std::hex << half.Scene(190, centreY - 8);
    EXPECT_TRUE(Near(half.Scene(210, centreY + 8), 0x600000u, 2));
    // The letter, half opaque over the half-opaque back.
    EXPECT_TRUE(Near(half.Scene(200, centreY), 0xAF7F7Fu, 3)) << std::hex << half.Scene(200, centreY);
    EXPECT_EQ(half.Scene(186, centreY), BLACK) << "three quarters of 32 wide";
    EXPECT_EQ(half.Scene(214, centreY), BLACK);
    EXPECT_EQ(half.Scene(200, centreY + 14), BLACK);
    EXPECT_EQ(half.Scene(300, centreY), BLACK) << "the second bubble is not in yet";

    for (int frame = 0; frame < 20; ++frame)
        logo->Update(0.1f);
    EXPECT_TRUE(logo->IsComplete());
    Frame complete = DrawFrame(logo);
    for (int x : {0, 100}) {
        EXPECT_TRUE(Near(complete.Scene(200 + x - 14, 300 - 14), BALL, 2)) << x;
        EXPECT_TRUE(Near(complete.Scene(200 + x + 14, 300 + 14), BALL, 2)) << x;
        EXPECT_EQ(complete.Scene(200 + x, 300), WHITE) << x;
        EXPECT_EQ(complete.Scene(200 + x - 18, 300), BLACK) << x;
        EXPECT_EQ(complete.Scene(200 + x, 300 + 18), BLACK) << x;
    }
}

// The letter swings and bobs inside its bubble by up to the radius.
TEST_F(GameLogoControlTest, TheLettersSwing)
{
    ObjectSmartPointer<GameLogoControl> logo = BuildAs<GameLogoControl>(Logo(1, "delta='0' showTime='0.1'", "4"));
    logo->Update(0.2f);
    ASSERT_TRUE(logo->IsComplete());
    float lowest = 1000, highest = -1000;
    for (int frame = 0; frame < 60; ++frame) {
        for (int k = 0; k < 3; ++k)
            logo->Update(1 / 30.0f);
        FPoint centre = LetterCentre(DrawFrame(logo), 180, 280, 40);
        ASSERT_GE(centre._x, 0);
        EXPECT_NEAR(centre._x, 200, 2.5f);
        EXPECT_NEAR(centre._y, 300, 5.0f);
        lowest = std::min(lowest, centre._y);
        highest = std::max(highest, centre._y);
    }
    EXPECT_GT(highest - lowest, 2.0f);
}

// The plants behind the bubbles fade in with the show.
TEST_F(GameLogoControlTest, PlantsFadeInBehindTheBubbles)
{
    ObjectSmartPointer<GameLogoControl> logo = BuildAs<GameLogoControl>(
        Logo(1, "delta='0' showTime='2.0'", "0", "<plant textureId='plant' maxShift='0' x='-100' y='-20'/>"));
    logo->Update(1.0f);
    Frame half = DrawFrame(logo);
    EXPECT_TRUE(Near(half.Scene(120, 300), 0x006000u, 2)) << std::hex << half.Scene(120, 300);
    logo->Update(0.1f);
    logo->Update(1.0f);
    Frame complete = DrawFrame(logo);
    EXPECT_TRUE(Near(complete.Scene(120, 300), 0x00C000u, 2)) << std::hex << complete.Scene(120, 300);
}

TEST_F(GameLogoControlTest, BrokenBubblesAreReportedWhenTheLogoIsBuilt)
{
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {Logo(0, "delta='0.2' showTime='1.0'", "0",
              "<bubble bottom='ball' up='bigShine' letterX='0' letterY='0' radius='1' x='0' y='0'/>"),
         "bottom \"ball\" is 32x32, up \"bigShine\" is 34x32"},
        {Logo(0, "delta='0.2' showTime='1.0'", "0",
              "<bubble letter='letter' letterX='0' letterY='0' radius='1' x='0' y='0'/>"),
         "\"bottom\" or an \"up\""},
        {Logo(0, "delta='0.2' showTime='1.0'", "0",
              "<bubble bottom='bal' letterX='0' letterY='0' radius='1' x='0' y='0'/>"),
         "'bal'"},
        {"<GameLogoControl/>", "\"options\""},
    };
    for (const auto& broken : cases) {
        std::string report = BuildFailure(broken.text);
        EXPECT_NE(report.find(broken.says), std::string::npos) << broken.text << "\n" << report;
        EXPECT_NE(report.find("while reading the <GameLogoControl> element"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("while reading ") + SCREEN_FILE), std::string::npos) << report;
    }
    // Bottom and top of one size are fine.
    EXPECT_EQ(BuildFailure(Logo(0, "delta='0.2' showTime='1.0'", "0",
                                "<bubble bottom='ball' up='shine' letterX='0' letterY='0' radius='1' x='0' y='0'/>")),
              "");
}

} // namespace CZ_TEST_FILE
