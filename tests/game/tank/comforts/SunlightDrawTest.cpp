#include "game/core/geometry/Random.h"
#include "game/media/DeviceFixture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/comforts/SunlightBackComfort.h"
#include "support/XmlTree.h"
#include "../ComfortFixture.h"
#include "../RecordingTexture.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

constexpr float SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600;
constexpr float FRAME = 1.0f / 60;
// The alpha under which light adds less than a grey level.
constexpr float LEAST_VISIBLE = 1.0f / 255;

// The width and height a PNG file's header gives.
Rect PngSize(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto word = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
    };
    return Rect(0, 0, word(16), word(20));
}

// The area of the scene a drawn picture covers on screen: its quad clipped
// to the screen, since the rasteriser fills nothing beyond it.
float ScreenArea(const DrawnPicture& drawn)
{
    // Corners lower-left, lower-right, upper-left, upper-right: around the quad.
    std::vector<FPoint> polygon = {drawn.InScene(0), drawn.InScene(1), drawn.InScene(3), drawn.InScene(2)};
    auto clip = [&](auto inside, auto cross) {
        std::vector<FPoint> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            FPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b))
                kept.push_back(cross(a, b));
        }
        polygon = kept;
    };
    auto atX = [](float x) {
        return [x](FPoint a, FPoint b) { return FPoint(x, a._y + (b._y - a._y) * (x - a._x) / (b._x - a._x)); };
    };
    auto atY = [](float y) {
        return [y](FPoint a, FPoint b) { return FPoint(a._x + (b._x - a._x) * (y - a._y) / (b._y - a._y), y); };
    };
    clip([](FPoint p) { return p._x >= 0; }, atX(0));
    clip([](FPoint p) { return p._x <= SCREEN_WIDTH; }, atX(SCREEN_WIDTH));
    clip([](FPoint p) { return p._y >= 0; }, atY(0));
    clip([](FPoint p) { return p._y <= SCREEN_HEIGHT; }, atY(SCREEN_HEIGHT));
    float twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        FPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a._x * b._y - b._x * a._y;
    }
    return std::fabs(twice) / 2;
}

// The lamp of the shipped data drawing pictures of the shipped sizes, each
// draw written down with its place, alpha and blending.
class SunlightDrawTest : public DeviceTest {
protected:
    ~SunlightDrawTest() noexcept override {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        _setting = std::make_unique<TankSetting>(folder);
        PermanentStorage::SetLocalInt("1 Sunlight", 1);
        Random::Srand(1);
        std::string pictures = std::string(CZ_BUILT_DATA_DIR) + "/textures/tank/";
        Rect ray = PngSize(pictures + "ray.png"), hole = PngSize(pictures + "hole.png");
        ASSERT_GT(ray.width, 0);
        ASSERT_GT(hole.width, 0);
        _ray = ObjectSmartPointer<Texture>(new RecordingTexture("ray", ray.width, ray.height, drawn));
        _hole = ObjectSmartPointer<Texture>(new RecordingTexture("hole", hole.width, hole.height, drawn));
        GetResourceManager().RegisterTexturePath("ray", ObjectWeakPointer<Texture>(_ray));
        GetResourceManager().RegisterTexturePath("hole", ObjectWeakPointer<Texture>(_hole));
        ObjectSmartPointer<XmlElement> xml = ParseXml(comforts::DeviceText("sunlightComfort"));
        sunlight = std::make_unique<SunlightBackComfort>(ObjectWeakPointer<XmlElement>(xml));
    }
    void TearDown() override
    {
        sunlight.reset();
        // The other tests' pictures back in their place.
        comforts::RegisterPictures();
        _setting.reset();
        DeviceTest::TearDown();
    }

    // One frame's update and drawing; answers what was drawn.
    std::vector<DrawnPicture> NextFrame()
    {
        sunlight->Update(FRAME);
        drawn.clear();
        sunlight->Draw();
        return drawn;
    }

    std::vector<DrawnPicture> drawn;
    std::unique_ptr<SunlightBackComfort> sunlight;

private:
    std::unique_ptr<TankSetting> _setting;
    ObjectSmartPointer<Texture> _ray, _hole;
};

} // namespace

// The bright patch under the surface is drawn once a frame, however many rays
// hang from it, as strong as their light adds up (so it fades with them), and
// where their tops gather; rays too faint to add a grey level are not drawn.
TEST_F(SunlightDrawTest, OnePatchOfSurfaceLightFollowsTheRays)
{
    StartFrame();
    int framesWithRays = 0;
    for (int frame = 0; frame < 600; ++frame) {
        std::vector<DrawnPicture> pictures = NextFrame();
        float light = 0, leftmost = SCREEN_WIDTH, rightmost = 0;
        int holes = 0;
        const DrawnPicture* hole = nullptr;
        for (const DrawnPicture& picture : pictures) {
            ASSERT_EQ(picture.blendMode, RenderDevice::BLEND_ADDITIVE) << picture.name;
            if (picture.name == "hole") {
                ++holes;
                hole = &picture;
                continue;
            }
            EXPECT_GE(picture.deviceAlpha, LEAST_VISIBLE) << "frame " << frame;
            light += picture.deviceAlpha;
            leftmost = std::min(leftmost, picture.origin._x);
            rightmost = std::max(rightmost, picture.origin._x);
        }
        ASSERT_LE(holes, 1) << "frame " << frame;
        if (hole == nullptr)
            continue;
        ++framesWithRays;
        // Faint rays left out change the sum by less than a grey level each.
        float expected = std::min(light / SunlightBackComfort::HOLE_FULL_LIGHT, 1.0f);
        EXPECT_NEAR(hole->deviceAlpha, expected, float(sunlight->GetRays().size()) * LEAST_VISIBLE)
            << "frame " << frame;
        float middle = (hole->InScene(0)._x + hole->InScene(3)._x) / 2;
        EXPECT_GE(middle, leftmost - 1) << "frame " << frame;
        EXPECT_LE(middle, rightmost + 1) << "frame " << frame;
    }
    FinishFrame();
    EXPECT_GT(framesWithRays, 500);
    EXPECT_EQ(sunlight->GetRays().size(), 10u);
}

// What the lamp costs the renderer: the screen it covers each frame, added up
// over its pictures, stays well under the two and a half to three screens
// that ten rays with a patch of light each used to cover.
TEST_F(SunlightDrawTest, TheLightCoversUnderOneAndAHalfScreensAFrame)
{
    constexpr int FRAMES = 1200;
    constexpr double MOST_SCREENS = 1.5;
    StartFrame();
    double screens = 0;
    for (int frame = 0; frame < FRAMES; ++frame)
        for (const DrawnPicture& picture : NextFrame())
            screens += ScreenArea(picture) / (SCREEN_WIDTH * SCREEN_HEIGHT);
    FinishFrame();
    screens /= FRAMES;
    std::cout << "the lamp covers " << screens << " screens a frame" << std::endl;
    EXPECT_LT(screens, MOST_SCREENS);
    EXPECT_GT(screens, 0.5);
}

} // namespace CZ_TEST_FILE
