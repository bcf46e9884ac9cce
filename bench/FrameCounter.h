#pragma once
// The screensaver benchmark's frame count: the start to the first frame, the
// frames per second with the frame cap lifted, the draw calls and the area
// each layer covers.
#include "BareWindowRuns.h"
#include "ProgramInChild.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/win32/input/InputInjection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <vector>

namespace saverbench {

// After the measured frames the area each layer covers is counted for this
// long: the count costs the drawing thread a lookup a triangle, so it is kept
// out of the measured frames, and by then the tank's lamp, which flares up in
// the first seconds (its light layers fading, no start of the frame still),
// has settled as it stays.
constexpr float LAYER_COUNT_SECONDS = 1.5f;
// Layers that cover less than this share of a screen a frame are summed up.
constexpr double SMALL_LAYER_SCREENS = 0.1;
constexpr float MEASURE_SECONDS = 8.0f;

// Prints the screens a frame each texture covered, largest first, those
// under SMALL_LAYER_SCREENS summed into one line.
inline void PrintLayers(int tank, const d3d8::DrawStatistics& drawn)
{
    double frames = double(std::max<std::uint64_t>(drawn.frames, 1));
    std::vector<d3d8::LayerCover> layers;
    // The pictures these frames drew from, each counted once whether drawn
    // blended or not: beside the pictures the textures hold, what the tank
    // holds that it does not show.
    std::set<const void*> pictures;
    double pictureBytes = 0;
    for (const auto& entry : drawn.layers) {
        layers.push_back(entry.second);
        const d3d8::LayerCover& layer = entry.second;
        if (!layer.keptStart && entry.first.first && pictures.insert(entry.first.first).second)
            pictureBytes += double(layer.width) * layer.height * TEXEL_BYTES;
    }
    std::sort(layers.begin(), layers.end(),
              [](const d3d8::LayerCover& a, const d3d8::LayerCover& b) { return a.screens > b.screens; });
    double small = 0;
    int smallCount = 0;
    for (const d3d8::LayerCover& layer : layers) {
        double screens = layer.screens / frames;
        if (screens < SMALL_LAYER_SCREENS) {
            small += screens;
            ++smallCount;
            continue;
        }
        if (layer.keptStart)
            std::printf("tank %d layer: the kept still start of the frame, copied in, %.2f screens a frame\n", tank,
                        screens);
        else if (layer.width == 0)
            std::printf("tank %d layer: untextured, %s, %.2f screens a frame\n", tank,
                        layer.blended ? "blended" : "opaque", screens);
        else
            std::printf("tank %d layer: texture %ux%u, %s, %.2f screens a frame\n", tank, layer.width, layer.height,
                        layer.blended ? "blended" : "opaque", screens);
    }
    std::printf("tank %d layer: %d smaller ones, %.2f screens a frame\n", tank, smallCount, small);
    std::printf("tank %d: these frames drew from %zu pictures, %.1f MB\n", tank, pictures.size(),
                pictureBytes / BYTES_PER_MB);
}

// Counts the frames drawn after a warm-up, then ends the program.
class FrameCounter : public IController {
public:
    // firstFrameOnly: the program ends after its first frame.
    // figures, when given, receives the run's figures as they are printed.
    FrameCounter(int tank, Clock::time_point start, bool firstFrameOnly = false, ChildFigures* figures = nullptr)
        : IController("frame counter"), _tank(tank), _start(start), _firstFrameOnly(firstFrameOnly), _figures(figures)
    {
    }

    void Update(float) override
    {
        Clock::time_point now = Clock::now();
        // The first update comes before the tank's first frame is drawn (a
        // loading picture may have been shown before it): the start is counted
        // to that frame's present, as the bare window's is.
        Clock::time_point presented;
        std::uint64_t presents = d3d8::FramesPresented(presented);
        if (!_updated) {
            _updated = true;
            _presentsBefore = presents;
            return;
        }
        if (_frames == 0 && presents == _presentsBefore)
            return;
        if (_frames++ == 0) {
            _firstFrame = presented;
            double startMs = std::chrono::duration<double, std::milli>(presented - _start).count();
            std::printf("tank %d: start to first frame %.0f ms\n", _tank, startMs);
            int pictureMb = GetRenderDevice().GetUsedTextureMemoryMb();
            std::printf("tank %d: %d MB of pictures held at the first frame\n", _tank, pictureMb);
            if (_figures) {
                _figures->firstFrameMs = startMs;
                _figures->pictureMb = pictureMb;
            }
            // The program's own work up to here (the driver's threads too), which a
            // machine busy with other work stretches far less than the wall time.
            std::printf("tank %d: %.0f ms of processor time to the first frame\n", _tank, 1000.0 * ProcessorSeconds());
            if (_firstFrameOnly) {
                std::fflush(stdout);
                _done = true;
                win32::testhooks::PushKey('Q', true);
            }
        }
        double seconds = std::chrono::duration<double>(now - _firstFrame).count();
        if (seconds < WARM_UP_SECONDS || _done)
            return;
        if (_countingLayers) {
            if (std::chrono::duration<double>(now - _layersStart).count() < LAYER_COUNT_SECONDS)
                return;
            d3d8::statistics::CountLayers(false);
            PrintLayers(_tank, d3d8::TakeDrawStatistics());
            std::fflush(stdout);
            _done = true;
            win32::testhooks::PushKey('Q', true);
            return;
        }
        if (_measured == 0) {
            d3d8::TakeDrawStatistics();
            _measureStart = now;
            _processorStart = ProcessorSeconds();
        }
        ++_measured;
        double measuring = std::chrono::duration<double>(now - _measureStart).count();
        if (measuring >= MEASURE_SECONDS) {
            std::printf("tank %d: %.1f frames per second offscreen (%d frames in %.1f s)\n", _tank,
                        double(_measured - 1) / measuring, _measured - 1, measuring);
            // The work of all the program's threads (the driver's too): on a
            // machine shared with other work it varies far less than the rate.
            double processorMs = 1000.0 * (ProcessorSeconds() - _processorStart) / double(_measured - 1);
            std::printf("tank %d: %.1f ms of processor time per frame\n", _tank, processorMs);
            d3d8::DrawStatistics drawn = d3d8::TakeDrawStatistics();
            double frames = double(std::max<std::uint64_t>(drawn.frames, 1));
            std::printf("tank %d: %.1f draw calls and %.2f covered screens per frame\n", _tank,
                        double(drawn.drawCalls) / frames, drawn.coveredScreens / frames);
            if (_figures) {
                _figures->drawnScreens = (drawn.coveredScreens - drawn.keptStartScreens) / frames;
                _figures->processorMsPerFrame = processorMs;
            }
            std::fflush(stdout);
            _countingLayers = true;
            _layersStart = now;
            d3d8::statistics::CountLayers(true);
        }
    }
    bool IsFinished() override { return false; }

private:
    int _tank;
    Clock::time_point _start, _firstFrame, _measureStart, _layersStart;
    double _processorStart = 0;
    bool _firstFrameOnly;
    ChildFigures* _figures;
    bool _updated = false;
    std::uint64_t _presentsBefore = 0;
    int _frames = 0;
    int _measured = 0;
    bool _countingLayers = false;
    bool _done = false;
};

// How a counted run goes: with the frame cap lifted until its figures are
// printed, or at the normal cap until its first frame.
enum class CountedRun { UNCAPPED, TO_FIRST_FRAME };

// Runs the tank in a child with a FrameCounter, its start taken before the
// child is made; figures as FrameCounter's.
inline int RunCountedTank(const std::filesystem::path& folder, int tank, CountedRun run, ChildFigures* figures,
                          long& peakKilobytes)
{
    Clock::time_point start = Clock::now();
    return RunTank(
        folder, tank,
        [&] {
            if (run == CountedRun::UNCAPPED)
                FrameLimiter::SetUncappedForBenchmarks(true);
            Core::GetControllerManager().addController(
                new FrameCounter(tank, start, run == CountedRun::TO_FIRST_FRAME, figures));
        },
        peakKilobytes);
}

// The default run: each tank with the frame cap lifted, and after it a bare
// window that fills as many screens a frame as the tank draws, with one
// picture drawn as the tank's layers are: what the driver takes for that much
// fill alone, the most any saving elsewhere in the frame could come down to.
// A still start copied in is left out: the driver copies it without sampling
// or blending a pixel.
// Answers the failed runs.
inline int MeasureUncappedTanks(const std::filesystem::path& folder)
{
    int failures = 0;
    SharedChildFigures figures;
    for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
        long peak = 0;
        int code = RunCountedTank(folder, tank, CountedRun::UNCAPPED, figures.get(), peak);
        std::printf("tank %d: peak memory %ld MB, exit code %d\n", tank, peak / 1024, code);
        failures += code != 0;
        double screens = figures->drawnScreens, tankMs = figures->processorMsPerFrame;
        if (code != 0 || screens <= 0)
            continue;
        double fillMs = RunBareFill(figures.get(), screens);
        failures += fillMs <= 0;
        std::printf("tank %d: a bare window filling the %.2f screens a frame the tank draws (its still start, "
                    "copied in, aside) with one blended, filtered picture: %.1f ms of processor time per frame; "
                    "the tank takes %.2fx that\n",
                    tank, screens, fillMs, tankMs / std::max(fillMs, 0.1));
    }
    return failures;
}

} // namespace saverbench
