#include "game/widgets/GameWidgetFixture.h"

#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/widgets/panel/PiratesBellControl.h"
#include "support/Failures.h"

#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The bell stands at (100, 100); its two pictures are white 20x20 squares at
// its corner, the shadows half-grey 100x200 panels, the ring a 5x5 square at
// the corner too.
const char* const BELL = "<PiratesBellControl><position x='100' y='100'/><bell textureId='square'/>"
                         "<bell1 textureId='square'/><bellShadow textureId='shadow'/>"
                         "<bell1Shadow textureId='shadow'/><ring textureId='dot'/></PiratesBellControl>";

// A press after a move to the point; the bell never captures it.
bool Click(ObjectSmartPointer<Control>& bell, int x, int y)
{
    ObjectSmartPointer<MouseMoveEvent> move(new MouseMoveEvent(x, y, false));
    bell->OnMouseMove(move);
    ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(false));
    bell->OnMouseDown(down);
    return down->IsMouseCaptured() || move->IsMouseHandled();
}

} // namespace

class PiratesBellTest : public GameWidgetTest {
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        AddPicture("square", 20, 20, 0xFFFFFFFFu);
        AddPicture("dot", 5, 5, 0xFFFFFFFFu);
        AddPicture("shadow", 100, 200, 0xFF808080u);
        AddPicture("wall", 200, 300, 0xFF808080u);
    }
};

TEST_F(PiratesBellTest, AtRestTheBellSwaysSlowlyAndRocksOnceInSeconds)
{
    ObjectSmartPointer<Control> control = Build(BELL);
    auto bell = As<PiratesBellControl>(control);
    // It starts in the middle of its swing.
    EXPECT_NEAR(bell->GetPhase(), 0.25f, 0.001f);
    EXPECT_NEAR(bell->GetSwingAngle(), 0.0f, 0.01f);
    EXPECT_NEAR(bell->GetRockAngle(), -1.0f, 1e-5f);
    struct Step {
        float dt;
        float phase, swingAngle, rockValue, rockDivisor;
    };
    const Step steps[] = {
        {0.75f, 0.5f, 0.8f, 0.09375f, 8}, // a quarter of the 3 s swing: its extreme, 0.2 x 4
        {1.5f, 0.0f, -0.8f, 0.28125f, 8}, // the other extreme, at phase 0
        {5.75f, 0.0f, -0.8f, 1.0f, 10},   // a phase past 1 starts again at 0; the rock turned at 8 s, at the idle pace
    };
    for (const Step& s : steps) {
        control->Update(s.dt);
        EXPECT_NEAR(bell->GetPhase(), s.phase, 1e-4f) << s.dt;
        EXPECT_NEAR(bell->GetSwingAngle(), s.swingAngle, 1e-3f) << s.dt;
        EXPECT_NEAR(bell->GetRockValue(), s.rockValue, 1e-4f) << s.dt;
        EXPECT_NEAR(bell->GetRockDivisor(), s.rockDivisor, 1e-4f) << s.dt;
    }
}

TEST_F(PiratesBellTest, AClickOnTheBellMakesItSwingHardRingOnceAndCalmDown)
{
    ObjectSmartPointer<Control> control = Build(BELL);
    auto bell = As<PiratesBellControl>(control);
    control->Update(1.05f); // to phase 0.6
    // Beside the pictures nothing happens, and the press is never taken.
    EXPECT_FALSE(Click(control, 150, 150));
    EXPECT_FLOAT_EQ(bell->GetSwingPeriod(), 3.0f);
    EXPECT_FALSE(Click(control, 110, 110));
    EXPECT_FLOAT_EQ(bell->GetSwingPeriod(), 0.8f);
    EXPECT_FLOAT_EQ(bell->GetRockDivisor(), 0.125f);
    EXPECT_FLOAT_EQ(bell->GetCooldown(), 5.0f);
    // "ship_bell" is not loaded here: each ring shows as the failed look-up.
    std::vector<float> rings;
    float maxAmplitude = 0;
    const float DT = 0.01f;
    for (int i = 1; i <= 600; ++i) {
        std::string failure = Refusal([&] { control->Update(DT); });
        if (!failure.empty()) {
            EXPECT_EQ(failure, "Assertion failed in SoundSystemImpl.cpp");
            rings.push_back(static_cast<float>(i) * DT);
        }
        maxAmplitude = std::max(maxAmplitude, bell->GetSwingAmplitude());
    }
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_GE(rings[0], 0.23f);
    EXPECT_LE(rings[0], 0.5f);
    EXPECT_FLOAT_EQ(maxAmplitude, 5.0f);
    // Six seconds on the swing is calm again and its period back near 3 s.
    EXPECT_NEAR(bell->GetSwingAmplitude(), 0.2f, 1e-4f);
    EXPECT_NEAR(bell->GetSwingPeriod(), 0.8f + 6.0f / 15, 0.01f);
    EXPECT_FLOAT_EQ(bell->GetCooldown(), 0.0f);
    EXPECT_FLOAT_EQ(bell->GetRockDivisor(), 10.0f);
}

TEST_F(PiratesBellTest, TheShadowsAreMultipliedOntoTheWallStripOnly)
{
    ObjectSmartPointer<Control> control = Build(BELL);
    Frame frame = DrawFrame([&] {
        registered["wall"]->Draw(50, 50);
        control->Draw();
    });
    struct Case {
        int x, y;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {140, 250, 0x202020u},                    // inside the strip (x 127..167): grey x half x half
        {180, 250, GREY},                         // beside it the wall is untouched
        {120, 250, GREY},      {110, 110, WHITE}, // the bell pictures are drawn wherever they are
        {102, 102, WHITE},                        // the ring
        {100, 330, GREY},                         // above the strip
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(frame.Scene(c.x, c.y), c.colour, 3))
            << c.x << "," << c.y << " " << std::hex << frame.Scene(c.x, c.y);
}

} // namespace CZ_TEST_FILE
