#pragma once
// The plumbing of the screensaver benchmark's runs: the program run in a
// forked child on a fresh copy of the store, on the tank asked for, with its
// exit code and peak memory; the processor time so far and the median of
// rounds, which several modes read.
#include "BenchStartFolder.h"
#include "game/app/startup/StartUp.h"
#include "game/program/ProgramParts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace saverbench {

using Clock = std::chrono::steady_clock;

// The program's first frames are not measured: they load and build what
// the later ones reuse.
constexpr float WARM_UP_SECONDS = 3.0f;
constexpr int SCREENSAVER_TANKS = 3;

// The processor time of the whole process so far.
inline double ProcessorSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the program in a child on a fresh copy of the store; answers its exit
// code and peak resident memory.
template <typename Prepare>
int RunProgram(const std::filesystem::path& folder, Prepare prepare, long& peakKilobytes)
{
    std::filesystem::remove(folder / "base" / "Storage.xml");
    pid_t child = ForkInFolder(folder);
    if (child == 0) {
        prepare();
        InstallProgramParts();
        _exit(WinMain({"0", "0", "false", "false", "false", "24"}));
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs the program in a child (see RunProgram) on the tank given, the seed
// fixed to show it, with the preparation of the run after that.
template <typename Prepare>
int RunTank(const std::filesystem::path& folder, int tank, Prepare prepare, long& peakKilobytes)
{
    unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
    return RunProgram(
        folder,
        [&] {
            StartUp::testhooks::FixSeed(seed);
            prepare();
        },
        peakKilobytes);
}

// The middle of three or more values.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace saverbench
