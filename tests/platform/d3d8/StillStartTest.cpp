#include "LayerFixture.h"

#include "platform/d3d8/DrawStatistics.h"

#include <functional>
#include <string>

namespace CZ_TEST_FILE {

namespace {

constexpr std::uint32_t BACKGROUND = 0xFF102030u;
constexpr std::uint32_t OTHER_BACKGROUND = 0xFF302010u;
constexpr int FRAMES = 8;
// The frame from which a case changes something of the start.
constexpr int CHANGE_FRAME = 4;

// A wall of stripes that fills the screen, and a half-clear glass over part of it.
std::uint32_t WallTexel(int x, int y) { return 0xFF000000u | std::uint32_t((x * 7 + y * 3) & 0xFF) << 8; }
std::uint32_t GlassTexel(int x, int y) { return 0x80000000u | std::uint32_t((x + y) & 0xFF) << 16; }
std::uint32_t OtherGlassTexel(int x, int y) { return 0x60000000u | std::uint32_t((x * 5 + y) & 0xFF); }

// What a case changes from CHANGE_FRAME on.
enum class Change { NOTHING, GLASS_REWRITTEN, GLASS_FADES, CLEARED_OTHERWISE, GLASS_MOVES };

struct StillCase {
    const char* name;
    Change change;
};

const StillCase STILL_CASES[] = {
    {"nothing but the sprite moves", Change::NOTHING},
    {"the glass's picture is rewritten", Change::GLASS_REWRITTEN},
    {"the glass fades frame by frame", Change::GLASS_FADES},
    {"the frame is cleared to another colour", Change::CLEARED_OTHERWISE},
    {"the glass moves", Change::GLASS_MOVES},
};

class StillStartTest : public LayerTest {
protected:
    void TearDown() override
    {
        for (IDirect3DTexture8* texture : {wall, glass, sprite})
            if (texture)
                texture->Release();
        LayerTest::TearDown();
    }

    // The device as SetUp leaves it, its first frame ended: no frame before
    // the next one, and nothing kept of one.
    void Restart()
    {
        device->EndScene();
        LayerTest::SetUp();
        EndFrame();
        for (IDirect3DTexture8* texture : {wall, glass, sprite})
            if (texture)
                texture->Release();
        wall = MakeTexture(800, 600, WallTexel);
        glass = MakeTexture(256, 128, GlassTexel);
        sprite = MakeTexture(32, 32, [](int, int) { return 0xC0FFFFFFu; });
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        SetStage(D3DTOP_MODULATE, D3DTOP_MODULATE, D3DTADDRESS_CLAMP, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }

    void EndFrame()
    {
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        device->BeginScene();
    }

    // Frame number `frame` of the case: a clear, the wall, the glass, a
    // sprite that moves every frame; read before it is presented.
    Frame DrawFrame(const StillCase& c, int frame, bool rewriteGlass)
    {
        bool changed = frame >= CHANGE_FRAME;
        if (rewriteGlass) {
            glass->Release();
            glass = MakeTexture(256, 128, OtherGlassTexel);
        }
        std::uint32_t clear = changed && c.change == Change::CLEARED_OTHERWISE ? OTHER_BACKGROUND : BACKGROUND;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device->SetTexture(0, wall);
        Quad(0, 0, 800, 600);
        device->SetTexture(0, glass);
        std::uint32_t glassColor = 0xFFFFFFFFu;
        if (changed && c.change == Change::GLASS_FADES)
            glassColor = std::uint32_t(0xFF - 16 * frame) << 24 | 0xFFFFFFu;
        float glassX = changed && c.change == Change::GLASS_MOVES ? 100.0f + float(frame) : 100.0f;
        Quad(glassX, 200, 256, 128, glassColor);
        device->SetTexture(0, sprite);
        Quad(300.0f + 10.0f * float(frame), 250, 32, 32);
        return Read();
    }

    IDirect3DTexture8* wall = nullptr;
    IDirect3DTexture8* glass = nullptr;
    IDirect3DTexture8* sprite = nullptr;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BackBuffers, StillStartTest, ::testing::Values(BackBuffer::ON_WINDOW, BackBuffer::OFF_WINDOW),
                         [](const ::testing::TestParamInfo<BackBuffer>& info) {
                             return info.param == BackBuffer::ON_WINDOW ? "OnWindow" : "OffWindow";
                         });

// Frames that begin alike get their start copied in from a picture kept of
// it, and every frame is the same pixel for pixel as the one frame drawn on
// a device with nothing kept, whatever of the start changes.
TEST_P(StillStartTest, FramesAreThoseDrawnWholeWhateverOfTheirStartChanges)
{
    for (const StillCase& c : STILL_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<Frame> seen;
        std::vector<double> covered, kept;
        Restart();
        for (int frame = 0; frame < FRAMES; ++frame) {
            TakeDrawStatistics();
            bool rewrite = c.change == Change::GLASS_REWRITTEN && frame == CHANGE_FRAME;
            seen.push_back(DrawFrame(c, frame, rewrite));
            DrawStatistics drawn = TakeDrawStatistics();
            covered.push_back(drawn.coveredScreens);
            kept.push_back(drawn.keptStartScreens);
            EndFrame();
        }
        for (int frame = 0; frame < FRAMES; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            Restart();
            bool rewritten = c.change == Change::GLASS_REWRITTEN && frame >= CHANGE_FRAME;
            Frame whole = DrawFrame(c, frame, rewritten);
            EndFrame();
            EXPECT_EQ(PixelsApart(seen[std::size_t(frame)], whole), 0);
        }
        // The wall and the glass drawn, then only the kept picture (one
        // screen) where the start is the same as in the two frames before.
        constexpr double WALL_AND_GLASS = 1.0 + 256.0 * 128.0 / (800.0 * 600.0);
        EXPECT_GT(covered[0], WALL_AND_GLASS);
        EXPECT_LT(covered[2], WALL_AND_GLASS);
        // The copy is counted apart, as one screen: it samples and blends nothing.
        EXPECT_EQ(kept[0], 0.0);
        EXPECT_EQ(kept[2], 1.0);
        // A start that changed once is kept anew; one that changes every frame only in part.
        bool startStaysStill = c.change != Change::GLASS_FADES && c.change != Change::GLASS_MOVES;
        EXPECT_EQ(covered[FRAMES - 1] < WALL_AND_GLASS, startStaysStill);
    }
}

// A read of the back buffer in the middle of a start that is being matched
// sees every draw so far.
TEST_P(StillStartTest, AReadInTheMiddleOfTheStartSeesItsDraws)
{
    const StillCase& still = STILL_CASES[0];
    Restart();
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame(still, 0, false);
        EndFrame();
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
    device->SetTexture(0, wall);
    Quad(0, 0, 800, 600);
    Frame middle = Read();
    EndFrame();
    Restart();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
    device->SetTexture(0, wall);
    Quad(0, 0, 800, 600);
    EXPECT_EQ(PixelsApart(middle, Read()), 0);
    // The wall has no red; the background has.
    EXPECT_NE(middle.Rgb(10, 10), BACKGROUND & 0xFFFFFFu);
}

} // namespace CZ_TEST_FILE
