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
// runs on; beside it, the same share of xscreensaver's GL hacks "atlantis" and
// "bubble3d" on the X display in DISPLAY, started as the daemon starts them
// (each prints "not installed" when its Debian package is missing). With
// "--shots FOLDER [seconds] [tank]" it saves what each tank (or the one given)
// shows after that many seconds (10 by default) as FOLDER/tankN.ppm. With
// "--start [rounds]" (5 by default) it starts each tank that many times, each
// run ending at its first frame, and prints only the start figures and the
// peak memory up to the first frame, and beside them the same of a bare
// window (SDL2 and OpenGL clearing and presenting one frame) with the medians'
// ratios. With "--against <program>" it runs that
// program (another build of this benchmark) and itself in turn, three times
// each, and prints the figures of both and their ratios: alternating runs
// share whatever else the machine is doing. Every run takes the environment
// the launcher starts the program with (see LauncherEnvironment.h).
#include "BenchStartFolder.h"
#include "LauncherEnvironment.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/startup/StartUp.h"
#include "game/app/frame/Timer.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/media/render/RenderDevice.h"
#include "game/program/ProgramParts.h"
#include "platform/d3d8/BareWindow.h"
#include "platform/d3d8/Direct3DDevice8.h"
#include "platform/d3d8/Direct3DSurface8.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <algorithm>
#include <csignal>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float WARM_UP_SECONDS = 3.0f;
// After the measured frames the area each layer covers is counted for this
// long: the count costs the drawing thread a lookup a triangle, so it is kept
// out of the measured frames, and by then the tank's lamp, which flares up in
// the first seconds (its light layers fading, no start of the frame still),
// has settled as it stays.
constexpr float LAYER_COUNT_SECONDS = 1.5f;
// Layers that cover less than this share of a screen a frame are summed up.
constexpr double SMALL_LAYER_SCREENS = 0.1;
constexpr float MEASURE_SECONDS = 8.0f;
constexpr int SOAK_MINUTES = 10;
constexpr double SECONDS_PER_MINUTE = 60.0;
constexpr float CPU_SECONDS = 60.0f;
// The program's own frame cap; a run that falls well short of it was starved
// by other work on the machine, and its share says little about the program.
constexpr double FRAME_CAP = 60.0;
constexpr double STARVED_SHARE_OF_CAP = 0.9;
// A rasterizer thread busy this share of the wall time or more has no time
// left to give: the frames wait for it, not for the machine.
constexpr double SATURATED_THREAD_SHARE = 0.85;
// The name prefix of the software rasterizer's threads.
constexpr const char RASTERIZER_THREAD[] = "llvmpipe";
constexpr float SHOT_SECONDS = 10.0f;
constexpr int SCREENSAVER_TANKS = 3;
constexpr int START_ROUNDS = 5;

struct ScreenSize {
    int width, height;
};
// The window's own size, and a common laptop's full screen.
constexpr ScreenSize CPU_SIZES[] = {{800, 600}, {1280, 800}};

// Screensavers of the same kind to measure ours against: GL hacks of
// xscreensaver, which Debian installs into one folder.
struct Peer {
    const char* name;
    const char* package;
};
constexpr Peer PEERS[] = {{"atlantis", "xscreensaver-gl-extra"}, {"bubble3d", "xscreensaver-gl"}};
constexpr const char PEER_FOLDER[] = "/usr/libexec/xscreensaver/";
// How long a peer's end after it was asked to stop is waited for before it is killed.
constexpr int PEER_END_WAIT_MS = 2000;
constexpr int PEER_POLL_MS = 20;

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The processor time of the whole process so far.
double ProcessorSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Prints the screens a frame each texture covered, largest first, those
// under SMALL_LAYER_SCREENS summed into one line.
void PrintLayers(int tank, const d3d8::DrawStatistics& drawn)
{
    double frames = double(std::max<std::uint64_t>(drawn.frames, 1));
    std::vector<d3d8::LayerCover> layers;
    for (const auto& entry : drawn.layers)
        layers.push_back(entry.second);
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
}

// The processor seconds of each software rasterizer thread of this process, by thread id.
std::vector<std::pair<long, double>> RasterizerThreadSeconds()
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

// The processor seconds of a process so far, all its threads together; negative once it is gone.
double ProcessSeconds(pid_t pid)
{
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    // The fields after the name in parentheses: the third is the state, utime and stime the 12th and 13th.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 1 && field == "Z")
            return -1;
        if (i >= 12)
            ticks += std::atof(field.c_str());
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Ends a child's whole process group: asked first, then killed.
void EndProcessGroup(pid_t child)
{
    kill(-child, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < PEER_END_WAIT_MS; waited += PEER_POLL_MS) {
        if (waitpid(child, &status, WNOHANG) == child) {
            kill(-child, SIGKILL);
            return;
        }
        usleep(PEER_POLL_MS * 1000);
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
}

// Runs one peer as xscreensaver's daemon does (on the root window of the
// display) for a warm-up and the given seconds, and prints its processor
// time as a share of one core; a peer that is missing or cannot run is named
// so, and counts as no failure of ours.
void MeasurePeer(const Peer& peer, float seconds)
{
    std::string program = std::string(PEER_FOLDER) + peer.name;
    if (access(program.c_str(), X_OK) != 0) {
        std::printf("peer %s: not installed (Debian package %s)\n", peer.name, peer.package);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("peer %s: not measured, no X display to run it on (DISPLAY is not set)\n", peer.name);
        return;
    }
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execl(program.c_str(), peer.name, "-root", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        std::printf("peer %s: not measured, it could not be started\n", peer.name);
        return;
    }
    setpgid(child, child);
    usleep(useconds_t(WARM_UP_SECONDS * 1e6f));
    double before = ProcessSeconds(child);
    Clock::time_point start = Clock::now();
    usleep(useconds_t(seconds * 1e6f));
    double after = ProcessSeconds(child);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EndProcessGroup(child);
    if (before < 0 || after < 0) {
        std::printf("peer %s: not measured, it ended by itself (is %s a display it can draw on?)\n", peer.name,
                    display);
        return;
    }
    std::printf("peer %s on the root window of %s: %.0f %% of one core (%.1f s of processor in %.1f s)\n", peer.name,
                display, 100.0 * (after - before) / wall, after - before, wall);
    std::fflush(stdout);
}

// Counts the frames drawn after a warm-up, then ends the program.
class FrameCounter : public IController {
public:
    // firstFrameOnly: the program ends after its first frame.
    // firstFrameMs, when given, receives the start to the first frame.
    FrameCounter(int tank, Clock::time_point start, bool firstFrameOnly = false, double* firstFrameMs = nullptr)
        : IController("frame counter"), _tank(tank), _start(start), _firstFrameOnly(firstFrameOnly),
          _firstFrameMs(firstFrameMs)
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
            if (_firstFrameMs)
                *_firstFrameMs = startMs;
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
            std::printf("tank %d: %.1f ms of processor time per frame\n", _tank,
                        1000.0 * (ProcessorSeconds() - _processorStart) / double(_measured - 1));
            d3d8::DrawStatistics drawn = d3d8::TakeDrawStatistics();
            double frames = double(std::max<std::uint64_t>(drawn.frames, 1));
            std::printf("tank %d: %.1f draw calls and %.2f covered screens per frame\n", _tank,
                        double(drawn.drawCalls) / frames, drawn.coveredScreens / frames);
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
    double* _firstFrameMs;
    bool _updated = false;
    std::uint64_t _presentsBefore = 0;
    int _frames = 0;
    int _measured = 0;
    bool _countingLayers = false;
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

// The picture now in the back buffer, as its rows of BGRA bytes, with its size.
std::string BackBufferBytes(unsigned* width = nullptr, unsigned* height = nullptr)
{
    std::string bytes;
    d3d8::IDirect3DDevice8* device = GetRenderDevice().GetD3dDevice();
    d3d8::IDirect3DSurface8* surface = nullptr;
    if (!device || device->GetBackBuffer(0, d3d8::D3DBACKBUFFER_TYPE_MONO, &surface) != d3d8::D3D_OK)
        return bytes;
    d3d8::D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    if (width)
        *width = desc.Width;
    if (height)
        *height = desc.Height;
    d3d8::D3DLOCKED_RECT locked{};
    if (surface->LockRect(&locked, nullptr, d3d8::D3DLOCK_READONLY) == d3d8::D3D_OK) {
        const char* rows = static_cast<const char*>(locked.pBits);
        for (d3d8::UINT row = 0; row < desc.Height; ++row)
            bytes.append(rows + std::size_t(row) * locked.Pitch, std::size_t(desc.Width) * 4);
        surface->UnlockRect();
    }
    surface->Release();
    return bytes;
}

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

// Opens a bare window in a child that presents one frame (see BareWindow.h);
// answers its start to that frame in milliseconds (0 when it failed) and its
// peak resident memory.
double RunBareWindow(long& peakKilobytes, double* shared)
{
    *shared = 0;
    std::fflush(stdout);
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        bool shown = d3d8::PresentOneBareFrame(800, 600, error);
        *shared = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!shown)
            std::printf("bare window: %s\n", error.c_str());
        std::fflush(stdout);
        _exit(shown ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    peakKilobytes = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? *shared : 0;
}

constexpr int TANKS = SCREENSAVER_TANKS;
constexpr int ROUNDS = 3;

// One run's figures for each tank; a figure a run did not print stays 0.
struct TankFigures {
    double startMs = 0, framesPerSecond = 0, drawCalls = 0, coveredScreens = 0, processorMs = 0, startProcessorMs = 0;
};
using RunFigures = std::array<TankFigures, TANKS>;

// Runs a build of this benchmark and reads the figures it prints.
RunFigures Measure(const std::string& program)
{
    RunFigures figures;
    std::fflush(stdout);
    FILE* output = popen(("'" + program + "'").c_str(), "r");
    if (!output)
        return figures;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        int tank = 0;
        double a = 0, b = 0;
        TankFigures* at = nullptr;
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
            at->drawCalls = a;
            at->coveredScreens = b;
        }
    }
    pclose(output);
    return figures;
}

double Ratio(double now, double before) { return before > 0 ? now / before : 0.0; }

// The middle of three or more values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Replays the same frames with both builds and counts the pixels that differ.
int CompareFrames(const std::string& self, const std::string& other)
{
    char pattern[] = "/tmp/cz-bench-frames-XXXXXX";
    std::filesystem::path folder = mkdtemp(pattern);
    std::filesystem::create_directories(folder / "now");
    std::filesystem::create_directories(folder / "before");
    std::fflush(stdout);
    int ran = std::system(("'" + self + "' --frames '" + (folder / "now").string() + "' > /dev/null").c_str());
    ran |= std::system(("'" + other + "' --frames '" + (folder / "before").string() + "' > /dev/null").c_str());
    int failures = ran != 0;
    for (int tank = 1; tank <= TANKS; ++tank) {
        int compared = 0;
        long differing = 0;
        for (int frame = REPLAY_EVERY; frame <= REPLAY_FRAMES; frame += REPLAY_EVERY) {
            std::string name = FrameKeeper::FrameFile(tank, frame);
            std::ifstream a(folder / "now" / name, std::ios::binary), b(folder / "before" / name, std::ios::binary);
            std::string now((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
            std::string before((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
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
        failures += differing != 0;
    }
    std::filesystem::remove_all(folder);
    return failures;
}

int CompareAgainst(const std::string& self, const std::string& other)
{
    std::vector<RunFigures> before, now;
    for (int round = 1; round <= ROUNDS; ++round) {
        before.push_back(Measure(other));
        now.push_back(Measure(self));
        for (int t = 0; t < TANKS; ++t) {
            const TankFigures& b = before.back()[std::size_t(t)];
            const TankFigures& n = now.back()[std::size_t(t)];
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
            speed.push_back(Ratio(n.framesPerSecond, b.framesPerSecond));
            work.push_back(Ratio(b.processorMs, n.processorMs));
            startNow.push_back(n.startMs);
            startBefore.push_back(b.startMs);
            startWorkNow.push_back(n.startProcessorMs);
            startWorkBefore.push_back(b.startProcessorMs);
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

} // namespace

int main(int argc, char** argv)
{
    TakeTheLaunchersEnvironment(argv);
    if (argc >= 3 && std::string(argv[1]) == "--against")
        return CompareAgainst(std::filesystem::canonical("/proc/self/exe").string(), argv[2]);
    std::filesystem::path folder = MakeStartFolder("cz-bench", CZ_DATA_DIR, CZ_BUILT_DATA_DIR);
    int failures = 0;
    std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--frames" && argc >= 3) {
        for (int tank = 1; tank <= TANKS; ++tank) {
            unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
            long peak = 0;
            int code = RunProgram(
                folder,
                [&] {
                    StartUp::testhooks::FixSeed(seed);
                    FrameLimiter::SetUncappedForBenchmarks(true);
                    Timer::SetFixedStepForBenchmarks(REPLAY_STEP);
                    Core::GetControllerManager().addController(new FrameKeeper(tank, argv[2]));
                },
                peak);
            failures += code != 0;
        }
    } else if (mode == "--cpu") {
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
        for (const Peer& peer : PEERS)
            MeasurePeer(peer, seconds);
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
    } else if (mode == "--start") {
        int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : START_ROUNDS;
        // Where a child leaves its start time for this process.
        auto* shared = static_cast<double*>(
            mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (shared == MAP_FAILED)
            return 1;
        std::vector<double> startMs, peakMb, bareStartMs, barePeakMb;
        for (int round = 0; round < rounds; ++round) {
            // Taking turns with the program's runs, so both meet the same load.
            long barePeak = 0;
            double bare = RunBareWindow(barePeak, shared);
            std::printf("bare window: start to first frame %.0f ms, peak memory %ld MB\n", bare, barePeak / 1024);
            failures += bare <= 0;
            bareStartMs.push_back(bare);
            barePeakMb.push_back(double(barePeak) / 1024);
            for (int tank = 1; tank <= SCREENSAVER_TANKS; ++tank) {
                Clock::time_point start = Clock::now();
                unsigned seed = StartUp::testhooks::SeedShowingTank(tank);
                long peak = 0;
                int code = RunProgram(
                    folder,
                    [&] {
                        StartUp::testhooks::FixSeed(seed);
                        Core::GetControllerManager().addController(new FrameCounter(tank, start, true, shared));
                    },
                    peak);
                // The run ends at its first frame: its peak is the peak up to that frame.
                std::printf("tank %d: peak memory to the first frame %ld MB\n", tank, peak / 1024);
                failures += code != 0;
                startMs.push_back(*shared);
                peakMb.push_back(double(peak) / 1024);
            }
        }
        munmap(shared, sizeof(double));
        double bareStart = Median(bareStartMs), barePeak = Median(barePeakMb);
        std::printf("start to first frame, median of %d rounds: %.0f ms against the bare window's %.0f ms (%.2fx); "
                    "peak memory %.0f MB against %.0f MB (%.2fx)\n",
                    rounds, Median(startMs), bareStart, Median(startMs) / std::max(bareStart, 1.0), Median(peakMb),
                    barePeak, Median(peakMb) / std::max(barePeak, 1.0));
    } else if (mode == "--soak") {
        int minutes = argc >= 3 ? std::atoi(argv[2]) : SOAK_MINUTES;
        long peak = 0;
        int code = RunProgram(
            folder, [&] { Core::GetControllerManager().addController(new MemoryWatch(minutes)); }, peak);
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
