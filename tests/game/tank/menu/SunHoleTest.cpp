#include "game/tank/menu/SunHole.h"
#include "../DecorationFixture.h"
#include "game/media/render/TextureMesh.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t GREY = 0x202020u;

std::string Hole(const std::string& attributes, const std::string& shape, const std::string& position = "100' y='50")
{
    return "<SunHole " + attributes + "><position x='" + position + "'/><animation animationId='light'/>" + shape +
           "</SunHole>";
}

class SunHoleTest : public DecorationTest {};

} // namespace

// The patch spans from the control's place to (xEnd, yEnd); the frames repeat
// twice across it, are added to what lies below and change every frameTime,
// one frame an update at most, in a loop.
TEST_F(SunHoleTest, ARectToAFarCornerAddsTheLoopedFramesRepeatedAcrossIt)
{
    ObjectSmartPointer<SunHole> hole =
        BuildAs<SunHole>(Hole("frameTime='0.1'", "<rect wScale='2' hScale='1' yEnd='90' xEnd='180'/>"));
    ASSERT_TRUE(hole->IsRect());
    // Frames after each further update of 0.06 s; the last update is a long
    // stall, which still moves one frame only.
    const struct {
        float dt;
        int frame;
    } steps[] = {{0, 0}, {0.06f, 0}, {0.06f, 1}, {0.06f, 1}, {0.06f, 2}, {0.06f, 2}, {0.06f, 0}, {1.0f, 1}};
    for (const auto& step : steps) {
        hole->Update(step.dt);
        ASSERT_EQ(hole->GetFrame(), step.frame);
        Frame frame = DrawFrame(hole, GREY);
        for (int x : {110, 150})
            EXPECT_TRUE(Near(frame.Scene(x, 70), GREY + LightLeft(step.frame), 2))
                << x << " " << std::hex << frame.Scene(x, 70);
        for (int x : {130, 170})
            EXPECT_TRUE(Near(frame.Scene(x, 70), GREY + LightRight(step.frame), 2))
                << x << " " << std::hex << frame.Scene(x, 70);
        for (Point outside : {Point(98, 70), Point(182, 70), Point(110, 48), Point(110, 92)})
            EXPECT_EQ(frame.Scene(outside.x, outside.y), GREY) << outside.x << "," << outside.y;
    }
}

TEST_F(SunHoleTest, FreeCornersTakeTheirAlphasCutToBytes)
{
    ObjectSmartPointer<SunHole> hole =
        BuildAs<SunHole>(Hole("",
                              "<rect wScale='1' hScale='1' x1='0' y1='64' x2='0' y2='0' x3='64' y3='0' x4='64' y4='64' "
                              "Alpha0='0.0' Alpha1='0.9' Alpha2='0.6' Alpha3='0.6'/>",
                              "200' y='100"));
    TextureMesh& mesh = hole->GetMesh();
    const struct {
        int i, j;
        FPoint point;
        int alpha;
    } corners[] = {
        {0, 1, FPoint(0, 64), 0}, {0, 0, FPoint(0, 0), 229}, {1, 0, FPoint(64, 0), 153}, {1, 1, FPoint(64, 64), 153}};
    for (const auto& corner : corners) {
        EXPECT_EQ(mesh.GetPoint(corner.i, corner.j), corner.point) << corner.i << corner.j;
        EXPECT_EQ(mesh.GetAlpha(corner.i, corner.j), corner.alpha) << corner.i << corner.j;
    }
    // Near the lower left corner the light shows at nine tenths; near the
    // upper left it fades out.
    Frame frame = DrawFrame(hole);
    std::uint32_t lower = frame.Scene(201, 101);
    std::uint32_t upper = frame.Scene(201, 162);
    EXPECT_NEAR(int(lower >> 16), int(0.9 * (LightLeft(0) >> 16)), 6) << std::hex << lower;
    EXPECT_LT(int(upper >> 16), 12) << std::hex << upper;
    EXPECT_EQ(frame.Scene(199, 101), BLACK);
    EXPECT_EQ(frame.Scene(266, 101), BLACK);
}

TEST_F(SunHoleTest, ARectWithOnlyItsWindowIsTheFrameTimesTheWindowAndOpaque)
{
    ObjectSmartPointer<SunHole> hole = BuildAs<SunHole>(Hole("", "<rect wScale='2' hScale='1'/>", "300' y='300"));
    EXPECT_EQ(hole->GetMesh().GetPoint(1, 1), FPoint(2 * LIGHT_SIZE, LIGHT_SIZE));
    Frame frame = DrawFrame(hole);
    EXPECT_EQ(frame.Scene(302, 305), LightLeft(0));
    EXPECT_EQ(frame.Scene(312, 305), LightRight(0));
    EXPECT_EQ(frame.Scene(318, 305), LightLeft(0));
    EXPECT_EQ(frame.Scene(330, 305), LightRight(0));
    EXPECT_EQ(frame.Scene(333, 305), BLACK);
    EXPECT_EQ(frame.Scene(302, 317), BLACK);
}

// The triangle's corners are its texture coordinates too, so the frame repeats
// once every unit; with "move" "up" it creeps up by up to one unit over
// eight seconds, then springs back.
TEST_F(SunHoleTest, ATriangleDriftsUpAndSpringsBack)
{
    ObjectSmartPointer<SunHole> hole = BuildAs<SunHole>(
        Hole("move='up' frameTime='100'", "<triangle x1='0' y1='0' x2='64' y2='0' x3='0' y3='64'/>", "300' y='200"));
    ASSERT_TRUE(hole->IsTriangle());
    auto lit = [](const Frame& frame, int x, int y) {
        std::uint32_t pixel = frame.Scene(x, y);
        return pixel == GREY + LightLeft(0) || pixel == GREY + LightRight(0);
    };
    Frame still = DrawFrame(hole, GREY);
    for (Point inside : {Point(302, 200), Point(330, 205), Point(360, 201), Point(302, 260), Point(330, 230)})
        EXPECT_TRUE(lit(still, inside.x, inside.y)) << inside.x << "," << inside.y;
    for (Point outside : {Point(302, 199), Point(299, 230), Point(340, 240), Point(365, 200)})
        EXPECT_EQ(still.Scene(outside.x, outside.y), GREY) << outside.x << "," << outside.y;
    for (int k = 0; k < 79; ++k)
        hole->Update(0.1f);
    // 7.9 s: nearly a whole unit up, the lowest row is left.
    Frame risen = DrawFrame(hole, GREY);
    for (int x : {302, 330, 360}) {
        EXPECT_EQ(risen.Scene(x, 200), GREY) << x;
        EXPECT_TRUE(lit(risen, x, 201)) << x;
    }
    hole->Update(0.15f);
    Frame back = DrawFrame(hole, GREY);
    for (int x : {302, 330, 360})
        EXPECT_TRUE(lit(back, x, 200)) << x;
}

TEST_F(SunHoleTest, WithBothShapesTheRectIsTaken)
{
    ObjectSmartPointer<SunHole> hole = BuildAs<SunHole>(
        Hole("", "<rect wScale='1' hScale='1'/><triangle x1='0' y1='0' x2='64' y2='0' x3='0' y3='64'/>"));
    EXPECT_TRUE(hole->IsRect());
    EXPECT_FALSE(hole->IsTriangle());
}

// Each report names the element and the screen file, and what is wrong.
TEST_F(SunHoleTest, BrokenElementsAreReportedWithTheElementAndTheFile)
{
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {Hole("", ""), "\"rect\" or a \"triangle\""},
        {"<SunHole><rect wScale='1' hScale='1'/></SunHole>", "\"animation\""},
        {"<SunHole><animation animationId='dark'/><rect wScale='1' hScale='1'/></SunHole>", "'dark'"},
        {Hole("", "<rect wScale='1' hScale='1' yEnd='100'/>"), ""},
        {Hole("", "<triangle x1='0' y1='0' x2='64' y2='0' x3='0'/>"), ""},
    };
    for (const auto& broken : cases) {
        std::string report = BuildFailure(broken.text);
        EXPECT_NE(report.find("while reading the <SunHole> element"), std::string::npos) << broken.text << "\n"
                                                                                         << report;
        EXPECT_NE(report.find(std::string("while reading ") + SCREEN_FILE), std::string::npos) << report;
        EXPECT_NE(report.find(broken.says), std::string::npos) << report;
    }
}

// The report of a missing shape passes over while another failure unwinds
// (its report is the one that counts); the hole so built still refuses to
// draw, before it touches the device's state.
TEST_F(SunHoleTest, AHoleBuiltWithoutAShapeRefusesToDraw)
{
    ObjectSmartPointer<Control> shapeless;
    struct BuildWhileUnwinding {
        ObjectSmartPointer<Control>& into;
        ~BuildWhileUnwinding() { into = Build(Hole("", "")); }
    };
    try {
        BuildWhileUnwinding build{shapeless};
        throw std::runtime_error("an earlier failure");
    } catch (const std::runtime_error&) {
    }
    ASSERT_TRUE(shapeless != NULL);
    StartFrame();
    std::string report = FailureText([&] { shapeless->Draw(); });
    FinishFrame();
    EXPECT_EQ(RefusalIn(report), "Error: SunHole needs a \"rect\" or a \"triangle\" child to draw");
    EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
}

} // namespace CZ_TEST_FILE
