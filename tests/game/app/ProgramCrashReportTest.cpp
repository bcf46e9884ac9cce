#include "ProgramFixture.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest-spi.h>

#include <csignal>
#include <cstdio>
#include <sys/syscall.h>
#include <thread>

namespace CZ_TEST_FILE {

namespace {

const char* const LAST_WORDS = "crashing controller: the next frame faults";
const char* const HANGING_WORDS = "hanging child: its threads wait for ever";

// Crashes the program from inside its frame loop, as a fault in a control
// would: a line on standard error first, then the signal of a bad address.
class CrashingController : public IController {
public:
    CrashingController() : IController("crashing controller") {}
    __attribute__((noinline)) void Update(float dt) override
    {
        if (dt <= 0)
            return;
        std::fprintf(stderr, "%s\n", LAST_WORDS);
        std::fflush(stderr);
        raise(SIGSEGV);
        // Code after the call keeps the frame: an optimised build would
        // otherwise jump to raise, and this function would be no frame of the
        // backtrace.
        asm volatile("" ::: "memory");
    }
    bool IsFinished() override { return false; }
};

// A hang of two threads: the main one waits for a helper that waits for
// ever. Each has a frame of its own name for the stacks to show.
__attribute__((noinline)) void HelperWaitsForEver()
{
    for (;;)
        pause();
}

__attribute__((noinline)) void MainWaitsForTheHelper()
{
    std::thread helper(HelperWaitsForEver);
    helper.join();
    asm volatile("" ::: "memory");
}

class ProgramCrashReportTest : public ProgramTest {
protected:
    // The failures the action adds, kept from the test's own result.
    template <class Action>
    static std::vector<std::string> FailuresOf(Action action)
    {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            action();
        }
        std::vector<std::string> failures;
        for (int i = 0; i < results.size(); ++i)
            failures.push_back(results.GetTestPartResult(i).message());
        return failures;
    }

    static std::string Section(const std::string& report, const std::string& name)
    {
        std::size_t begin = report.find("--- " + name + " ---");
        if (begin == std::string::npos)
            return "";
        std::size_t end = report.find("\n--- ", begin + 1);
        return report.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
};

} // namespace

// A program run in the test's child that crashes in a frame fails the test
// with the signal (or the sanitizer's report, which takes the signal in the
// sanitized build), the backtrace naming the function that crashed, what it
// wrote on standard error and the end of its log.
TEST_F(ProgramCrashReportTest, AProgramCrashingInAFrameFailsWithItsBacktraceStandardErrorAndLog)
{
    Outcome outcome;
    std::vector<std::string> failures = FailuresOf(
        [&] { outcome = RunInChild([] { Core::GetControllerManager().addController(new CrashingController()); }); });
    EXPECT_FALSE(outcome.exited && outcome.exitCode == 0);
    ASSERT_EQ(failures.size(), 1u);
    const std::string& report = failures[0];
    EXPECT_NE(report.find(outcome.crashReport), std::string::npos) << report;
    if (outcome.signal != 0) {
        EXPECT_EQ(outcome.signal, SIGSEGV);
        EXPECT_NE(report.find("killed by signal 11 (SIGSEGV)"), std::string::npos) << report;
        // The program's own handler wrote the frames; the fixture named them.
        EXPECT_NE(Section(report, "backtrace").find("CrashingController::Update"), std::string::npos) << report;
        EXPECT_NE(Section(report, "backtrace").find("WinMain"), std::string::npos) << report;
    } else {
        // The sanitizer's symbolizer names the frame by its file and line.
        EXPECT_NE(Section(report, "standard error").find("ProgramCrashReportTest.cpp:"), std::string::npos) << report;
        EXPECT_NE(Section(report, "standard error").find("WinMain"), std::string::npos) << report;
    }
    EXPECT_NE(Section(report, "standard error").find(LAST_WORDS), std::string::npos) << report;
    EXPECT_NE(Section(report, "log").find("Application start!"), std::string::npos) << report;
}

// Each run in a child draws from a seed of its own, which its log names; a
// crash's report names it with the variable that replays the run, and that
// variable fixes the seed of the next runs.
TEST_F(ProgramCrashReportTest, ACrashReportNamesTheRunsRandomSeedToReplayItWith)
{
    const char* const SEED = "4242";
    auto crash = [this] {
        std::vector<std::string> failures = FailuresOf(
            [&] { RunInChild([] { Core::GetControllerManager().addController(new CrashingController()); }); });
        return failures.empty() ? std::string() : failures[0];
    };
    std::string fresh;
    {
        ScopedEnv unset(crashreport::SEED_VARIABLE, nullptr);
        fresh = crash();
        EXPECT_EQ(Section(fresh, "random seed").find("(none logged)"), std::string::npos) << fresh;
        EXPECT_NE(Section(fresh, "random seed").find(crashreport::Seed(Log())), std::string::npos) << fresh;
    }
    ScopedEnv fixed(crashreport::SEED_VARIABLE, SEED);
    const std::string report = crash();
    EXPECT_NE(Log().find(std::string(StartUp::RANDOM_SEED_ENTRY) + SEED), std::string::npos) << Log();
    EXPECT_NE(Section(report, "random seed").find(std::string(SEED) + " (a run"), std::string::npos) << report;
    EXPECT_NE(Section(report, "random seed").find(std::string(crashreport::SEED_VARIABLE) + "=" + SEED),
              std::string::npos)
        << report;
}

// The program started from its file, sent a fault signal from outside to its
// main thread while it runs, fails the test with the same report: the
// handler's backtrace through the start, the standard error and the log.
TEST_F(ProgramCrashReportTest, AStartedProgramKilledByAFaultSignalFailsWithItsBacktraceAndLog)
{
    captureStandardError = true;
    int startedBefore = CountOf(Log(), STARTED);
    pid_t child = Start({}, {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(WhileRunning(child, 120s, [&] { return CountOf(Log(), STARTED) > startedBefore; })) << Log();
    // To the main thread: a signal to the process may reach any of the video system's threads.
    ASSERT_EQ(syscall(SYS_tgkill, child, child, SIGSEGV), 0);
    Outcome outcome;
    std::vector<std::string> failures = FailuresOf([&] { outcome = Finish(child, 60s, [] {}); });
    ASSERT_EQ(failures.size(), 1u);
    const std::string& report = failures[0];
    if (outcome.signal != 0) {
        EXPECT_EQ(outcome.signal, SIGSEGV);
        EXPECT_NE(Section(report, "backtrace").find("WinMain"), std::string::npos) << report;
        EXPECT_NE(Section(report, "standard error").find("Fatal signal 11 (SEGV)"), std::string::npos) << report;
    } else {
        EXPECT_NE(Section(report, "standard error").find("AddressSanitizer"), std::string::npos) << report;
    }
    EXPECT_NE(Section(report, "log").find(STARTED), std::string::npos) << report;
}

// A program that does not end within its limit is killed, and the test fails
// with where each of its threads waited (read by the debugger first), the
// seed, its standard error and its log: a hang seen once in many runs is read
// from the test's output.
TEST_F(ProgramCrashReportTest, AProgramThatDoesNotEndFailsWithEveryThreadsStack)
{
    runLimit = std::chrono::seconds(2);
    Outcome outcome;
    std::vector<std::string> failures = FailuresOf([&] {
        outcome = RunInChild([] {
            std::fprintf(stderr, "%s\n", HANGING_WORDS);
            std::fflush(stderr);
            MainWaitsForTheHelper();
        });
    });
    EXPECT_FALSE(outcome.exited);
    ASSERT_EQ(failures.size(), 1u);
    const std::string& report = failures[0];
    EXPECT_NE(report.find("did not end within 2 s"), std::string::npos) << report;
    const std::string stacks = Section(report, "the stacks of its threads, read before it was killed");
    EXPECT_NE(stacks.find("MainWaitsForTheHelper"), std::string::npos) << report;
    EXPECT_NE(stacks.find("HelperWaitsForEver"), std::string::npos) << report;
    EXPECT_NE(Section(report, "standard error").find(HANGING_WORDS), std::string::npos) << report;
}

} // namespace CZ_TEST_FILE
