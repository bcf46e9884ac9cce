#pragma once
// The frame rate of screensaver tank 1, measured the way the screen benchmarks
// measure their own screen, so that their ratio against it compares like with
// like: the same warm-up, the same measuring time, each in a child process of
// its own folder.
#include "BenchStartFolder.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/startup/StartUp.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/program/ProgramParts.h"
#include "platform/win32/input/InputInjection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace benchrate {

using Clock = std::chrono::steady_clock;

constexpr double WARM_UP_SECONDS = 2.0;
constexpr double MEASURE_SECONDS = 6.0;

// Counts the screensaver's frames after a warm-up, writes the rate, ends the program.
class FrameCounter : public IController {
public:
    explicit FrameCounter(std::string result) : IController("frame counter"), _result(std::move(result)) {}

    void Update(float) override
    {
        Clock::time_point now = Clock::now();
        if (_frames++ == 0)
            _first = now;
        if (_done || std::chrono::duration<double>(now - _first).count() < WARM_UP_SECONDS)
            return;
        if (_measured++ == 0)
            _start = now;
        double seconds = std::chrono::duration<double>(now - _start).count();
        if (seconds < MEASURE_SECONDS)
            return;
        std::ofstream(_result) << double(_measured - 1) / seconds;
        _done = true;
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    std::string _result;
    Clock::time_point _first, _start;
    int _frames = 0;
    int _measured = 0;
    bool _done = false;
};

// Runs the work in a child in the folder; answers the rate it wrote, 0 when none.
inline double InChild(const std::filesystem::path& folder, const std::function<int(const std::string&)>& work)
{
    std::string result = (folder / "rate.txt").string();
    std::filesystem::remove(result);
    pid_t child = ForkInFolder(folder);
    if (child == 0)
        _exit(work(result));
    int status = 0;
    waitpid(child, &status, 0);
    double rate = 0;
    std::ifstream(result) >> rate;
    return rate;
}

// Screensaver tank 1 with the frame cap lifted, in a start folder named after
// the prefix; 0 when it drew nothing.
inline double ScreensaverTankRate(const std::string& prefix, const std::string& dataDir,
                                  const std::string& builtDataDir)
{
    std::filesystem::path folder = MakeStartFolder(prefix, dataDir, builtDataDir);
    double rate = InChild(folder, [&](const std::string& result) {
        StartUp::testhooks::FixSeed(StartUp::testhooks::SeedShowingTank(1));
        FrameLimiter::SetUncappedForBenchmarks(true);
        Core::GetControllerManager().addController(new FrameCounter(result));
        InstallProgramParts();
        return WinMain({"0", "0", "false", "false", "false", "24"});
    });
    std::filesystem::remove_all(folder);
    return rate;
}

} // namespace benchrate
