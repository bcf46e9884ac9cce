/*
 * Exercises the mesh-animated control by building it from small pieces of screen XML, stepping it
 * with Update and then looking at it from two sides. One side is the numbers it exposes: knot
 * offsets from rest, and each layer's time left and step length. The other is the pixels of a
 * drawn frame, compared with colours worked out by hand. Two string helpers write the XML, so a
 * test states just the attributes, knots, blend or grid it cares about. The last test feeds in
 * malformed layers and checks the text of the failure.
 */
#include "game/tank/menu/MeshAnimatedControl.h"
#include "../DecorationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t GREY = 0x808080u;
constexpr std::uint32_t WEED = 0x4080C0u;

// Knots of a 2 x 1 grid, column by column; knot 3 (column 1, row 1) may not move.
const char* const KNOTS = "<knot maxX='6' maxY='3'/><knot minX='-4' minY='-2' maxX='4' maxY='2'/>"
                          "<knot maxX='0' maxY='5'/><knot minX='2' minY='2' maxX='2' maxY='2'/>"
                          "<knot maxX='-6' maxY='0'/><knot minX='1' maxX='3' maxY='1'/>";

// The defaults fit together: six knots are what a grid of 2 columns and 1 row needs, (2 + 1) * (1
// + 1). A test that changes the grid or the knots alone gets a layer that is refused.
std::string Layer(const std::string& attributes, const std::string& knots = KNOTS, const std::string& blend = "",
                  const std::string& grid = "columns='2' rows='1'")
{
    return "<layer " + attributes + ">" + blend + "<texture textureId='weed'/><position x='10' y='20'/><distortion " +
           grid + " time='2.0'>" + knots + "</distortion></layer>";
}

// The control's place adds to the layer's own (10, 20), so a resting layer starts at (110, 120) on
// the screen.
std::string Mesh(const std::string& layers)
{
    return "<MeshAnimatedControl><position x='100' y='100'/>" + layers + "</MeshAnimatedControl>";
}

class MeshAnimatedControlTest : public DecorationTest {
protected:
    void SetUp() override
    {
        // The size of this picture fixes the pixel bounds used below: 64 x 32 from (110, 120)
        // covers x 110 to 173 and y 120 to 151.
        DecorationTest::SetUp();
        Solid("weed", 64, 32, WEED);
    }
};

} // namespace

// Over a minute of frames every knot stays inside its range, knots move
// (except the one whose range is a point), and synchronised layers keep one
// time line while free ones go their own ways.
TEST_F(MeshAnimatedControlTest, KnotsDriftInsideTheirRangesForAMinute)
{
    ObjectSmartPointer<MeshAnimatedControl> control = BuildAs<MeshAnimatedControl>(
        Mesh(Layer("") + Layer("") + Layer("synchronized='true'") + Layer("synchronized='true'")));
    ASSERT_EQ(control->GetLayers().size(), 4u);
    // The ranges of KNOTS as minX, minY, maxX, maxY, with 0 where the XML leaves a minimum out.
    // Knot 4 runs from 0 to -6, so its "maximum" is the smaller end; the checks below therefore
    // sort both ends with min and max.
    const float ranges[6][4] = {{0, 0, 6, 3}, {-4, -2, 4, 2}, {0, 0, 0, 5}, {2, 2, 2, 2}, {0, 0, -6, 0}, {1, 0, 3, 1}};
    float reach[4][6] = {};
    bool freeApart = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        control->Update(1 / 60.0f);
        const std::vector<MeshAnimatedControl::MeshLayer>& layers = control->GetLayers();
        EXPECT_FLOAT_EQ(layers[2].timeLeft, layers[3].timeLeft);
        EXPECT_FLOAT_EQ(layers[2].stepLength, layers[3].stepLength);
        // The free layers may agree in some frame by chance, so one differing frame in the whole
        // run is enough.
        freeApart = freeApart || layers[0].stepLength != layers[1].stepLength;
        for (int l = 0; l < 4; ++l)
            for (int c = 0; c <= 2; ++c)
                for (int r = 0; r <= 1; ++r) {
                    // Two rows of knots make a column, so column 2, row 1 is knot 1 + 2 * 2 = 5,
                    // the same order as in the XML.
                    int n = r + 2 * c;
                    FPoint offset = control->GetKnot(l, c, r) - control->GetRest(l, c, r);
                    const float* range = ranges[n];
                    float tolerance = 1e-3f;
                    ASSERT_GE(offset._x, std::min(range[0], range[2]) - tolerance) << l << " " << n << " " << frame;
                    ASSERT_LE(offset._x, std::max(range[0], range[2]) + tolerance) << l << " " << n << " " << frame;
                    ASSERT_GE(offset._y, std::min(range[1], range[3]) - tolerance) << l << " " << n << " " << frame;
                    ASSERT_LE(offset._y, std::max(range[1], range[3]) + tolerance) << l << " " << n << " " << frame;
                    // Keeps the greatest distance seen, x and y parts summed, from the range's
                    // first corner. Staying at 0 means the knot stood on that corner throughout.
                    reach[l][n] =
                        std::max(reach[l][n], std::abs(offset._x - range[0]) + std::abs(offset._y - range[1]));
                }
    }
    EXPECT_TRUE(freeApart);
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(reach[l][3], 0) << "a point range never moves";
        for (int n : {0, 1, 2, 4, 5})
            EXPECT_GT(reach[l][n], 0.5f) << l << " " << n;
    }
}

// With the grid at rest the layer's picture covers its place; a static layer
// draws its picture as it is; each blend word mixes it its own way.
TEST_F(MeshAnimatedControlTest, LayersAreDrawnAtTheirPlacesInTheirBlendModes)
{
    const char* still = "<knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/>"
                        "<knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/>";
    // Expected colours over the grey ground, channel by channel. ADD sums and stops at FF: 80 + 40
    // = C0, while 80 + 80 and 80 + C0 both give FF. MUL scales: 80 * 40 / FF is about 20. The
    // lower-case 'add' draws like no blend at all, so the words are case-sensitive.
    const struct {
        std::string blend;
        std::uint32_t seen;
    } modes[] = {{"", WEED},
                 {"<blend blendMode='ALPHA'/>", WEED},
                 {"<blend blendMode='ADD'/>", 0xC0FFFFu},
                 {"<blend blendMode='MUL'/>", 0x204060u},
                 {"<blend blendMode='add'/>", WEED}};
    for (const auto& mode : modes) {
        for (bool isStatic : {false, true}) {
            std::string layer = isStatic ? "<layer static='true'>" + mode.blend +
                                               "<texture textureId='weed'/><position x='10' y='20'/></layer>"
                                         : Layer("", still, mode.blend);
            ObjectSmartPointer<MeshAnimatedControl> control = BuildAs<MeshAnimatedControl>(Mesh(layer));
            control->Update(0.3f);
            Frame frame = DrawFrame(control, GREY);
            for (Point inside : {Point(110, 120), Point(173, 120), Point(110, 151), Point(140, 135)})
                EXPECT_TRUE(Near(frame.Scene(inside.x, inside.y), mode.seen, 2))
                    << mode.blend << isStatic << " " << inside.x << "," << inside.y << " " << std::hex
                    << frame.Scene(inside.x, inside.y);
            // One pixel beyond each of the four sides, so a picture shifted or stretched by a
            // pixel fails.
            for (Point outside : {Point(109, 120), Point(174, 120), Point(110, 119), Point(110, 152)})
                EXPECT_EQ(frame.Scene(outside.x, outside.y), GREY) << mode.blend << isStatic;
        }
    }
}

// A drifting knot carries its corner of the picture with it.
TEST_F(MeshAnimatedControlTest, TheDrawnPictureFollowsItsKnots)
{
    // Just knots 4 and 5, the right-hand column, have room to move, and only sideways, so the left
    // edge stays put while the right one travels up to 30 outwards.
    const char* rightGoesOut = "<knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/><knot maxX='0' maxY='0'/>"
                               "<knot maxX='0' maxY='0'/><knot maxX='30' maxY='0'/><knot maxX='30' maxY='0'/>";
    ObjectSmartPointer<MeshAnimatedControl> control = BuildAs<MeshAnimatedControl>(Mesh(Layer("", rightGoesOut)));
    float furthest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        control->Update(1 / 60.0f);
        float edge = control->GetKnot(0, 2, 0)._x;
        // Draws only when the edge has gone over 2 further than at the last drawing. Starting from
        // 0, the resting edge at 64 already passes, so at least one frame is compared.
        if (edge > furthest + 2) {
            furthest = edge;
            Frame drawn = DrawFrame(control);
            // The knot's x is relative to the layer, hence the 110. An edge at 70.4 gives 180:
            // pixel 178 must be covered and 181 black, which leaves room for rounding.
            int right = 110 + int(edge);
            EXPECT_TRUE(Near(drawn.Scene(right - 2, 120), WEED, 2)) << edge;
            EXPECT_EQ(drawn.Scene(right + 1, 120), BLACK) << edge;
        }
    }
    EXPECT_GT(furthest, 64 + 8.0f);
}

// Anything after the first layer element is a layer, whatever its name.
TEST_F(MeshAnimatedControlTest, EveryElementAfterTheFirstLayerIsALayer)
{
    ObjectSmartPointer<MeshAnimatedControl> control =
        BuildAs<MeshAnimatedControl>(Mesh(Layer("") + "<picture static='true'><texture textureId='weed'/></picture>"));
    ASSERT_EQ(control->GetLayers().size(), 2u);
    EXPECT_TRUE(control->GetLayers()[1].isStatic);
}

TEST_F(MeshAnimatedControlTest, BrokenLayersAreReportedWithTheElementAndTheFile)
{
    std::string fiveKnots = KNOTS;
    // Cuts the text at its last knot, leaving five of the six.
    fiveKnots = fiveKnots.substr(0, fiveKnots.rfind("<knot"));
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {Mesh(Layer("", fiveKnots)), "columns 2 and rows 1 needs 6 knots, not 5"},
        {Mesh(Layer("", std::string(KNOTS) + "<knot maxX='1' maxY='1'/>")), "needs 6 knots, not 7"},
        {Mesh(Layer("", KNOTS, "", "columns='1' rows='1'")), "columns 1 and rows 1 needs 4 knots, not 6"},
        {Mesh("<layer><position x='0' y='0'/></layer>"), "\"texture\""},
        {Mesh("<layer><texture textureId='sea'/></layer>"), "'sea'"},
        {Mesh("<layer><texture textureId='weed'/></layer>"), "\"distortion\""},
    };
    for (const auto& broken : cases) {
        std::string report = BuildFailure(broken.text);
        EXPECT_NE(report.find(broken.says), std::string::npos) << broken.text << "\n" << report;
        EXPECT_NE(report.find("while reading the <MeshAnimatedControl> element"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("while reading ") + SCREEN_FILE), std::string::npos) << report;
    }
}

} // namespace CZ_TEST_FILE
