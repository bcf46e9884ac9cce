#pragma once
// The screensaver benchmark's replay: the same frames of each tank in every
// run of the same drawing, kept as files for another build's to be compared
// with.
#include "BackBuffer.h"
#include "ProgramInChild.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/frame/Timer.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace saverbench {

// Frames replayed at a fixed step from a fixed seed: the same in every run of
// the same drawing, so two builds' frames can be compared pixel for pixel.
constexpr float REPLAY_STEP = 1.0f / 60.0f;
// Every so many frames one is kept, from the fade-in through the first seconds.
constexpr int REPLAY_EVERY = 15;
constexpr int REPLAY_FRAMES = 300;

// Writes every REPLAY_EVERY-th frame of a replay into a file of the folder,
// then ends the program.
class FrameKeeper : public IController {
public:
    FrameKeeper(int tank, std::filesystem::path folder)
        : IController("frame keeper"), _tank(tank), _folder(std::move(folder))
    {
    }

    void Update(float) override
    {
        // What the back buffer holds now is the frame drawn after the previous update.
        int drawn = _frames++;
        if (_done || drawn == 0 || drawn % REPLAY_EVERY != 0)
            return;
        std::ofstream(_folder / FrameFile(_tank, drawn), std::ios::binary) << BackBufferBytes();
        if (drawn >= REPLAY_FRAMES) {
            _done = true;
            win32::testhooks::PushKey('Q', true);
        }
    }
    bool IsFinished() override { return false; }

    static std::string FrameFile(int tank, int frame)
    {
        return "tank" + std::to_string(tank) + "-frame" + std::to_string(frame) + ".bgra";
    }

private:
    int _tank;
    std::filesystem::path _folder;
    int _frames = 0;
    bool _done = false;
};

// Keeps the replayed frames of each tank in the folder given; answers the failed runs.
inline int KeepReplayedFrames(const std::filesystem::path& folder, const std::filesystem::path& frames)
{
    int failures = 0;
    for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
        long peak = 0;
        int code = RunTank(
            folder, tank,
            [&] {
                FrameLimiter::SetUncappedForBenchmarks(true);
                Timer::SetFixedStepForBenchmarks(REPLAY_STEP);
                Core::GetControllerManager().addController(new FrameKeeper(tank, frames));
            },
            peak);
        failures += code != 0;
    }
    return failures;
}

} // namespace saverbench
