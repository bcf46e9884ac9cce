/*
 * Tests the controls that put particle effects on the screen, each built from markup as a layout
 * would build it. Time reaches them by two separate ways: a control's own update runs its firework
 * timer, while the shared effect observer advances the effects and removes finished ones. Tests
 * therefore choose which of the two to call, and count effects, read their places or look at drawn
 * pixels afterwards. Sounds are checked through failure, since asking for an unknown sample raises
 * an assertion.
 */
#include "game/widgets/WidgetFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/controls/containers/CommonControls.h"
#include "game/controls/pictures/EffectShowingControl.h"

#include "game/core/geometry/Random.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/widgets/effects/FireWorkControl.h"
#include "game/widgets/effects/ShowEffectControl.h"
#include "support/Failures.h"

#include <set>

namespace CZ_TEST_FILE {

class EffectControlsTest : public WidgetTest {
protected:
    // The base set-up runs first; the controls and the effect named in the markup are then ready
    // before any test builds from it.
    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterCommonControls();
        LoadStillEffect("still");
    }

    // A firework control at (100, 200) with the rectangle and pauses given.
    static ObjectSmartPointer<Control> Fireworks(int width, int height, const std::string& pauses,
                                                 const std::string& sound = "null")
    {
        return Build("<FireWorkControl effect='still' width='" + std::to_string(width) + "' heigth='" +
                     std::to_string(height) + "' " + pauses + "><position x='100' y='200'/><sound soundId='" + sound +
                     "'/></FireWorkControl>");
    }

    // The result is a weak pointer and keeps nothing alive, so the caller must hold on to the
    // control while using it.
    static ObjectWeakPointer<FireWorkControl> AsFireworks(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<FireWorkControl>();
    }
};

TEST_F(EffectControlsTest, AShownEffectStandsAtTheControlAndFollowsItsParent)
{
    struct Case {
        int parentX, parentY;
    };
    for (Case c : {Case{0, 0}, Case{200, 50}, Case{-60, 300}}) {
        ObjectSmartPointer<Control> parent =
            Build("<FixedChildrenListControl><position x='" + std::to_string(c.parentX) + "' y='" +
                  std::to_string(c.parentY) +
                  "'/><children><ShowEffectControl effect='still'><position x='100' y='100'/></ShowEffectControl>"
                  "</children></FixedChildrenListControl>");
        Core::GetEffectObserver().Update(0.01f);
        Frame frame = DrawFrame([&] { parent->Draw(); });
        // The child's place adds to its parent's: a parent at (-60, 300) puts the effect at (40,
        // 400).
        int x = 100 + c.parentX, y = 100 + c.parentY;
        EXPECT_EQ(frame.Scene(x, y), WHITE) << c.parentX;
        // Black 30 units away shows that the effect is small and stands at this place, rather than
        // covering the screen.
        EXPECT_EQ(frame.Scene(x + 30, y), BLACK) << c.parentX;
        EXPECT_EQ(frame.Scene(x, y - 30), BLACK) << c.parentX;
    }
}

TEST_F(EffectControlsTest, AFireworkFiresOnTheFirstUpdateThenAfterEveryPause)
{
    Random::Srand(SEED);
    ObjectSmartPointer<Control> control = Fireworks(1, 1, "minPause='1' maxPause='1'");
    auto fireworks = AsFireworks(control);
    // Building the control fires nothing; the first update does, however short it is.
    EXPECT_EQ(fireworks->GetEffects().Count(), 0u);
    control->Update(0.01f);
    ASSERT_EQ(fireworks->GetEffects().Count(), 1u);
    // A one-unit rectangle: exactly at the control's own place.
    const ParticleEffect* first = fireworks->GetEffects().GetEffects().front();
    EXPECT_EQ(first->x, 100);
    EXPECT_EQ(first->y, 200);
    // Equal pauses are a shade shorter, never longer, and the overshoot is dropped.
    EXPECT_LE(fireworks->GetTimer(), 1.0f);
    EXPECT_GT(fireworks->GetTimer(), 0.999f);

    // About 0.1 of the pause is left after this, so nothing fires; the following 0.2 takes the
    // timer past zero.
    control->Update(0.9f);
    EXPECT_EQ(fireworks->GetEffects().Count(), 1u);
    control->Update(0.2f);
    EXPECT_EQ(fireworks->GetEffects().Count(), 2u);
}

TEST_F(EffectControlsTest, FireworksLandInsideTheRectangleAfterPausesInTheirRange)
{
    Random::Srand(SEED);
    ObjectSmartPointer<Control> control = Fireworks(50, 30, "minPause='0.1' maxPause='0.2'");
    auto fireworks = AsFireworks(control);
    const int SHOTS = 60;
    for (int i = 0; i < SHOTS; ++i) {
        // Each step is longer than the greatest pause of 0.2, so every update fires exactly once.
        // Time left over must not bring a second shot or shorten the next pause.
        control->Update(0.25f);
        EXPECT_GE(fireworks->GetTimer(), 0.1f);
        EXPECT_LT(fireworks->GetTimer(), 0.2f);
    }
    // The effect observer is not updated in this test, so no effect has been removed and the count
    // equals the shots.
    ASSERT_EQ(fireworks->GetEffects().Count(), std::size_t(SHOTS));
    std::set<float> xs, ys;
    for (const ParticleEffect* effect : fireworks->GetEffects().GetEffects()) {
        // The lower edge belongs to the rectangle and the upper one does not: 50 wide from 100
        // gives 100 to 149, in whole units.
        EXPECT_GE(effect->x, 100);
        EXPECT_LT(effect->x, 150);
        EXPECT_GE(effect->y, 200);
        EXPECT_LT(effect->y, 230);
        EXPECT_EQ(effect->x, float(int(effect->x)));
        xs.insert(effect->x);
        ys.insert(effect->y);
    }
    // Spread over the rectangle, not stuck in a corner.
    EXPECT_GT(xs.size(), 20u);
    EXPECT_GT(ys.size(), 15u);
}

TEST_F(EffectControlsTest, EveryFireworkPlaysItsSound)
{
    // The failure is the proof that the sound was requested; a firework that skipped its sound
    // would pass the update quietly.
    ObjectSmartPointer<Control> control = Fireworks(10, 10, "minPause='1' maxPause='2'", "no such sample");
    // The sound system is asked for the sample, which it does not know.
    EXPECT_EQ(Refusal([&] { control->Update(0.01f); }), "Assertion failed in SoundSystemImpl.cpp");
}

TEST_F(EffectControlsTest, AShowingEffectWaitsFrozenForItsStart)
{
    ObjectSmartPointer<Control> control =
        Build("<EffectShowingControl><position x='300' y='200'/><messageReceiver name='bubbles'/><effect name='still'/>"
              "</EffectShowingControl>");
    auto showing = ObjectWeakPointer<Control>(control).DynamicCast<EffectShowingControl>();
    // Half a second passes for the effects before the start, yet nothing may show.
    Core::GetEffectObserver().Update(0.5f);
    EXPECT_EQ(DrawFrame([&] { control->Draw(); }).Scene(300, 200), BLACK);

    // Without a sound of its own it plays none (an unknown sample would fail).
    MessageServer::SendMessage("bubbles", "start");
    EXPECT_TRUE(showing->IsStarted());
    Core::GetEffectObserver().Update(0.01f);
    Frame frame = DrawFrame([&] { control->Draw(); });
    // The effect's own (0, 0) is the control's place.
    EXPECT_EQ(frame.Scene(300, 200), WHITE);
    EXPECT_EQ(frame.Scene(330, 200), BLACK);

    // A second start is refused by the control itself. For the unknown message only some failure
    // is required, not where it comes from.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("bubbles", "start"); }),
              "Assertion failed in EffectShowingControl.cpp");
    EXPECT_NE(Refusal([] { MessageServer::SendMessage("bubbles", "stop"); }), "");
}

TEST_F(EffectControlsTest, ARestartReplacesWhatRunsAndCountsAsTheStart)
{
    ObjectSmartPointer<Control> control =
        Build("<EffectShowingControl><messageReceiver name='bubbles'/><effect name='still'/></EffectShowingControl>");
    auto showing = ObjectWeakPointer<Control>(control).DynamicCast<EffectShowingControl>();
    // The first round replaces the effect still waiting for its start, the second one that is
    // already running; both must end with a single unpaused effect.
    for (int i = 0; i < 2; ++i) {
        MessageServer::SendMessage("bubbles", "restart");
        EXPECT_TRUE(showing->IsStarted());
        // The old instance is finished and goes at the observer's next update.
        EXPECT_EQ(showing->GetEffects().Count(), 2u);
        Core::GetEffectObserver().Update(0.01f);
        ASSERT_EQ(showing->GetEffects().Count(), 1u);
        EXPECT_FALSE(showing->GetEffects().GetEffects().front()->paused);
    }
    // No start was ever sent, so this refusal shows that a restart alone marks the control as
    // started.
    EXPECT_EQ(Refusal([] { MessageServer::SendMessage("bubbles", "start"); }),
              "Assertion failed in EffectShowingControl.cpp");
}

TEST_F(EffectControlsTest, AShowingEffectPlaysItsSoundOnStartAndRestart)
{
    // Each message gets a new control under its own receiver name. A control already started would
    // refuse the start in EffectShowingControl.cpp, before showing anything about the sound.
    for (const char* message : {"restart", "start"}) {
        ObjectSmartPointer<Control> fresh =
            Build("<EffectShowingControl soundId='no such sample'><messageReceiver name='burst " +
                  std::string(message) + "'/><effect name='still'/></EffectShowingControl>");
        EXPECT_EQ(Refusal([&] { MessageServer::SendMessage("burst " + std::string(message), message); }),
                  "Assertion failed in SoundSystemImpl.cpp")
            << message;
    }
}

} // namespace CZ_TEST_FILE
