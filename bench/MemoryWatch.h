#pragma once
// The screensaver benchmark's soak: one tank at the normal frame cap for
// minutes, its resident memory printed each minute.
#include "ProgramInChild.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace saverbench {

constexpr double SECONDS_PER_MINUTE = 60.0;

inline long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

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

// Runs the soak for the minutes given; answers the failed runs.
inline int Soak(const std::filesystem::path& folder, int minutes)
{
    long peak = 0;
    int code = RunProgram(
        folder, [&] { Core::GetControllerManager().addController(new MemoryWatch(minutes)); }, peak);
    std::printf("soak: exit code %d, peak memory %ld MB\n", code, peak / 1024);
    return code != 0;
}

} // namespace saverbench
