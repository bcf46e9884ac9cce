/*
 * These tests run controls that play pictures in sequence: cross-fading frames, cups that light in
 * turn and a crab animation with pauses. Each table lists amounts of time together with the index
 * or state and the colours expected once they have passed. Time moves only through Update, and
 * drawing then shows the moment reached, so the steps of a table build on one another and cannot
 * be reordered. Solid red and blue pictures make a cross-fade measurable as shares of the two
 * colours.
 */
#include "game/widgets/GameWidgetFixture.h"

#include "game/app/FakeResourceBuilders.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/widgets/textures/CrabControl.h"
#include "game/widgets/textures/CupAnimationControl.h"
#include "game/widgets/textures/FrameChangerControl.h"
#include "support/Failures.h"

#include <cmath>

namespace CZ_TEST_FILE {

namespace {

constexpr int TOLERANCE = 3;
// An eighth is exact in binary, so adding it repeatedly gives no rounding error. Times in a table
// stepped with it should be multiples of 0.125, or the loop runs past them.
constexpr float STEP = 0.125f;

// A frame panel showing one of the solid pictures at the panel's origin.
std::string Slide(const std::string& picture, const std::string& pause, bool skippable = false)
{
    // The attribute is spelt skiped in the markup. It is left out for other frames, so those rely
    // on the default being not skippable.
    return "<frame pause='" + pause + "'" + (skippable ? " skiped='true'" : "") +
           "><children><StaticTextureControl><texture textureId='" + picture +
           "'/></StaticTextureControl></children></frame>";
}

std::string Changer(const std::string& attributes, const std::string& frames)
{
    return "<FrameChangerControl " + attributes + "><position x='100' y='100'/>" + frames + "</FrameChangerControl>";
}

// Tells whether the control took the press, by reading the captured flag back from the event. That
// answer means something only if the event started uncaptured, which is the default.
bool Press(ObjectSmartPointer<Control>& control, bool captured = false)
{
    ObjectSmartPointer<MouseDownEvent> down(new MouseDownEvent(captured));
    control->OnMouseDown(down);
    return down->IsMouseCaptured();
}

} // namespace

class FrameSequencersTest : public GameWidgetTest {
protected:
    // The red and blue shares of the picture's middle, 0..255.
    std::pair<int, int> Shown(ObjectSmartPointer<Control>& control)
    {
        // The colour is packed with blue in the lowest byte. Green is left out because the
        // pictures compared here are red and blue.
        auto frame = DrawFrame([&] { control->Draw(); });
        std::uint32_t rgb = frame.Scene(120, 120);
        return {Red(rgb), static_cast<int>(rgb & 0xFFu)};
    }
};

TEST_F(FrameSequencersTest, FramesCrossFadeOneIntoTheNext)
{
    for (bool stay : {false, true}) {
        ObjectSmartPointer<Control> control =
            Build(Changer(std::string("replaceTime='0.5' stayLastFrame='") + (stay ? "true" : "false") + "'",
                          Slide("red", "2") + Slide("blue", "3")));
        auto changer = As<FrameChangerControl>(control);
        // The fade fills the last 0.5 s of a pause. Frame 0 has a pause of 2 s, so it fades from
        // 1.5 s to 2.0 s and at 1.75 s both colours stand at half, 128. The last frame has nothing
        // to fade into: at 4.25 s it is at half over black, unless it is to stay.
        struct Step {
            float until;
            int index;
            int red, blue;
        };
        // Frame 1 runs from 1.5 s on, so its pause ends at 4.5 s and its fade
        // starts at 4.0 s.
        const Step steps[] = {
            {1.0f, 0, 255, 0},
            {1.5f, 0, 255, 0},
            {1.75f, 0, 128, 128},
            {2.0f, 0, 0, 255},
            {2.125f, 1, 0, 255},
            {3.875f, 1, 0, 255},
            {4.25f, 1, 0, stay ? 255 : 128},
            {5.0f, stay ? 1 : 2, 0, stay ? 255 : 0},
            {9.0f, stay ? 1 : 2, 0, stay ? 255 : 0},
        };
        // The clock runs on from step to step, as until is counted from the start and not from the
        // step before.
        float time = 0;
        for (const Step& s : steps) {
            // Steps that add up without rounding.
            while (time < s.until) {
                control->Update(STEP);
                time += STEP;
            }
            // The index lags behind the picture: at 2.0 s blue is already full but the index is
            // still 0, and it moves on once the time is past. Without stayLastFrame it ends at 2,
            // the number of frames, which means finished.
            EXPECT_EQ(changer->GetIndex(), s.index) << s.until << " stay " << stay;
            std::pair<int, int> shown = Shown(control);
            EXPECT_NEAR(shown.first, s.red, TOLERANCE) << s.until << " stay " << stay;
            EXPECT_NEAR(shown.second, s.blue, TOLERANCE) << s.until << " stay " << stay;
        }
    }
}

TEST_F(FrameSequencersTest, APressSkipsOnlySkippableFramesAndOnlyWhileOneIsShown)
{
    ObjectSmartPointer<Control> control =
        Build(Changer("replaceTime='0.5'", Slide("red", "2", true) + Slide("blue", "1") + Slide("red", "0.2")));
    auto changer = As<FrameChangerControl>(control);
    // The first frame is still far from its fade at 1.5 s, so the jump to index 1 below can come
    // only from the press.
    control->Update(0.1f);
    // A skippable frame runs on to the start of the next one; the press is taken.
    EXPECT_TRUE(Press(control));
    EXPECT_EQ(changer->GetIndex(), 1);
    // During the cross-fade the next frame already ran.
    EXPECT_NEAR(changer->GetRemaining(), 0.45f, 0.06f);
    // A frame that cannot be skipped only holds the press.
    EXPECT_TRUE(Press(control));
    EXPECT_EQ(changer->GetIndex(), 1);
    // This makes 2 s in all, more than the rest of the blue frame and the 0.2 s of the last one
    // together, so the sequence is surely over.
    for (int i = 0; i < 40; ++i)
        control->Update(0.05f);
    EXPECT_EQ(changer->GetIndex(), 3);
    // After the last frame presses go through and nothing is drawn.
    EXPECT_FALSE(Press(control));
    // A press after the end must not push the index beyond the number of frames, here 3.
    EXPECT_EQ(changer->GetIndex(), 3);
    EXPECT_EQ(Shown(control), std::make_pair(0, 0));
}

TEST_F(FrameSequencersTest, AChangerWithoutFramesDoesNothing)
{
    // An empty sequence counts as finished from the start: the press is not taken and the screen
    // stays black.
    ObjectSmartPointer<Control> control = Build(Changer("", ""));
    control->Update(1);
    EXPECT_FALSE(Press(control));
    EXPECT_EQ(Shown(control), std::make_pair(0, 0));
}

TEST_F(FrameSequencersTest, WithoutReplaceTimeAFrameIsDrawnAloneUntilItsTimeIsPast)
{
    ObjectSmartPointer<Control> control = Build(Changer("", Slide("red", "0") + Slide("blue", "1")));
    auto changer = As<FrameChangerControl>(control);
    // Pause 0 before the first update: no fade to divide by zero for.
    EXPECT_EQ(Shown(control), std::make_pair(255, 0));
    // Any time at all is past a pause of 0, so one short update brings up the second frame.
    control->Update(0.05f);
    EXPECT_EQ(changer->GetIndex(), 1);
    // Compared without tolerance, since with no replace time nothing is blended.
    EXPECT_EQ(Shown(control), std::make_pair(0, 255));
}

TEST_F(FrameSequencersTest, CupsLightOneByOneOnlyAtTheActivePosition)
{
    // The note element between the frames is passed over: the states below run 0, 1, 2 and back to
    // 0, as for two cups.
    ObjectSmartPointer<XmlElement> xml =
        ParseElement("<holder><position x='100' y='100'/><children><CupAnimationControl stateChangeTime='1'>"
                     "<activeScreenPos x='100' y='100'/>"
                     "<frame x='0' y='0' normalTextureId='red' activeTextureId='blue' textureChangeTime='0.5'/>"
                     "<note/>"
                     "<frame x='50' y='0' normalTextureId='red' activeTextureId='blue' textureChangeTime='0.5'/>"
                     "</CupAnimationControl></children></holder>");
    ObjectSmartPointer<MovableHolder> holder(new MovableHolder(ObjectWeakPointer<Control>(), xml));
    // The holder owns the cup control and this is a weak pointer to it, so the holder has to
    // outlive its use.
    ObjectWeakPointer<CupAnimationControl> cups =
        ObjectWeakPointer<Control>(holder->First()).DynamicCast<CupAnimationControl>();
    struct Step {
        float dt;
        bool away;
        int state;
        std::uint32_t first, second;
    };
    // Two cups: a cycle of three steps, each cross-fading over half a second.
    // 0.35 s into the first change a third of the red is left.
    const std::uint32_t MIX = 0x4D00B2u;
    // The whole update that changes the state counts towards the fade: 0.35 of 0.5 s gives 0.7
    // blue, although the change was due only 0.25 s earlier. Being away puts out both cups and
    // restarts the clock, so after the return 0.9 s still shows state 0 and another 0.6 s brings
    // state 1.
    const Step steps[] = {
        {0.9f, false, 0, RED, RED},   {0.35f, false, 1, MIX, RED}, {0.25f, false, 1, BLUE, RED},
        {0.6f, false, 2, BLUE, BLUE}, {1.0f, false, 0, RED, RED},  {1.0f, false, 1, BLUE, RED},
        {0.6f, true, 0, RED, RED},    {5.0f, true, 0, RED, RED},   {0.9f, false, 0, RED, RED},
        {0.6f, false, 1, BLUE, RED},
    };
    for (const Step& s : steps) {
        // The holder moves before the update, so the position check inside that update already
        // sees the new place.
        holder->MoveTo(s.away ? Point(100, 200) : Point(100, 100));
        holder->Update(s.dt);
        EXPECT_EQ(cups->GetState(), s.state) << "step " << (&s - steps);
        Frame frame = DrawFrame([&] { holder->Draw(); });
        // The pictures follow the holder, so the sample point lies 20 above its origin in both
        // places.
        int y = s.away ? 220 : 120;
        EXPECT_TRUE(Near(frame.Scene(120, y), s.first, TOLERANCE))
            << "step " << (&s - steps) << " " << std::hex << frame.Scene(120, y);
        EXPECT_TRUE(Near(frame.Scene(170, y), s.second, TOLERANCE)) << "step " << (&s - steps);
    }
    EXPECT_EQ(Refusal([&] {
                  Build(
                      "<CupAnimationControl stateChangeTime='0'><activeScreenPos x='0' y='0'/></CupAnimationControl>");
              }),
              "Assertion failed in CupAnimation.cpp");
}

TEST_F(FrameSequencersTest, TheCrabPlaysOncePerFlareAndRestsOnItsLastFrame)
{
    // Static because the resource manager is handed its address and may still hold it after this
    // test has ended.
    static FakeResourceBuilders builders;
    GetResourceManager().SetBuilders(&builders);
    // The animation has to be loaded before the control is built, since the markup refers to it by
    // id.
    GetResourceManager().LoadResources(ParseElement(
        "<Resources><Animations><TextureSetAnimation id='crab'><frame path='a'/><frame path='b'/><frame path='c'/>"
        "<frame path='d'/><frame path='e'/></TextureSetAnimation></Animations></Resources>"));
    // Equal shortest and longest pauses fix the rest at 0.5 s, which makes the timing repeatable.
    ObjectSmartPointer<Control> control =
        Build("<CrabControl><position x='100' y='100'/><animation animationId='crab' time='1.0' firstPlay='0.25' "
              "minPause='0.5' maxPause='0.5' staticFonId='grey'/><animationPos x='160' y='89'/></CrabControl>");
    auto crab = As<CrabControl>(control);
    // Waiting and resting show the last frame; a flare runs through all five.
    const float steps[][2] = {{0.0f, 4},  {0.125f, 4}, {0.25f, 0}, {0.375f, 2}, {0.375f, 3},
                              {0.25f, 4}, {0.25f, 4},  {0.25f, 0}, {0.25f, 1}};
    // The first flare is due at 0.25 s and shows frame 0 in the update that reaches 0.375 s. It
    // lasts 1 s, so the last frame is back at 1.375 s, and after the pause of 0.5 s the update
    // reaching 1.875 s shows frame 0 again.
    for (const auto& s : steps) {
        // The first row is checked before any update has run.
        if (s[0] > 0)
            control->Update(s[0]);
        EXPECT_EQ(crab->GetFrameIndex(), static_cast<int>(s[1])) << "after " << s[0];
    }
    // The still background lies under the frames, which draw nothing here.
    Frame frame = DrawFrame([&] { control->Draw(); });
    EXPECT_EQ(frame.Scene(105, 105), GREY);
    // Without staticFonId there is no background, and the place stays black.
    ObjectSmartPointer<Control> bare = Build("<CrabControl><animation animationId='crab' time='1.0'/>"
                                             "<animationPos x='0' y='0'/></CrabControl>");
    Frame bareFrame = DrawFrame([&] { bare->Draw(); });
    EXPECT_EQ(bareFrame.Scene(5, 5), BLACK);
}

} // namespace CZ_TEST_FILE
