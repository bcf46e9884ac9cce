#include "game/tank/scenery/CausticRays.h"
#include "../RecordingTexture.h"
#include "game/app/FakeResourceBuilders.h"
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/media/TextureFixture.h"
#include "game/media/render/TextureMesh.h"
#include "game/storage/StoreTestSupport.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/RenderDeviceInside.h"

#include <gtest/gtest.h>

#include <memory>

namespace CZ_TEST_FILE {

namespace {

// The shop's tank view of the data, with the lights given.
std::string CausticText(int bottomLight = 96, int topLight = 64)
{
    return R"(<caustica><animation animationId="caustic_move"/>
        <causticBottom widthBottom="1100" height="300.0" light=")" +
           std::to_string(bottomLight) + R"("/>
        <causticTop offset="70" widthBottom="430" widthTop="590" height="70.0" light=")" +
           std::to_string(topLight) + R"("/></caustica>)";
}

std::unique_ptr<CausticRays> MakeRays(const std::string& text) { return std::make_unique<CausticRays>(ParseXml(text)); }

// The caustic animation's frames are pictures that write down their draws.
class RecordingFrames : public FakeResourceBuilders {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 32;

    explicit RecordingFrames(std::vector<DrawnPicture>& log) : _log(log) {}

    ObjectSmartPointer<Animation> CreateAnimation(ObjectWeakPointer<XmlElement> element) override
    {
        ObjectSmartPointer<FrameListAnimation> animation(new FrameListAnimation());
        for (ObjectWeakPointer<XmlElement> frame = element->GetFirstChildElement("frame"); frame != NULL;
             frame = frame->GetNextElement("frame"))
            animation->AddFrame(ObjectSmartPointer<Texture>(
                new RecordingTexture(frame->GetStringAttribute("path"), WIDTH, HEIGHT, _log)));
        return animation;
    }

private:
    std::vector<DrawnPicture>& _log;
};

class CausticRaysTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        GetResourceManager().SetBuilders(&builders);
        Frames(3);
    }
    void TearDown() override
    {
        GetResourceManager().Clear();
        GetResourceManager().SetBuilders(nullptr);
        DeviceTest::TearDown();
    }

    // The animation "caustic_move" of frames "f0", "f1", ...
    void Frames(int count)
    {
        GetResourceManager().Clear();
        std::string frames;
        for (int k = 0; k < count; ++k)
            frames += "<frame path=\"f" + std::to_string(k) + "\"/>";
        GetResourceManager().LoadResources(ParseXml("<Resources><Animations><TextureSetAnimation id=\"caustic_move\">" +
                                                    frames + "</TextureSetAnimation></Animations></Resources>"));
    }

    // What one fan drew.
    std::vector<DrawnPicture> Draw(CausticRays& rays, bool top)
    {
        drawn.clear();
        device.BeginFrame();
        device.Begin2D();
        if (top)
            rays.DrawTop();
        else
            rays.DrawBottom();
        EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
        EXPECT_EQ(RenderDeviceInside::MatrixMode(device), RenderDevice::MATRIX_WORLD);
        d3d8::D3DMATRIX texture{};
        device.GetD3dDevice()->GetTransform(d3d8::D3DTS_TEXTURE0, &texture);
        EXPECT_EQ(texture._32, 0.0f);
        device.End2D();
        device.EndFrame();
        return drawn;
    }

    std::vector<DrawnPicture> drawn;
    RecordingFrames builders{drawn};
};

} // namespace

TEST_F(CausticRaysTest, TheFansStandWhereTheirElementSaysAndFadeAwayFromTheirEdge)
{
    std::unique_ptr<CausticRays> rays = MakeRays(CausticText());
    // The bottom fan: 1100 wide at the bottom, centred, the whole scene wide 300 up.
    TextureMesh& bottom = rays->GetBottomMesh();
    EXPECT_EQ(bottom.GetPoint(0, 0), FPoint(-150, 0));
    EXPECT_EQ(bottom.GetPoint(1, 0), FPoint(950, 0));
    EXPECT_EQ(bottom.GetPoint(0, 1), FPoint(0, 300));
    EXPECT_EQ(bottom.GetPoint(1, 1), FPoint(800, 300));
    EXPECT_EQ(bottom.GetAlpha(0, 1), 0);
    EXPECT_EQ(bottom.GetAlpha(1, 1), 0);
    // The frames repeat three times across it.
    EXPECT_EQ(bottom.GetGridPoint(1, 1), FPoint(3 * RecordingFrames::WIDTH, RecordingFrames::HEIGHT));

    // The top fan hangs from the top edge, 590 wide there and 430 wide 70 below.
    TextureMesh& top = rays->GetTopMesh();
    for (int i = 0; i <= 3; ++i) {
        EXPECT_NEAR(top.GetPoint(i, 1)._x, 70 + 590.0f * float(i) / 3, 1e-3) << i;
        EXPECT_EQ(top.GetPoint(i, 1)._y, 600.0f);
        EXPECT_NEAR(top.GetPoint(i, 0)._x, 150 + 430.0f * float(i) / 3, 1e-3) << i;
        EXPECT_EQ(top.GetPoint(i, 0)._y, 530.0f);
        EXPECT_EQ(top.GetAlpha(i, 0), 0);
        EXPECT_EQ(top.GetAlpha(i, 1), 0);
    }
}

TEST_F(CausticRaysTest, EachFanStepsOneFrameAtMostPerUpdateAndWraps)
{
    std::unique_ptr<CausticRays> rays = MakeRays(CausticText());
    struct Case {
        float dt;
        int bottom, top;
    };
    const Case steps[] = {
        {0.1f, 0, 0},  {0.1f, 1, 0}, {0.1f, 1, 1}, // past 0.15 s and past 0.225 s
        {1.0f, 2, 2},                              // a long frame still steps once
        {1.0f, 0, 0},                              // past the last frame: the first
        {0.15f, 0, 0},                             // exactly the frame time is not past it
    };
    int k = 0;
    for (const Case& c : steps) {
        rays->Update(c.dt);
        EXPECT_EQ(rays->GetBottomFrame(), c.bottom) << k;
        EXPECT_EQ(rays->GetTopFrame(), c.top) << k;
        ++k;
    }
}

// The current frame at light x (1 - f) and the next one at light x f, f
// being how far the fan is through its frame; drawn added to the scene.
TEST_F(CausticRaysTest, EachFrameFadesOutWhileTheNextFadesIn)
{
    struct Case {
        int frames;
        int bottomLight, topLight;
        std::vector<float> updates;
        const char* bottomFrames[2];
        int bottomAlphas[2];
        const char* topFrames[2];
        int topAlphas[2];
    };
    const Case cases[] = {
        {3, 96, 64, {}, {"f0", "f1"}, {96, 0}, {"f0", "f1"}, {64, 0}},
        {3, 96, 64, {0.075f}, {"f0", "f1"}, {48, 48}, {"f0", "f1"}, {42, 21}},
        // The bottom fan on its last frame, followed by the first.
        {3, 96, 64, {0.2f, 0.2f}, {"f2", "f0"}, {96, 0}, {"f1", "f2"}, {64, 0}},
        {1, 96, 64, {0.075f}, {"f0", "f0"}, {48, 48}, {"f0", "f0"}, {42, 21}},
        {3, 0, 0, {0.075f}, {"f0", "f1"}, {0, 0}, {"f0", "f1"}, {0, 0}},
        // Only the low byte of a light counts.
        {3, 300, 256, {}, {"f0", "f1"}, {44, 0}, {"f0", "f1"}, {0, 0}},
    };
    for (const Case& c : cases) {
        Frames(c.frames);
        std::unique_ptr<CausticRays> rays = MakeRays(CausticText(c.bottomLight, c.topLight));
        for (float dt : c.updates)
            rays->Update(dt);
        std::string what = std::to_string(c.frames) + " frames, lights " + std::to_string(c.bottomLight) + " " +
                           std::to_string(c.topLight) + ", " + std::to_string(c.updates.size()) + " updates";
        // A frame at a clear light adds nothing and is not drawn at all.
        std::vector<int> bottomShown, topShown;
        for (int k = 0; k < 2; ++k) {
            if (c.bottomAlphas[k] != 0)
                bottomShown.push_back(k);
            if (c.topAlphas[k] != 0)
                topShown.push_back(k);
        }
        std::vector<DrawnPicture> bottom = Draw(*rays, false);
        ASSERT_EQ(bottom.size(), bottomShown.size()) << what;
        for (std::size_t i = 0; i < bottomShown.size(); ++i) {
            int k = bottomShown[i];
            EXPECT_EQ(bottom[i].name, c.bottomFrames[k]) << what;
            EXPECT_EQ(bottom[i].blendMode, RenderDevice::BLEND_ADDITIVE);
            // The light lies along the lower edge.
            EXPECT_EQ(std::vector<int>(bottom[i].alphas, bottom[i].alphas + 4),
                      (std::vector<int>{c.bottomAlphas[k], c.bottomAlphas[k], 0, 0}))
                << what << ", frame " << k;
        }
        std::vector<DrawnPicture> top = Draw(*rays, true);
        ASSERT_EQ(top.size(), 3 * topShown.size()) << what;
        for (std::size_t i = 0; i < topShown.size(); ++i)
            for (int cell = 0; cell < 3; ++cell) {
                int k = topShown[i];
                const DrawnPicture& d = top[i * 3 + std::size_t(cell)];
                EXPECT_EQ(d.name, c.topFrames[k]) << what;
                EXPECT_EQ(d.blendMode, RenderDevice::BLEND_ADDITIVE);
                // The light lies along the middle of the upper edge.
                int a = c.topAlphas[k];
                std::vector<int> upper = cell == 0   ? std::vector<int>{0, a}
                                         : cell == 1 ? std::vector<int>{a, a}
                                                     : std::vector<int>{a, 0};
                EXPECT_EQ(std::vector<int>(d.alphas, d.alphas + 4), (std::vector<int>{0, 0, upper[0], upper[1]}))
                    << what << ", frame " << k << " cell " << cell;
            }
    }
}

TEST_F(CausticRaysTest, ThePicturesScrollOnceThroughInTheirPeriodsInOppositeDirections)
{
    std::unique_ptr<CausticRays> rays = MakeRays(CausticText());
    struct Case {
        float seconds;
        float bottom, top;
    };
    const Case cases[] = {{0, 0, 0}, {5, 0.2f, -0.5f}, {12.5f, 0.5f, -0.25f}, {25, 0, -0.5f}, {30, 0.2f, 0}};
    float done = 0;
    for (const Case& c : cases) {
        for (; done < c.seconds; done += 0.125f)
            rays->Update(0.125f);
        EXPECT_NEAR(rays->GetBottomScroll(), c.bottom, 1e-4) << c.seconds;
        for (const DrawnPicture& d : Draw(*rays, false))
            EXPECT_NEAR(d.scroll, c.bottom, 1e-4) << c.seconds;
        for (const DrawnPicture& d : Draw(*rays, true))
            EXPECT_NEAR(d.scroll, c.top, 1e-4) << c.seconds;
    }
}

TEST_F(CausticRaysTest, AMissingPartOfTheElementIsReported)
{
    const char* parts[] = {"animation", "causticBottom", "causticTop"};
    for (const char* part : parts) {
        ObjectSmartPointer<XmlElement> xml = ParseXml(CausticText());
        xml->GetFirstChildElement(part)->Unlink();
        EXPECT_NE(FailureText([&] { CausticRays rays(xml); }), "") << part;
    }
    std::string unknown = CausticText();
    unknown.replace(unknown.find("caustic_move"), 12, "no_such_one");
    EXPECT_EQ(Refusal([&] { MakeRays(unknown); }), "Error: Animation 'no_such_one' not found");
}

namespace {

// The fans on real frames, drawn into the back buffer.
class CausticRaysDrawTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        RegisterMediaResourceBuilders(GetResourceManager());
    }
    void TearDown() override
    {
        GetResourceManager().Clear();
        GetResourceManager().SetBuilders(nullptr);
        TextureTest::TearDown();
    }

    // One frame: red in the lower half of the picture, green in the upper.
    void LoadStripedFrame()
    {
        WritePicture("caustic0.png", 8, 8, [](int, int y) { return y < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
        GetResourceManager().LoadResources(ParseXml(
            R"(<Resources><Animations><TextureSetAnimation id="caustic_move" start="0" step="1" count="1">
                 <texture path=")" +
            folder.File("caustic[frameId].png") + R"(" upload="refcount" storage="disk-preload" filter="point"
                          address="repeat"/></TextureSetAnimation></Animations></Resources>)"));
    }
};

} // namespace

TEST_F(CausticRaysDrawTest, TheBottomFanAddsItsLightAndScrollsItsPicture)
{
    LoadStripedFrame();
    const int light = 128;
    std::unique_ptr<CausticRays> rays = MakeRays(CausticText(light, 64));
    auto drawOverGrey = [&] {
        StartFrame();
        device.PushColor(Color(0x40, 0x40, 0x40));
        device.DrawRect(0, 0, 800, 600);
        device.PopColor();
        rays->DrawBottom();
        return FinishFrame();
    };
    // A quarter of the way up the picture shows its red half, at three
    // quarters of the light, added to the grey.
    Frame still = drawOverGrey();
    std::uint32_t quarterRed = 0x404040u + (std::uint32_t(0.75f * light) << 16);
    EXPECT_TRUE(Near(still.Scene(400, 75), quarterRed, 4)) << std::hex << still.Scene(400, 75);
    // At the bottom edge the light is whole; at the fan's top it is gone.
    EXPECT_TRUE(Near(still.Scene(400, 1), 0x404040u + (std::uint32_t(light) << 16), 4))
        << std::hex << still.Scene(400, 1);
    EXPECT_TRUE(Near(still.Scene(400, 299), 0x404040u, 2)) << std::hex << still.Scene(400, 299);
    EXPECT_EQ(still.Scene(400, 310), 0x404040u);

    // Half a period later the picture has moved up by half its height.
    for (int step = 0; step < 100; ++step)
        rays->Update(0.125f);
    Frame scrolled = drawOverGrey();
    std::uint32_t quarterGreen = 0x404040u + (std::uint32_t(0.75f * light) << 8);
    EXPECT_TRUE(Near(scrolled.Scene(400, 75), quarterGreen, 4)) << std::hex << scrolled.Scene(400, 75);
}

} // namespace CZ_TEST_FILE
