// A software rasterizer draws behind the engine: frames sent faster than it
// draws them must wait, as on a swap chain, or the driver queues every one
// with its vertices and commands (the game's menus, drawn uncapped, grew to
// 1.7 GB that way).
#include "LayerFixture.h"

#include <algorithm>

namespace CZ_TEST_FILE {

namespace {

// Each frame covers the screen this many times with a blended picture: more
// than the rasterizer draws in the time the frame takes to send.
constexpr int LAYERS_PER_FRAME = 12;
constexpr int FRAMES = 60;
// Frames the device lets the driver hold, as a swap chain of three buffers.
constexpr std::size_t MOST_FRAMES_IN_FLIGHT = 2;

} // namespace

TEST_P(LayerTest, FramesSentFasterThanDrawnWaitForTheDriverInsteadOfQueueing)
{
    IDirect3DTexture8* picture =
        MakeTexture(256, 256, [](int x, int y) { return 0x80000000u | std::uint32_t(x * 977 + y * 131); });
    device->SetTexture(0, picture);
    SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_WRAP, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    std::size_t mostInFlight = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        for (int layer = 0; layer < LAYERS_PER_FRAME; ++layer) {
            // Blending that changes with each layer makes a batch of each.
            device->SetRenderState(D3DRS_SRCBLEND, layer % 2 ? D3DBLEND_SRCALPHA : D3DBLEND_ONE);
            Quad(0, 0, 800, 600, 0xFF000000u | std::uint32_t(layer * 0x050301 + frame), 0, 3, 0, 2);
        }
        ASSERT_EQ(device->EndScene(), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        mostInFlight = std::max(mostInFlight, testhooks::FramesInFlight(device));
        ASSERT_EQ(device->BeginScene(), D3D_OK);
    }
    EXPECT_GE(mostInFlight, 1u) << "each present leaves a fence to wait on";
    EXPECT_LE(mostInFlight, MOST_FRAMES_IN_FLIGHT);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, nullptr);
    picture->Release();
}

} // namespace CZ_TEST_FILE
