/*
 * Drives a menu button through hover, press, hold, release and leaving, and checks what it sends,
 * which sounds it plays, how far it moves and in which order its pictures are drawn. Most tests
 * build the button on a bench, feed mouse input and frame time to the root container, then read
 * the button's state or the shared logs. Time passes only through Update, so the number and size
 * of those calls decide which point of the press or release curve is seen. The last test checks
 * the factory alone.
 */
#include "game/gui/buttons/ButtonDownControl.h"
#include "../ButtonBench.h"
#include "../ButtonPicture.h"
#include "game/gui/buttons/MessageButtonDownControl.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/DeviceFixture.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CZ_TEST_FILE {

namespace {

// Three of these frames make 0.15 s, just past the 1/7 s (about 0.143 s) that a press or a release
// takes; two frames, 0.1 s, are not enough.
const float FRAME = 0.05f;

// A menu button at (100, 100) with pictures of 60 x 30, in front of a probe
// that takes whatever reaches it; input goes through the root container.
// Clicks go to the receiver "owner"; hover and press sounds are heard on the
// capture sink.
class ButtonDownControlTest : public DeviceTest {
protected:
    ~ButtonDownControlTest() noexcept override {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        // These are the names that ButtonXml refers to, so a picture added there has to be
        // registered here too.
        for (const char* name :
             {"d_normal", "d_active", "d_pressed", "d_normal_l", "d_active_l", "d_pressed_l", "d_frame"})
            ButtonPicture::Register(name, 60, 30);
        bench.reset(new ButtonBench({"button_active", "button_pressed", "quiet_press"}));
    }
    void TearDown() override
    {
        // The bench goes before the base fixture is torn down, the reverse of the order in SetUp.
        bench.reset();
        DeviceTest::TearDown();
    }

    // The text in "more" lands inside the element after the textures, so it has to be complete
    // child elements such as downShift, sounds or message; an empty string leaves them all out.
    static std::string ButtonXml(const std::string& name, const std::string& more)
    {
        return "<" + name +
               "><position x=\"100\" y=\"100\"/>"
               "<textures normalId=\"d_normal\" activeId=\"d_active\" pressedId=\"d_pressed\" "
               "normalLigthId=\"d_normal_l\" activeLigthId=\"d_active_l\" pressedLigthId=\"d_pressed_l\" "
               "frameId=\"d_frame\"/>" +
               more + "</" + name + ">";
    }

    // The plain name goes to the bench, while the element itself carries the name with "Kept" in
    // front. Some tests drop the returned pointer and the button still takes input and draws, so
    // the pointer is not what keeps it alive.
    template <class T>
    ObjectWeakPointer<T> Build(const std::string& name, const std::string& more)
    {
        return bench->Build<T>(name, ButtonXml("Kept" + name, more));
    }
    Lines Events() { return bench->Events(); }

    std::unique_ptr<ButtonBench> bench;
};

struct Step {
    const char* what;
    std::function<void()> act;
    // Exactly the lines this step adds, in order; an empty list means that the step must stay
    // silent.
    Lines events;
    ButtonDownControl::State state;
};

TEST_F(ButtonDownControlTest, AClickIsSentOnceTheButtonHasSprungBack)
{
    ObjectWeakPointer<MessageButtonDownControl> button = Build<MessageButtonDownControl>(
        "MessageButtonDownControl",
        "<downShift value=\"13.0\"/><message value=\"Main menu play button pressed\" receiver=\"owner\"/>");
    using S = ButtonDownControl::State;
    // The steps run in order on one button, each starting from the state the one before left
    // behind, so moving or removing one changes what the later ones see.
    Step steps[] = {
        {"hover", [&] { bench->root->OnMouseMove(110, 110); }, {"sound button_active"}, S::ACTIVE},
        {"press", [&] { bench->root->OnLeftButtonDown(110, 110); }, {"sound button_pressed"}, S::PRESSED},
        {"hold",
         [&] {
             // Three frames bring the press to its end, so the release that follows starts from
             // the full depth and not from the middle of the curve.
             bench->root->Update(FRAME);
             bench->root->Update(FRAME);
             bench->root->Update(FRAME);
         },
         {},
         S::PRESSED},
        // The move after the release is ignored while the click waits.
        {"release", [&] { bench->root->OnLeftButtonUp(110, 110); }, {}, S::NORMAL},
        {"a press at once is ignored",
         [&] {
             // The button lets this press through to the probe behind it, hence "under:down", and
             // plays no press sound.
             bench->root->OnLeftButtonDown(110, 110);
             bench->root->OnLeftButtonUp(110, 110);
         },
         {"under:down"},
         S::NORMAL},
        {"spring back",
         [&] {
             // Two frames take the release to 0.7 of its way (7 x 0.1), so the message must not
             // have gone out yet; the next frame passes the end and sends it.
             bench->root->Update(FRAME);
             bench->root->Update(FRAME);
         },
         {},
         S::NORMAL},
        {"sprung back", [&] { bench->root->Update(FRAME); }, {"owner:Main menu play button pressed"}, S::NORMAL},
        {"the next move hovers again", [&] { bench->root->OnMouseMove(111, 110); }, {"sound button_active"}, S::ACTIVE},
        // Leaving while held springs back with no click; coming back presses again.
        {"press again", [&] { bench->root->OnLeftButtonDown(111, 110); }, {"sound button_pressed"}, S::PRESSED},
        {"leave while held", [&] { bench->root->OnMouseMove(300, 300); }, {}, S::NORMAL},
        {"back while held", [&] { bench->root->OnMouseMove(111, 110); }, {"sound button_pressed"}, S::PRESSED},
        {"leave again", [&] { bench->root->OnMouseMove(300, 300); }, {}, S::NORMAL},
        {"release outside", [&] { bench->root->OnLeftButtonUp(300, 300); }, {}, S::NORMAL},
        {"no click after",
         [&] {
             // Four frames make 0.2 s, longer than a whole spring back, so a click wrongly kept
             // from the earlier press would show up here.
             for (int i = 0; i < 4; ++i)
                 bench->root->Update(FRAME);
         },
         {},
         S::NORMAL},
    };
    // Events are read after each step, so a line that comes too early or too late fails at the
    // step where it happened.
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(Events(), step.events) << step.what;
        EXPECT_EQ(button->GetState(), step.state) << step.what;
    }
}

TEST_F(ButtonDownControlTest, ThePressGoesDownAlongACurveAndTheReleaseSpringsBack)
{
    ObjectWeakPointer<ButtonDownControl> button =
        Build<ButtonDownControl>("ButtonDownControl", "<downShift value=\"13.0\"/>");
    bench->root->OnMouseMove(110, 110);
    bench->root->OnLeftButtonDown(110, 110);
    struct Frame {
        float dt;
        // Whole pixels; negative is down, and the fraction is dropped, not rounded: 6.37 gives -6.
        int shift;
        // The factor on the button's height, 1 at rest. It follows the uncut depth, so it changes
        // smoothly while the shift goes in whole pixels.
        float squash;
    } press[] = {
        // depth 13 (7t)^2, cut to whole pixels; the squash takes 5 % at the full depth
        {0.05f, -1, 1 - 1.5925f / 13 * 0.05f},
        {0.05f, -6, 1 - 6.37f / 13 * 0.05f},
        {0.05f, -12, 0.95f}, // the last frame ends just short of the full depth
        {0.05f, -12, 0.95f}, // and it stays down while held
    };
    for (const Frame& f : press) {
        bench->root->Update(f.dt);
        EXPECT_EQ(button->GetShift().y, f.shift);
        EXPECT_NEAR(button->GetSquash(), f.squash, 1e-4);
    }
    // Being held at the full depth does not count as animating.
    EXPECT_FALSE(button->IsAnimating());
    bench->root->OnLeftButtonUp(110, 110);
    // The release runs 13 (1 - 7t)^2: after 0.05 s that is 13 x 0.65^2 = 5.4925, after 0.1 s 13 x
    // 0.3^2 = 1.17, and at 0.15 s the curve is over and the button is exactly at rest.
    Frame release[] = {
        {0.05f, -5, 1 - 5.4925f / 13 * 0.05f},
        {0.05f, -1, 1 - 1.17f / 13 * 0.05f},
        {0.05f, 0, 1.0f},
    };
    for (const Frame& f : release) {
        bench->root->Update(f.dt);
        EXPECT_EQ(button->GetShift().y, f.shift);
        EXPECT_NEAR(button->GetSquash(), f.squash, 1e-4);
    }
    EXPECT_FALSE(button->IsAnimating());
}

TEST_F(ButtonDownControlTest, AQuickClickJumpsToTheReleaseCurveAndEndsOneFrameLate)
{
    ObjectWeakPointer<ButtonDownControl> button =
        Build<ButtonDownControl>("ButtonDownControl", "<downShift value=\"13.0\"/>");
    bench->root->OnMouseMove(110, 110);
    bench->root->OnLeftButtonDown(110, 110);
    bench->root->Update(0.01f);
    // The depth is 13 x 0.07^2, about 0.06, which is cut to no shift at all.
    EXPECT_EQ(button->GetShift().y, 0);
    bench->root->OnLeftButtonUp(110, 110);
    // The release curve starts from the full depth whatever the press had reached: 13 x 0.93^2 is
    // about 11.2, so the button drops before it rises.
    bench->root->Update(0.01f);
    EXPECT_LE(button->GetShift().y, -10); // about the full depth at once
    bench->root->Update(0.2f);            // the first end clears the press only
    // The button is already back in place but still reports an animation; one more Update, however
    // short, is needed to end it. Code that waits for the end has to keep updating until then.
    EXPECT_TRUE(button->IsAnimating());
    EXPECT_EQ(button->GetShift().y, 0);
    bench->root->Update(0.01f);
    EXPECT_FALSE(button->IsAnimating());
    EXPECT_EQ(button->GetShift().y, 0);
}

TEST_F(ButtonDownControlTest, WithoutADepthTheButtonNeitherMovesNorSquashes)
{
    ObjectWeakPointer<ButtonDownControl> button = Build<ButtonDownControl>("ButtonDownControl", "");
    bench->root->OnMouseMove(110, 110);
    bench->root->OnLeftButtonDown(110, 110);
    for (int i = 0; i < 2; ++i) {
        bench->root->Update(FRAME);
        EXPECT_EQ(button->GetShift().y, 0);
        // An exact comparison is right here, since without a depth the factor has to be 1 itself
        // and not merely close to it.
        EXPECT_EQ(button->GetSquash(), 1.0f);
    }
    // The pictures' fades: hover, then press.
    bench->root->Update(1.0f);
    bench->root->Update(1.0f);
    // The log is shared by all pictures and keeps growing, so it is emptied right before the one
    // Draw that is checked.
    ButtonPicture::Log().clear();
    bench->root->Draw();
    // Even with no depth, a pressed button is drawn through the transform, at 0,0, and the frame
    // comes last.
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"d_pressed 0,0 1.00", "d_pressed_l 0,0 1.00", "d_frame 100,100 1.00"}));
}

TEST_F(ButtonDownControlTest, TheFrameLiesUnderTheLightAtRestAndOverTheMovingButton)
{
    Build<ButtonDownControl>("ButtonDownControl", "<downShift value=\"13.0\"/>");
    ButtonPicture::Log().clear();
    bench->root->Draw();
    EXPECT_EQ(ButtonPicture::Log(),
              (Lines{"d_normal 100,100 1.00", "d_frame 100,100 1.00", "d_normal_l 100,100 1.00"}));
    bench->root->OnMouseMove(110, 110);
    bench->root->OnLeftButtonDown(110, 110);
    // The long updates finish the fades as well as the press, so only the pressed pictures are
    // left, at full strength.
    bench->root->Update(1.0f);
    bench->root->Update(1.0f);
    ButtonPicture::Log().clear();
    bench->root->Draw();
    // Moved and squashed through the transform: drawn at its own origin.
    EXPECT_EQ(ButtonPicture::Log(), (Lines{"d_pressed 0,0 1.00", "d_pressed_l 0,0 1.00", "d_frame 100,100 1.00"}));
}

TEST_F(ButtonDownControlTest, SoundsComeFromTheSoundsElementOrTheDefaults)
{
    // With no sounds element the defaults are heard; the id "null" silences that one sound and
    // leaves the other alone.
    struct Case {
        const char* sounds;
        Lines hover;
        Lines press;
    } cases[] = {
        {"", {"sound button_active"}, {"sound button_pressed"}},
        {"<sounds activeId=\"null\" pressedId=\"quiet_press\"/>", {}, {"sound quiet_press"}},
    };
    for (const Case& c : cases) {
        Build<ButtonDownControl>("ButtonDownControl", c.sounds);
        // Drops whatever was logged before the hover, including the lines of the case before.
        Events();
        bench->root->OnMouseMove(110, 110);
        EXPECT_EQ(Events(), c.hover) << c.sounds;
        bench->root->OnLeftButtonDown(110, 110);
        EXPECT_EQ(Events(), c.press) << c.sounds;
        // Ends the press before the next case builds its button.
        bench->root->OnLeftButtonUp(110, 110);
    }
}

TEST_F(ButtonDownControlTest, AMoveTakenByAnotherControlReturnsTheHoveredButtonToNormal)
{
    ObjectWeakPointer<ButtonDownControl> button =
        Build<ButtonDownControl>("ButtonDownControl", "<downShift value=\"13.0\"/>");
    bench->root->OnMouseMove(110, 110);
    ASSERT_EQ(button->GetState(), ButtonDownControl::ACTIVE);
    // A control in front began to take presses while the pointer rested here.
    ObjectSmartPointer<MouseMoveEvent> taken(new MouseMoveEvent(110, 110, true));
    // The event goes straight to the button and not through the root, so that it can arrive
    // already marked as taken.
    EXPECT_EQ(Refusal([&] { button->OnMouseMove(taken); }), "");
    EXPECT_EQ(button->GetState(), ButtonDownControl::NORMAL);
    // Losing the hover starts no spring back, because nothing was pressed.
    EXPECT_FALSE(button->IsAnimating());
}

TEST_F(ButtonDownControlTest, TheFactoryKnowsBothButtons)
{
    // The plain button has to accept the message element as well. This loop cannot tell the two
    // types apart, since the message button is also a ButtonDownControl; the check after it does.
    for (const char* name : {"ButtonDownControl", "MessageButtonDownControl"}) {
        ObjectSmartPointer<Control> control = CreateControl(
            ObjectWeakPointer<Control>(), ParseElement(ButtonXml(name, "<message value=\"v\" receiver=\"null\"/>")));
        EXPECT_TRUE(control.IsKindOf<ButtonDownControl>()) << name;
    }
    EXPECT_TRUE(
        CreateControl(ObjectWeakPointer<Control>(),
                      ParseElement(ButtonXml("MessageButtonDownControl", "<message value=\"v\" receiver=\"null\"/>")))
            .IsKindOf<MessageButtonDownControl>());
}

} // namespace

} // namespace CZ_TEST_FILE
