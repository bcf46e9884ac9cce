#include "game/app/AppFixture.h"

#include "game/app/frame/ApplicationTestHook.h"
#include "game/app/frame/WindowCloseListener.h"
#include "game/app/frame/WindowProcedure.h"
#include "game/core/failure/MessageBoxes.h"
#include "game/core/time/TimePauser.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/DeviceTestHooks.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/SystemWindow.h"
#include "platform/win32/input/VirtualKeys.h"
#include "support/Failures.h"

#include <chrono>
#include <numeric>
#include <thread>

namespace CZ_TEST_FILE {

using namespace win32;
namespace hooks = win32::testhooks;
using Calls = std::vector<std::string>;

// As long as a busy machine may pause a test between two of its steps.
constexpr std::chrono::milliseconds MACHINE_PAUSE(20);

// The application's fixture, with a person's triple click played on it.
class ApplicationTest : public ::ApplicationTest {
protected:
    void CheckTripleClickOnASlowMachine(std::chrono::milliseconds pause);
};

TEST_F(ApplicationTest, EachStepHandlesOneMessageOrDrawsOneFrame)
{
    Start(false);
    hooks::PushMouseMove(3, 4);
    hooks::PushKey('A', true);
    app->Step(false);
    EXPECT_EQ(input.calls, Calls{"move 3 4"});
    EXPECT_TRUE(steps.empty());
    app->Step(false);
    EXPECT_EQ(input.calls, (Calls{"move 3 4", "key -65"}));
    EXPECT_TRUE(steps.empty());
    now += 40 * MILLISECOND;
    app->Step(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], 0.04f);
}

TEST_F(ApplicationTest, TimeStepIsScaledByTheStoredTimeScale)
{
    Start(false);
    PermanentStorage::SetGlobalFloat("temp:Time scale", 2.0f);
    now += 100 * MILLISECOND;
    app->Step(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], 0.2f);
}

TEST_F(ApplicationTest, FramesComeAtMostSixtyASecondAndEachStepIsTheRealTimeBetweenThem)
{
    Start(false);
    sleepsMoveTheClock = true;
    sleeps.clear();
    constexpr int FRAMES = 120;
    for (int i = 0; i < FRAMES; ++i) {
        now += 3 * MILLISECOND; // the frame's own work
        app->Step(false);
    }
    ASSERT_EQ(steps.size(), std::size_t(FRAMES));
    // The loop slept before each frame instead of spinning, and the sleeps are
    // in the time steps.
    EXPECT_GE(sleeps.size(), std::size_t(FRAMES - 1));
    float total = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_NEAR(steps[i], 1.0f / 60, 0.001f) << "frame " << i;
        total += steps[i];
    }
    EXPECT_NEAR(total, (FRAMES - 1) / 60.0f, 0.002f);
}

TEST_F(ApplicationTest, ALostDeviceIsWaitedForAndNotPolled)
{
    Start(false);
    sleepsMoveTheClock = true;
    sleeps.clear();
    d3d8::testhooks::LoseDevice(GetRenderDevice().GetD3dDevice(), 5);
    for (int i = 0; i < 5; ++i) {
        now += MILLISECOND;
        app->Step(false);
    }
    EXPECT_TRUE(steps.empty());
    EXPECT_GE(sleeps.size(), 4u);
}

TEST_F(ApplicationTest, LostDeviceSkipsFramesAndTheTimeComesInTheFirstFrameAfter)
{
    Start(false);
    d3d8::testhooks::LoseDevice(GetRenderDevice().GetD3dDevice(), 2);
    for (int i = 0; i < 2; ++i) {
        now += 100 * MILLISECOND;
        app->Step(false);
    }
    EXPECT_TRUE(steps.empty());
    now += 100 * MILLISECOND;
    app->Step(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], 0.3f);
}

TEST_F(ApplicationTest, TimeUnderATimePauserIsLeftOutOfTheNextStep)
{
    Start(false);
    {
        TimePauser pauser;
        now += 5000 * MILLISECOND;
    }
    now += 10 * MILLISECOND;
    app->Step(false);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0], 0.01f);
}

TEST_F(ApplicationTest, WhilePausedOnlyAPaintDrawsAFrame)
{
    Start(false);
    app->EndSplash();
    hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_LOST);
    app->Step(false);
    EXPECT_TRUE(app->IsPaused());
    hooks::PushWindowEvent(hooks::WindowEvent::EXPOSED);
    app->Step(false); // waits for the paint
    EXPECT_TRUE(steps.empty());
    app->Step(false);
    EXPECT_EQ(steps.size(), 1u);
    hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_GAINED);
    app->Step(false);
    EXPECT_FALSE(app->IsPaused());
}

TEST_F(ApplicationTest, WhileTheSplashShowsDeactivationPausesNothing)
{
    Start(false);
    hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_LOST);
    app->Step(false);
    EXPECT_FALSE(app->IsPaused());
}

// A person's triple click, 150 ms from click to click, on a machine that
// draws a frame every half second: each click acts on the world as it stood
// at the click's own moment, whatever frames were drawn in between, and a
// click stamped ahead waits for its moment. The machine pauses for the given
// real time after each push and before each step; the test's own clock does
// not move meanwhile, so what the world takes is the same for every pause.
// (The pause is the machine's, not a wait for anything.)
void ApplicationTest::CheckTripleClickOnASlowMachine(std::chrono::milliseconds pause)
{
    constexpr int PACE_MS = 150;
    // The messages' clock counts whole milliseconds.
    constexpr float CLOCK_GRAIN = 0.001f;
    auto machinePauses = [pause] {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    };
    Start(false);
    app->EndSplash();
    for (int click = 1; click <= 3; ++click) {
        hooks::PushMouseButton(true, true, click, 5, 5, PACE_MS * (click - 1));
        machinePauses();
        hooks::PushMouseButton(true, false, click, 5, 5, PACE_MS * (click - 1));
        machinePauses();
    }
    // The presses due now are taken, and a frame ends them: the test's clock
    // has stood, so the world has taken no time (a frame's step is one tick
    // of the counter at the least), which the table below does not count.
    const std::uint64_t framesBefore = FramesDrawn();
    for (int i = 0; i < 1000 && FramesDrawn() == framesBefore; ++i) {
        app->Step(false);
        machinePauses();
    }
    EXPECT_EQ(input.calls, (Calls{"left down", "left up"}));
    EXPECT_LT(std::accumulate(steps.begin(), steps.end(), 0.0f), CLOCK_GRAIN);
    steps.clear();

    // A slow frame: half a second passes before the next step.
    now += 500 * MILLISECOND;
    struct Expected {
        std::vector<float> steps;
        std::string call;
    };
    const std::vector<Expected> table = {
        {{0.15f}, "left double"},    {{0.15f}, "left up"},       {{0.15f, 0.15f}, "left down"},
        {{0.15f, 0.15f}, "left up"}, {{0.15f, 0.15f, 0.2f}, ""},
    };
    for (std::size_t row = 0; row < table.size(); ++row) {
        const std::size_t callsBefore = input.calls.size();
        app->Step(false);
        machinePauses();
        ASSERT_EQ(steps.size(), table[row].steps.size()) << "step " << row;
        for (std::size_t k = 0; k < steps.size(); ++k)
            EXPECT_NEAR(steps[k], table[row].steps[k], CLOCK_GRAIN) << "step " << row << ", world step " << k;
        if (table[row].call.empty())
            EXPECT_EQ(input.calls.size(), callsBefore) << "step " << row;
        else
            EXPECT_EQ(input.calls.back(), table[row].call) << "step " << row;
    }
}

TEST_F(ApplicationTest, EachPressActsOnTheWorldAtItsOwnMoment)
{
    CheckTripleClickOnASlowMachine(std::chrono::milliseconds(0));
}

// A busy machine pauses a test anywhere: between two pushes, between two
// takes. Real time passes, the test's clock stands, and no press moves.
TEST_F(ApplicationTest, APausingMachineMovesNoPress) { CheckTripleClickOnASlowMachine(MACHINE_PAUSE); }

TEST_F(ApplicationTest, GameModePassesInputOnAndKeepsTheWheelFromControlKeys)
{
    Start(false);
    hooks::PushKey(VK_RETURN, true);
    hooks::PushText("z");
    hooks::PushMouseButton(true, true, 1, 5, 5);
    hooks::PushMouseButton(true, false, 1, 5, 5);
    hooks::PushMouseButton(true, true, 2, 5, 5);
    hooks::PushMouseButton(true, false, 2, 5, 5);
    hooks::PushMouseButton(false, true, 1, 5, 5);
    hooks::PushMouseButton(false, false, 1, 5, 5);
    hooks::PushWheel(-1);
    HandleWaitingMessages();
    hooks::SetModifierKeys(false, true);
    hooks::PushWheel(1);
    HandleWaitingMessages();
    hooks::SetModifierKeys(false, false);
    EXPECT_EQ(input.calls, (Calls{"key -13", "key 13", "key 122", "left down", "left up", "left double", "left up",
                                  "right down", "right up", "wheel -120"}));
}

// Alt+Enter and the maximise box switch the window itself before the next
// frame, both ways and every time, and the store (the player's value and the
// global one) says what is shown; maximising a full screen leaves it.
TEST_F(ApplicationTest, AltEnterAndMaximiseSwitchTheWindowAndTheStoreSaysSo)
{
    Start(false);
    auto shown = [this] {
        bool full = app->GetWindow()->IsFullScreen();
        EXPECT_EQ(win32::IsWindowFullScreen(app->GetWindow()->GetHandle()), full);
        EXPECT_EQ(PermanentStorage::GetLocalBool("isFullScreen"), full);
        EXPECT_EQ(PermanentStorage::GetGlobalBool("isFullScreen"), full);
        return full ? "full" : "window";
    };
    auto altEnter = [this] {
        hooks::PushKey(VK_RETURN, true, true);
        hooks::PushKey(VK_RETURN, false, true);
        StepUntilFrame();
    };
    auto maximise = [this] {
        hooks::PushWindowEvent(hooks::WindowEvent::MAXIMIZED);
        StepUntilFrame();
    };
    for (int round = 0; round < 3; ++round) {
        altEnter();
        EXPECT_STREQ(shown(), "full") << round;
        maximise();
        EXPECT_STREQ(shown(), "full") << round;
        altEnter();
        EXPECT_STREQ(shown(), "window") << round;
        maximise();
        EXPECT_STREQ(shown(), "full") << round;
        altEnter();
        EXPECT_STREQ(shown(), "window") << round;
    }
    EXPECT_TRUE(input.calls.empty());
    EXPECT_TRUE(app->IsRunning());
    hooks::PushKey(VK_F4, true, true);
    HandleWaitingMessages();
    EXPECT_FALSE(app->IsRunning()) << "Alt+F4 closes the window";
}

TEST_F(ApplicationTest, SplashStepFollowsTheFullScreenWish)
{
    Start(false);
    PermanentStorage::SetLocalBool("isFullScreen", true);
    app->Step(true);
    EXPECT_TRUE(app->GetWindow()->IsFullScreen());
    PermanentStorage::SetLocalBool("isFullScreen", false);
    app->Step(true);
    EXPECT_FALSE(app->GetWindow()->IsFullScreen());
}

TEST_F(ApplicationTest, UnknownActivationIsReported)
{
    Start(false);
    EXPECT_EQ(FailureOf([&] { ::WindowProcedure::Handle(app->GetWindow()->GetHandle(), WM_ACTIVATE, 7, 0); }),
              "Invalid WM_ACTIVATE parameter 7");
}

TEST_F(ApplicationTest, ClosingEndsTheLoopAndShutdownGivesTheTankBack)
{
    PermanentStorage::SetLocalString("Current Tank", "2");
    PermanentStorage::SetLocalString("Screensaver Tank", "3");
    Start(true);
    EXPECT_EQ(PermanentStorage::GetLocalString("Current Tank"), "3");
    EXPECT_EQ(PermanentStorage::GetGlobalInt("Number of UpdateLoadScreen calls in screensaver"), 0);
    EXPECT_TRUE(PermanentStorage::GetLocalBool("first main menu enter"));
    hooks::PushWindowEvent(hooks::WindowEvent::CLOSE);
    app->Run();
    EXPECT_FALSE(app->IsRunning());
    app->Shutdown();
    EXPECT_EQ(PermanentStorage::GetLocalString("Current Tank"), "2");
    EXPECT_FALSE(PermanentStorage::GetLocalBool("New User"));
    app.reset();
    EXPECT_EQ(CountOf(LogText(), "start script ran"), 1);
}

namespace {

// Holds something granted that it credits to the store when the game closes;
// it may take another listener down as it does.
class Granting : public WindowCloseListener {
public:
    Granting(std::string name, std::vector<std::string>& told) : _name(std::move(name)), _told(told) {}

    void BeforeCloseSave() override
    {
        _told.push_back(_name);
        PermanentStorage::SetLocalInt(_name, 1);
        taken.reset();
    }

    std::unique_ptr<Granting> taken;

private:
    std::string _name;
    std::vector<std::string>& _told;
};

} // namespace

// The game's close tells its listeners, in the order they came, before it
// saves the store: what they credit is in the saved file. A listener taken
// down while another is told is not told.
TEST_F(ApplicationTest, TheGamesCloseTellsItsListenersBeforeItSavesTheStore)
{
    std::vector<std::string> told;
    Granting first("Granted first", told);
    first.taken = std::make_unique<Granting>("Granted taken", told);
    Granting last("Granted last", told);
    Start(false);
    EXPECT_TRUE(told.empty());
    hooks::PushWindowEvent(hooks::WindowEvent::CLOSE);
    app->Run();
    EXPECT_FALSE(app->IsRunning());
    EXPECT_EQ(told, (Calls{"Granted first", "Granted last"}));
    std::string saved = TempDir::Read(folder.File("Storage.xml"));
    for (const char* name : {"Granted first", "Granted last"})
        EXPECT_NE(saved.find(std::string("name=\"") + name + "\" type=\"int\" value=\"1\""), std::string::npos)
            << name << "\n"
            << saved;
}

TEST_F(ApplicationTest, CupsWonUnlockTheTanks)
{
    PermanentStorage::SetLocalString("1 Cup Last Show", "Gold");
    PermanentStorage::SetLocalString("2 Cup Last Show", "Bronze");
    Start(false);
    EXPECT_TRUE(PermanentStorage::GetLocalBool("2 tank unlocked"));
    EXPECT_FALSE(PermanentStorage::IsLocalNameDefined("3 tank unlocked"));
}

TEST_F(ApplicationTest, FullScreenThatFailsFallsBackToAWindow)
{
    PermanentStorage::SetGlobalBool("temp:ScreensaverMode", true);
    d3d8::testhooks::FailNextCreateDevice(d3d8::D3DERR_NOTAVAILABLE);
    app = std::make_unique<Application>(true);
    EXPECT_FALSE(app->GetWindow()->IsFullScreen());
    EXPECT_FALSE(PermanentStorage::GetLocalBool("isFullScreen"));
    EXPECT_NE(GetRenderDevice().GetD3dDevice(), nullptr);
}

TEST_F(ApplicationTest, WindowedClientAreaIsTheScene)
{
    Start(false);
    EXPECT_FALSE(app->GetWindow()->IsFullScreen());
    int width = 0, height = 0;
    ASSERT_TRUE(win32::GetWindowClientSize(app->GetWindow()->GetHandle(), width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(ApplicationTest, DesktopSmallerThanTheSceneForcesFullScreen)
{
    win32::OverrideDisplayResolution(640, 480);
    Start(true);
    EXPECT_TRUE(app->GetWindow()->IsFullScreen());
    app->Shutdown();
    app.reset();
    win32::OverrideDisplayResolution(0, 0);
}

TEST_F(ApplicationTest, LoadScreenCountsItsCallsOnlyWhileLoading)
{
    Start(false);
    app->UpdateLoadScreen();
    ApplicationTestHook::SetLoading(*app, true);
    hooks::PushMouseMove(1, 1);
    app->UpdateLoadScreen(); // the message
    app->UpdateLoadScreen(); // a plain frame: no controllers
    ApplicationTestHook::SetLoading(*app, false);
    EXPECT_EQ(input.calls, Calls{"move 1 1"});
    EXPECT_TRUE(steps.empty());
}

// Loading steps come far faster than frames are worth drawing: the load
// screen draws at most thirty frames a second, and a message waiting is still
// taken at every step.
TEST_F(ApplicationTest, TheLoadScreenDrawsAtMostThirtyFramesASecond)
{
    Start(false);
    ApplicationTestHook::SetLoading(*app, true);
    d3d8::TakeDrawStatistics();
    constexpr int STEPS = 100;
    // A hundred steps a millisecond apart: a frame at the first step and at
    // every thirty-fourth millisecond after it.
    for (int i = 0; i < STEPS; ++i) {
        app->UpdateLoadScreen();
        now += MILLISECOND;
    }
    EXPECT_EQ(d3d8::TakeDrawStatistics().frames, 3u);
    hooks::PushMouseMove(5, 6);
    app->UpdateLoadScreen();
    EXPECT_EQ(input.calls, Calls{"move 5 6"});
    // A long step: the next one draws at once.
    now += 50 * MILLISECOND;
    app->UpdateLoadScreen();
    EXPECT_EQ(d3d8::TakeDrawStatistics().frames, 1u);
    ApplicationTestHook::SetLoading(*app, false);
}

// Screensaver mode: user activity ends the program at once with exit code 0.
class ScreensaverTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ApplicationTest::SetUp();
    }
};

TEST_F(ScreensaverTest, KeyPressEnds)
{
    Start(true);
    hooks::PushKey('A', true);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, AltKeyEnds)
{
    Start(true);
    hooks::PushKey(VK_MENU, true);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, LeftOrRightClickEnds)
{
    Start(true);
    hooks::PushMouseButton(true, true, 1, 10, 10);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
    hooks::PushMouseButton(false, true, 1, 10, 10);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, WhileAMessageBoxIsOpenInputIsLeftAlone)
{
    Start(true);
    ++messageBoxNesting();
    hooks::PushKey('A', true);
    hooks::PushMouseButton(true, true, 1, 10, 10);
    HandleWaitingMessages();
    --messageBoxNesting();
    EXPECT_TRUE(app->IsRunning());
    EXPECT_TRUE(input.calls.empty()) << "nothing reaches the GUI either";
    // Once the box is closed, the same key ends the screensaver again.
    hooks::PushKey('A', true);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, MouseTravelOf30FromTheFirstPositionEnds)
{
    PermanentStorage::SetGlobalBool("temp:MouseMoveExit", true);
    Start(true);
    hooks::PushMouseMove(100, 100); // the first position
    hooks::PushMouseMove(110, 105); // 15
    hooks::PushMouseMove(100, 100); // 0
    hooks::PushMouseMove(100, 86);  // 14: 29 in all
    HandleWaitingMessages();
    EXPECT_TRUE(input.calls.empty()) << "moves stay away from the GUI";
    hooks::PushMouseMove(101, 100);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, WithMouseExitOffMovesReachTheGuiButClicksStillEnd)
{
    PermanentStorage::SetGlobalBool("temp:MouseMoveExit", false);
    Start(true);
    hooks::PushMouseMove(0, 0);
    hooks::PushMouseMove(300, 300);
    HandleWaitingMessages();
    EXPECT_EQ(input.calls, (Calls{"move 0 0", "move 300 300"}));
    hooks::PushMouseButton(true, true, 1, 300, 300);
    EXPECT_EXIT(HandleWaitingMessages(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ScreensaverTest, CloseWhileLoadingEndsAtOnceAfterALogLine)
{
    Start(true);
    ApplicationTestHook::SetLoading(*app, true);
    hooks::PushWindowEvent(hooks::WindowEvent::CLOSE);
    EXPECT_EXIT(app->UpdateLoadScreen(), ::testing::ExitedWithCode(0), "");
    ApplicationTestHook::SetLoading(*app, false);
}

} // namespace CZ_TEST_FILE
