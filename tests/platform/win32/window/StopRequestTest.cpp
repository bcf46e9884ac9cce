#include "platform/win32/window/StopRequest.h"
#include "support/ProcessTree.h"
#include "support/ThreadStacks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace CZ_TEST_FILE {

namespace {

using namespace std::chrono_literals;

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// The exit code of a child whose checks held.
constexpr int CHECKS_HELD = 0;
constexpr int CHECKS_FAILED = 3;

struct Ending {
    bool ended = false;
    bool exited = false;
    int exitCode = -1;
};

// Waits for the child's end; fails with where its threads waited and kills
// it when it outlives the time.
Ending WaitForEnd(pid_t child, std::chrono::seconds limit)
{
    Ending ending;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the child did not end within " << limit.count() << " s; the stacks of its threads:\n"
                          << ThreadStacks::OfProcess(child);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return ending;
        }
        std::this_thread::sleep_for(10ms);
    }
    ending.ended = true;
    ending.exited = WIFEXITED(status);
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

[[noreturn]] void WaitForever()
{
    for (;;)
        pause();
}

} // namespace

// Without a box the signal only asks the message queue to close the window,
// so the program ends through its normal exit and keeps its store; the
// request says which signal made it, and a later request of another cause
// says that one.
TEST(StopRequestTest, WithoutABoxAStopSignalIsARequestToClose)
{
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "the stop signal SIGTERM"}, {SIGINT, "the stop signal SIGINT"}, {SIGHUP, "the stop signal SIGHUP"}};
    for (const auto& [signal, cause] : signals) {
        pid_t child = fork();
        if (child == 0) {
            win32::CatchStopSignals();
            bool before = win32::TakeStopRequest();
            raise(signal);
            bool taken = win32::TakeStopRequest();
            bool again = win32::TakeStopRequest();
            bool named = win32::DescribeStopCause() == cause;
            win32::RequestStop(win32::StopCause::LOST_DISPLAY);
            bool lost = win32::DescribeStopCause() == std::string("the loss of the X display");
            _exit(!before && taken && !again && named && lost ? CHECKS_HELD : CHECKS_FAILED);
        }
        Ending ending = WaitForEnd(child, 10s);
        EXPECT_TRUE(ending.exited) << strsignal(signal);
        EXPECT_EQ(ending.exitCode, CHECKS_HELD) << strsignal(signal);
    }
}

// A box's wait runs no message queue: the signal ends the program at once,
// and the process that shows the box (the video system forks one) ends with
// it instead of staying on the screen.
TEST(StopRequestTest, WhileABoxWaitsAStopSignalEndsTheProgramAndItsBox)
{
    for (int signal : STOP_SIGNALS) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            win32::CatchStopSignals();
            win32::AnswerWait wait;
            pid_t box = fork();
            if (box == 0)
                WaitForever();
            ssize_t written = write(pipeEnds[1], &box, sizeof box);
            static_cast<void>(written);
            WaitForever();
        }
        close(pipeEnds[1]);
        pid_t box = 0;
        ASSERT_EQ(read(pipeEnds[0], &box, sizeof box), ssize_t(sizeof box));
        close(pipeEnds[0]);
        kill(child, signal);
        Ending ending = WaitForEnd(child, 10s);
        EXPECT_TRUE(ending.ended) << strsignal(signal);
        EXPECT_TRUE(ending.exited) << strsignal(signal);
        EXPECT_EQ(ending.exitCode, win32::STOPPED_AT_A_BOX_EXIT_CODE) << strsignal(signal);
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!ProcessTree::HasEnded(box) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(ProcessTree::HasEnded(box)) << strsignal(signal) << ": the box's process stays";
        if (!ProcessTree::HasEnded(box))
            kill(box, SIGKILL);
    }
}

// A stop asked for just before a box comes would wait behind it for ever.
TEST(StopRequestTest, AStopAlreadyAskedForEndsTheProgramWhenABoxComes)
{
    pid_t child = fork();
    if (child == 0) {
        win32::CatchStopSignals();
        win32::RequestStop(win32::StopCause::LOST_DISPLAY);
        win32::AnswerWait wait;
        _exit(CHECKS_FAILED);
    }
    Ending ending = WaitForEnd(child, 10s);
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.exitCode, win32::STOPPED_AT_A_BOX_EXIT_CODE);
}

// Once the box is answered, a signal is a request to close again.
TEST(StopRequestTest, AfterTheBoxAStopSignalIsARequestAgain)
{
    pid_t child = fork();
    if (child == 0) {
        win32::CatchStopSignals();
        {
            win32::AnswerWait outer;
            win32::AnswerWait inner;
        }
        raise(SIGTERM);
        _exit(win32::TakeStopRequest() ? CHECKS_HELD : CHECKS_FAILED);
    }
    Ending ending = WaitForEnd(child, 10s);
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.exitCode, CHECKS_HELD);
}

namespace {

// The last words of a program ended at once, for the parent to read.
int lastWordsPipe = -1;
constexpr char LAST_WORDS[] = "asked to end";
void SayLastWords()
{
    ssize_t written = write(lastWordsPipe, LAST_WORDS, sizeof LAST_WORDS - 1);
    static_cast<void>(written);
}

std::size_t ThreadCount()
{
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        static_cast<void>(task);
        ++count;
    }
    return count;
}

// A child whose failure kept the end from the stop.
constexpr int FAILURE_KEPT_THE_END = 4;

} // namespace

// A program that keeps nothing at its end is ended by a request at once,
// whatever its main thread is doing (here: waiting in a call that never looks
// at requests, as a driver's call or a long step of a load does), after its
// last words, with exit code 0: a request made before, a signal, a lost window.
TEST(StopRequestTest, EndAtOnceEndsTheProgramWhateverItsMainThreadIsDoing)
{
    const struct {
        const char* name;
        bool before;
        void (*request)();
    } cases[] = {
        {"a signal", false, [] { raise(SIGTERM); }},
        {"the loss of the window", false, [] { win32::RequestStop(win32::StopCause::LOST_HOST_WINDOW); }},
        {"a signal before the call", true, [] { raise(SIGHUP); }},
    };
    for (const auto& c : cases) {
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        pid_t child = fork();
        if (child == 0) {
            close(said[0]);
            lastWordsPipe = said[1];
            win32::CatchStopSignals();
            if (c.before)
                c.request();
            win32::EndAtOnceOnStop(SayLastWords);
            if (!c.before)
                c.request();
            WaitForever();
        }
        close(said[1]);
        Ending ending = WaitForEnd(child, 10s);
        char words[sizeof LAST_WORDS] = {};
        ssize_t got = read(said[0], words, sizeof words - 1);
        close(said[0]);
        EXPECT_TRUE(ending.exited) << c.name;
        EXPECT_EQ(ending.exitCode, 0) << c.name;
        EXPECT_EQ(got, ssize_t(sizeof LAST_WORDS - 1)) << c.name;
        EXPECT_STREQ(words, LAST_WORDS) << c.name;
    }
}

// A failure that ends the program has the end once it has claimed it: a stop
// then does not end it with the code of a close. The thread that would end
// the program at once leaves (the child sees its threads back to one).
TEST(StopRequestTest, AFailureThatClaimedTheEndIsNotEndedByAStop)
{
    pid_t child = fork();
    if (child == 0) {
        win32::CatchStopSignals();
        std::size_t alone = ThreadCount();
        win32::EndAtOnceOnStop(SayLastWords);
        win32::ClaimEndForFailure();
        raise(SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ThreadCount() > alone && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        _exit(ThreadCount() == alone ? FAILURE_KEPT_THE_END : CHECKS_FAILED);
    }
    Ending ending = WaitForEnd(child, 20s);
    EXPECT_TRUE(ending.exited);
    EXPECT_EQ(ending.exitCode, FAILURE_KEPT_THE_END);
}

} // namespace CZ_TEST_FILE
