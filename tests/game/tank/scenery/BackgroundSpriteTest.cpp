#include "game/core/geometry/CyclicFloat.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/core/curves/SwayOscillator.h"
#include "game/tank/scenery/Contrajur.h"
#include "game/tank/scenery/Kroshki.h"
#include "game/tank/scenery/Parus.h"
#include "game/tank/scenery/Rotate3D.h"
#include "game/tank/scenery/Shadow.h"
#include "game/tank/scenery/Sprite.h"
#include "game/tank/scenery/Tentenaki.h"
#include "game/tank/scenery/Tentenaki2.h"
#include "game/tank/scenery/Waterplant.h"
#include "../SpriteFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace CZ_TEST_FILE {

namespace {

// A frame time the sways take, and one long enough for them to skip.
constexpr float FRAME = 0.05f;
constexpr float STALL = 0.5f;
// Amplitudes come out this much below what was asked, at most.
constexpr float AMPLITUDE_SLACK = 0.002f;

using Node = std::pair<int, int>;

// The nodes of a mesh sprite as its cells drew them: place and opacity.
struct Nodes {
    std::map<Node, FPoint> at;
    std::map<Node, int> alpha;

    FPoint Offset(Node node, FPoint rest) const { return at.at(node) - rest; }
};

Nodes NodesOf(const std::vector<DrawnPicture>& cells, int columns, int rows)
{
    Nodes nodes;
    for (const DrawnPicture& cell : cells) {
        // Sprites span the whole picture: the window gives the cell.
        int i = int(std::lround(cell.window.xStart * float(columns)));
        int j = int(std::lround(cell.window.yStart * float(rows)));
        const Node corners[4] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
        for (int k = 0; k < 4; ++k) {
            nodes.at[corners[k]] = cell.corners[k];
            nodes.alpha[corners[k]] = cell.alphas[k];
        }
    }
    return nodes;
}

// Where node (i, j) rests on a picture of width x height cut into columns x rows.
FPoint Rest(int i, int j, int width, int height, int columns, int rows)
{
    return FPoint(float(width) * float(i) / float(columns), float(height) * float(j) / float(rows));
}

} // namespace

TEST_F(BackgroundSpriteTest, APictureIsDrawnWhereItsHolderPutIt)
{
    ObjectSmartPointer<Sprite> sprite(new Sprite(Picture("rock", 30, 20)));
    sprite->SetPosition(Point(120, 45));
    sprite->Update(FRAME);
    std::vector<DrawnPicture> once = DrawOnce(sprite);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].corners[0], FPoint(120, 45));
    EXPECT_EQ(once[0].corners[3], FPoint(150, 65));
}

TEST_F(BackgroundSpriteTest, AMeshSpriteIsDrawnAtItsPositionThroughTheTransform)
{
    ObjectSmartPointer<Parus> sail(new Parus(Picture("sail", 40, 40), 5.0f));
    sail->SetPosition(Point(300, 150));
    std::vector<DrawnPicture> cells = DrawOnce(sail);
    ASSERT_EQ(cells.size(), 4u);
    for (const DrawnPicture& cell : cells)
        EXPECT_EQ(cell.origin, FPoint(300, 150));
    // The transform is given back.
    d3d8::D3DMATRIX world{};
    device.GetD3dDevice()->GetTransform(d3d8::D3DTS_WORLD, &world);
    EXPECT_EQ(world._41, 0.0f);
    EXPECT_EQ(world._42, 0.0f);
}

TEST_F(BackgroundSpriteTest, ASailSwingsOnlyTheMiddleOfItsLowerEdge)
{
    const float shift = 6.0f;
    Random::Srand(SEED);
    SwayOscillator expected(shift, shift, 0, Math::PI / 2);
    Random::Srand(SEED);
    ObjectSmartPointer<Parus> sail(new Parus(Picture("sail", 40, 40), shift));
    for (int frame = 0; frame < 3; ++frame) {
        Nodes nodes = NodesOf(DrawOnce(sail), 2, 2);
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 2; ++j) {
                FPoint offset = nodes.Offset({i, j}, Rest(i, j, 40, 40, 2, 2));
                if (i == 1 && j == 0) {
                    EXPECT_NEAR(offset._x, 0.75f * expected._dx, 1e-4) << frame;
                    EXPECT_NEAR(offset._y, expected._dy, 1e-4) << frame;
                } else {
                    EXPECT_EQ(offset, FPoint()) << i << "," << j;
                }
            }
        unsigned step = SEED + unsigned(frame) + 1;
        Random::Srand(step);
        expected.Update(FRAME);
        Random::Srand(step);
        sail->Update(FRAME);
    }
}

// Every node swings about its rest place by an amplitude set by where it rests:
// the whole swing when built, and in motion at most the amplitude across and
// 0.3 of it up and down.
TEST_F(BackgroundSpriteTest, PlantsAndTentaclesSwayByTheirDistanceFromTheStillPart)
{
    struct Case {
        const char* name;
        std::function<ObjectSmartPointer<BaseSprite>(UsingPointer<Texture>)> make;
        int width, height, columns, rows;
        std::function<float(FPoint rest)> amplitude;
    };
    const float shift = 6.0f;
    const Case cases[] = {
        // A plant is rooted at its foot and sways most at its top, a grid row every 40 pixels.
        {"plant", [&](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Waterplant(t, shift)); }, 30,
         100, 2, 3, [&](FPoint rest) { return shift * std::sqrt(rest._y / 100.0f); }},
        {"short plant",
         [&](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Waterplant(t, shift)); }, 30, 39, 2,
         1, [&](FPoint rest) { return shift * std::sqrt(rest._y / 39.0f); }},
        // Tentacles are still in the middle: the corners swing by shift x sqrt(1 + (H / W)^2).
        {"tentacles", [&](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki(t, shift)); },
         80, 40, 4, 4, [&](FPoint rest) { return shift * (rest - FPoint(40, 20)).Length() / 40.0f; }},
        // The logo's kind is still at a node of its choice and rises more softly.
        {"logo tentacles",
         [&](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki2(t, shift, 5, 3, 1, 1)); },
         60, 30, 5, 3, [&](FPoint rest) { return shift * std::sqrt((rest - FPoint(12, 10)).Length() / 30.0f); }},
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<BaseSprite> sprite = c.make(Picture(c.name, c.width, c.height));
        for (int frame = 0; frame < 4; ++frame) {
            Nodes nodes = NodesOf(DrawOnce(sprite), c.columns, c.rows);
            ASSERT_EQ(nodes.at.size(), std::size_t((c.columns + 1) * (c.rows + 1))) << c.name;
            for (const auto& node : nodes.at) {
                FPoint rest = Rest(node.first.first, node.first.second, c.width, c.height, c.columns, c.rows);
                FPoint offset = node.second - rest;
                float a = c.amplitude(rest);
                std::string where = std::string(c.name) + " node " + std::to_string(node.first.first) + "," +
                                    std::to_string(node.first.second) + " frame " + std::to_string(frame);
                if (frame == 0) {
                    EXPECT_NEAR(offset.Length(), a, AMPLITUDE_SLACK) << where;
                } else {
                    EXPECT_LE(std::fabs(offset._x), a + AMPLITUDE_SLACK) << where;
                    EXPECT_LE(std::fabs(offset._y), 0.3f * a + AMPLITUDE_SLACK) << where;
                    EXPECT_GE(offset.Length(), 0.3f * a - AMPLITUDE_SLACK) << where;
                }
                EXPECT_EQ(nodes.alpha.at(node.first), 255) << where;
            }
            sprite->Update(FRAME);
        }
    }
}

TEST_F(BackgroundSpriteTest, CrumbsWobbleEachCornerOnItsOwnByTheShift)
{
    const float shift = 3.5f;
    ObjectSmartPointer<Kroshki> crumbs(new Kroshki(Picture("crumbs", 16, 8), shift));
    std::map<Node, FPoint> first;
    for (int frame = 0; frame < 5; ++frame) {
        Nodes nodes = NodesOf(DrawOnce(crumbs), 1, 1);
        ASSERT_EQ(nodes.at.size(), 4u);
        for (const auto& node : nodes.at) {
            FPoint offset = nodes.Offset(node.first, Rest(node.first.first, node.first.second, 16, 8, 1, 1));
            // The whole swing, up and down as much as across.
            EXPECT_NEAR(offset.Length(), shift, AMPLITUDE_SLACK);
            if (frame == 0)
                first[node.first] = offset;
        }
        crumbs->Update(FRAME);
    }
    // Each corner starts at its own phase.
    EXPECT_NE(first[Node(0, 0)], first[Node(1, 1)]);
}

TEST_F(BackgroundSpriteTest, ABacklitFringeFlickersEachNodeColumnOnItsOwn)
{
    ObjectSmartPointer<Contrajur> fringe(new Contrajur(Picture("fringe", 60, 20), 3));
    std::map<int, std::set<int>> seen;
    for (int frame = 0; frame < 60; ++frame) {
        Nodes nodes = NodesOf(DrawOnce(fringe), 3, 1);
        ASSERT_EQ(nodes.at.size(), 8u);
        for (int c = 0; c <= 3; ++c) {
            int alpha = nodes.alpha.at({c, 0});
            EXPECT_EQ(nodes.alpha.at({c, 1}), alpha) << c;
            EXPECT_GE(alpha, 102);
            EXPECT_LE(alpha, 255);
            seen[c].insert(alpha);
            for (int j = 0; j <= 1; ++j)
                EXPECT_EQ(nodes.at.at({c, j}), Rest(c, j, 60, 20, 3, 1));
        }
        fringe->Update(FRAME);
    }
    for (int c = 0; c <= 3; ++c)
        EXPECT_GT(seen[c].size(), 10u) << c;
    EXPECT_NE(seen[0], seen[1]);
}

TEST_F(BackgroundSpriteTest, ShadowsOfOneBackgroundDriftInStepWithItsCycles)
{
    const float shift = 8.0f;
    CyclicFloat cycleX(7.0f), cycleY(3.0f);
    // A quarter of each cycle: the upper edge at its farthest right and up.
    cycleX.SetCounter(1.75f);
    cycleY.SetCounter(0.75f);
    ObjectSmartPointer<Shadow> one(new Shadow(Picture("one", 50, 30), &cycleX, &cycleY, shift));
    ObjectSmartPointer<Shadow> two(new Shadow(Picture("two", 50, 30), &cycleX, &cycleY, shift));
    struct Case {
        float advanceX, advanceY;
        FPoint expected;
    };
    const Case cases[] = {{0, 0, FPoint(shift, shift / 2)},
                          {1.75f, 0, FPoint(0.0f, shift / 2)},
                          {1.75f, 1.5f, FPoint(-shift, -shift / 2)}};
    for (const Case& c : cases) {
        cycleX.Update(c.advanceX);
        cycleY.Update(c.advanceY);
        for (ObjectSmartPointer<Shadow>& shadow : {std::ref(one), std::ref(two)}) {
            shadow->Update(FRAME);
            Nodes nodes = NodesOf(DrawOnce(shadow), 1, 1);
            for (int i = 0; i <= 1; ++i) {
                EXPECT_EQ(nodes.Offset({i, 0}, Rest(i, 0, 50, 30, 1, 1)), FPoint());
                FPoint offset = nodes.Offset({i, 1}, Rest(i, 1, 50, 30, 1, 1));
                EXPECT_NEAR(offset._x, c.expected._x, 1e-4);
                EXPECT_NEAR(offset._y, c.expected._y, 1e-4);
            }
        }
    }
}

TEST_F(BackgroundSpriteTest, ALongFrameFreezesEverySway)
{
    const std::function<ObjectSmartPointer<BaseSprite>(UsingPointer<Texture>)> kinds[] = {
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Parus(t, 5)); },
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Contrajur(t, 2)); },
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Waterplant(t, 5)); },
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki(t, 5)); },
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Tentenaki2(t, 5, 3, 3, 1, 1)); },
        [](UsingPointer<Texture> t) { return ObjectSmartPointer<BaseSprite>(new Kroshki(t, 5)); },
    };
    int kind = 0;
    for (const auto& make : kinds) {
        ObjectSmartPointer<BaseSprite> sprite = make(Picture("kind" + std::to_string(kind), 40, 80));
        sprite->Update(FRAME);
        std::vector<DrawnPicture> before = DrawOnce(sprite);
        sprite->Update(STALL);
        std::vector<DrawnPicture> after = DrawOnce(sprite);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t k = 0; k < before.size(); ++k)
            for (int corner = 0; corner < 4; ++corner) {
                EXPECT_EQ(before[k].corners[corner], after[k].corners[corner]) << kind;
                EXPECT_EQ(before[k].alphas[corner], after[k].alphas[corner]) << kind;
            }
        // A normal frame moves it again.
        sprite->Update(FRAME);
        std::vector<DrawnPicture> moved = DrawOnce(sprite);
        bool changed = false;
        for (std::size_t k = 0; k < before.size(); ++k)
            for (int corner = 0; corner < 4; ++corner)
                changed = changed || moved[k].corners[corner] != after[k].corners[corner] ||
                          moved[k].alphas[corner] != after[k].alphas[corner];
        EXPECT_TRUE(changed) << kind;
        ++kind;
    }
}

// The world transform at the draw sends the picture's x axis to (cos, sin)
// of the spin; the phase is the part of a turn done.
TEST_F(BackgroundSpriteTest, APropellerSpinsAtItsSpeedInTheDirectionOfItsSign)
{
    struct Case {
        float speed;
        float angleX, angleY;
        int seconds;
        float phase;
        float axisX, axisY;
    };
    const Case cases[] = {
        {0.25f, 0, 0, 1, 0.25f, 0, 1},   // a quarter turn, anticlockwise
        {-0.25f, 0, 0, 1, 0.25f, 0, -1}, // the other way
        {0.125f, 0, 0, 8, 1.0f, 1, 0},   // a whole turn is not yet wrapped
        {0.125f, 0, 0, 9, 0.125f, 0.7071f, 0.7071f},
        {0, 0, 0, 3, 0, 1, 0},     // no speed, no spin
        {0, 0, 60, 3, 0, 0.5f, 0}, // seen at a tilt the picture narrows
        {0, 60, 0, 3, 0, 1, 0},    // a tilt about x keeps the width
    };
    for (const Case& c : cases) {
        ObjectSmartPointer<Rotate3D> propeller(
            new Rotate3D(Picture("propeller", 20, 20), 5, 6, c.angleX, c.angleY, c.speed));
        propeller->SetPosition(Point(100, 200));
        for (int s = 0; s < c.seconds; ++s)
            propeller->Update(1.0f);
        EXPECT_NEAR(propeller->GetPhase(), c.phase, 1e-6) << c.speed;
        std::vector<DrawnPicture> once = DrawOnce(propeller);
        ASSERT_EQ(once.size(), 1u);
        // The pivot of the picture sits on the axis, at the position.
        EXPECT_EQ(once[0].corners[0], FPoint(-5, -6));
        EXPECT_EQ(once[0].origin, FPoint(100, 200));
        EXPECT_NEAR(once[0].axis._x, c.axisX, 1e-3) << c.speed << " " << c.seconds << " " << c.angleY;
        EXPECT_NEAR(once[0].axis._y, c.axisY, 1e-3) << c.speed << " " << c.seconds << " " << c.angleY;
    }
}

} // namespace CZ_TEST_FILE
