#include "game/controls/ControlsFixture.h"
#include "game/controls/scroll/SliderControl.h"
#include "game/gui/ButtonBench.h"
#include "game/gui/ButtonPicture.h"
#include "game/media/DeviceFixture.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/Failures.h"
#include "ControlDrawingFixture.h"
#include "PlainTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

const int SLIDER_X = 100;
const int SLIDER_Y = 100;

// The slider's element: "volume" from 0 to 1, the button's left edge from 10
// (at 0) to 110 (at 1), the filling ending 10 into the button, and a click on
// the track putting the button's point 5 under the mouse.
std::string SliderXml(const std::string& textures, const std::string& sound = " sound=\"tick\"",
                      const std::string& button = "minX=\"10\" maxX=\"110\" range=\"10\" defaultDragX=\"5\"",
                      const std::string& defaultValue = "0")
{
    return "<SliderControl" + sound + "><position x=\"" + std::to_string(SLIDER_X) + "\" y=\"" +
           std::to_string(SLIDER_Y) + "\"/>" + textures + "<button " + button +
           "/><variable name=\"volume\" defaultValue=\"" + defaultValue + "\"/></SliderControl>";
}

std::string Textures(const std::string& back, const std::string& front, const std::string& button)
{
    return "<textures backNormalId=\"" + back + "_n\" backActiveId=\"" + back + "_a\" frontNormalId=\"" + front +
           "_n\" frontActiveId=\"" + front + "_a\" buttonNormalId=\"" + button + "_n\" buttonActiveId=\"" + button +
           "_a\"/>";
}

// A slider at (100, 100) built from XML by its own element name in front of
// the bench's probe. The track is 140 by 20; its normal picture is opaque in
// a band from y 5 to 14, its active one all over; the button is 20 by 10,
// opaque all over, and so stands 5 above the track's foot.
class SliderControlTest : public ControlsTest {
protected:
    ~SliderControlTest() noexcept override {}

    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(DeviceTest::OpenDevice());
        ButtonPicture::Register("sl_back_n", 140, 20, Rect(0, 5, 140, 10));
        ButtonPicture::Register("sl_back_a", 140, 20);
        ButtonPicture::Register("sl_front_n", 140, 20);
        ButtonPicture::Register("sl_front_a", 140, 20);
        ButtonPicture::Register("sl_knob_n", 20, 10);
        ButtonPicture::Register("sl_knob_a", 20, 10);
        ButtonPicture::Register("sl_wide_n", 141, 20);
        ButtonPicture::Register("sl_tall_a", 20, 11);
        bench.reset(new ButtonBench({"tick"}));
    }
    void TearDown() override
    {
        bench.reset();
        ControlsTest::TearDown();
    }

    static std::string Pictures() { return Textures("sl_back", "sl_front", "sl_knob"); }

    void BuildSlider(const std::string& sound = " sound=\"tick\"") { bench->BuildRoot(SliderXml(Pictures(), sound)); }

    static void SetVolume(float value)
    {
        PermanentStorage::SetGlobalFloat("volume", value);
        PermanentStorage::SetLocalFloat("volume", value);
    }
    static float Volume() { return PermanentStorage::GetLocalFloat("volume"); }

    // One frame: the pictures drawn, each with its place, once every change
    // of picture has ended.
    Lines Drawn()
    {
        RenderDevice& device = GetRenderDevice();
        for (int i = 0; i < MAX_QUEUED_CHANGES; ++i)
            bench->root->Update(1.0f);
        ButtonPicture::Log().clear();
        // A draw that fails still closes its frame.
        struct FrameBracket {
            explicit FrameBracket(RenderDevice& device) : device(device)
            {
                device.BeginFrame();
                device.Begin2D();
            }
            ~FrameBracket()
            {
                device.End2D();
                device.EndFrame();
            }
            RenderDevice& device;
        } frame(device);
        bench->root->Draw();
        Lines drawn;
        for (const std::string& line : ButtonPicture::Log())
            drawn.push_back(line.substr(0, line.rfind(' ')));
        return drawn;
    }

    static Lines Normal(int buttonX)
    {
        return {"sl_back_n 100,100", "sl_front_n 100,100", "sl_knob_n " + std::to_string(SLIDER_X + buttonX) + ",105"};
    }
    static Lines Active(int buttonX)
    {
        return {"sl_back_a 100,100", "sl_front_a 100,100", "sl_knob_a " + std::to_string(SLIDER_X + buttonX) + ",105"};
    }

    static constexpr int MAX_QUEUED_CHANGES = 4;
    std::unique_ptr<ButtonBench> bench;
};

TEST_F(SliderControlTest, DraggingAndClickingSetTheValueWithTheSound)
{
    BuildSlider();
    ASSERT_EQ(Drawn(), Normal(10));
    struct Step {
        const char* what;
        std::function<void()> act;
        float value;
        Lines events;
        Lines drawn;
    } steps[] = {
        {"beside it", [&] { bench->root->OnMouseMove(300, 300); }, 0.0f, {}, Normal(10)},
        // Above the normal track's band: not yet over the slider.
        {"over the track's edge", [&] { bench->root->OnMouseMove(160, 102); }, 0.0f, {}, Normal(10)},
        {"onto the track", [&] { bench->root->OnMouseMove(160, 110); }, 0.0f, {}, Active(10)},
        // The active track is taller: the slider stays lit.
        {"to the track's edge", [&] { bench->root->OnMouseMove(160, 102); }, 0.0f, {}, Active(10)},
        // Away from the button: its point 5 jumps under the mouse.
        {"click on the track", [&] { bench->Click(160, 110); }, 0.45f, {"sound tick"}, Active(55)},
        // On the button: it stays and is dragged from the point pressed.
        {"press on the button", [&] { bench->root->OnLeftButtonDown(167, 110); }, 0.45f, {}, Active(55)},
        {"drag", [&] { bench->root->OnMouseMove(187, 110); }, 0.65f, {"sound tick"}, Active(75)},
        {"drag past the end", [&] { bench->root->OnMouseMove(400, 110); }, 1.0f, {"sound tick"}, Active(110)},
        {"further, off the slider", [&] { bench->root->OnMouseMove(450, 300); }, 1.0f, {}, Active(110)},
        {"release", [&] { bench->root->OnLeftButtonUp(450, 300); }, 1.0f, {}, Normal(110)},
        {"back onto the button", [&] { bench->root->OnMouseMove(215, 110); }, 1.0f, {}, Active(110)},
        {"drag it past the start",
         [&] {
             bench->root->OnLeftButtonDown(215, 110);
             bench->root->OnMouseMove(0, 110);
         },
         0.0f,
         {"sound tick"},
         Active(10)},
        {"release there", [&] { bench->root->OnLeftButtonUp(0, 110); }, 0.0f, {}, Normal(10)},
        {"a click beside it", [&] { bench->Click(300, 300); }, 0.0f, {"under:down"}, Normal(10)},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Volume(), step.value) << step.what;
        EXPECT_EQ(PermanentStorage::GetGlobalFloat("volume"), step.value) << step.what;
        EXPECT_EQ(bench->Events(), step.events) << step.what;
        EXPECT_EQ(Drawn(), step.drawn) << step.what;
    }
}

TEST_F(SliderControlTest, TheStoredValueComesToTheNearestWholePixel)
{
    SetVolume(0.375f);
    BuildSlider();
    // 37.5 pixels, rounded away from zero.
    EXPECT_EQ(Drawn(), Normal(48));
    EXPECT_EQ(Volume(), 38.0f / 100.0f);
    EXPECT_EQ(bench->Events(), Lines{"sound tick"});
    EXPECT_EQ(Drawn(), Normal(48));
    EXPECT_EQ(bench->Events(), Lines{});
    // Another writer moves the button.
    SetVolume(0.2f);
    EXPECT_EQ(Drawn(), Normal(30));
    EXPECT_EQ(bench->Events(), Lines{});
    // A value the store lacks starts at the default.
    PermanentStorage::UndefGlobalName("volume");
    PermanentStorage::UndefLocalName("volume");
    bench->BuildRoot(SliderXml(Pictures(), "", "minX=\"10\" maxX=\"110\" range=\"10\" defaultDragX=\"5\"", "0.5"));
    EXPECT_EQ(Drawn(), Normal(60));
    EXPECT_EQ(Volume(), 0.5f);
}

TEST_F(SliderControlTest, WithoutASoundNothingPlays)
{
    BuildSlider("");
    bench->root->OnMouseMove(160, 110);
    bench->Click(160, 110);
    EXPECT_EQ(Volume(), 0.45f);
    EXPECT_EQ(bench->Events(), Lines{});
}

TEST_F(SliderControlTest, BadElementsAndStoredValuesFail)
{
    const std::string knob = "minX=\"10\" maxX=\"110\" range=\"10\" defaultDragX=\"5\"";
    struct Case {
        std::string xml;
        const char* failure;
    } cases[] = {
        {SliderXml(Pictures(), "", "minX=\"10\" maxX=\"10\" range=\"10\" defaultDragX=\"5\""),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml(Pictures(), "", "minX=\"-10\" maxX=\"110\" range=\"10\" defaultDragX=\"5\""),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml(Pictures(), "", "minX=\"-2147483648\" maxX=\"110\" range=\"19\" defaultDragX=\"5\""),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml(Pictures(), "", "minX=\"10\" maxX=\"110\" range=\"20\" defaultDragX=\"5\""),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml(Pictures(), "", "minX=\"10\" maxX=\"110\" range=\"10\" defaultDragX=\"-1\""),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml(Pictures(), "", knob, "1.5"), "Assertion failed in SliderControl.cpp"},
        {SliderXml(Textures("sl_back", "sl_front", "sl_knob")
                       .replace(std::string("<textures ").size(), std::string("backNormalId=\"sl_back_n\"").size(),
                                "backNormalId=\"sl_wide_n\""),
                   "", knob),
         "Assertion failed in SliderControl.cpp"},
        {SliderXml("<textures backNormalId=\"sl_back_n\" backActiveId=\"sl_back_a\" frontNormalId=\"sl_front_n\" "
                   "frontActiveId=\"sl_front_a\" buttonNormalId=\"sl_knob_n\" buttonActiveId=\"sl_tall_a\"/>",
                   "", knob),
         "Assertion failed in SliderControl.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(c.xml); }), c.failure) << c.xml;

    SetVolume(1.5f);
    BuildSlider();
    EXPECT_EQ(Refusal([&] { Drawn(); }), "Assertion failed in SliderControl.cpp");
}

// The filling, drawn through the render device: green up to the button's
// range point, over a blue track, with the red button standing 5 above the
// track's foot.
class SliderDrawingTest : public ControlDrawingTest {
protected:
    void SetUp() override
    {
        ControlDrawingTest::SetUp();
        Add("sd_back", 140, 20, Color(0, 0, 255));
        Add("sd_front", 140, 20, Color(0, 255, 0));
        Add("sd_knob", 20, 10, Color(255, 0, 0));
    }
    void TearDown() override
    {
        _pictures.clear();
        ControlDrawingTest::TearDown();
    }

    void Add(const std::string& id, int width, int height, Color color)
    {
        for (const char* state : {"_n", "_a"}) {
            _pictures.push_back(ObjectSmartPointer<Texture>(new PlainTexture(width, height, color)));
            GetResourceManager().RegisterTexturePath(id + state, _pictures.back());
        }
    }

    // The colours along the track's lowest row, below the button.
    std::vector<std::uint32_t> LowRow(float value, const std::vector<int>& xs)
    {
        PermanentStorage::SetGlobalFloat("volume", value);
        PermanentStorage::SetLocalFloat("volume", value);
        Frame frame = Draw(Build(SliderXml(Textures("sd_back", "sd_front", "sd_knob"))));
        std::vector<std::uint32_t> colours;
        for (int x : xs)
            colours.push_back(frame.Scene(SLIDER_X + x, SLIDER_Y));
        return colours;
    }

    std::vector<ObjectSmartPointer<Texture>> _pictures;
};

const std::uint32_t GREEN = 0x00FF00u;
const std::uint32_t BLUE = 0x0000FFu;
const std::uint32_t RED = 0xFF0000u;

TEST_F(SliderDrawingTest, TheFillingEndsAtTheButtonsRangePoint)
{
    // At 0 the filling is range + minX = 20 wide, at 1 range + maxX = 120.
    EXPECT_EQ(LowRow(0.0f, {0, 19, 20, 139}), (std::vector<std::uint32_t>{GREEN, GREEN, BLUE, BLUE}));
    EXPECT_EQ(LowRow(1.0f, {0, 119, 120, 139}), (std::vector<std::uint32_t>{GREEN, GREEN, BLUE, BLUE}));
    EXPECT_EQ(LowRow(0.5f, {69, 70}), (std::vector<std::uint32_t>{GREEN, BLUE}));
    // The button over the filling, 5 up.
    Frame frame = Draw(Build(SliderXml(Textures("sd_back", "sd_front", "sd_knob"))));
    EXPECT_EQ(frame.Scene(SLIDER_X + 60, SLIDER_Y + 5), RED);
    EXPECT_EQ(frame.Scene(SLIDER_X + 59, SLIDER_Y + 5), GREEN);
    EXPECT_EQ(frame.Scene(SLIDER_X + 60, SLIDER_Y + 15), GREEN);
}

} // namespace

} // namespace CZ_TEST_FILE
