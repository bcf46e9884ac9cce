#pragma once
#include "ProgramCrashReport.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/startup/StartUp.h"
#include "game/program/ProgramParts.h"
#include "support/ChildGroups.h"
#include "support/ExecWith.h"
#include "support/Failures.h"
#include "support/LeakCheck.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string SHIPPED_SETTINGS = TempDir::Read(std::string(CZ_DATA_DIR) + "/settings.ini");
const std::string SHIPPED_BASE = std::string(CZ_DATA_DIR) + "/base";
// The fonts, sounds and pictures made at build time, shipped beside it.
const std::string BUILT_BASE = CZ_BUILT_DATA_DIR;
const std::string SHIPPED_STORE = TempDir::Read(SHIPPED_BASE + "/StorageDefault.xml");
// What the leak check of the program's runs lets pass: the graphics driver's own.
const std::string LEAK_SUPPRESSIONS = CZ_LEAK_SUPPRESSIONS;
// The sanitizer's options of the programs started here that load the driver
// (tests/CMakeLists.txt says why).
const std::string DRIVER_ASAN_OPTIONS = CZ_DRIVER_ASAN_OPTIONS;
// The frames a second of a program run in a child: most of its processor time
// goes to drawing frames through the software rasterizer, and a person's
// clicks carry their own moments, so the roads walked at a person's pace take
// as long in the world's time with fewer frames. A road of fixed-length frames
// (LevelRoad.h) sets its own rate.
constexpr int TEST_FRAMES_PER_SECOND = 10;
// Written by the start script when it has run to its end.
const char* const STARTED = "startscreensaver.lua: started";
// The colour of every failure line in the log.
const char* const FAILURE = "Color = Red";

struct Outcome {
    bool exited = false;
    int exitCode = -1;
    // The program's peak resident memory.
    long peakKilobytes = 0;
    // The signal that ended the program, or 0.
    int signal = 0;
    // A crash's signal, backtrace, standard error and log, or "" (also in the
    // test's failures).
    std::string crashReport;
};

// A start folder as the launcher unpacks it: settings.ini beside the shipped
// base\ with the default store, the scripts, the screens and the generated data.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(SHIPPED_BASE, folder.File("base"), std::filesystem::copy_options::recursive);
        std::filesystem::copy(BUILT_BASE, folder.File("base"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        TempDir::Write(folder.File("settings.ini"), SHIPPED_SETTINGS);
    }

    // Runs the program headless in the start folder; when stopWhenStarted, asks
    // it to end (as the desktop does, with SIGINT) once it is up.
    Outcome Run(const std::vector<std::string>& arguments, bool stopWhenStarted)
    {
        // The log is appended to: only this run's line counts.
        int startedBefore = CountOf(Log(), STARTED);
        pid_t child = Start(arguments, {"SDL_VIDEODRIVER=offscreen"});
        bool stopSent = false;
        return Finish(child, 120s, [&] {
            if (stopWhenStarted && !stopSent && CountOf(Log(), STARTED) > startedBefore) {
                kill(child, SIGINT);
                stopSent = true;
            }
        });
    }

    // Starts the program in the start folder with the environment added to
    // the test's own few values.
    pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& added)
    {
        // The leak check is on: every normal end must give back all the
        // program holds; only the graphics driver's own memory is let pass.
        // Inside a host's window SDL brings in the desktop's message bus,
        // whose library keeps memory the check cannot trace: off there.
        bool hosted = std::any_of(added.begin(), added.end(), [](const std::string& variable) {
            return variable.rfind("XSCREENSAVER_WINDOW=", 0) == 0;
        });
        std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy",
                                                hosted ? "ASAN_OPTIONS=detect_leaks=0"
                                                       : "ASAN_OPTIONS=" + DRIVER_ASAN_OPTIONS,
                                                "LSAN_OPTIONS=suppressions=" + LEAK_SUPPRESSIONS,
                                                "PATH=/usr/bin:/bin",
                                                "HOME=" + folder.Path(),
                                                "XDG_DATA_HOME=" + folder.File("share")};
        environment.insert(environment.end(), added.begin(), added.end());
        std::vector<std::string> argv = {CZ_PROGRAM};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string errorFile = folder.File(STANDARD_ERROR_FILE);
        // Everything is made before the fork: the test's process may have
        // threads, and its child may only call what is safe after a fork.
        std::vector<char*> args = Pointers(argv);
        std::vector<char*> env = Pointers(environment);
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            if (chdir(startFolder.empty() ? folder.Path().c_str() : startFolder.c_str()) != 0)
                _exit(127);
            if (!startFolder.empty() && rmdir(startFolder.c_str()) != 0)
                _exit(127);
            if (addressSpaceLimit != RLIM_INFINITY) {
                struct rlimit limit {
                    addressSpaceLimit, addressSpaceLimit
                };
                if (setrlimit(RLIMIT_AS, &limit) != 0)
                    _exit(127);
            }
            if (captureStandardError) {
                int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (file < 0 || dup2(file, STDERR_FILENO) < 0)
                    _exit(127);
                close(file);
            }
            execve(args[0], args.data(), env.data());
            _exit(127);
        }
        children.Adopt(child);
        return child;
    }

    // Waits until the condition holds; false when the program ended first or
    // the time ran out. The program stays unreaped for Finish.
    template <typename Condition>
    static bool WhileRunning(pid_t child, std::chrono::seconds limit, Condition condition)
    {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            siginfo_t info{};
            if (waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
                return false;
            if (condition())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Waits for the program's end, calling step now and then; ends it and
    // fails when it runs past the time.
    template <typename Step>
    Outcome Finish(pid_t child, std::chrono::seconds limit, Step step)
    {
        Outcome outcome;
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        struct rusage usage {};
        while (wait4(child, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                GiveUp(outcome, child, limit, captureStandardError ? StandardError() : "");
                return outcome;
            }
            step();
            std::this_thread::sleep_for(20ms);
        }
        ReadStatus(outcome, status, usage, captureStandardError ? StandardError() : "");
        return outcome;
    }

    // The program's own start in a child process, as the entry point makes it,
    // with the launcher's six values; beforeStart runs in the child first.
    Outcome RunInChild(const std::function<void()>& beforeStart,
                       const std::vector<std::string>& arguments = {"0", "0", "false", "false", "false", "24"})
    {
        std::string errorFile = folder.File(RUN_ERROR_FILE);
        const unsigned seed = crashreport::RunSeed();
        std::cerr.flush();
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            ChildGroups::LeadOwnGroupInChild();
            if (chdir(folder.Path().c_str()) != 0)
                _exit(127);
            // Kept in the start folder for the report of a crash, and shown
            // in the test's output once the program has ended.
            int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file < 0 || dup2(file, STDERR_FILENO) < 0)
                _exit(127);
            close(file);
            // Each run draws other numbers, as the clock's seed would give,
            // but from a seed the log and a crash's report name, so that
            // the run can be replayed; beforeStart may fix its own.
            StartUp::testhooks::FixSeed(seed);
            // The tests look at a frame now and then; their presses carry
            // their own times, so fewer frames change nothing they check.
            FrameLimiter::SetRateForTests(TEST_FRAMES_PER_SECOND);
            beforeStart();
            InstallProgramParts();
            leakcheck::ExitAfterLeakCheck(WinMain(arguments));
        }
        children.Adopt(child);
        Outcome outcome;
        int status = 0;
        struct rusage usage {};
        auto deadline = std::chrono::steady_clock::now() + runLimit;
        pid_t ended = 0;
        while ((ended = wait4(child, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(RUN_POLL);
        std::string standardError = TempDir::Read(errorFile);
        if (ended == 0) {
            GiveUp(outcome, child, runLimit, standardError);
            return outcome;
        }
        std::cerr << standardError << std::flush;
        ReadStatus(outcome, status, usage, standardError);
        return outcome;
    }

    std::string Log() const { return TempDir::Read(folder.File("base/log.htm")); }
    // What the program wrote to standard error, when captureStandardError was set.
    std::string StandardError() const { return TempDir::Read(folder.File(STANDARD_ERROR_FILE)); }
    std::string StartLog() const { return TempDir::Read(folder.File("log.htm")); }

    void WriteSettings(const std::string& text) { TempDir::Write(folder.File("settings.ini"), text); }

    TempDir folder;
    // Every program started from here, ended with the test (after the
    // folder's name, before the folder goes).
    ChildGroups children;
    // Programs started from here write their standard error to a file of the
    // start folder instead of the test's.
    bool captureStandardError = false;
    // When set, programs started from here start in this folder, which is
    // removed under them before they start.
    std::string startFolder;
    // The address space programs started from here may take, in bytes (ulimit -v).
    rlim_t addressSpaceLimit = RLIM_INFINITY;
    // How long RunInChild waits for the program's end before it reads where
    // the program's threads are, kills it and fails.
    std::chrono::seconds runLimit = RUN_LIMIT;

private:
    static constexpr const char* STANDARD_ERROR_FILE = "stderr.txt";
    // The standard error of the last program run in a child, apart from one started by Start.
    static constexpr const char* RUN_ERROR_FILE = "run-stderr.txt";
    // The longest roads the tests play take minutes in a sanitized build on a
    // busy machine (one of those tests ran past five on eight cores at a load
    // of thirty); a run past ten has hung. It is well under the half hour
    // CTest gives a whole or lone run, so that the stacks are read before
    // CTest ends the test unread.
    static constexpr std::chrono::seconds RUN_LIMIT{600};
    static constexpr std::chrono::milliseconds RUN_POLL{20};

    // A program that ran past its limit: where each of its threads waited is
    // read before it is killed, and the test fails with that and the
    // program's last words. The outcome is of a program that did not exit.
    void GiveUp(Outcome& outcome, pid_t child, std::chrono::seconds limit, const std::string& standardError)
    {
        std::string stacks = ChildGroups::EndHungGroup(child);
        outcome.crashReport = crashreport::HangReport(limit, stacks, standardError, Log());
        ADD_FAILURE() << outcome.crashReport;
    }

    // The outcome from the ended program's status; a crash (a fault signal or
    // a sanitizer's report) is a failure of the test, whatever it expected,
    // with all there is to know of it.
    void ReadStatus(Outcome& outcome, int status, const struct rusage& usage, const std::string& standardError)
    {
        outcome.peakKilobytes = usage.ru_maxrss;
        outcome.exited = WIFEXITED(status);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        bool fault = crashreport::IsFault(outcome.signal);
        if (!fault && !crashreport::HasSanitizerReport(standardError))
            return;
        std::string error = standardError;
        if (error.empty() && !captureStandardError)
            error = "(written to the test's output, above)\n";
        outcome.crashReport = crashreport::Report(outcome.signal, error, Log());
        ADD_FAILURE() << outcome.crashReport;
    }

    static std::vector<char*> Pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }
};

} // namespace
