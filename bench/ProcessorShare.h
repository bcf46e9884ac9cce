#pragma once
// The screensaver benchmark's processor share: one tank at the normal frame
// cap in full screen, the processor time of all its threads as a share of one
// core, beside that of its peers (see PeerScreensavers.h).
#include "PeerScreensavers.h"
#include "ProgramInChild.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace saverbench {

// The program's own frame cap; a run that falls well short of it was starved
// by other work on the machine, and its share says little about the program.
constexpr double FRAME_CAP = 60.0;
constexpr double STARVED_SHARE_OF_CAP = 0.9;
// A rasterizer thread busy this share of the wall time or more has no time
// left to give: the frames wait for it, not for the machine.
constexpr double SATURATED_THREAD_SHARE = 0.85;
// The name prefix of the software rasterizer's threads.
constexpr const char RASTERIZER_THREAD[] = "llvmpipe";

struct ScreenSize {
    int width, height;
};
// The window's own size, and a common laptop's full screen.
constexpr ScreenSize CPU_SIZES[] = {{800, 600}, {1280, 800}};

// The processor seconds of each software rasterizer thread of this process, by thread id.
inline std::vector<std::pair<long, double>> RasterizerThreadSeconds()
{
    std::vector<std::pair<long, double>> threads;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream commFile(entry.path() / "comm");
        std::string comm;
        std::getline(commFile, comm);
        if (comm.compare(0, sizeof RASTERIZER_THREAD - 1, RASTERIZER_THREAD) != 0)
            continue;
        std::ifstream statFile(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        // The fields after the name in parentheses: utime and stime are the 12th and 13th of them.
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i)
            if (i >= 12)
                ticks += std::atof(field.c_str());
        threads.emplace_back(std::atol(entry.path().filename().c_str()), ticks / double(sysconf(_SC_CLK_TCK)));
    }
    return threads;
}

// Measures the processor time of every thread of the program (the software
// renderer's among them) over a stretch of wall time after a warm-up, prints
// it as a share of one core, then ends the program.
class ProcessorShare : public IController {
public:
    ProcessorShare(std::string label, float seconds)
        : IController("processor share"), _label(std::move(label)), _seconds(seconds)
    {
    }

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
            _startRasterizers = RasterizerThreadSeconds();
            return;
        }
        double wall = std::chrono::duration<double>(now - _start).count();
        if (wall < double(_seconds))
            return;
        double processor = ProcessorSeconds() - _startProcessor;
        double fps = double(_frames - _startFrames) / wall;
        // The busiest rasterizer thread over the stretch: the frame waits for the slowest.
        double busiest = 0;
        int rasterizers = 0;
        for (const auto& now : RasterizerThreadSeconds())
            for (const auto& before : _startRasterizers)
                if (before.first == now.first) {
                    busiest = std::max(busiest, (now.second - before.second) / wall);
                    ++rasterizers;
                }
        char rasterizerNote[160] = "";
        if (rasterizers > 0)
            std::snprintf(rasterizerNote, sizeof rasterizerNote, ", %d rasterizer threads, the busiest at %.0f %%",
                          rasterizers, 100.0 * busiest);
        const char* verdict = "";
        if (fps < FRAME_CAP * STARVED_SHARE_OF_CAP)
            verdict = busiest >= SATURATED_THREAD_SHARE
                          ? " - below the frame cap: the rasterizer threads are saturated"
                          : " - below the frame cap with the rasterizer threads not saturated: the machine is busy, "
                            "measure again on a quiet one";
        std::printf("%s: %.0f %% of one core (%.1f s of processor in %.1f s, %.1f frames per second%s)%s\n",
                    _label.c_str(), 100.0 * processor / wall, processor, wall, fps, rasterizerNote, verdict);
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
    std::vector<std::pair<long, double>> _startRasterizers;
    bool _measuring = false;
    bool _done = false;
};

// Runs the tank at each of CPU_SIZES for the seconds given, then each peer;
// answers the failed runs of ours.
inline int MeasureProcessorShare(const std::filesystem::path& folder, float seconds, int tank)
{
    int failures = 0;
    for (ScreenSize size : CPU_SIZES) {
        std::string label = "tank " + std::to_string(tank) + ", full screen " + std::to_string(size.width) + "x" +
                            std::to_string(size.height);
        long peak = 0;
        int code = RunTank(
            folder, tank,
            [&] {
                win32::OverrideDisplayResolution(size.width, size.height);
                Core::GetControllerManager().addController(new ProcessorShare(label, seconds));
            },
            peak);
        failures += code != 0;
    }
    for (const Peer& peer : PEERS)
        MeasurePeer(peer, seconds);
    return failures;
}

} // namespace saverbench
