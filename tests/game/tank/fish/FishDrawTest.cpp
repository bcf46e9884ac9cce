#include "game/tank/scene/DepthProjection.h"
#include "../FishFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CZ_TEST_FILE {

namespace {

// Linear fog over the device depth 0..1, as the tank sets it up: the fog share
// of a picture is the depth it is drawn at.
void UseDepthFog(RenderDevice& device)
{
    float start = 0.0f;
    float end = 1.0f;
    d3d8::DWORD startBits = 0;
    d3d8::DWORD endBits = 0;
    std::memcpy(&startBits, &start, 4);
    std::memcpy(&endBits, &end, 4);
    device.GetD3dDevice()->SetRenderState(d3d8::D3DRS_FOGTABLEMODE, d3d8::D3DFOG_LINEAR);
    device.GetD3dDevice()->SetRenderState(d3d8::D3DRS_FOGSTART, startBits);
    device.GetD3dDevice()->SetRenderState(d3d8::D3DRS_FOGEND, endBits);
}

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb picture, Rgb fog, float share)
{
    return {picture.r * (1 - share) + fog.r * share, picture.g * (1 - share) + fog.g * share,
            picture.b * (1 - share) + fog.b * share};
}

void ExpectPixel(std::uint32_t pixel, Rgb expected, const char* what)
{
    EXPECT_NEAR(float((pixel >> 16) & 255), expected.r, 4) << what;
    EXPECT_NEAR(float((pixel >> 8) & 255), expected.g, 4) << what;
    EXPECT_NEAR(float(pixel & 255), expected.b, 4) << what;
}

d3d8::DWORD RenderState(RenderDevice& device, d3d8::D3DRENDERSTATETYPE state)
{
    d3d8::DWORD value = 0;
    device.GetD3dDevice()->GetRenderState(state, &value);
    return value;
}

} // namespace

using FishDrawTest = FishTest;

TEST_F(FishDrawTest, AFishIsDrawnWhereItsPathSaysFoggedByItsDepthAboveItsShadow)
{
    // At the back of the tank (depth 0), 60 above the floor, swimming right.
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 60, 0, 100, 700, 0));
    UseDepthFog(device);
    StartFrame();
    fish->Draw();
    Frame frame = FinishFrame();

    const float screenY = DepthProjection::ProjectY(60, 0, 500); // 325
    // The water's colour at this height: from white a twelfth of the way to the surface's.
    const Rgb fog{244, 250, 250};
    // The fog table's share for the back of the tank.
    const float share = 0.475f;
    // The pictures face left: swimming right, the red head is on the right.
    ExpectPixel(frame.Scene(405, int(screenY)), Mix({255, 0, 0}, fog, share), "head");
    ExpectPixel(frame.Scene(395, int(screenY)), Mix({0, 0, 255}, fog, share), "tail");
    // The frame is 40 x 20 at the scale 0.6 (depth 0) x 0.9 (its size): 21.6 x 10.8.
    EXPECT_EQ(frame.Scene(413, int(screenY)), 0u);
    EXPECT_EQ(frame.Scene(400, int(screenY) + 7), 0u);
    EXPECT_NE(frame.Scene(409, int(screenY)), 0u);

    // The shadow lies on the floor line of its depth (y 300), faded by the height.
    Rgb shadow = Mix({128, 128, 128}, fog, share);
    float alpha = 1 - 40.0f / 130;
    ExpectPixel(frame.Scene(400, 300), {shadow.r * alpha, shadow.g * alpha, shadow.b * alpha}, "shadow");
    EXPECT_EQ(frame.Scene(400, 310), 0u);
}

TEST_F(FishDrawTest, SwimmingLeftTheFishIsNotMirrored)
{
    ObjectWeakPointer<FishControl> fish = MakeFish(SavedFish(FishStates::SWIM, 400, 60, 280, 700, 100, 280));
    StartFrame();
    fish->Draw();
    Frame frame = FinishFrame();
    // At the front: no fog, full scale x 0.9.
    const int y = int(DepthProjection::ProjectY(60, 1, 500));
    ExpectPixel(frame.Scene(392, y), {255, 0, 0}, "head");
    ExpectPixel(frame.Scene(408, y), {0, 0, 255}, "tail");
}

TEST_F(FishDrawTest, DrawingLeavesTheTankColourAndNoFogBehind)
{
    scene->tankColor = Color(10, 20, 200);
    ObjectWeakPointer<FishControl> a = MakeFish(SavedFish(FishStates::SWIM, 300, 60, 0, 100, 700, 0));
    ObjectWeakPointer<FishControl> b = MakeFish(SavedFish(FishStates::SWIM, 500, 60, 10, 100, 700, 10));
    UseDepthFog(device);
    std::uint32_t first = 0;
    for (int round = 0; round < 3; ++round) {
        StartFrame();
        a->Draw();
        EXPECT_EQ(RenderState(device, d3d8::D3DRS_FOGCOLOR), 0xFF0A14C8u);
        EXPECT_EQ(RenderState(device, d3d8::D3DRS_FOGENABLE), 0u);
        b->Draw();
        EXPECT_EQ(RenderState(device, d3d8::D3DRS_FOGCOLOR), 0xFF0A14C8u);
        EXPECT_FALSE(device.IsFogEnabled());
        Frame frame = FinishFrame();
        // Every frame shows the same colours: the fog never drifts.
        std::uint32_t head = frame.Scene(305, int(DepthProjection::ProjectY(60, 0, 500)));
        if (round == 0)
            first = head;
        EXPECT_EQ(head, first) << round;
    }
    EXPECT_NE(first, 0u);
}

} // namespace CZ_TEST_FILE
