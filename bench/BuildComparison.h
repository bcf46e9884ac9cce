/*
 * Runs two builds of the benchmark as separate processes and sets one against the other.
 * CompareAgainst takes the timing rounds first: Measure reads each build's printed lines through a
 * pipe into one RunFigures, so the wording of those lines is the interface between the builds.
 * CompareFrames then has both builds replay frames into a temporary folder and counts differing
 * pixels. The medians come last, and the result is 0 only when no frame rate is missing and the
 * replays match; being slower is not a failure.
 */
#pragma once
// The screensaver benchmark against another build of itself: both run in
// turn, their figures and ratios printed, their replayed frames compared
// pixel for pixel.
#include "FrameKeeper.h"
#include "ProgramInChild.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace saverbench {

constexpr int TANKS = SCREENSAVER_TANKS;
// Being odd, it makes the median a ratio that one round really gave.
constexpr int ROUNDS = 3;

// One run's figures for each tank; a figure a run did not print stays 0.
struct TankFigures {
    // processorMs is for one measured frame, startProcessorMs the whole time up to the first
    // frame.
    double startMs = 0, framesPerSecond = 0, drawCalls = 0, coveredScreens = 0, processorMs = 0, startProcessorMs = 0;
};
using RunFigures = std::array<TankFigures, TANKS>;

// Runs a build of this benchmark and reads the figures it prints.
inline RunFigures Measure(const std::string& program)
{
    RunFigures figures;
    std::fflush(stdout);
    FILE* output = popen(("'" + program + "'").c_str(), "r");
    if (!output)
        return figures;
    char line[512];
    // The order of the tests matters: the line on processor time to the first frame also contains
    // the shorter "processor time", so the longer phrase is tried first. The bare window's line
    // holds those words too, but has no number after the colon, so its sscanf fails and the tank's
    // figure stays.
    while (std::fgets(line, sizeof line, output)) {
        int tank = 0;
        double a = 0, b = 0;
        TankFigures* at = nullptr;
        // Tanks are printed from 1 and stored from 0; the range check keeps a stray number from
        // indexing outside the array.
        if (std::sscanf(line, "tank %d:", &tank) == 1 && tank >= 1 && tank <= TANKS)
            at = &figures[std::size_t(tank - 1)];
        if (!at)
            continue;
        // Each line is told by its words: a number alone matches any of them.
        if (std::strstr(line, "start to first frame") &&
            std::sscanf(line, "tank %*d: start to first frame %lf", &a) == 1)
            at->startMs = a;
        else if (std::strstr(line, "frames per second") && std::sscanf(line, "tank %*d: %lf", &a) == 1)
            at->framesPerSecond = a;
        else if (std::strstr(line, "processor time to the first frame") && std::sscanf(line, "tank %*d: %lf", &a) == 1)
            at->startProcessorMs = a;
        else if (std::strstr(line, "processor time") && std::sscanf(line, "tank %*d: %lf", &a) == 1)
            at->processorMs = a;
        else if (std::strstr(line, "draw calls") &&
                 std::sscanf(line, "tank %*d: %lf draw calls and %lf", &a, &b) == 2) {
            // Both numbers must be read or neither is stored: "tank 2: 31.0 draw calls and 1.75
            // covered" gives 31 and 1.75.
            at->drawCalls = a;
            at->coveredScreens = b;
        }
    }
    // Waits for the build to end, so the next one is not measured beside it.
    pclose(output);
    return figures;
}

inline double Ratio(double now, double before) { return before > 0 ? now / before : 0.0; }

// Replays the same frames with both builds and counts the pixels that differ.
inline int CompareFrames(const std::string& self, const std::string& other)
{
    // An array, not a literal, because mkdtemp writes the folder's real name over the Xs.
    char pattern[] = "/tmp/cz-bench-frames-XXXXXX";
    std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "now");
    std::filesystem::create_directories(folder / "before");
    std::fflush(stdout);
    int ran = std::system(("'" + self + "' --frames '" + (folder / "now").string() + "' > /dev/null").c_str());
    // The second replay runs even if the first failed, and the two together add at most one
    // failure.
    ran |= std::system(("'" + other + "' --frames '" + (folder / "before").string() + "' > /dev/null").c_str());
    int failures = ran != 0;
    for (int tank = 1; tank <= TANKS; ++tank) {
        int compared = 0;
        long differing = 0;
        // Visits the frames FrameKeeper writes: 15, 30 and so on to 300, 20 for each tank.
        for (int frame = REPLAY_EVERY; frame <= REPLAY_FRAMES; frame += REPLAY_EVERY) {
            std::string name = FrameKeeper::FrameFile(tank, frame);
            std::ifstream a(folder / "now" / name, std::ios::binary), b(folder / "before" / name, std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
            std::string before((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
            // A file that was not written reads as empty. Equal sizes also keep the offsets below
            // valid in both strings.
            if (now.empty() || now.size() != before.size()) {
                ++failures;
                continue;
            }
            ++compared;
            // Colour only: the back buffer's fourth byte is unused.
            for (std::size_t i = 0; i + 4 <= now.size(); i += 4)
                differing += now.compare(i, 3, before, i, 3) != 0;
        }
        std::printf("tank %d: %d replayed frames compared with the other build, %ld pixels differ\n", tank, compared,
                    differing);
        // One failure for a tank, however many pixels differ.
        failures += differing != 0;
    }
    std::filesystem::remove_all(folder);
    return failures;
}

inline int CompareAgainst(const std::string& self, const std::string& other)
{
    std::vector<RunFigures> before, now;
    for (int round = 1; round <= ROUNDS; ++round) {
        // Taking turns spreads a change in the machine's load over both builds.
        before.push_back(Measure(other));
        now.push_back(Measure(self));
        for (int t = 0; t < TANKS; ++t) {
            const TankFigures& b = before.back()[std::size_t(t)];
            const TankFigures& n = now.back()[std::size_t(t)];
            // The time ratio is the other build's over this one's, the reverse of the frame
            // rate's, so above 1 is better in both: 10 ms against 20 prints 2.00x.
            std::printf("round %d tank %d: %.1f against %.1f frames per second (%.2fx), start to first frame %.0f "
                        "against %.0f ms (processor %.0f against %.0f ms), %.1f against %.1f draw calls, %.2f against "
                        "%.2f covered screens, %.1f against %.1f ms of processor time a frame (%.2fx)\n",
                        round, t + 1, n.framesPerSecond, b.framesPerSecond, Ratio(n.framesPerSecond, b.framesPerSecond),
                        n.startMs, b.startMs, n.startProcessorMs, b.startProcessorMs, n.drawCalls, b.drawCalls,
                        n.coveredScreens, b.coveredScreens, n.processorMs, b.processorMs,
                        Ratio(b.processorMs, n.processorMs));
            std::fflush(stdout);
        }
    }
    int failures = CompareFrames(self, other);
    for (int t = 0; t < TANKS; ++t) {
        std::vector<double> speed, startNow, startBefore, work, startWorkNow, startWorkBefore;
        for (int r = 0; r < ROUNDS; ++r) {
            const TankFigures& b = before[std::size_t(r)][std::size_t(t)];
            const TankFigures& n = now[std::size_t(r)][std::size_t(t)];
            // Ratios pair runs of the same round before the median is taken, so this is not the
            // ratio of two medians.
            speed.push_back(Ratio(n.framesPerSecond, b.framesPerSecond));
            work.push_back(Ratio(b.processorMs, n.processorMs));
            startNow.push_back(n.startMs);
            startBefore.push_back(b.startMs);
            startWorkNow.push_back(n.startProcessorMs);
            startWorkBefore.push_back(b.startProcessorMs);
            // A rate of 0 means the run never printed one; it counts once per tank and round, even
            // if both builds lack it.
            failures += n.framesPerSecond <= 0 || b.framesPerSecond <= 0;
        }
        std::printf("tank %d, median of %d alternating rounds: %.2fx the frames per second, %.2fx less processor "
                    "time a frame, start to first frame %.0f ms against %.0f ms (%.0f against %.0f ms of processor "
                    "time; a build that does not print it shows 0)\n",
                    t + 1, ROUNDS, Median(speed), Median(work), Median(startNow), Median(startBefore),
                    Median(startWorkNow), Median(startWorkBefore));
    }
    return failures == 0 ? 0 : 1;
}

} // namespace saverbench
