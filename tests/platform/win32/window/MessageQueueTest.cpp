#include "platform/win32/input/InputInjection.h"
#include "platform/win32/process/PerformanceCounter.h"
#include "platform/win32/window/CloseOrigin.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/StopRequest.h"
#include "platform/win32/input/VirtualKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace CZ_TEST_FILE {

using namespace win32;
namespace hooks = win32::testhooks;

namespace {

std::vector<MSG>& Dispatched()
{
    static std::vector<MSG> messages;
    return messages;
}

LRESULT Record(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Dispatched().push_back(MSG{window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearMessageQueue();
        MSG ignored;
        while (PeekMessage(ignored)) {
        }
        RegisterWindowProcedure(window, Record);
        Dispatched().clear();
        SetInputCodePage(1252);
        hooks::SetModifierKeys(false, false);
    }
    void TearDown() override { UnregisterWindowProcedure(window); }

    // Every waiting message, dispatched in order.
    static std::vector<MSG> Drain()
    {
        MSG message;
        std::vector<MSG> taken;
        while (PeekMessage(message)) {
            taken.push_back(message);
            DispatchMessage(message);
        }
        return taken;
    }

    static std::vector<UINT> Kinds(const std::vector<MSG>& messages)
    {
        std::vector<UINT> kinds;
        for (const MSG& m : messages)
            kinds.push_back(m.message);
        return kinds;
    }

    WindowHandle window = reinterpret_cast<WindowHandle>(0x1000);
};

using Kinds_ = std::vector<UINT>;

} // namespace

TEST_F(MessageQueueTest, KeysComeWithVirtualKeyCodesAndEnterAlsoTypesItsCharacter)
{
    ASSERT_TRUE(hooks::PushKey('A', true));
    ASSERT_TRUE(hooks::PushKey('A', false));
    ASSERT_TRUE(hooks::PushKey(VK_RETURN, true));
    ASSERT_TRUE(hooks::PushKey(VK_F1 + 1, true));
    ASSERT_TRUE(hooks::PushKey(VK_LEFT, true));
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Kinds(messages), (Kinds_{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_KEYDOWN}));
    EXPECT_EQ(messages[0].wParam, 0x41u);
    EXPECT_EQ(messages[0].hwnd, window);
    EXPECT_EQ(messages[2].wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(messages[3].wParam, 13u);
    EXPECT_EQ(messages[4].wParam, 0x71u);
    EXPECT_EQ(messages[5].wParam, 0x25u);
}

TEST_F(MessageQueueTest, AltKeysAreSystemKeysAndAltF4AsksTheWindowToClose)
{
    ASSERT_TRUE(hooks::PushKey(VK_RETURN, true, true));
    ASSERT_TRUE(hooks::PushKey(VK_F4, true, true));
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Kinds(messages), (Kinds_{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_EQ(messages[0].wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(messages[1].wParam, WPARAM(VK_F4));
    EXPECT_EQ(messages[2].wParam, WPARAM(CLOSE_BY_ALT_F4)) << "the close says the key asked for it";
}

TEST_F(MessageQueueTest, TypedCharactersArriveAsBytesOfTheCodePageOrAsCodePoints)
{
    ASSERT_TRUE(hooks::PushText(u8"a\u00e9\u20ac\u0416"));
    SetInputCodePage(1252);
    std::vector<MSG> western = Drain();
    // No Cyrillic letter in the Western page: it comes as its code point.
    ASSERT_EQ(Kinds(western), (Kinds_{WM_CHAR, WM_CHAR, WM_CHAR, WM_UNICHAR}));
    EXPECT_EQ(western[0].wParam, WPARAM('a'));
    EXPECT_EQ(western[1].wParam, 0xE9u);
    EXPECT_EQ(western[2].wParam, 0x80u);
    EXPECT_EQ(western[3].wParam, 0x416u);

    SetInputCodePage(1251);
    ASSERT_TRUE(hooks::PushText(u8"\u0416\u0451\u00e9"));
    std::vector<MSG> cyrillic = Drain();
    ASSERT_EQ(Kinds(cyrillic), (Kinds_{WM_CHAR, WM_CHAR, WM_UNICHAR}));
    EXPECT_EQ(cyrillic[0].wParam, 0xC6u);
    EXPECT_EQ(cyrillic[1].wParam, 0xB8u);
    EXPECT_EQ(cyrillic[2].wParam, 0xE9u) << "an accented Latin letter beyond the Cyrillic page";

    // Any single-byte page the system knows; a character beyond it comes as
    // its code point, emoji too.
    SetInputCodePage(1250);
    ASSERT_TRUE(hooks::PushText(u8"\u0142\u00e9\u20ac\u0416z\U0001F41F"));
    std::vector<MSG> central = Drain();
    ASSERT_EQ(Kinds(central), (Kinds_{WM_CHAR, WM_CHAR, WM_CHAR, WM_UNICHAR, WM_CHAR, WM_UNICHAR}));
    EXPECT_EQ(central[0].wParam, 0xB3u);
    EXPECT_EQ(central[1].wParam, 0xE9u);
    EXPECT_EQ(central[2].wParam, 0x80u);
    EXPECT_EQ(central[3].wParam, 0x416u);
    EXPECT_EQ(central[4].wParam, WPARAM('z'));
    EXPECT_EQ(central[5].wParam, 0x1F41Fu);
    SetInputCodePage(65001);
    ASSERT_TRUE(hooks::PushText(u8"a\u00e9"));
    std::vector<MSG> utf8 = Drain();
    ASSERT_EQ(Kinds(utf8), (Kinds_{WM_CHAR, WM_UNICHAR}));
    EXPECT_EQ(utf8[0].wParam, WPARAM('a'));
    EXPECT_EQ(utf8[1].wParam, 0xE9u);
}

TEST_F(MessageQueueTest, DoubleClicksComeInTheSystemOrder)
{
    for (int clicks = 1; clicks <= 3; ++clicks) {
        hooks::PushMouseButton(true, true, clicks, 10, 20);
        hooks::PushMouseButton(true, false, clicks, 10, 20);
    }
    hooks::PushMouseButton(false, true, 1, 10, 20);
    hooks::PushMouseButton(false, false, 1, 10, 20);
    hooks::PushMouseButton(false, true, 2, 10, 20);
    hooks::PushMouseButton(false, false, 2, 10, 20);
    std::vector<MSG> messages = Drain();
    EXPECT_EQ(Kinds(messages), (Kinds_{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                       WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
    EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(messages[0].lParam), 20);
}

// Clicks stamped ahead alike (a person's quick clicks replayed with their
// times) keep the order they came in: the platform's clock and the window's
// are read apart, and a millisecond between the two readings must not put a
// click's up before its down.
TEST_F(MessageQueueTest, EventsStampedAlikeKeepTheirOrder)
{
    constexpr int CLICKS = 2000;
    constexpr int AHEAD_MS = 40;
    for (int i = 0; i < CLICKS; ++i) {
        hooks::PushMouseButton(true, true, 1, i % 100, 7, AHEAD_MS);
        hooks::PushMouseButton(true, false, 1, i % 100, 7, AHEAD_MS);
    }
    // The first peek translates them all while they wait for their moment
    // (on a machine slower than their lead, some have come already: they are
    // taken as they come, in the same order). A slow machine takes them
    // slowly: the wait is given up only when none has come for a while.
    std::vector<MSG> messages;
    constexpr auto NONE_COMES = std::chrono::seconds(10);
    auto giveUp = std::chrono::steady_clock::now() + NONE_COMES;
    while (messages.size() < std::size_t(CLICKS * 2) && std::chrono::steady_clock::now() < giveUp) {
        MSG message;
        if (PeekMessage(message)) {
            messages.push_back(message);
            giveUp = std::chrono::steady_clock::now() + NONE_COMES;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_EQ(messages.size(), std::size_t(CLICKS * 2));
    int misplaced = 0;
    for (std::size_t i = 0; i < messages.size(); ++i)
        if (messages[i].message != (i % 2 == 0 ? WM_LBUTTONDOWN : WM_LBUTTONUP) ||
            GET_X_LPARAM(messages[i].lParam) != int(i / 2) % 100)
            ++misplaced;
    EXPECT_EQ(misplaced, 0);
}

// A press's release stamped a millisecond before the press itself (a run of
// presses pushed with their own moments, each stamp read apart from the clock)
// still comes after it, and so does every message of that button or key
// pushed after it: a release handed on first would end nothing, and the press
// after it would be held for good, so that the program took the next click as
// its release. Another button or key keeps its own moments. The clock is the
// test's: the presses stand waiting for their moments until it moves.
TEST_F(MessageQueueTest, AButtonsOrAKeysMessagesComeInTheOrderTheyWerePushed)
{
    std::int64_t frequency = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(frequency));
    std::int64_t counter = 0;
    hooks::OverridePerformanceCounter([&counter] { return counter; });
    hooks::OverrideEventClock([] { return GetTickCount(); });
    constexpr int AHEAD_MS = 50;
    enum Source { LEFT, RIGHT, KEY_A, KEY_B, RETURN, FOCUS_LOST };
    struct Push {
        Source source;
        bool down;
        // Milliseconds ahead of the present.
        int aheadMs;
        int clicks = 1;
    };
    struct Case {
        std::string name;
        std::vector<Push> pushes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a left click", {{LEFT, true, AHEAD_MS}, {LEFT, false, AHEAD_MS - 1}}, {"left down", "left up"}},
        {"a right click", {{RIGHT, true, AHEAD_MS}, {RIGHT, false, AHEAD_MS - 1}}, {"right down", "right up"}},
        {"a triple click, each click's release and the next press early",
         {{LEFT, true, AHEAD_MS},
          {LEFT, false, AHEAD_MS - 1},
          {LEFT, true, AHEAD_MS - 2, 2},
          {LEFT, false, AHEAD_MS - 3, 2},
          {LEFT, true, AHEAD_MS - 4, 3},
          {LEFT, false, AHEAD_MS - 5, 3}},
         {"left down", "left up", "left double", "left up", "left down", "left up"}},
        {"a second press without a release, stamped before the first",
         {{LEFT, true, AHEAD_MS}, {LEFT, true, AHEAD_MS - 1}, {LEFT, false, AHEAD_MS - 1}},
         {"left down", "left up", "left down", "left up"}},
        {"the focus lost while a press waits for its moment",
         {{LEFT, true, AHEAD_MS}, {FOCUS_LOST, false, 0}},
         {"inactive", "left down", "left up"}},
        {"Return held and let go",
         {{RETURN, true, AHEAD_MS}, {RETURN, false, AHEAD_MS - 1}},
         {"key 13 down", "char 13", "key 13 up"}},
        {"another key pressed earlier comes first",
         {{KEY_A, true, AHEAD_MS}, {KEY_B, true, AHEAD_MS - 1}},
         {"key 66 down", "key 65 down"}},
        {"the other button's press comes at its own moment",
         {{LEFT, true, AHEAD_MS},
          {RIGHT, true, AHEAD_MS - 1},
          {RIGHT, false, AHEAD_MS - 1},
          {LEFT, false, AHEAD_MS - 2}},
         {"right down", "right up", "left down", "left up"}},
    };
    auto describe = [](const MSG& m) -> std::string {
        switch (m.message) {
        case WM_LBUTTONDOWN: return "left down";
        case WM_LBUTTONUP: return "left up";
        case WM_LBUTTONDBLCLK: return "left double";
        case WM_RBUTTONDOWN: return "right down";
        case WM_RBUTTONUP: return "right up";
        case WM_KEYDOWN: return "key " + std::to_string(m.wParam) + " down";
        case WM_KEYUP: return "key " + std::to_string(m.wParam) + " up";
        case WM_CHAR: return "char " + std::to_string(m.wParam);
        case WM_ACTIVATE: return LOWORD(m.wParam) == WA_INACTIVE ? "inactive" : "active";
        default: return "message " + std::to_string(m.message);
        }
    };
    for (const Case& c : cases) {
        for (const Push& push : c.pushes) {
            switch (push.source) {
            case LEFT:
            case RIGHT: hooks::PushMouseButton(push.source == LEFT, push.down, push.clicks, 5, 5, push.aheadMs); break;
            case KEY_A: hooks::PushKey('A', push.down, false, push.aheadMs); break;
            case KEY_B: hooks::PushKey('B', push.down, false, push.aheadMs); break;
            case RETURN: hooks::PushKey(VK_RETURN, push.down, false, push.aheadMs); break;
            case FOCUS_LOST: hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_LOST); break;
            }
        }
        std::vector<std::string> taken;
        for (const MSG& m : Drain())
            taken.push_back(describe(m));
        counter += frequency;
        for (const MSG& m : Drain())
            taken.push_back(describe(m));
        EXPECT_EQ(taken, c.expected) << c.name;
    }
    hooks::OverrideEventClock(nullptr);
    hooks::OverridePerformanceCounter(nullptr);
}

// A run of presses pushed slowly keeps its pace: a press stamped before the
// present (the machine took longer to push it than the run's pace) comes at
// once, before a press stamped ahead, and carries its own moment.
TEST_F(MessageQueueTest, APressStampedBeforeThePresentComesAtOnceWithItsMoment)
{
    // Far enough ahead that it never comes during the test.
    constexpr int AHEAD_MS = 60000;
    constexpr int BEFORE_MS = 300;
    ASSERT_TRUE(hooks::PushKey('A', true, false, AHEAD_MS));
    ASSERT_TRUE(hooks::PushKey('B', true, false, -BEFORE_MS));
    MSG message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.wParam, WPARAM('B'));
    EXPECT_GE(TimeAfter(GetTickCount(), message.time), BEFORE_MS);
    EXPECT_FALSE(PeekMessage(message)) << "the press stamped ahead came before its moment";
    ClearMessageQueue();
}

TEST_F(MessageQueueTest, EveryMouseDownGetsItsMouseUp)
{
    // Focus lost with the button held: the up comes before the deactivation.
    hooks::PushMouseButton(true, true, 1, 5, 5);
    hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_LOST);
    // The real up arriving later has no down left to end.
    hooks::PushMouseButton(true, false, 1, 5, 5);
    // A second down without an up in between ends the first one.
    hooks::PushMouseButton(false, true, 1, 5, 5);
    hooks::PushMouseButton(false, true, 1, 6, 6);
    hooks::PushMouseButton(false, false, 1, 6, 6);
    std::vector<MSG> messages = Drain();
    EXPECT_EQ(Kinds(messages), (Kinds_{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_ACTIVATE, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                       WM_RBUTTONDOWN, WM_RBUTTONUP}));
    EXPECT_EQ(LOWORD(messages[2].wParam), unsigned(WA_INACTIVE));
}

TEST_F(MessageQueueTest, WheelTurnsInStepsOf120WithTheHeldKeys)
{
    hooks::PushWheel(2);
    hooks::PushWheel(-1);
    std::vector<MSG> plain = Drain();
    ASSERT_EQ(Kinds(plain), (Kinds_{WM_MOUSEWHEEL, WM_MOUSEWHEEL}));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(plain[0].wParam), 240);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(plain[1].wParam), -120);
    EXPECT_EQ(LOWORD(plain[0].wParam) & (MK_SHIFT | MK_CONTROL), 0u);

    hooks::SetModifierKeys(false, true);
    hooks::PushWheel(1);
    std::vector<MSG> held = Drain();
    hooks::SetModifierKeys(false, false);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(LOWORD(held[0].wParam) & MK_CONTROL, unsigned(MK_CONTROL));
}

TEST_F(MessageQueueTest, MouseMovesCarrySignedClientCoordinates)
{
    hooks::PushMouseMove(-5, 700);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Kinds(messages), (Kinds_{WM_MOUSEMOVE}));
    EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(messages[0].lParam), 700);
}

TEST_F(MessageQueueTest, WindowEventsBecomeTheirMessages)
{
    hooks::PushWindowEvent(hooks::WindowEvent::EXPOSED);
    hooks::PushWindowEvent(hooks::WindowEvent::FOCUS_GAINED);
    hooks::PushWindowEvent(hooks::WindowEvent::MAXIMIZED);
    hooks::PushWindowEvent(hooks::WindowEvent::CLOSE);
    hooks::PushQuit();
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Kinds(messages), (Kinds_{WM_PAINT, WM_ACTIVATE, WM_SIZE, WM_CLOSE, WM_CLOSE}));
    EXPECT_EQ(messages[1].wParam, WPARAM(WA_ACTIVE));
    EXPECT_EQ(messages[2].wParam, WPARAM(SIZE_MAXIMIZED));
    // Each close says what asked for it.
    EXPECT_EQ(DescribeCloseOrigin(messages[3].wParam), "the window's close box");
    EXPECT_EQ(DescribeCloseOrigin(messages[4].wParam), "the video system's quit event");
    EXPECT_EQ(Dispatched().size(), messages.size()) << "each went through the window's procedure";
}

TEST_F(MessageQueueTest, PostedMessagesAndQuit)
{
    PostMessage(window, WM_PAINT, 0, 0);
    PostQuitMessage(0);
    MSG message;
    EXPECT_TRUE(GetMessage(message));
    EXPECT_EQ(message.message, unsigned(WM_PAINT));
    EXPECT_FALSE(GetMessage(message));
    EXPECT_EQ(message.message, unsigned(WM_QUIT));
}

// The signals a desktop ends its screensaver with close the window as the
// user would, once there is a window to close, and end a wait for input.
TEST_F(MessageQueueTest, StopSignalsCloseTheWindow)
{
    CatchStopSignals();
    UnregisterWindowProcedure(window);
    std::raise(SIGHUP);
    MSG message;
    EXPECT_FALSE(PeekMessage(message)) << "no window yet: the request waits for one";
    RegisterWindowProcedure(window, Record);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Kinds(messages), (Kinds_{WM_CLOSE}));
    EXPECT_EQ(messages[0].hwnd, window);
    EXPECT_EQ(DescribeCloseOrigin(messages[0].wParam), "the stop signal SIGHUP");

    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::raise(signal);
        std::raise(signal);
        messages = Drain();
        EXPECT_EQ(Kinds(messages), (Kinds_{WM_CLOSE})) << strsignal(signal);
        if (!messages.empty()) {
            EXPECT_EQ(DescribeCloseOrigin(messages[0].wParam),
                      std::string("the stop signal SIG") + sigabbrev_np(signal));
        }
    }

    // Waiting with nothing to come: only the signal can end the wait. A key
    // comes much later still, so that a wait the signal does not end fails
    // here (with the key) rather than hanging. How soon the wait ends is the
    // frame loop's speed, a matter for the benchmarks: a loaded machine has
    // taken seconds.
    ASSERT_TRUE(hooks::PushKey('A', true));
    Drain();
    constexpr auto KEY_AFTER = std::chrono::seconds(30);
    constexpr auto POLL = std::chrono::milliseconds(100);
    std::atomic<bool> answered{false};
    std::thread desktop([&answered, KEY_AFTER, POLL] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(getpid(), SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + KEY_AFTER;
        while (!answered && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(POLL);
        if (!answered)
            hooks::PushKey('B', true);
    });
    EXPECT_TRUE(GetMessage(message));
    answered = true;
    EXPECT_EQ(message.message, unsigned(WM_CLOSE)) << "the signal did not end the wait";
    desktop.join();
    Drain();
}

} // namespace CZ_TEST_FILE
