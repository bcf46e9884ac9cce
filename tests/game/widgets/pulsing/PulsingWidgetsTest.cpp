/*
 * Checks small widgets whose look depends on time: a bobbing arrow, a blinking picture, a line of
 * text that flashes on a message, an invitation that fades in, and also a row of stars that stands
 * still. Each is built from XML, moved on by Update and compared twice where possible, once by the
 * value it reports and once by the pixels it draws. Bad data has to be refused while building, so
 * those tests wrap Build in Refusal, which gives an empty string when nothing fails.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/core/failure/FailureContext.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/widgets/pulsing/ArrowControl.h"
#include "game/widgets/pulsing/BlinkingTextureControl.h"
#include "game/widgets/pulsing/ClickToStartControl.h"
#include "game/widgets/pulsing/FlashingStringControl.h"
#include "support/Failures.h"

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

// Channel error allowed where alpha blending rounds.
constexpr int TOLERANCE = 3;

// The factors kx and ky choose the side of the point (400, 300) on which the arrow stands.
// Amplitude and period have valid defaults, so a test can spoil one value at a time.
std::string Arrow(const std::string& kx, const std::string& ky, const std::string& amplitude = "30",
                  const std::string& period = "1")
{
    return "<ArrowControl><position x='400' y='300'/><texture textureId='white'/><parameters amplitude='" + amplitude +
           "' period='" + period + "' kx='" + kx + "' ky='" + ky + "' angle='0'/></ArrowControl>";
}

// The element listens to the name "label", and its flash lasts one second in all.
std::string Flashing(const std::string& maxAlpha, const std::string& align = "left")
{
    return "<FlashingStringControl><position x='100' y='100'/><messageReceiver name='label'/>"
           "<line fontName='money23' align='" +
           align + "' resourceName='AB'/><flash color='#ff0000' period='1.0' maxAlpha='" + maxAlpha +
           "'/></FlashingStringControl>";
}

} // namespace

using PulsingWidgetsTest = GameWidgetTest;

TEST_F(PulsingWidgetsTest, AnArrowNeedsOneSideAndPositiveTiming)
{
    struct Case {
        std::string xml;
        std::string failure;
    };
    // Exactly one of the two factors has to differ from zero: none and both are refused alike.
    // Amplitude and period have to be above zero. The last case shows that the same arrow with
    // good values is accepted.
    const Case cases[] = {
        {Arrow("0", "0"), "Assertion failed in PulsingWidgets.cpp"},
        {Arrow("1", "-1"), "Assertion failed in PulsingWidgets.cpp"},
        {Arrow("0", "1", "0"), "Assertion failed in PulsingWidgets.cpp"},
        {Arrow("0", "1", "30", "0"), "Assertion failed in PulsingWidgets.cpp"},
        {Arrow("0", "1", "30", "1"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(c.xml); }), c.failure) << c.xml;
}

TEST_F(PulsingWidgetsTest, AnArrowBobsTowardsItsPointOverOnePeriod)
{
    ObjectSmartPointer<Control> control = Build(Arrow("0", "-1"));
    auto arrow = As<ArrowControl>(control);
    EXPECT_FLOAT_EQ(arrow->GetPhase(), 0.5f);
    // Above the point: at phase 0.5 (s = 1) the centre is 1.1 x (10 + 60) / 2
    // = 38.5 above it, at phase 0 (s = 0) 0.9 x (10 + 30) / 2 = 18.
    struct Case {
        float dt;
        float phase;
        int litY;
        int darkY;
    };
    // The rows go on from each other: 0.5 + 0.5 = 1 wraps to 0, and 0 + 3.5 leaves 0.5. The lit
    // and dark heights change places between the two ends, so an arrow that did not move would
    // fail.
    const Case cases[] = {
        {0.0f, 0.5f, 338, 318},
        {0.5f, 0.0f, 318, 338},
        {3.5f, 0.5f, 338, 318}, // several whole periods leave the fraction
    };
    for (const Case& c : cases) {
        // A step of 0 is refused, as the end of this test checks, so the first row looks at the
        // arrow as built.
        if (c.dt > 0)
            control->Update(c.dt);
        EXPECT_NEAR(arrow->GetPhase(), c.phase, 1e-5f) << c.dt;
        Frame frame = DrawFrame([&] { control->Draw(); });
        EXPECT_EQ(frame.Scene(400, c.litY), WHITE) << c.dt;
        EXPECT_EQ(frame.Scene(400, c.darkY), BLACK) << c.dt;
        EXPECT_EQ(frame.Scene(400, 300), BLACK) << c.dt;
    }
    EXPECT_EQ(Refusal([&] { control->Update(0); }), "Assertion failed in PulsingWidgets.cpp");
}

TEST_F(PulsingWidgetsTest, OnlyTheSignOfTheArrowFactorMatters)
{
    // A negative factor puts the arrow on the side of the larger coordinate, as ky = -1 does in
    // the test above.
    ObjectSmartPointer<Control> small = Build(Arrow("-0.001", "0"));
    ObjectSmartPointer<Control> whole = Build(Arrow("-1", "0"));
    Frame a = DrawFrame([&] { small->Draw(); });
    Frame b = DrawFrame([&] { whole->Draw(); });
    // Right of the point: the 20-wide arrow's centre is 0.9 x (10 + 30) = 36 away.
    EXPECT_EQ(a.Scene(436, 300), WHITE);
    EXPECT_EQ(a.Scene(400, 300), BLACK);
    // The row takes in the point at 400 and the whole arrow around 436, so a difference in place
    // or size would show at its edges.
    for (int x = 380; x < 470; ++x)
        EXPECT_EQ(a.Scene(x, 300), b.Scene(x, 300)) << x;
}

TEST_F(PulsingWidgetsTest, ABlinkingPictureBreathesBetweenItsLevels)
{
    struct Case {
        std::string minAlpha, maxAlpha;
        float dt;
        float alpha;
    };
    // With a period of 2 s the alpha starts at the minimum, reaches the maximum after 1 s and is
    // halfway, (0.2 + 0.8) / 2 = 0.5, after 0.5 s. Four seconds are two whole periods and lead
    // back to the minimum. Equal levels are allowed and give a steady picture.
    const Case cases[] = {
        {"0.2", "0.8", 0.0f, 0.2f}, {"0.2", "0.8", 1.0f, 0.8f}, {"0.2", "0.8", 0.5f, 0.5f},
        {"0.2", "0.8", 4.0f, 0.2f}, {"0.5", "0.5", 1.0f, 0.5f}, {"0.5", "0.5", 0.3f, 0.5f},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Control> control =
            Build("<BlinkingTextureControl><position x='10' y='10'/><texture textureId='white'/><blinking period='2' "
                  "minAlpha='" +
                  c.minAlpha + "' maxAlpha='" + c.maxAlpha + "'/></BlinkingTextureControl>");
        if (c.dt > 0)
            control->Update(c.dt);
        EXPECT_NEAR(As<BlinkingTextureControl>(control)->GetAlpha(), c.alpha, 1e-5f) << c.dt;
        Frame frame = DrawFrame([&] { control->Draw(); });
        // White over black shows the alpha directly: 0.2 gives 51, 0.8 gives 204.
        EXPECT_NEAR(Red(frame.Scene(15, 15)), c.alpha * 255, TOLERANCE) << c.dt;
    }
    // One pair for each rule: the minimum is not below 0, not above the maximum, and the maximum
    // is not above 1.
    const std::string bad[][2] = {{"-0.1", "0.5"}, {"0.6", "0.5"}, {"0.2", "1.1"}};
    for (const auto& levels : bad)
        EXPECT_EQ(Refusal([&] {
                      Build("<BlinkingTextureControl><texture textureId='white'/><blinking period='2' minAlpha='" +
                            levels[0] + "' maxAlpha='" + levels[1] + "'/></BlinkingTextureControl>");
                  }),
                  "Assertion failed in PulsingWidgets.cpp")
            << levels[0] << " " << levels[1];
}

TEST_F(PulsingWidgetsTest, AFlashRisesToItsMaximumAndEndsAfterOnePeriod)
{
    ObjectSmartPointer<Control> control = Build(Flashing("0.5"));
    auto label = As<FlashingStringControl>(control);
    struct Step {
        const char* message;
        float dt;
        bool flashing;
        float alpha;
    };
    // The alpha climbs in a straight line to 0.5 at half the period and falls back to 0 at its
    // end. The second "flash" comes at 0.25 s, and the step after it reaches 0.5 s and the peak;
    // had it started anew, the alpha would be 0.25. Once the flash is over a new one can begin,
    // and the last row leaves it at its peak for the drawing below.
    const Step steps[] = {
        {nullptr, 0.3f, false, 0.0f},  {"flash", 0.0f, true, 0.0f},   {nullptr, 0.25f, true, 0.25f},
        {"flash", 0.25f, true, 0.5f}, // a second flash changes nothing
        {nullptr, 0.25f, true, 0.25f}, {nullptr, 0.25f, false, 0.0f}, {"flash", 0.5f, true, 0.5f},
    };
    for (const Step& s : steps) {
        if (s.message != nullptr)
            MessageServer::SendMessage("label", s.message);
        // Rows with a step of 0 check the state straight after the message, without an update.
        if (s.dt > 0)
            control->Update(s.dt);
        EXPECT_EQ(label->IsFlashing(), s.flashing) << s.dt;
        EXPECT_NEAR(label->GetFlashAlpha(), s.alpha, 1e-5f) << s.dt;
    }
    // At the peak, half of the red flash lies over the white text; beside the
    // glyphs nothing is drawn.
    Frame frame = DrawFrame([&] { control->Draw(); });
    // Red is full in both the white text and the flash. Green comes from the text alone, so half
    // of it is covered: 255 x 0.5 = 127.5.
    EXPECT_EQ(Red(frame.Scene(105, 105)), 255);
    EXPECT_NEAR(Green(frame.Scene(105, 105)), 128, TOLERANCE);
    EXPECT_EQ(frame.Scene(100 + AB_WIDTH + 4, 105), BLACK);
    // Only the beginning of the text is compared; the rest is left open.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("label", "flash twice"); }).substr(0, 5), "Error");
}

TEST_F(PulsingWidgetsTest, AFlashingLineChecksItsDataWhenBuilt)
{
    struct Case {
        std::string xml;
        std::string failure;
    };
    // The maximum alpha has to be above 0 and may be as high as 1. An alignment the line does not
    // know is refused as well, while "right" is accepted next to the default "left".
    const Case cases[] = {
        {Flashing("1.5"), "Assertion failed in PulsingWidgets.cpp"},
        {Flashing("0"), "Assertion failed in PulsingWidgets.cpp"},
        {Flashing("1"), ""},
        {Flashing("0.5", "middle"), "Assertion failed in PulsingWidgets.cpp"},
        {Flashing("0.5", "right"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(c.xml); }), c.failure) << c.xml;
    // The file that holds the bad value is named.
    std::string text = FailureText([] {
        // The context has to be alive while Build fails, so it is declared in the same block,
        // before the call.
        FailureContext context("game_screen.xml");
        Build(Flashing("1.5"));
    });
    EXPECT_NE(text.find("game_screen.xml"), std::string::npos) << text;
}

TEST_F(PulsingWidgetsTest, TheInvitationFadesInOnce)
{
    ObjectSmartPointer<Control> control =
        Build("<ClickToStartControl resourceName='AB' fontName='money23'><position x='400' y='300'/>"
              "</ClickToStartControl>");
    auto invitation = As<ClickToStartControl>(control);
    Frame start = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(start.Scene(400, 300), BLACK);
    // At 0.1 s the text stands at alpha 0.2, and its additive glow adds
    // 0.5 x |sin 0.4| x 0.2 of white on top.
    control->Update(0.1f);
    Frame early = DrawFrame([&] { control->Draw(); });
    // In numbers: sin 0.4 is about 0.389, so the glow is about 0.039, and the red expected below
    // is about 0.239 x 255 = 61.
    const float glow = 0.5f * std::fabs(std::sin(0.4f)) * 0.2f;
    EXPECT_NEAR(Red(early.Scene(400 - AB_WIDTH / 2 + 6, 300)), (0.2f + glow) * 255, TOLERANCE);
    // The alpha grows by 2 per second: after 0.1 s it is 0.2, after 0.25 s it is 0.5, and from
    // there on it stops at 1. The first row does not update and reads the value left by the step
    // above.
    const float steps[][2] = {{0.0f, 0.2f}, {0.15f, 0.5f}, {0.5f, 1.0f}, {3.0f, 1.0f}};
    for (const auto& step : steps) {
        if (step[0] > 0)
            control->Update(step[0]);
        EXPECT_NEAR(invitation->GetAlpha(), step[1], 1e-5f) << step[0];
    }
    // Centred on its point: the glyph "A" lies left of the centre.
    Frame shown = DrawFrame([&] { control->Draw(); });
    // Six pixels inside the left edge of the centred text. At full alpha the white is already at
    // 255, so the glow cannot change it.
    EXPECT_EQ(Red(shown.Scene(400 - AB_WIDTH / 2 + 6, 300)), 255);
    EXPECT_EQ(shown.Scene(400 - AB_WIDTH, 300), BLACK);
}

TEST_F(PulsingWidgetsTest, FiveStarsLightTheirFirstOnes)
{
    // The XML does not name these pictures; the control looks them up itself, so they have to be
    // registered before it is built.
    AddPicture("hint_star_enabled", 10, 10, 0xFFFFFFFFu);
    AddPicture("hint_star_disabled", 10, 10, 0xFF808080u);
    for (int lit = 1; lit <= 5; ++lit) {
        ObjectSmartPointer<Control> control = Build("<FiveStarsControl enabledStarsAmount='" + std::to_string(lit) +
                                                    "'><position x='400' y='300'/></FiveStarsControl>");
        // With two lit, for example, the stars probed at x = 350 and 375 are white and those at
        // 400, 425 and 450 grey.
        Frame frame = DrawFrame([&] { control->Draw(); });
        // (10 + 4 x 25) / 2 = 55 left of the centre, 25 apart.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(frame.Scene(345 + 25 * i + 5, 305), i < lit ? WHITE : GREY) << lit << " star " << i;
        EXPECT_EQ(frame.Scene(340, 305), BLACK);
    }
    // The nearest amounts outside 1 to 5, one on each side.
    for (const char* amount : {"0", "6"})
        EXPECT_EQ(Refusal([&] { Build(std::string("<FiveStarsControl enabledStarsAmount='") + amount + "'/>"); }),
                  "Assertion failed in PulsingWidgets.cpp");
}

} // namespace CZ_TEST_FILE
