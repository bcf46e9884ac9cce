// libs: cz_program
// Runs the screensaver itself offscreen on the shipped data, once for each of
// the three tanks (the generator's seed chooses which comes up), and prints:
// the frames per second each tank is drawn at with the frame cap lifted, the
// time from the program's start to its first frame, and the peak resident
// memory. With "--soak [minutes]" (10 by default) it instead runs one tank
// at the normal frame cap and prints the resident memory each minute, with
// the growth after the first minute. With "--cpu [seconds] [tank]" (60 s,
// tank 1 by default) it runs one tank at the normal frame cap in full screen
// at 800x600 and at 1280x800 and prints the processor time the program took
// as a share of one core: what the screensaver costs the person whose desk it
// runs on. With "--shots FOLDER [seconds] [tank]" it saves what each tank (or
// the one given) shows after that many seconds (10 by default) as
// FOLDER/tankN.ppm.
#include "game/app/FrameLimiter.h"
#include "game/app/StartUp.h"
#include "game/core/ControllerManager.h"
#include "game/core/IController.h"
#include "game/program/ProgramParts.h"
#include "game/media/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/win32/InputInjection.h"
#include "platform/win32/SystemWindow.h"

#include <chrono>
#include <cstdint>
#include <cstring>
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
constexpr float CPU_SECONDS = 60.0f;
// The program's own frame cap; a run that falls well short of it was starved
// by other work on the machine, and its share says little about the program.
constexpr double FRAME_CAP = 60.0;
constexpr double STARVED_SHARE_OF_CAP = 0.9;
constexpr float SHOT_SECONDS = 10.0f;
constexpr int SCREENSAVER_TANKS = 3;

struct ScreenSize {
    int width, height;
};
// The two cases: the window's own size, and a common laptop's full screen.
constexpr ScreenSize CPU_SIZES[] = {{800, 600}, {1280, 800}};

double ProcessorSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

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

// Measures the processor time of every thread of the program (the software
// renderer's among them) over a stretch of wall time after a warm-up, prints
// it as a share of one core, then ends the program.
class ProcessorShare : public IController {
public:
    ProcessorShare(std::string label, float seconds) : IController("processor share"), _label(std::move(label)), _seconds(seconds) {}

    void Update(float) override
    {
        if (_done)
            return;
        Clock::time_point now = Clock::now();
        if (_frames++ == 0)
            _firstFrame = now;
        if (std::chrono::duration<double>(now - _firstFrame).count() < WARM_UP_SECONDS)
            return;
        if (!_measuring) {
            _measuring = true;
            _start = now;
            _startProcessor = ProcessorSeconds();
            _startFrames = _frames;
            return;
        }
        double wall = std::chrono::duration<double>(now - _start).count();
        if (wall < double(_seconds))
            return;
        double processor = ProcessorSeconds() - _startProcessor;
        double fps = double(_frames - _startFrames) / wall;
        std::printf("%s: %.0f %% of one core (%.1f s of processor in %.1f s, %.1f frames per second)%s\n",
                    _label.c_str(), 100.0 * processor / wall, processor, wall, fps,
                    fps < FRAME_CAP * STARVED_SHARE_OF_CAP ? " - below the frame cap: the machine is busy, measure again on a quiet one" : "");
        std::fflush(stdout);
        _done = true;
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    std::string _label;
    float _seconds;
    Clock::time_point _firstFrame, _start;
    double _startProcessor = 0;
    int _frames = 0;
    int _startFrames = 0;
    bool _measuring = false;
    bool _done = false;
};

// Writes the back buffer as it stands after the given seconds of the tank as
// a binary PPM picture, then ends the program.
class ShotTaker : public IController {
public:
    ShotTaker(std::string file, float seconds) : IController("shot taker"), _file(std::move(file)), _seconds(seconds) {}

    void Update(float dt) override
    {
        // What the back buffer holds now was drawn after the previous update.
        float drawnAt = _elapsed;
        _elapsed += dt;
        if (_done || drawnAt < _seconds)
            return;
        _done = true;
        if (!Save())
            std::printf("could not read the frame for %s\n", _file.c_str());
        win32::testhooks::PushKey('Q', true);
    }
    bool IsFinished() override { return false; }

private:
    bool Save() const
    {
        d3d8::IDirect3DDevice8* device = GetRenderDevice()._d3dDevice;
        d3d8::IDirect3DSurface8* surface = nullptr;
        if (device == nullptr || device->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
            return false;
        d3d8::D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        d3d8::D3DLOCKED_RECT locked{};
        bool read = surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK;
        if (read) {
            std::ofstream out(_file, std::ios::binary);
            out << "P6\n" << desc.Width << " " << desc.Height << "\n255\n";
            for (unsigned row = 0; row < desc.Height; ++row) {
                const auto* line = static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(row) * locked.Pitch;
                for (unsigned column = 0; column < desc.Width; ++column) {
                    const std::uint8_t* bgra = line + std::size_t(column) * 4;
                    const char rgb[] = {char(bgra[2]), char(bgra[1]), char(bgra[0])};
                    out.write(rgb, sizeof rgb);
                }
            }
            surface->UnlockRect();
        }
        surface->Release();
        return read;
    }

    std::string _file;
    float _seconds;
    float _elapsed = 0;
    bool _done = false;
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
    std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--cpu") {
        float seconds = argc >= 3 ? float(std::atof(argv[2])) : CPU_SECONDS;
        int tank = argc >= 4 ? std::atoi(argv[3]) : 1;
        for (ScreenSize size : CPU_SIZES) {
            std::string label = "tank " + std::to_string(tank) + ", full screen " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
            unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
            long peak = 0;
            int code = RunProgram(
                folder,
                [&] {
                    StartUp::testhooks::FixSeed(seed);
                    win32::OverrideDisplayResolution(size.width, size.height);
                    Core::GetControllerManager().addController(new ProcessorShare(label, seconds));
                },
                peak);
            failures += code != 0;
        }
    } else if (mode == "--shots" && argc >= 3) {
        std::string shots = std::filesystem::absolute(argv[2]).string();
        float seconds = argc >= 4 ? float(std::atof(argv[3])) : SHOT_SECONDS;
        int only = argc >= 5 ? std::atoi(argv[4]) : 0;
        for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
            if (only != 0 && tank != only)
                continue;
            unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
            std::string file = shots + "/tank" + std::to_string(tank) + ".ppm";
            long peak = 0;
            int code = RunProgram(
                folder,
                [&] {
                    StartUp::testhooks::FixSeed(seed);
                    win32::OverrideDisplayResolution(800, 600);
                    Core::GetControllerManager().addController(new ShotTaker(file, seconds));
                },
                peak);
            std::printf("tank %d: %s, exit code %d\n", tank, file.c_str(), code);
            failures += code != 0;
        }
    } else if (mode == "--soak") {
        int minutes = argc >= 3 ? std::atoi(argv[2]) : SOAK_MINUTES;
        long peak = 0;
        int code = RunProgram(folder, [&] { Core::GetControllerManager().addController(new MemoryWatch(minutes)); }, peak);
        std::printf("soak: exit code %d, peak memory %ld MB\n", code, peak / 1024);
        failures += code != 0;
    } else {
        for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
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
