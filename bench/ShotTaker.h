#pragma once
// The screensaver benchmark's shots: what each tank shows after some seconds,
// kept as a picture.
#include "BackBuffer.h"
#include "ProgramInChild.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace saverbench {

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
        unsigned width = 0, height = 0;
        std::string bytes = BackBufferBytes(&width, &height);
        if (bytes.empty())
            return false;
        std::ofstream out(_file, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (std::size_t pixel = 0; pixel + 4 <= bytes.size(); pixel += 4) {
            const char rgb[] = {bytes[pixel + 2], bytes[pixel + 1], bytes[pixel]};
            out.write(rgb, sizeof rgb);
        }
        return true;
    }

    std::string _file;
    float _seconds;
    float _elapsed = 0;
    bool _done = false;
};

// Keeps the shot of each tank (or only the one given, when not 0) after the
// seconds given as FOLDER/tankN.ppm; answers the failed runs.
inline int TakeShots(const std::filesystem::path& folder, const std::string& shots, float seconds, int only)
{
    int failures = 0;
    for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
        if (only != 0 && tank != only)
            continue;
        std::string file = shots + "/tank" + std::to_string(tank) + ".ppm";
        long peak = 0;
        int code = RunTank(
            folder, tank,
            [&] {
                win32::OverrideDisplayResolution(800, 600);
                Core::GetControllerManager().addController(new ShotTaker(file, seconds));
            },
            peak);
        std::printf("tank %d: %s, exit code %d\n", tank, file.c_str(), code);
        failures += code != 0;
    }
    return failures;
}

} // namespace saverbench
