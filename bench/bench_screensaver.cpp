// libs: cz_program
// Runs the screensaver itself offscreen on the shipped data, once for each of
// the three tanks (the generator's seed chooses which comes up), and prints:
// the frames per second each tank is drawn at with the frame cap lifted, the
// time from the program's start to its first frame, and the peak resident
// memory; beside each tank's processor time a frame, that of a bare window
// filling as many screens a frame with one picture drawn as a layer is. With
// "--soak [minutes]" (10 by default) it instead runs one tank at the normal
// frame cap and prints the resident memory each minute, with the growth after
// the first minute. With "--cpu [seconds] [tank]" (60 s, tank 1 by default) it
// runs one tank at the normal frame cap in full screen at 800x600 and at
// 1280x800 and prints the processor time the program took as a share of one
// core: what the screensaver costs the person whose desk it runs on; beside it,
// the same share of xscreensaver's GL hacks "atlantis" and "bubble3d" on the X
// display in DISPLAY, started as the daemon starts them (each prints "not
// installed" when its Debian package is missing). With "--shots FOLDER
// [seconds] [tank]" it saves what each tank (or the one given) shows after that
// many seconds (10 by default) as FOLDER/tankN.ppm. With "--start [rounds]" (5
// by default) it starts each tank that many times, each run ending at its first
// frame, and prints only the start figures and the peak memory up to the first
// frame, and beside them the same of a bare window (SDL2 and OpenGL clearing
// and presenting one frame) with the medians' ratios, and the peak memory of a
// bare window that holds as many pictures as the tank held at its first frame
// and draws each once: the least any program showing them through the same
// driver takes. With "--against <program>" it runs that program (another build
// of this benchmark) and itself in turn, three times each, and prints the
// figures of both and their ratios: alternating runs share whatever else the
// machine is doing; then it has both replay the same frames ("--frames FOLDER"
// keeps them there) and counts the pixels that differ. Every run takes the
// environment the launcher starts the program with (see LauncherEnvironment.h).
// Each mode's measurement is in a header beside this file: FrameCounter.h (the
// default run), MemoryWatch.h (--soak), ProcessorShare.h and PeerScreensavers.h
// (--cpu), ShotTaker.h (--shots), StartMeasurement.h (--start),
// BuildComparison.h and FrameKeeper.h (--against, --frames); ProgramInChild.h
// runs the program for them all, and BareWindowRuns.h the bare windows.
#include "BenchStartFolder.h"
#include "BuildComparison.h"
#include "FrameCounter.h"
#include "FrameKeeper.h"
#include "LauncherEnvironment.h"
#include "MemoryWatch.h"
#include "ProcessorShare.h"
#include "ShotTaker.h"
#include "StartMeasurement.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// What a mode runs when its arguments leave it out.
constexpr int SOAK_MINUTES = 10;
constexpr float CPU_SECONDS = 60.0f;
constexpr float SHOT_SECONDS = 10.0f;
constexpr int START_ROUNDS = 5;

} // namespace

int main(int argc, char** argv)
{
    using namespace saverbench;
    TakeTheLaunchersEnvironment(argv);
    if (argc >= 3 && std::string(argv[1]) == "--against")
        return CompareAgainst(std::filesystem::canonical("/proc/self/exe").string(), argv[2]);
    std::filesystem::path folder = MakeStartFolder("cz-bench", CZ_DATA_DIR, CZ_BUILT_DATA_DIR);
    int failures = 0;
    std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--frames" && argc >= 3) {
        failures += KeepReplayedFrames(folder, argv[2]);
    } else if (mode == "--cpu") {
        float seconds = argc >= 3 ? float(std::atof(argv[2])) : CPU_SECONDS;
        int tank = argc >= 4 ? std::atoi(argv[3]) : 1;
        failures += MeasureProcessorShare(folder, seconds, tank);
    } else if (mode == "--shots" && argc >= 3) {
        std::string shots = std::filesystem::absolute(argv[2]).string();
        float seconds = argc >= 4 ? float(std::atof(argv[3])) : SHOT_SECONDS;
        int only = argc >= 5 ? std::atoi(argv[4]) : 0;
        failures += TakeShots(folder, shots, seconds, only);
    } else if (mode == "--start") {
        int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : START_ROUNDS;
        failures += MeasureStart(folder, rounds);
    } else if (mode == "--soak") {
        int minutes = argc >= 3 ? std::atoi(argv[2]) : SOAK_MINUTES;
        failures += Soak(folder, minutes);
    } else {
        failures += MeasureUncappedTanks(folder);
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
