// libs: cz_program
// Runs the screensaver itself offscreen on the shipped data, once for each of
// the three tanks (the generator's seed chooses which comes up), and prints:
// the frames per second each tank is drawn at with the frame cap lifted, the
// time from the program's start to its first frame, and the peak resident
// memory. With "--soak [minutes]" (10 by default) it instead runs one tank
// at the normal frame cap and prints the resident memory each minute, with
// the growth after the first minute.
#include "game/app/FrameLimiter.h"
#include "game/app/StartUp.h"
#include "game/core/ControllerManager.h"
#include "game/core/IController.h"
#include "game/program/ProgramParts.h"
#include "platform/win32/InputInjection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float WARM_UP_SECONDS = 3.0f;
constexpr float MEASURE_SECONDS = 8.0f;
constexpr int SOAK_MINUTES = 10;
constexpr double SECONDS_PER_MINUTE = 60.0;

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the frames drawn after a warm-up, then ends the program.
class FrameCounter : public IController {
public:
    FrameCounter(int tank, Clock::time_point start) : IController("frame counter"), _tank(tank), _start(start) {}

    void Update(float) override
    {
        Clock::time_point now = Clock::now();
        if (_frames++ == 0) {
            _firstFrame = now;
            std::printf("tank %d: start to first frame %.0f ms\n", _tank,
                        std::chrono::duration<double, std::milli>(now - _start).count());
        }
        double seconds = std::chrono::duration<double>(now - _firstFrame).count();
        if (seconds < WARM_UP_SECONDS || _done)
            return;
        if (_measured == 0)
            _measureStart = now;
        ++_measured;
        double measuring = std::chrono::duration<double>(now - _measureStart).count();
        if (measuring >= MEASURE_SECONDS) {
            std::printf("tank %d: %.1f frames per second offscreen (%d frames in %.1f s)\n", _tank,
                        double(_measured - 1) / measuring, _measured - 1, measuring);
            std::fflush(stdout);
            _done = true;
            win32::testhooks::PushKey('Q', true);
        }
    }
    bool IsFinished() override { return false; }

private:
    int _tank;
    Clock::time_point _start, _firstFrame, _measureStart;
    int _frames = 0;
    int _measured = 0;
    bool _done = false;
};

// Prints the resident memory each minute for the given minutes, then ends the program.
class MemoryWatch : public IController {
public:
    explicit MemoryWatch(int minutes) : IController("memory watch"), _minutes(minutes) {}

    void Update(float) override
    {
        if (_done)
            return;
        Clock::time_point now = Clock::now();
        if (_frames++ == 0)
            _start = now;
        double minutes = std::chrono::duration<double>(now - _start).count() / SECONDS_PER_MINUTE;
        if (minutes < double(_reported + 1))
            return;
        ++_reported;
        long resident = ResidentKilobytes();
        if (_reported == 1)
            _afterFirstMinute = resident;
        std::printf("minute %2d: resident %ld MB, %+.2f %% since minute 1\n", _reported, resident / 1024,
                    100.0 * double(resident - _afterFirstMinute) / double(_afterFirstMinute));
        std::fflush(stdout);
        if (_reported >= _minutes) {
            _done = true;
            win32::testhooks::PushKey('Q', true);
        }
    }
    bool IsFinished() override { return false; }

private:
    int _minutes;
    int _frames = 0;
    int _reported = 0;
    long _afterFirstMinute = 0;
    bool _done = false;
    Clock::time_point _start;
};

// A start folder as the launcher unpacks it.
std::filesystem::path MakeStartFolder()
{
    char pattern[] = "/tmp/cz-bench-XXXXXX";
    std::filesystem::path folder = mkdtemp(pattern);
    auto options = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy(std::string(CZ_DATA_DIR) + "/base", folder / "base", options);
    std::filesystem::copy(CZ_BUILT_DATA_DIR, folder / "base", options);
    std::filesystem::copy_file(std::string(CZ_DATA_DIR) + "/settings.ini", folder / "settings.ini");
    return folder;
}

// Runs the program in a child on a fresh copy of the store; answers its exit
// code and peak resident memory.
template <typename Prepare>
int RunProgram(const std::filesystem::path& folder, Prepare prepare, long& peakKilobytes)
{
    std::filesystem::remove(folder / "base" / "Storage.xml");
    // The child must not print the parent's pending lines a second time.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("HOME", folder.c_str(), 1);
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

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path folder = MakeStartFolder();
    int failures = 0;
    if (argc >= 2 && std::string(argv[1]) == "--soak") {
        int minutes = argc >= 3 ? std::atoi(argv[2]) : SOAK_MINUTES;
        long peak = 0;
        int code = RunProgram(folder, [&] { Core::GetControllerManager().addController(new MemoryWatch(minutes)); }, peak);
        std::printf("soak: exit code %d, peak memory %ld MB\n", code, peak / 1024);
        failures += code != 0;
    } else {
        for (int tank = 1; tank <= 3; ++tank) {
            Clock::time_point start = Clock::now();
            unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
            long peak = 0;
            int code = RunProgram(
                folder,
                [&] {
                    StartUp::testhooks::FixSeed(seed);
                    FrameLimiter::SetUncappedForBenchmarks(true);
                    Core::GetControllerManager().addController(new FrameCounter(tank, start));
                },
                peak);
            std::printf("tank %d: peak memory %ld MB, exit code %d\n", tank, peak / 1024, code);
            failures += code != 0;
        }
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
