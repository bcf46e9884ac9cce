// libs: cz_program
// Plays the game through its window's input, offscreen with the frame cap
// lifted, on the game's test data and the pictures painted at build time:
// main menu -> tank choice -> shop over the first tank -> dive -> level. It
// prints the time from the program's start to the first frame with the main
// menu, a level's load time (from the dive to the first frame of the level
// screen, its loading screen gone), the frames per second of the tank choice
// screen, of the shop over a tank and of a playing level, each with its ratio
// to screensaver tank 1 measured in the same run, and the played-through
// program's peak resident memory. The game runs in one child, the
// screensaver in another.
#include "BenchStartFolder.h"
#include "ScreensaverFrameRate.h"
#include "game/app/frame/Application.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/messages/MessageServer.h"
#include "game/app/startup/StartUp.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/time/IController.h"
#include "game/hiddenobject/field/ISpyFieldControl.h"
#include "game/hiddenobject/levels/LevelModes.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/media/render/RenderDevice.h"
#include "game/program/ProgramParts.h"
#include "game/progression/choose/ChooseControl.h"
#include "game/progression/loading/LevelLoadingControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/win32/input/InputInjection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace benchrate;

// The window shows the scene at its size, y downwards; the scene counts y upwards.
constexpr int SCENE_HEIGHT = RenderDevice::SCENE_HEIGHT;
// How long the driver waits for a screen before it gives up, in wall seconds.
constexpr double PATIENCE_SECONDS = 60.0;
// Frames a screen is drawn ready before the driver looks at it: a slow
// frame may outlast the settling time.
constexpr int SETTLE_FRAMES = 4;

// Scene points (y up) of the buttons pressed on the way.
constexpr int PLAY_X = 400, PLAY_Y = 303;
constexpr int BOOK_1_X = 140 + 50, BOOK_1_Y = 190 + 65;
constexpr int DIVE_X = 719 + 35, DIVE_Y = 490 + 14 + 35;
constexpr int WELCOME_OK_X = 400, WELCOME_OK_Y = 174;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void ClickAt(int sceneX, int sceneY)
{
    int y = SCENE_HEIGHT - 1 - sceneY;
    win32::testhooks::PushMouseMove(sceneX, y);
    win32::testhooks::PushMouseButton(true, true, 1, sceneX, y);
    win32::testhooks::PushMouseButton(true, false, 1, sceneX, y);
}

bool Receiver(const char* name) { return MessageServer::IsReceiver(name); }

// The tank choice screen is up and none of its books is on the move (a book
// on its way takes no press).
bool ChoiceIdle()
{
    if (!MessageServer::IsReceiver("ChooseScreen"))
        return false;
    ObjectWeakPointer<ChooseControl> screen = MessageServer::GetReceiver("ChooseScreen").DynamicCast<ChooseControl>();
    if (screen == NULL)
        return false;
    for (const auto& book : screen->GetBooks())
        if (book->IsBusy())
            return false;
    return true;
}

// The loading screen's stage; gone (once it was there) counts as done.
bool LoadingStageReached(LevelLoadingControl::LoadingStage stage)
{
    if (!MessageServer::IsReceiver("LevelLoading"))
        return true;
    ObjectWeakPointer<LevelLoadingControl> loading =
        MessageServer::GetReceiver("LevelLoading").DynamicCast<LevelLoadingControl>();
    return loading == NULL || loading->GetStage() >= stage;
}

int FieldState()
{
    if (!MessageServer::IsReceiver("GameField"))
        return -1;
    ObjectWeakPointer<ISpyFieldControl> field = MessageServer::GetReceiver("GameField").DynamicCast<ISpyFieldControl>();
    return field == NULL ? -1 : field->GetState();
}

// One step of the play: once its screen is ready it is noted the moment it
// first is, settles, has its frame rate measured when asked, and then acts.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    double settleSeconds = 0.5;
    bool measure = false;
};

// Inside the program: runs the steps in turn and writes "name value" lines:
// "<step>-ready" milliseconds from the start, "<step>-fps" the measured rate,
// "<step>-acted" milliseconds from the start when it acted.
class GameDriver : public IController {
public:
    GameDriver(std::string results, Clock::time_point start, std::vector<Step> steps)
        : IController("game bench driver"), _results(std::move(results)), _start(start), _steps(std::move(steps)),
          _stepStart(Clock::now())
    {
    }

    // The level's pictures load inside one message, one drawn frame after
    // each, with no controller updated meanwhile: the driver hears of them
    // through the frame pump, and notes the first (the curtain is closed)
    // and the end of the last.
    void Pumped(Clock::time_point before)
    {
        if (_pumps++ == 0)
            Write("pumps-first", std::to_string(Milliseconds(before)));
        Core::appInstance->PumpOrRenderFrame();
        _pumpsEnd = Milliseconds(Clock::now());
    }
    void EndOfPumps()
    {
        if (_pumps > 0 && !_pumpsWritten) {
            _pumpsWritten = true;
            Write("pumps-last", std::to_string(_pumpsEnd));
            Write("pumps", std::to_string(_pumps));
        }
    }

    void Update(float) override
    {
        EndOfPumps();
        if (Core::appInstance == nullptr || Core::appInstance->IsShowingSplash() || _next >= _steps.size())
            return;
        Clock::time_point now = Clock::now();
        const Step& step = _steps[_next];
        if (Seconds(_stepStart, now) > PATIENCE_SECONDS) {
            Write("stuck", step.name);
            _next = _steps.size();
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
            return;
        }
        if (_readyFrames == 0) {
            if (step.ready && !step.ready())
                return;
            _readyAt = now;
            Write(step.name + "-ready", std::to_string(Milliseconds(now)));
            Write(step.name + "-readykb", std::to_string(ResidentKilobytes()));
        }
        ++_readyFrames;
        // A step that only watches (the stages of the dive) moves on at once:
        // settling it would delay the next stage's time by its frames.
        bool settles = step.settleSeconds > 0 || step.act;
        if (settles && (Seconds(_readyAt, now) < step.settleSeconds || _readyFrames < SETTLE_FRAMES))
            return;
        if (step.measure && !Measured(now))
            return;
        Write(step.name + "-acted", std::to_string(Milliseconds(now)));
        Write(step.name + "-kb", std::to_string(ResidentKilobytes()));
        if (step.act)
            step.act();
        ++_next;
        _stepStart = now;
        _readyFrames = 0;
        _measured = -1;
    }
    bool IsFinished() override { return false; }

private:
    // Counts frames after a warm-up as the screensaver's measurement does;
    // true once the rate is written.
    bool Measured(Clock::time_point now)
    {
        if (_measured < 0) {
            _measured = 0;
            _warmStart = now;
            return false;
        }
        if (_measured == 0 && Seconds(_warmStart, now) < WARM_UP_SECONDS)
            return false;
        if (_measured++ == 0)
            _measureStart = now;
        double seconds = Seconds(_measureStart, now);
        if (seconds < MEASURE_SECONDS)
            return false;
        Write(_steps[_next].name + "-fps", std::to_string(double(_measured - 1) / seconds));
        return true;
    }

    // The program's resident memory now, from the kernel's count of its pages.
    static long ResidentKilobytes()
    {
        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    }

    long Milliseconds(Clock::time_point now) const
    {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(now - _start).count());
    }

    void Write(const std::string& name, const std::string& value)
    {
        std::ofstream(_results, std::ios::app) << name << " " << value << "\n";
    }

    std::string _results;
    Clock::time_point _start;
    std::vector<Step> _steps;
    std::size_t _next = 0;
    Clock::time_point _stepStart, _readyAt, _warmStart, _measureStart;
    int _readyFrames = 0;
    int _measured = -1;
    int _pumps = 0;
    long _pumpsEnd = 0;
    bool _pumpsWritten = false;
};

std::vector<Step> GameSteps()
{
    return {
        {"menu", [] { return Receiver("Main menu"); }, [] { ClickAt(PLAY_X, PLAY_Y); }, 4.6},
        {"choose", ChoiceIdle, [] { ClickAt(BOOK_1_X, BOOK_1_Y); }, 1.0, true},
        {"shop", [] { return Receiver("New Shop") && !Receiver("ChooseScreen"); },
         [] {
             // The classic search, not a mode drawn at random.
             PermanentStorage::SetLocalString("CurrentMode", LevelModes::SUBMERSION);
             ClickAt(DIVE_X, DIVE_Y);
         },
         2.0, true},
        {"loading", [] { return Receiver("LevelLoading"); }, nullptr, 0.0},
        {"opening", [] { return LoadingStageReached(LevelLoadingControl::Opening); }, nullptr, 0.0},
        {"opened", [] { return LoadingStageReached(LevelLoadingControl::Done); }, nullptr, 0.0},
        {"drawn", [] { return Receiver("GameField") && !Receiver("LevelLoading"); }, nullptr, 0.0},
        {"welcome",
         [] { return MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "showing"; },
         [] { ClickAt(WELCOME_OK_X, WELCOME_OK_Y); }, 0.5},
        {"level",
         [] {
             return FieldState() == ISpyFieldControl::PLAYING &&
                    MessageServer::SendMessageReply("Welcome ispy modal dialog", "get state") == "invisible";
         },
         [] { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }, 2.5, true},
    };
}

struct GameRun {
    std::map<std::string, std::string> results;
    long peakKilobytes = 0;
    int exitCode = -1;
};

// The game played through in a child of its own in a start folder as the
// launcher unpacks it, with the game's tree and pictures over the shipped one.
GameRun PlayGame()
{
    namespace fs = std::filesystem;
    fs::path folder = MakeStartFolder("cz-bench-game", CZ_DATA_DIR, CZ_BUILT_DATA_DIR);
    const fs::copy_options merge = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(CZ_GAME_DATA_DIR, folder / "base", merge);
    fs::copy(CZ_BUILT_GAME_DATA_DIR, folder / "base", merge);
    std::string results = (folder / "game.txt").string();

    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        Clock::time_point start = Clock::now();
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        setenv("HOME", folder.c_str(), 1);
        StartUp::testhooks::StartInGameMode();
        FrameLimiter::SetUncappedForBenchmarks(true);
        GameDriver* driver = new GameDriver(results, start, GameSteps());
        LevelResourceManager::SetFramePump([driver] { driver->Pumped(Clock::now()); });
        Core::GetControllerManager().addController(driver);
        InstallProgramParts();
        _exit(WinMain({"0", "0", "false", "false", "false", "24"}));
    }
    GameRun run;
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    std::ifstream in(results);
    std::string name, value;
    while (in >> name >> value)
        run.results[name] = value;
    fs::remove_all(folder);
    return run;
}

double Number(const std::map<std::string, std::string>& results, const std::string& name)
{
    auto found = results.find(name);
    return found == results.end() ? -1 : std::atof(found->second.c_str());
}

} // namespace

int main()
{
    // Offscreen and silent unless the caller chose otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    double tank = ScreensaverTankRate("cz-bench-game-tank", CZ_DATA_DIR, CZ_BUILT_DATA_DIR);
    GameRun game = PlayGame();
    const auto& r = game.results;

    auto stuck = r.find("stuck");
    if (stuck != r.end())
        std::printf("the play stopped: the %s screen never came\n", stuck->second.c_str());
    std::printf("start to the main menu: %.0f ms\n", Number(r, "menu-ready"));
    double dive = Number(r, "shop-acted"), drawn = Number(r, "drawn-ready");
    std::printf("level load (dive to the level screen drawn): %.0f ms\n",
                dive >= 0 && drawn >= 0 ? drawn - dive : -1.0);
    // Each stage of the dive from the click, as the driver saw it (a few frames late at most).
    std::printf("dive stages from the click:");
    for (const auto& [step, label] : {std::pair<std::string, const char*>{"loading-ready", "loading screen up"},
                                      {"pumps-first", "closed, level loading"},
                                      {"pumps-last", "pictures loaded"},
                                      {"opening-ready", "level screen built, opening"},
                                      {"opened-ready", "opened"},
                                      {"drawn-ready", "level screen drawn"}}) {
        double at = Number(r, step);
        std::printf(" %s %.0f ms;", label, dive >= 0 && at >= 0 ? at - dive : -1.0);
    }
    std::printf(" (%.0f frames drawn while loading)\n", Number(r, "pumps"));
    std::printf("screensaver tank 1: %.1f frames per second offscreen\n", tank);
    bool measured = tank > 0;
    for (const auto& [step, label] : {std::pair<std::string, const char*>{"choose", "tank choice screen"},
                                      {"shop", "shop over tank 1"},
                                      {"level", "playing level"}}) {
        double fps = Number(r, step + "-fps");
        measured = measured && fps > 0;
        std::printf("%s: %.1f frames per second offscreen, ratio to screensaver tank 1: %.2f\n", label, fps,
                    tank > 0 && fps > 0 ? fps / tank : 0.0);
    }
    std::printf("resident memory as each screen was left:");
    for (const char* step : {"menu", "choose", "shop", "drawn", "level"})
        std::printf(" %s %.0f MB", step, Number(r, std::string(step) + "-kb") / 1024.0);
    std::printf("\n");
    std::printf("peak resident memory of the played-through run: %.1f MB\n", double(game.peakKilobytes) / 1024.0);
    std::printf("game exit code: %d\n", game.exitCode);
    return measured && stuck == r.end() && game.exitCode == 0 ? 0 : 1;
}
