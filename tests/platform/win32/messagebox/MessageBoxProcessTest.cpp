// The box shown from a process of its own, on a private X server, while the
// showing program's other threads keep its allocator busy.
#include "platform/win32/messagebox/MessageBox.h"
#include "platform/win32/messagebox/MessageBoxProcess.h"
#include "platform/win32/window/StopRequest.h"

#include "support/ProcessTree.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>
// Last: Xlib's macros would break the names above.
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"

namespace CZ_TEST_FILE {

namespace {

using namespace std::chrono_literals;

const char* const CAPTION = "Box stress";
// Rounds of the stress run; CZ_BOX_STRESS_ROUNDS asks for more (say, 200).
constexpr int DEFAULT_ROUNDS = 6;
// Threads that allocate all the time, as a renderer's and a sound mixer's do:
// a fork taken while one of them holds the allocator's lock would leave the
// child waiting on it for ever.
constexpr int BUSY_THREADS = 3;
// A box comes within a few seconds even on a loaded machine; a round past
// this limit is a hang.
constexpr auto ROUND_LIMIT = 30s;

int Rounds()
{
    const char* asked = std::getenv("CZ_BOX_STRESS_ROUNDS");
    int rounds = asked ? std::atoi(asked) : 0;
    return rounds > 0 ? rounds : DEFAULT_ROUNDS;
}

// The processes this one started to show its boxes.
std::vector<pid_t> BoxProcesses()
{
    std::vector<pid_t> boxes;
    for (pid_t child : ProcessTree::ChildrenOf(getpid())) {
        std::vector<std::string> arguments = ProcessTree::CommandLine(child);
        if (arguments.size() > 1 && arguments[1] == win32::BOX_PROCESS_ARGUMENT)
            boxes.push_back(child);
    }
    return boxes;
}

class BusyThreads {
public:
    BusyThreads()
    {
        for (int i = 0; i < BUSY_THREADS; ++i)
            _threads.emplace_back([this] {
                while (!_stop) {
                    std::vector<std::unique_ptr<char[]>> blocks;
                    for (int k = 1; k < 64; ++k)
                        blocks.emplace_back(new char[std::size_t(k) * 97]);
                }
            });
    }
    ~BusyThreads()
    {
        _stop = true;
        for (std::thread& thread : _threads)
            thread.join();
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

// Answers every box with the caption as soon as it shows, as a person
// closing it would; ends a round's box process that outlives its limit, so a
// hang fails the round instead of the whole run.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::string display) : _display(std::move(display))
    {
        _thread = std::thread([this] { Run(); });
    }
    ~BoxAnswerer()
    {
        _stop = true;
        _thread.join();
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    void RoundStarts() { _roundStart = Now(); }
    int Answered() const { return _answered; }
    int Killed() const { return _killed; }

private:
    static long long Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void Run()
    {
        while (!_stop) {
            if (XTopWindows::CloseNamed(_display, CAPTION) > 0)
                ++_answered;
            long long start = _roundStart;
            if (start != 0 && Now() - start > std::chrono::milliseconds(ROUND_LIMIT).count()) {
                for (pid_t child : BoxProcesses())
                    if (kill(child, SIGKILL) == 0)
                        ++_killed;
                _roundStart = 0;
            }
            std::this_thread::sleep_for(20ms);
        }
    }

    std::string _display;
    std::atomic<bool> _stop{false};
    std::atomic<long long> _roundStart{0};
    std::atomic<int> _answered{0};
    std::atomic<int> _killed{0};
    std::thread _thread;
};

} // namespace

// The box of a failing program comes up and is answered, round after round,
// while its other threads allocate without pause: it is shown by a new
// program image, which inherits none of their locks.
TEST(MessageBoxProcessTest, ABoxComesUpAndIsAnsweredWhileOtherThreadsAllocate)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    ScopedEnv display("DISPLAY", server.Display().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    BusyThreads busy;
    BoxAnswerer answerer(server.Display());
    int rounds = Rounds();
    int answered = 0;
    for (int round = 0; round < rounds; ++round) {
        answerer.RoundStarts();
        win32::AnswerWait wait;
        if (win32::ShowBoxInOwnProcess("Round " + std::to_string(round), CAPTION, true) == win32::BoxOutcome::ANSWERED)
            ++answered;
    }
    EXPECT_EQ(answered, rounds);
    EXPECT_EQ(answerer.Killed(), 0) << "boxes that never came up";
    EXPECT_TRUE(BoxProcesses().empty());
}

// The box's process goes with the program that showed it, however the
// program ends: here it is killed while its box waits.
TEST(MessageBoxProcessTest, TheBoxGoesWithTheProgram)
{
    XvfbServer server;
    if (!server.Available())
        GTEST_SKIP() << "Xvfb cannot start here";
    ScopedEnv display("DISPLAY", server.Display().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    pid_t program = fork();
    if (program == 0) {
        // The test has no other thread here: its copy may go on as the
        // program that shows the box.
        win32::AnswerWait wait;
        static_cast<void>(win32::ShowBoxInOwnProcess("Waiting", CAPTION, true));
        _exit(0);
    }
    ASSERT_GT(program, 0);
    auto deadline = std::chrono::steady_clock::now() + ROUND_LIMIT;
    while (XTopWindows::CountNamed(server.Display(), CAPTION) != 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    bool shown = XTopWindows::CountNamed(server.Display(), CAPTION) == 1;
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    ASSERT_TRUE(shown);
    deadline = std::chrono::steady_clock::now() + 10s;
    while (XTopWindows::CountNamed(server.Display(), CAPTION) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(XTopWindows::CountNamed(server.Display(), CAPTION), 0) << "the box stayed after its program";
}

} // namespace CZ_TEST_FILE
