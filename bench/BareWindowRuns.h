#pragma once
// The screensaver benchmark's yardsticks, each run in a forked child: a bare
// window that presents one frame, holding pictures or not, and one that only
// fills its frames (see BareWindow.h); and the figures a child leaves for
// the benchmark in memory both share.
#include "ProgramInChild.h"
#include "platform/d3d8/BareWindow.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <new>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace saverbench {

// The driver keeps every picture at four bytes a texel; figures print in MB.
constexpr int TEXEL_BYTES = 4;
constexpr double BYTES_PER_MB = 1024.0 * 1024.0;

// What a run in a child leaves for the benchmark: the start to its first
// frame and how much the program's textures hold then (the tank's pictures);
// with the frame cap lifted, the screens a measured frame covered by drawing
// (the still start it copied in aside) and its processor time.
struct ChildFigures {
    double firstFrameMs = 0;
    double pictureMb = 0;
    double drawnScreens = 0;
    double processorMsPerFrame = 0;
};

// A ChildFigures in memory a forked child shares with this process.
class SharedChildFigures {
public:
    SharedChildFigures()
    {
        void* memory = mmap(nullptr, sizeof(ChildFigures), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        _figures = memory == MAP_FAILED ? &_unshared : new (memory) ChildFigures();
    }
    ~SharedChildFigures()
    {
        if (_figures != &_unshared)
            munmap(_figures, sizeof(ChildFigures));
    }
    SharedChildFigures(const SharedChildFigures&) = delete;
    SharedChildFigures& operator=(const SharedChildFigures&) = delete;

    ChildFigures* get() { return _figures; }
    ChildFigures* operator->() { return _figures; }

private:
    // Without shared memory the children's figures stay zero: their runs still count.
    ChildFigures _unshared;
    ChildFigures* _figures;
};

// Opens a bare window in a child that presents one frame, holding
// pictureBytes of pictures (see BareWindow.h); answers its start to that frame
// in milliseconds (0 when it failed) and its peak resident memory.
inline double RunBareWindow(long& peakKilobytes, ChildFigures* shared, std::size_t pictureBytes = 0)
{
    *shared = ChildFigures();
    std::fflush(stdout);
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        bool shown = d3d8::PresentOneBareFrame(800, 600, pictureBytes, error);
        shared->firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!shown)
            std::printf("bare window: %s\n", error.c_str());
        std::fflush(stdout);
        _exit(shown ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? shared->firstFrameMs : 0;
}

// Frames the bare fill measures, after its warm-up.
constexpr int BARE_FILL_FRAMES = 120;

// Has a bare window in a child fill `screens` screens a frame (see
// FillBareFrames); answers its processor time a frame in milliseconds, 0 when
// it failed.
inline double RunBareFill(ChildFigures* shared, double screens)
{
    *shared = ChildFigures();
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        double ms = 0;
        bool drawn = d3d8::FillBareFrames(800, 600, screens, BARE_FILL_FRAMES, ms, error);
        shared->processorMsPerFrame = ms;
        if (!drawn)
            std::printf("bare window: %s\n", error.c_str());
        std::fflush(stdout);
        _exit(drawn ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? shared->processorMsPerFrame : 0;
}

} // namespace saverbench
