/*
 * Checks what particle systems and effects put on the screen, which vertices they write and which
 * device state they leave behind. Systems are built from small XML snippets, reset, moved on a
 * little and drawn between the start and the end of a frame. The tests then read either the pixels
 * of the finished frame or the quads left in the shared vertex buffer. Since each draw fills that
 * buffer again from the front, quads have to be read before the next system is drawn.
 */
#include "../ParticleFixture.h"

#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/particles/ParticleVertexBuffer.h"

#include <cmath>

namespace CZ_TEST_FILE {

using namespace d3d8;

namespace {

// Asks Direct3D itself instead of the RenderDevice wrapper, so a test can tell what state is
// really set.
DWORD RenderState(RenderDevice& device, D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    device.GetD3dDevice()->GetRenderState(state, &value);
    return value;
}

// Each quad takes six vertices, two triangles without an index buffer, so quad 2 starts at vertex
// 12. The pointer leads into the shared buffer and shows whatever was written last.
const ParticleVertex* Quad(int k) { return GetParticleVertexBuffer().Vertices() + k * 6; }

} // namespace

class ParticleDrawTest : public ParticleTest {
protected:
    // One still particle of the given colour and half size at the emitter point.
    std::string Still(const std::string& attributes, const std::string& colour, int size = 10)
    {
        return "<ParticleSystem texture='white.png' numOfParticles='1' lifeInitial='100' " + attributes + ">" +
               Param("size", "initial='" + std::to_string(size) + "'") + colour + "</ParticleSystem>";
    }

    static std::string Colour(int red, int green, int blue, int alpha)
    {
        return Param("red", "initial='" + std::to_string(red) + "'") +
               Param("green", "initial='" + std::to_string(green) + "'") +
               Param("blue", "initial='" + std::to_string(blue) + "'") +
               Param("alpha", "initial='" + std::to_string(alpha) + "'");
    }

    void SetUp() override
    {
        ParticleTest::SetUp();
        WriteParticlePicture("white.png");
    }

    // A frame with a grey background left of x = 200 and black right of it.
    void StartGreyFrame()
    {
        StartFrame();
        device.PushColor(Color(100, 100, 100));
        device.DrawRect(0, 0, 200, 600);
        // The device colour scales particle colours too, so the grey must be gone before anything
        // else is drawn.
        device.PopColor();
    }
};

TEST_F(ParticleDrawTest, AnEffectCoversItsQuadsWithTheirBlend)
{
    TempDir::Write(folder.File("blend.xml"),
                   "<Effects><Effect name='blendPair'>" + Still("", Colour(255, 128, 0, 255)) +
                       Still("additive='false'", Colour(255, 0, 0, 128), 5) + "</Effect></Effects>");
    GetEffectLibrary().LoadEffects("blend.xml");
    // 100 lies on the grey half of the frame and 300 on the black one, so each blend is seen over
    // both backgrounds.
    for (float x : {100.0f, 300.0f}) {
        ParticleEffect effect = GetEffectLibrary().GetEffect("blendPair");
        effect.x = x;
        effect.y = 100;
        effect.Start();
        effect.Update(0.01f);
        StartGreyFrame();
        effect.Draw();
        Frame frame = FinishFrame();
        int at = int(x);
        bool grey = x < 200;
        // The normal quad of 10x10 in the middle: half red over what the additive one left.
        std::uint32_t under = grey ? 0xFFE464u : 0xFF8000u;
        // Over grey the additive quad gives 100 + 255, clamped to 255, then 100 + 128 = 228 and
        // 100 + 0 = 100, which is 0xFFE464. The red quad with alpha 128 halves green to 114 and
        // blue to 50, while red stays 255. The tolerance of 2 covers 128/255 not being exactly a
        // half.
        EXPECT_TRUE(Near(frame.Scene(at, 100), 0xFF0000u | (((under >> 8 & 0xFF) / 2) << 8) | (under & 0xFF) / 2, 2))
            << std::hex << frame.Scene(at, 100);
        // The additive quad of 20x20 adds its colour.
        EXPECT_TRUE(Near(frame.Scene(at + 8, 100), under, 2)) << std::hex << frame.Scene(at + 8, 100);
        EXPECT_TRUE(Near(frame.Scene(at - 8, 108), under, 2)) << std::hex << frame.Scene(at - 8, 108);
        // Outside both the background stays.
        EXPECT_EQ(frame.Scene(at + 12, 100), grey ? 0x646464u : 0u);
        // 11 pixels above the centre, just beyond the additive quad's half size of 10.
        EXPECT_EQ(frame.Scene(at, 89), grey ? 0x646464u : 0u);
    }
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
}

TEST_F(ParticleDrawTest, QuadsTurnAboutTheirCentreInTriangleListOrder)
{
    ParticleVertexBuffer& buffer = GetParticleVertexBuffer();
    // The arguments after the colour are the left and right u, then the top and bottom v. The
    // corner (+10, -5), for example, turns to (+5, +10) and lands at (55, 50) with u 0.2 and v
    // 0.3. The second triangle repeats the second and third corners and adds the last one.
    buffer.SetQuad(2, 50, 40, 20, 10, PI / 2, 0x80112233u, 0.1f, 0.2f, 0.3f, 0.4f);
    const ParticleVertex* quad = Quad(2);
    // Turned a quarter, the corner (-w/2, -h/2) lies at (x + h/2, y - w/2).
    const float expected[6][4] = {{55, 30, 0.1f, 0.3f}, {55, 50, 0.2f, 0.3f}, {45, 30, 0.1f, 0.4f},
                                  {55, 50, 0.2f, 0.3f}, {45, 30, 0.1f, 0.4f}, {45, 50, 0.2f, 0.4f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(quad[i].x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(quad[i].y, expected[i][1], 1e-4) << i;
        EXPECT_EQ(quad[i].u, expected[i][2]) << i;
        EXPECT_EQ(quad[i].v, expected[i][3]) << i;
        EXPECT_EQ(quad[i].z, 0);
        EXPECT_EQ(quad[i].diffuse, 0x80112233u);
    }
    // Given as four numbers, the colour comes lowest byte first: blue 0x33, green 0x22, red 0x11,
    // alpha 0x80. Without texture coordinates the quad spans the whole texture, up to 1 in u and
    // v.
    buffer.SetQuad(0, 0, 0, 2, 2, 0, 0x33, 0x22, 0x11, 0x80);
    EXPECT_EQ(Quad(0)[0].diffuse, 0x80112233u);
    EXPECT_EQ(Quad(0)[5].u, 1);
    EXPECT_EQ(Quad(0)[5].v, 1);
}

TEST_F(ParticleDrawTest, ColoursAreScaledByTheDeviceColourAndClamped)
{
    ParticleSystem system = Load("numOfParticles='1' lifeInitial='10'", Colour(300, -5, 200, 400), "white.png");
    system.Reset();
    system.Advance(0.01f);
    StartFrame();
    system.Draw();
    // Without scaling, 300 and 400 are clamped to 255, -5 to 0, and 200 stays as 0xC8.
    EXPECT_EQ(Quad(0)[0].diffuse, 0xFFFF00C8u);
    // Red becomes 300 * 128 / 255 = 150.6, stored as 150 or 0x96. Clamping first would give only
    // 128.
    device.PushColor(Color(128, 255, 255));
    device.PushAlpha(0.5f);
    system.Draw();
    device.PopAlpha();
    device.PopColor();
    FinishFrame();
    // Red 300 under a half red colour is 150 (clamped after its scale, like
    // alpha: 400 under alpha 0.5 is 200, not half of 255).
    EXPECT_EQ(Quad(0)[0].diffuse, 0xC89600C8u);
}

TEST_F(ParticleDrawTest, WaitingSystemsDrawNothingButRestoreTheBlend)
{
    ParticleSystem system =
        Load("numOfParticles='3' startTime='5' lifeInitial='1'", Colour(255, 255, 255, 255), "white.png");
    // There is no Advance here, so the system is still waiting for its start time of 5 when it is
    // drawn.
    system.Reset();
    StartFrame();
    system.Draw();
    Frame frame = FinishFrame();
    EXPECT_EQ(frame.Scene(0, 0), 0u);
    EXPECT_EQ(device.GetBlendMode(), 0);
    EXPECT_EQ(RenderState(device, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(RenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
}

TEST_F(ParticleDrawTest, AdditiveSystemsDrawWithoutFogAndSwitchItBackOn)
{
    for (const char* additive : {"true", "false"}) {
        ParticleSystem system = Load(std::string("numOfParticles='1' lifeInitial='1' additive='") + additive + "'",
                                     Colour(255, 255, 255, 255), "white.png");
        system.Reset();
        system.Advance(0.01f);
        StartFrame();
        // Fog is switched on before the draw and must be on again after it, both in the wrapper
        // and in Direct3D. The "false" round holds normal systems to the same rule.
        device.SetFogEnabled(true);
        system.Draw();
        EXPECT_TRUE(device.IsFogEnabled()) << additive;
        EXPECT_EQ(RenderState(device, D3DRS_FOGENABLE), DWORD(TRUE)) << additive;
        device.SetFogEnabled(false);
        FinishFrame();
    }
}

TEST_F(ParticleDrawTest, AnimatedParticlesDrawTheirFrameFromTheTopRow)
{
    WriteParticlePicture("sheet256.png", 256, 128);
    // Frames of 64x64 cut the 256x128 sheet into 4 columns and 2 rows, so a frame is 0.25 wide in
    // u and 0.5 high in v. With 300 particles, frame 5 is expected to turn up at least once, which
    // the last check makes sure of.
    ParticleSystem system = Load("numOfParticles='300' lifeInitial='10' isAnimation='true' frameWidth='64' "
                                 "frameHeight='64'",
                                 Colour(255, 255, 255, 255), "sheet256.png");
    system.Reset();
    system.Advance(0.01f);
    StartFrame();
    system.Draw();
    FinishFrame();
    bool sawFrameFive = false;
    // Quad k belongs to particle k, as the system writes its quads in particle order. Rows count
    // down from v = 1: frames 0 to 3 lie between 0.5 and 1, and frame 5, in column 1 of row 1,
    // between 0 and 0.5.
    for (int k = 0; k < 300; ++k) {
        int frame = system.Particles()[k].frame;
        int column = frame % 4, row = frame / 4;
        EXPECT_FLOAT_EQ(Quad(k)[0].u, column * 0.25f);
        EXPECT_FLOAT_EQ(Quad(k)[5].u, (column + 1) * 0.25f);
        EXPECT_FLOAT_EQ(Quad(k)[0].v, 1 - (row + 1) * 0.5f);
        EXPECT_FLOAT_EQ(Quad(k)[5].v, 1 - row * 0.5f);
        if (frame == 5) {
            sawFrameFive = true;
            EXPECT_FLOAT_EQ(Quad(k)[0].u, 0.25f);
            EXPECT_FLOAT_EQ(Quad(k)[5].u, 0.5f);
            EXPECT_FLOAT_EQ(Quad(k)[0].v, 0);
            EXPECT_FLOAT_EQ(Quad(k)[5].v, 0.5f);
        }
    }
    EXPECT_TRUE(sawFrameFive);
}

TEST_F(ParticleDrawTest, OrientedParticlesTurnTowardsTheirMotion)
{
    // The turn is the expected heading in radians, with y growing downwards, so a y change of -10
    // points up at 3 * PI / 2. In the last case the emitter angle of 30 and the spin of 60 degrees
    // add up to 90.
    struct Case {
        std::string attributes, params;
        float turn;
    };
    const Case cases[] = {
        {"", Param("y", "d='-10'"), 3 * PI / 2},
        {"", Param("x", "d='5'") + Param("y", "d='5'"), PI / 4},
        {"", Param("x", "d='-5'"), PI},
        {"isVelocity='true' emitterAngle='30'", Param("spin", "initial='60'") + Param("v", "initial='10'"), PI / 2},
    };
    for (const Case& c : cases) {
        ParticleSystem system = Load("numOfParticles='1' lifeInitial='10' orientParticles='true' " + c.attributes,
                                     Param("size", "initial='10'") + c.params, "white.png");
        system.Reset();
        system.Advance(0.01f);
        StartFrame();
        system.Draw();
        FinishFrame();
        const ParticleVertex* quad = Quad(0);
        // Vertices 0 and 5 are opposite corners, so their midpoint is the centre whatever the
        // turn.
        float centreX = (quad[0].x + quad[5].x) / 2, centreY = (quad[0].y + quad[5].y) / 2;
        // The corner (+w/2, -h/2) turned by the particle's heading.
        float turn = std::atan2(quad[1].y - centreY, quad[1].x - centreX) + PI / 4;
        // The same heading can differ by a full turn: atan2 puts the corner of the first case at
        // -3 * PI / 4, which makes the turn -PI / 2 instead of 3 * PI / 2. The remainder brings
        // that difference of -2 * PI to 0. Adding PI / 4 for the corner works only because the
        // quad is square.
        float difference = std::remainder(turn - c.turn, 2 * PI);
        EXPECT_NEAR(difference, 0, 2e-3) << c.params;
    }
}

} // namespace CZ_TEST_FILE
