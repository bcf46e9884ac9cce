#include "launcher/ChildProcess.h"
#include "support/ChildGroups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace CZ_TEST_FILE {

using namespace launcher;
using namespace std::chrono_literals;

namespace {

// Far longer than the test waits: a child that is not stopped outlasts it.
const std::vector<std::string> LONG_CHILD = {"/bin/sleep", "60"};
constexpr auto ENDING_LIMIT = 10s;
constexpr int NOT_ENDED_BY_A_SIGNAL = 100;

// A stop signal that reaches a launcher before it starts its child (after it
// last looked, as a host's stop can come at any moment) still ends the child.
// Run in a process of its own: the stop stays asked for in the process that
// took it.
[[noreturn]] void StartAfterAStop(int signal)
{
    ForwardStopSignals();
    raise(signal);
    ChildRun run = RunChild(LONG_CHILD, "/", CurrentEnvironment(), true);
    _exit(run.started && run.signal != 0 ? run.signal : NOT_ENDED_BY_A_SIGNAL);
}

} // namespace

TEST(ChildProcessTest, AStopThatCameBeforeTheChildStartedEndsIt)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ChildGroups groups;
        pid_t launcher = fork();
        if (launcher == 0) {
            ChildGroups::LeadOwnGroupInChild();
            StartAfterAStop(signal);
        }
        ASSERT_GT(launcher, 0);
        groups.Adopt(launcher);
        int status = 0;
        bool ended = false;
        for (auto deadline = std::chrono::steady_clock::now() + ENDING_LIMIT;
             !ended && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms))
            ended = waitpid(launcher, &status, WNOHANG) == launcher;
        ASSERT_TRUE(ended) << "the child ran on after the stop";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), signal) << "the signal that ended the child";
    }
}

} // namespace CZ_TEST_FILE
