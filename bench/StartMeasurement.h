#pragma once
// The screensaver benchmark's start: each tank started and ended at its first
// frame, its start and peak memory beside those of a bare window, and its
// peak beside that of a bare window holding the tank's pictures.
#include "BareWindowRuns.h"
#include "FrameCounter.h"
#include "ProgramInChild.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace saverbench {

// Runs the bare window and each tank the rounds given, taking turns, and
// prints their medians; answers the failed runs. After each tank a bare
// window holds as many pictures as the tank held at its first frame and draws
// them once: the least memory any program showing those pictures through
// this driver takes, printed beside the program's.
inline int MeasureStart(const std::filesystem::path& folder, int rounds)
{
    int failures = 0;
    SharedChildFigures figures;
    ChildFigures* shared = figures.get();
    std::vector<double> startMs, peakMb, bareStartMs, barePeakMb, floorPeakMb, pictureMb;
    for (int round = 0; round < rounds; ++round) {
        // Taking turns with the program's runs, so both meet the same load.
        long barePeak = 0;
        double bare = RunBareWindow(barePeak, shared);
        std::printf("bare window: start to first frame %.0f ms, peak memory %ld MB\n", bare, barePeak / 1024);
        failures += bare <= 0;
        bareStartMs.push_back(bare);
        barePeakMb.push_back(double(barePeak) / 1024);
        for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
            long peak = 0;
            int code = RunCountedTank(folder, tank, CountedRun::TO_FIRST_FRAME, shared, peak);
            // The run ends at its first frame: its peak is the peak up to that frame.
            std::printf("tank %d: peak memory to the first frame %ld MB\n", tank, peak / 1024);
            failures += code != 0;
            startMs.push_back(shared->firstFrameMs);
            peakMb.push_back(double(peak) / 1024);
            double pictures = shared->pictureMb;
            pictureMb.push_back(pictures);
            long floorPeak = 0;
            double floor = RunBareWindow(floorPeak, shared, std::size_t(pictures * BYTES_PER_MB));
            std::printf("bare window with tank %d's %.0f MB of pictures, each drawn once: peak memory %ld MB\n", tank,
                        pictures, floorPeak / 1024);
            failures += floor <= 0;
            floorPeakMb.push_back(double(floorPeak) / 1024);
        }
    }
    double bareStart = Median(bareStartMs), barePeak = std::max(Median(barePeakMb), 1.0);
    double peak = Median(peakMb), floorPeak = std::max(Median(floorPeakMb), 1.0);
    std::printf("start to first frame, median of %d rounds: %.0f ms against the bare window's %.0f ms (%.2fx); "
                "peak memory %.0f MB against %.0f MB (%.2fx)\n",
                rounds, Median(startMs), bareStart, Median(startMs) / std::max(bareStart, 1.0), peak, barePeak,
                peak / barePeak);
    std::printf("peak memory of a bare window holding a tank's pictures (%.0f MB), each drawn once: %.0f MB, "
                "%.2fx the bare window's; the program's is %.2fx that\n",
                Median(pictureMb), floorPeak, floorPeak / barePeak, peak / floorPeak);
    return failures;
}

} // namespace saverbench
