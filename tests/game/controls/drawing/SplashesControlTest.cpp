/*
 * Runs the splash sequence through the render device on media files the tests write, and checks
 * the colour at one screen point and the application's splash flag after a counted number of
 * updates. A test prepares its files, calls Build, then lets time pass through After, which
 * updates in fixed steps and draws once. The steps add up from one After call to the next, so
 * changing one count shifts the later expectations of the same test. The last test instead loads
 * the sequence from the game's own XML and updates the whole screen.
 */
#include "game/app/AppFixture.h"
#include "game/app/frame/ApplicationTestHook.h"
#include "game/controls/containers/CommonControls.h"
#include "game/controls/pictures/SplashesControl.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/gui/factory/LoadControlTree.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/media/render/RenderDevice.h"
// After the device's own types, which name TRUE and FALSE too.
#include "game/media/PictureWriters.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "support/Failures.h"
#include "support/FrameReader.h"
#include "support/XmlTree.h"
#include "video/TheoraWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Steps of 1/16 s add up exactly: the fades take 8, a picture 56.
constexpr float STEP = 1.0f / 16;
// 8 / 16 = 0.5 s, so each step changes the cover by 1/8: half strength after 4 steps, 0.875 after
// 7.
constexpr int FADE_STEPS = 8;
// 56 / 16 = 3.5 s, counted from the end of the fade-in. With both fades a picture takes 8 + 56 + 8
// = 72 steps.
constexpr int PICTURE_STEPS = 56;
// How long the still is held after a skipped clip: 1 s before its fade-out. A clip that plays to
// its end goes into the fade-out without this hold.
constexpr int LAST_FRAME_STEPS = 16;
// The clip: 24 frames at 16 a second.
constexpr int CLIP_FRAMES = 24;
// The same as the steps in a second, so one update spans one clip frame and the 24 frames last 24
// steps.
constexpr int CLIP_FPS = 16;

const std::uint32_t BLACK = 0x000000u;
const std::uint32_t CLIP_GREEN = 0x28A03Cu;
// Differs from the clip's green, so that a sample tells the still from the clip's own last frame.
const std::uint32_t STILL_BLUE = 0x3C50C8u;
const std::uint32_t RED = 0xC83228u;
const std::uint32_t GREY = 0x808080u;
// Needed because Theora and JPEG are lossy, so the samples do not come back exactly as written.
constexpr int TOLERANCE = 8;
// Where the screen is sampled: inside every picture.
constexpr int SAMPLE_X = 10;
constexpr int SAMPLE_Y = 10;

// Three bytes a pixel, red first, with no padding between rows: 64 by 32 gives 6144 bytes.
std::vector<std::uint8_t> SolidRgb(int width, int height, std::uint32_t rgb)
{
    std::vector<std::uint8_t> samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)});
    return samples;
}

// The splash screens over an application in game mode, run from a game
// folder whose sibling "screenbranding" holds the files a test writes.
class SplashesControlTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Start(false);
        // The tests rely on the flag being up at the start; if it is not, this fatal check keeps
        // the test body from running.
        ASSERT_TRUE(app->IsShowingSplash());
        std::filesystem::create_directories(folder.File("game"));
        // The branding folder is looked up from the working directory, so this has to be set
        // before a control is built.
        std::filesystem::current_path(folder.File("game"));
    }
    void TearDown() override
    {
        // The control has to go before the application under it is taken down. After this,
        // splashes points at nothing usable, as it does not own the control.
        control.reset();
        ApplicationTest::TearDown();
    }

    // Asking for a path also creates the folder, but not the file.
    std::string Branding(const std::string& name)
    {
        std::filesystem::create_directories(folder.File("screenbranding"));
        return folder.File("screenbranding/" + name);
    }
    void WriteClip(const std::string& name, std::uint32_t rgb)
    {
        clipenc::RgbFrame frame;
        frame.width = 64;
        frame.height = 32;
        frame.rgb = SolidRgb(frame.width, frame.height, rgb);
        // The frames are all alike, so the expected colour does not depend on which one is on the
        // screen.
        TempDir::Write(Branding(name),
                       clipenc::EncodeOggTheora(std::vector<clipenc::RgbFrame>(CLIP_FRAMES, frame), CLIP_FPS, 1));
    }
    void WriteStill(const std::string& name, std::uint32_t rgb)
    {
        pictures::PngSpec spec{64, 32, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}, -1};
        std::vector<std::uint8_t> samples = SolidRgb(64, 32, rgb);
        spec.samples.assign(samples.begin(), samples.end());
        pictures::WritePng(Branding(name), spec);
    }
    void WritePicture(const std::string& name, std::uint32_t rgb)
    {
        pictures::WriteJpeg(Branding(name), 32, 32, 3, SolidRgb(32, 32, rgb));
    }
    // One clip, its still, and two pictures.
    void WriteClipAndPictures()
    {
        WriteClip("intro.ogg", CLIP_GREEN);
        WriteStill("intro_lastframe.png", STILL_BLUE);
        WritePicture("a.jpg", RED);
        WritePicture("b.jpg", GREY);
    }

    void Build()
    {
        // Lets go of the earlier control before the next is made, for the test that builds twice.
        control.reset();
        control = std::make_unique<ObjectSmartPointer<SplashesControl>>(new SplashesControl(
            ObjectWeakPointer<Control>(),
            ReadText(R"(<SplashesControl><position x="0" y="0"/></SplashesControl>)")->GetRootElement()));
        splashes = control->operator->();
    }

    // Updates by the steps, then draws: the colour at the sample point.
    std::uint32_t After(int steps)
    {
        // With 0 steps this only draws, which shows the state a call such as Skip left before any
        // time passes.
        for (int i = 0; i < steps; ++i)
            splashes->Update(STEP);
        RenderDevice& device = GetRenderDevice();
        device.GetD3dDevice()->SetTexture(0, nullptr);
        device.BeginFrame();
        device.Begin2D();
        splashes->Draw();
        device.End2D();
        Frame frame = ReadFrame(device.GetD3dDevice());
        device.EndFrame();
        return frame.Scene(SAMPLE_X, SAMPLE_Y);
    }

    // The colour under a black cover of the given strength.
    static std::uint32_t Covered(std::uint32_t rgb, float cover)
    {
        // Each channel is scaled by what the cover lets through and rounded to the nearest:
        // 0xC83228 under 0.5 goes from 200, 50, 40 to 100, 25, 20.
        std::uint32_t result = 0;
        for (int shift : {16, 8, 0})
            result |= std::uint32_t(float((rgb >> shift) & 0xFF) * (1 - cover) + 0.5f) << shift;
        return result;
    }

    // Held apart, so that the fixture's own end cannot throw.
    std::unique_ptr<ObjectSmartPointer<SplashesControl>> control;
    SplashesControl* splashes = nullptr;
};

// A macro, so that a failure is reported at the test's own line. It is not fatal: the steps after
// it still run.
#define EXPECT_COLOUR(shown, expected, what)                                                                           \
    EXPECT_TRUE(Near(shown, expected, TOLERANCE))                                                                      \
        << what << ": shown " << std::hex << shown << ", expected " << expected

TEST_F(SplashesControlTest, TheClipThenEachPictureWithTheirFadesThenTheFlagClears)
{
    WriteClipAndPictures();
    Build();
    // The clip fades in over its first frames and plays to its end.
    EXPECT_COLOUR(After(0), BLACK, "covered at the start");
    EXPECT_COLOUR(After(FADE_STEPS / 2), Covered(CLIP_GREEN, 0.5f), "half-way into the clip");
    // Step 12 of the sequence. The next call adds 24 - 8 + 1 - 4 + 4 = 17 and comes to step 29, 4
    // into the fade-out that began at step 25.
    EXPECT_COLOUR(After(FADE_STEPS / 2 + 4), CLIP_GREEN, "the clip shown");
    // It has played its 1.5 s after 24 steps, one more step sees it stopped:
    // its still fades out.
    EXPECT_COLOUR(After(CLIP_FRAMES - 8 + 1 - 4 + FADE_STEPS / 2), Covered(STILL_BLUE, 0.5f), "its still fading out");
    EXPECT_TRUE(app->IsShowingSplash());
    // The first picture fades in and stays 3.5 s.
    EXPECT_COLOUR(After(FADE_STEPS / 2), BLACK, "between the clip and the first picture");
    // Step 37: the fade-in began at step 33, where the still's fade-out had ended.
    EXPECT_COLOUR(After(FADE_STEPS / 2), Covered(RED, 0.5f), "half-way into the first picture");
    EXPECT_COLOUR(After(FADE_STEPS / 2 + 1), RED, "the first picture");
    // Step 97, exactly 56 after the fade-in ended at step 41; the next update begins the fade-out.
    EXPECT_COLOUR(After(PICTURE_STEPS - 1), RED, "the first picture's last moment");
    EXPECT_COLOUR(After(FADE_STEPS / 2), Covered(RED, 0.5f), "the first picture fading out");
    EXPECT_COLOUR(After(FADE_STEPS / 2 + FADE_STEPS + 1), GREY, "the second picture");
    // 55 steps complete the picture's 3.5 s and 7 of the fade-out's 8 follow, hence 7/8 of the
    // cover.
    EXPECT_COLOUR(After(PICTURE_STEPS - 1 + FADE_STEPS - 1), Covered(GREY, 0.875f), "the second picture fading out");
    EXPECT_TRUE(app->IsShowingSplash()) << "still over the last picture";
    // Step 177: 33 for the clip and its still, then 72 for each of the two pictures.
    After(1);
    EXPECT_FALSE(app->IsShowingSplash()) << "0.5 s after the last picture's 3.5 s";
    // It rests covered; the flag stays clear.
    ApplicationTestHook::SetShowingSplash(*app, true);
    // The flag was raised again by hand just before, so these updates have to lower it once more,
    // not merely leave it alone.
    EXPECT_COLOUR(After(10), BLACK, "after the end");
    EXPECT_FALSE(app->IsShowingSplash());
}

TEST_F(SplashesControlTest, APressOnTheClipHoldsItsStillThenFadesOut)
{
    WriteClipAndPictures();
    Build();
    EXPECT_COLOUR(After(FADE_STEPS + 2), CLIP_GREEN, "the clip shown");
    ObjectSmartPointer<MouseDownEvent> press(new MouseDownEvent(true));
    splashes->OnMouseDown(press);
    // The time counts from the end of the fade-in: 10 steps less 8 leave 2 / 16 = 0.125 s. The
    // literal is split because the hex escape would otherwise take in the digit 0 after it.
    EXPECT_NE(LogText().find("Click (skip) splash \xE2\x84\x96"
                             "0, time: 0.125000"),
              std::string::npos)
        << LogText();
    EXPECT_COLOUR(After(0), STILL_BLUE, "the still at once");
    // Over the still a press does nothing more.
    splashes->Skip();
    EXPECT_EQ(CountOf(LogText(), "Click (skip) splash"), 1);
    EXPECT_COLOUR(After(LAST_FRAME_STEPS - 1), STILL_BLUE, "the still for a second");
    // One step completes the still's second, and 4 more bring the fade-out to its middle.
    EXPECT_COLOUR(After(1 + FADE_STEPS / 2), Covered(STILL_BLUE, 0.5f), "then fading out");
    EXPECT_COLOUR(After(FADE_STEPS / 2 + FADE_STEPS + 1), RED, "then the first picture");
}

TEST_F(SplashesControlTest, APressDuringAPictureFadeInTurnsTheCoverBack)
{
    WritePicture("a.jpg", RED);
    WritePicture("b.jpg", GREY);
    Build();
    EXPECT_COLOUR(After(4), Covered(RED, 0.5f), "a quarter second into the fade-in");
    // The fade-out takes over at the cover's present strength.
    splashes->Skip();
    EXPECT_COLOUR(After(0), Covered(RED, 0.5f), "the cover as it was");
    // The cover goes on from 0.5 by 1/8 a step, so it is full after 4 steps instead of the usual
    // 8.
    EXPECT_COLOUR(After(2), Covered(RED, 0.75f), "darkening");
    EXPECT_COLOUR(After(2), BLACK, "covered");
    EXPECT_COLOUR(After(1 + FADE_STEPS), GREY, "the second picture");
    EXPECT_EQ(CountOf(LogText(), "Click (skip) splash"), 0) << "only a shown item writes the skip";
}

TEST_F(SplashesControlTest, AKeySkipsAPictureAndNoLaterControlSeesIt)
{
    WritePicture("a.jpg", RED);
    WritePicture("b.jpg", GREY);
    Build();
    EXPECT_COLOUR(After(FADE_STEPS + 16), RED, "the first picture a second in");
    ObjectSmartPointer<KeyDownEvent> key(new KeyDownEvent(Point(0, 0), false, 'A'));
    // Keys reach the control through OnMouseMove. It marks the event as handled, the same mark
    // that makes it pass over the second key below.
    splashes->OnMouseMove(key);
    EXPECT_TRUE(key->IsKeyHandled());
    EXPECT_NE(LogText().find("Click (skip) splash \xE2\x84\x96"
                             "0, time: 1.000000"),
              std::string::npos)
        << LogText();
    EXPECT_COLOUR(After(FADE_STEPS / 2), Covered(RED, 0.5f), "fading out at once");
    // A key that a control before it took is left alone.
    ObjectSmartPointer<KeyDownEvent> taken(new KeyDownEvent(Point(0, 0), false, 'B'));
    taken->SetKeyHandled();
    splashes->OnMouseMove(taken);
    EXPECT_EQ(CountOf(LogText(), "Click (skip) splash"), 1);
    // Skipping the last picture ends the sequence after its fade-out.
    EXPECT_COLOUR(After(FADE_STEPS / 2 + FADE_STEPS + 1), GREY, "the second picture");
    splashes->Skip();
    // The fade-out takes 8 steps: the flag must outlast the seventh and fall on the eighth.
    After(FADE_STEPS - 1);
    EXPECT_TRUE(app->IsShowingSplash());
    After(1);
    EXPECT_FALSE(app->IsShowingSplash());
}

TEST_F(SplashesControlTest, WithNothingToShowTheSequenceEndsAtOnce)
{
    for (bool folderExists : {false, true}) {
        // Only the folder is made here, no notes.txt, so the second pass meets an empty folder.
        // The pass without one has to come first.
        if (folderExists)
            Branding("notes.txt");
        // The first pass ends with the flag down, so the second needs it raised again.
        ApplicationTestHook::SetShowingSplash(*app, true);
        Build();
        EXPECT_COLOUR(After(0), BLACK, "covered");
        // Building and drawing leave the flag up; it takes the first update to end the empty
        // sequence.
        EXPECT_TRUE(app->IsShowingSplash());
        EXPECT_COLOUR(After(1), BLACK, "covered after the end");
        EXPECT_FALSE(app->IsShowingSplash()) << (folderExists ? "an empty folder" : "no folder");
        splashes->Skip();
        EXPECT_EQ(CountOf(LogText(), "Click (skip) splash"), 0);
    }
}

TEST_F(SplashesControlTest, TheShippedScreenHoldsTheSequence)
{
    WritePicture("a.jpg", RED);
    RegisterCommonControls();
    LoadControlTree(std::string(CZ_DATA_DIR) + "/base/Splashes.xml");
    ObjectSmartPointer<ControlContainer> screen = ControlContainer::GetCurrent();
    ASSERT_TRUE(screen != NULL);
    // 71 of the single picture's 72 steps. After cannot be used here, as Build was not called and
    // splashes is null.
    for (int i = 0; i < FADE_STEPS + PICTURE_STEPS + FADE_STEPS - 1; ++i)
        screen->Update(STEP);
    EXPECT_TRUE(app->IsShowingSplash());
    screen->Update(STEP);
    EXPECT_FALSE(app->IsShowingSplash());
    // The current screen is static and would otherwise stay set after this test.
    ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer>());
}

} // namespace

} // namespace CZ_TEST_FILE

// Not for the files compiled after this one in the same unit.
#undef EXPECT_COLOUR
