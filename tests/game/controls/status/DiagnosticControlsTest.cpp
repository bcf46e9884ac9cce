/*
 * Checks two diagnostic displays: a frame counter fed by Update, and a time scale control that
 * steps through a list of factors by key. The counter shows its result through GetText. The time
 * scale control shows the factor there too, and also writes it to the global "temp:Time scale" in
 * PermanentStorage, which outlives a single control, so a test that relies on its value sets it
 * first.
 */
#include "game/controls/ControlsFixture.h"
#include "game/controls/changers/TimeScaleControl.h"
#include "game/controls/status/FpsControl.h"
#include "game/gui/events/KeyDownEvent.h"

#include <gtest/gtest.h>

namespace CZ_TEST_FILE {

namespace {

using Texts = std::vector<std::string>;

const char* const FPS = R"(<FpsControl><position x="790" y="590"/>
    <variable name="showFps" defaultValue="false"/><font name="arial"/></FpsControl>)";

std::string TimeScale(const std::string& scales)
{
    return "<TimeScaleControl><position x=\"790\" y=\"570\"/><font name=\"arial\"/><scales " + scales +
           "/></TimeScaleControl>";
}

// The first factor is normal speed. The slower ones follow in the order in which the Pause key
// takes them, then the faster ones in the order of the Scroll Lock key.
const char* const EFFECT_VIEWER_SCALES = R"(s1="1.0" s05="0.5" s03="0.3" s02="0.2" s01="0.1" s3="3.0" s10="10.0" )"
                                         R"(s30="30.0" s100="100.0")";

class DiagnosticControlsTest : public ControlsTest {
protected:
    // Whether the control took the key.
    bool Press(ObjectSmartPointer<TimeScaleControl>& control, int key)
    {
        ObjectSmartPointer<KeyDownEvent> event(new KeyDownEvent(Point(0, 0), false, key));
        // Key events reach the control through OnMouseMove as well. The control marks the event
        // when it uses the key, so the event has to be asked afterwards.
        control->OnMouseMove(event);
        return event->IsKeyHandled();
    }
};

TEST_F(DiagnosticControlsTest, FrameRateCountsTheFramesOfEachWholeSecond)
{
    // In the first case the fourth frame completes a second, so the text is 3 and that frame
    // counts for the next one: frames four to seven make the 4 shown with the eighth. In the third
    // case 2.5 s closes a second in which no frame was counted, hence "0", and leaves 0.5 s over;
    // the next half second completes it with one frame. The durations are exact in binary, so the
    // seconds close exactly on a frame.
    struct Case {
        const char* what;
        std::vector<float> frames;
        Texts texts; // after each frame
    } cases[] = {
        {"quarter seconds: the frame that closes a second opens the next",
         {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {"", "", "", "3", "3", "3", "3", "4"}},
        {"a frame of 2.5 s loses its whole seconds", {0.25f, 0.25f, 2.5f, 0.25f, 0.25f}, {"", "", "2", "2", "2"}},
        {"after the long frame half a second is left", {2.5f, 0.5f}, {"0", "1"}},
        {"half seconds", {0.5f, 0.5f, 0.5f, 0.5f}, {"", "1", "1", "2"}},
    };
    for (const Case& c : cases) {
        // A new control for each case, as the count and the time left over carry on from frame to
        // frame.
        ObjectSmartPointer<FpsControl> fps = BuildAs<FpsControl>(FPS);
        Texts texts;
        for (float dt : c.frames) {
            fps->Update(dt);
            texts.push_back(fps->GetText());
        }
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST_F(DiagnosticControlsTest, FrameRateRefusesFramesWithoutTime)
{
    // Zero is refused as well as a negative time.
    for (float dt : {0.0f, -0.5f}) {
        ObjectSmartPointer<FpsControl> fps = BuildAs<FpsControl>(FPS);
        EXPECT_EQ(Refusal([&] { fps->Update(dt); }), "Assertion failed in DiagnosticControls.cpp") << dt;
    }
}

TEST_F(DiagnosticControlsTest, FrameRateSwitchDefaultsInTheStore)
{
    ObjectSmartPointer<FpsControl> fps = BuildAs<FpsControl>(FPS);
    fps->Draw(); // switched off: draws nothing, so needs no font or device
    EXPECT_FALSE(PermanentStorage::GetGlobalBool("showFps"));
}

TEST_F(DiagnosticControlsTest, TimeScaleKeysStepThroughTheFactors)
{
    const int P = TimeScaleControl::PAUSE_KEY;
    const int S = TimeScaleControl::SCROLL_LOCK_KEY;
    // Each key has its own row of factors, and past the last one the scale returns to 1, which is
    // shown as an empty text. The mixed cases differ: Scroll Lock goes from 0.3 straight to 3.0,
    // while Pause goes from 3.0 back to 1.
    struct Case {
        std::vector<int> keys;
        Texts texts; // after each key
        float scale; // after the last
    } cases[] = {
        {{P, P, P, P, P}, {"time scale 0.5", "time scale 0.3", "time scale 0.2", "time scale 0.1", ""}, 1.0f},
        {{S, S, S, S, S}, {"time scale 3.0", "time scale 10.0", "time scale 30.0", "time scale 100.0", ""}, 1.0f},
        {{P, P, S}, {"time scale 0.5", "time scale 0.3", "time scale 3.0"}, 3.0f},
        {{S, P}, {"time scale 3.0", ""}, 1.0f},
    };
    for (const Case& c : cases) {
        // The scale is kept in the global store and not reset by building a control, so the last
        // case's value would otherwise carry over into this one.
        PermanentStorage::SetGlobalFloat("temp:Time scale", 1.0f);
        ObjectSmartPointer<TimeScaleControl> control = BuildAs<TimeScaleControl>(TimeScale(EFFECT_VIEWER_SCALES));
        Texts texts;
        for (int key : c.keys) {
            EXPECT_TRUE(Press(control, key));
            texts.push_back(control->GetText());
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(PermanentStorage::GetGlobalFloat("temp:Time scale"), c.scale);
    }
}

TEST_F(DiagnosticControlsTest, TimeScaleLeavesOtherKeysAndReleaseBuildsAlone)
{
    ObjectSmartPointer<TimeScaleControl> control = BuildAs<TimeScaleControl>(TimeScale(EFFECT_VIEWER_SCALES));
    // Building writes nothing; the scale stays what it was.
    EXPECT_EQ(PermanentStorage::GetGlobalFloatOrDef("temp:Time scale", 7.0f), 7.0f);
    // Neither key is taken; 'P' is the letter, not the Pause key.
    EXPECT_FALSE(Press(control, 13));
    EXPECT_FALSE(Press(control, 'P'));
    // "dev" reads true when it was never set.
    EXPECT_TRUE(Press(control, TimeScaleControl::PAUSE_KEY));
    PermanentStorage::SetGlobalBool("dev", false);
    // With "dev" off the same key that was just taken is left alone.
    EXPECT_FALSE(Press(control, TimeScaleControl::PAUSE_KEY));
    EXPECT_FALSE(Press(control, TimeScaleControl::SCROLL_LOCK_KEY));
    // The text and the stored scale still are those of the one press that was taken, so the
    // refused keys changed nothing.
    EXPECT_EQ(control->GetText(), "time scale 0.5");
    EXPECT_EQ(PermanentStorage::GetGlobalFloat("temp:Time scale"), 0.5f);
}

TEST_F(DiagnosticControlsTest, TimeScaleChecksItsFactors)
{
    // An empty failure means that the control was built. The first factor must equal 1, in
    // whatever notation, the others must be numbers above 0, and there has to be at least one
    // factor.
    struct Case {
        std::string scales;
        const char* failure;
    } cases[] = {
        // Plain decimals are how the factors are written, the first included.
        {R"(a="1.0" b="2")", ""},
        {R"(a="1" b="0.25")", ""},
        {R"(a="1.000000e+000" b="2")", ""},
        {R"(a="2.0" b="1.0")", "Assertion failed in DiagnosticControls.cpp"},
        {R"(a="1.0" b="0")", "Assertion failed in DiagnosticControls.cpp"},
        {R"(a="1.0" b="-2")", "Assertion failed in DiagnosticControls.cpp"},
        {R"(a="1.0" b="fast")", "Assertion failed in DiagnosticControls.cpp"},
        {"", "Assertion failed in DiagnosticControls.cpp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal([&] { Build(TimeScale(c.scales)); }), c.failure) << c.scales;
}

} // namespace

} // namespace CZ_TEST_FILE
