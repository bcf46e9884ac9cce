#include "game/core/geometry/Random.h"
#include "game/media/DeviceFixture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/comforts/AquaFilterComfort.h"
#include "game/tank/comforts/CompressorComfort.h"
#include "game/tank/comforts/FeedComfort.h"
#include "game/tank/comforts/MedicComfort.h"
#include "game/tank/comforts/SunlightBackComfort.h"
#include "game/tank/comforts/ThermoregulatorComfort.h"
#include "support/Failures.h"
#include "support/XmlTree.h"
#include "../ComfortFixture.h"
#include "../RecordingTexture.h"
#include "../TankFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// The devices' pictures paint white boxes in the current alpha over black.
class ComfortDrawTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        _setting = std::make_unique<TankSetting>(folder);
        for (const char* word :
             {"Sunlight", "Feed", "Thermoregulator", "Compressor1", "Compressor2", "AquaFilter", "Medic"})
            PermanentStorage::SetLocalInt(std::string("1 ") + word, 0);
        Random::Srand(1);
    }
    void TearDown() override
    {
        _setting.reset();
        DeviceTest::TearDown();
    }

    template <class Comfort>
    static std::unique_ptr<Comfort> Make(const std::string& text)
    {
        ObjectSmartPointer<XmlElement> xml = ParseXml(text);
        return std::make_unique<Comfort>(ObjectWeakPointer<XmlElement>(xml));
    }

    template <class Comfort>
    static void Run(Comfort& device, float seconds, float step = 0.05f)
    {
        for (float t = 0; t < seconds - step / 2; t += step)
            device.Update(step);
    }

    // The device alone on black.
    template <class Comfort>
    Frame Drawn(Comfort& device)
    {
        StartFrame();
        device.Draw();
        return FinishFrame();
    }

    // The grey level of a scene point (the pictures are white).
    static int Grey(const Frame& frame, int x, int y) { return int(frame.Scene(x, y) & 0xFF); }

private:
    std::unique_ptr<TankSetting> _setting;
};

} // namespace

TEST_F(ComfortDrawTest, RaysAddTheirLightBelowTheTopOfTheTank)
{
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    auto sunlight = Make<SunlightBackComfort>(comforts::DeviceText("sunlightComfort"));
    Run(*sunlight, 0.6f);

    StartFrame();
    // A dark red water for the rays to add to.
    device.PushColor(Color(100, 0, 0));
    device.EnableTexture(false);
    device.DrawRect(0, 0, 800, 600);
    device.EnableTexture(true);
    device.PopColor();
    sunlight->Draw();
    EXPECT_EQ(device.GetBlendMode(), RenderDevice::BLEND_NORMAL);
    Frame frame = FinishFrame();

    int lit = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            std::uint32_t rgb = frame.Scene(x, y);
            int red = int(rgb >> 16), green = int((rgb >> 8) & 0xFF);
            if (green == 0)
                continue;
            ++lit;
            // Added, not blended over: the water's red stays under the light.
            ASSERT_NEAR(red, std::min(255, 100 + green), 2) << x << "," << y;
            // The rays hang from the top into the middle of the tank.
            ASSERT_TRUE(y >= 300 && x >= 150 && x < 650) << x << "," << y;
        }
    EXPECT_GT(lit, 1000);
}

TEST_F(ComfortDrawTest, TheFilterFadesInAsTheGlowThatMarkedItsPlaceFadesOut)
{
    PermanentStorage::SetLocalInt("1 Sunlight", 1);
    auto filter = Make<AquaFilterComfort>(comforts::DeviceText("aquaFilterComfort"));
    struct Sample {
        float after; // seconds from the previous sample
        int glow, body, lit;
    };
    // The glow before at (440, 100), the filter's pictures at (500, 100), its
    // light after at (600, 100). The body shows two pictures at one alpha.
    const Sample samples[] = {
        {0.0f, 255, 0, 0},      // not bought: only the glow, while the light is on
        {0.3f, 255, 0, 0},      // bought: waiting
        {0.75f, 128, 191, 128}, // half way through the cross-fade
        {1.0f, 0, 255, 255},    // working
    };
    for (const Sample& s : samples) {
        if (s.after > 0) {
            PermanentStorage::SetLocalInt("1 AquaFilter", 1);
            filter->Update(s.after);
        }
        Frame frame = Drawn(*filter);
        EXPECT_NEAR(Grey(frame, 470, 140), s.glow, 3) << s.after;
        EXPECT_NEAR(Grey(frame, 505, 155), s.body, 3) << s.after;
        EXPECT_NEAR(Grey(frame, 630, 150), s.lit, 3) << s.after;
    }

    // With the light off neither glow is drawn.
    PermanentStorage::SetLocalInt("1 AquaFilter", 0);
    PermanentStorage::SetLocalInt("1 Sunlight", 0);
    auto dark = Make<AquaFilterComfort>(comforts::DeviceText("aquaFilterComfort"));
    Frame frame = Drawn(*dark);
    EXPECT_EQ(Grey(frame, 470, 140), 0);
    EXPECT_EQ(Grey(frame, 630, 150), 0);
}

TEST_F(ComfortDrawTest, TheThermometerSlidesInFromTheRight)
{
    auto therm = Make<ThermoregulatorComfort>(comforts::DeviceText("thermoregulatorComfort"));
    PermanentStorage::SetLocalInt("1 Thermoregulator", 1);
    // Half way the slide stands on its middle key: a tenth of the face's 20.
    Run(*therm, 1.0f, 0.1f);
    Frame sliding = Drawn(*therm);
    EXPECT_EQ(Grey(sliding, 701, 390), 0);
    EXPECT_EQ(Grey(sliding, 721, 390), 255);
    Run(*therm, 1.0f, 0.1f);
    Frame shown = Drawn(*therm);
    EXPECT_EQ(Grey(shown, 700, 390), 255);
    EXPECT_EQ(Grey(shown, 720, 390), 0);

    // Bubbles placed beyond the spirit draw through an empty window.
    auto beyond = Make<ThermoregulatorComfort>(
        comforts::DeviceText("thermoregulatorComfort", "<effPos x=\"7\" y=\"12\"/>", "<effPos x=\"7\" y=\"90\"/>"));
    EXPECT_EQ(FailureOf([&] { Drawn(*beyond); }), "");
}

TEST_F(ComfortDrawTest, TheMedicComesDownIntoItsPlace)
{
    auto medic = Make<MedicComfort>(comforts::DeviceText("medicComfort"));
    Frame unbought = Drawn(*medic);
    EXPECT_EQ(Grey(unbought, 610, 520), 0);
    PermanentStorage::SetLocalInt("1 Medic", 1);
    medic->Update(0.001f);
    // One picture height (40) above its place at first.
    Frame above = Drawn(*medic);
    EXPECT_EQ(Grey(above, 610, 505), 0);
    EXPECT_EQ(Grey(above, 610, 575), 255);
    Run(*medic, 1.0f);
    Frame placed = Drawn(*medic);
    EXPECT_EQ(Grey(placed, 610, 505), 255);
    EXPECT_EQ(Grey(placed, 610, 575), 0);
}

TEST_F(ComfortDrawTest, ACompressorFadesInAlongItsShowPath)
{
    auto compressor = Make<CompressorComfort>(comforts::DeviceText("compressor1Comfort"));
    PermanentStorage::SetLocalInt("1 Compressor1", 1);
    struct Sample {
        float after;
        int grey; // the usual picture and the dark one at the path's alpha
    };
    const Sample samples[] = {{0.3f, 0}, {0.65f, 191}, {1.0f, 255}};
    for (const Sample& s : samples) {
        compressor->Update(s.after);
        EXPECT_NEAR(Grey(Drawn(*compressor), 220, 120), s.grey, 3) << s.after;
    }
    EXPECT_TRUE(compressor->IsShown());
}

TEST_F(ComfortDrawTest, ASettledFeederHangsAtItsPlace)
{
    PermanentStorage::SetLocalInt("1 Feed", 1);
    auto feeder = Make<FeedComfort>(comforts::DeviceText("feederComfort"));
    Run(*feeder, 5.0f);
    ASSERT_TRUE(feeder->IsInPlace());
    Frame frame = Drawn(*feeder);
    // The box (40 x 30 at (100, 400)) swings by a few degrees about its top.
    EXPECT_EQ(Grey(frame, 120, 412), 255);
    EXPECT_EQ(Grey(frame, 90, 412), 0);
    EXPECT_EQ(Grey(frame, 120, 380), 0);
}

TEST_F(ComfortDrawTest, TheRopeShowsOnlyTheStripThatHangsAboveTheBox)
{
    // A rope picture of 40 x 80; the model hangs the box 15 below the
    // picture's hanging point and the rope 40 above it, the rope 20 wide.
    constexpr int ROPE_WIDTH = 40, ROPE_HEIGHT = 80;
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        bool withoutModel;
        TextureWindow lower;
        TextureWindow upper;
        float drawnWidth;
    };
    const Case cases[] = {
        // Across from (20 - 20 / 2) / 40, up from (15 + 40) / 80.
        {"rope", "", "", false, {0.25f, 0.75f, 0.6875f, 0.84375f}, {0.25f, 0.75f, 0.84375f, 1.0f}, 20},
        // All across, up from 40 / 80.
        {"chains", "ropeId=", "chainsId=", false, {0, 1, 0.5f, 0.75f}, {0, 1, 0.75f, 1}, 40},
        // Without a model the chains meet the box 63 up the picture.
        {"chains, no model", "ropeId=", "chainsId=", true, {0, 1, 63.0f / 80, 71.5f / 80}, {0, 1, 71.5f / 80, 1}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawnPicture> drawn;
        ObjectSmartPointer<Texture> rope(new RecordingTexture("rope", ROPE_WIDTH, ROPE_HEIGHT, drawn));
        GetResourceManager().RegisterTexturePath("logged_rope", ObjectWeakPointer<Texture>(rope));
        std::string text = comforts::DeviceText("feederComfort", "\"feed_rope\"", "\"logged_rope\"");
        if (c.from[0] != '\0')
            text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        if (c.withoutModel) {
            std::size_t model = text.find("<physModel");
            text.erase(model, text.find("/>", model) + 2 - model);
        }
        PermanentStorage::SetLocalInt("1 Feed", 1);
        auto feeder = Make<FeedComfort>(text);
        Run(*feeder, 5.0f);
        Drawn(*feeder);

        ASSERT_EQ(drawn.size(), 2u);
        const TextureWindow* expected[] = {&c.lower, &c.upper};
        for (std::size_t cell = 0; cell < 2; ++cell) {
            const TextureWindow& window = drawn[cell].window;
            EXPECT_FLOAT_EQ(window.xStart, expected[cell]->xStart) << cell;
            EXPECT_FLOAT_EQ(window.xEnd, expected[cell]->xEnd) << cell;
            EXPECT_FLOAT_EQ(window.yStart, expected[cell]->yStart) << cell;
            EXPECT_FLOAT_EQ(window.yEnd, expected[cell]->yEnd) << cell;
        }
        // The lower edge stays put, at the shown strip's own width.
        EXPECT_FLOAT_EQ(drawn[0].corners[1]._x - drawn[0].corners[0]._x, c.drawnWidth);
        feeder.reset();
    }
}

} // namespace CZ_TEST_FILE
