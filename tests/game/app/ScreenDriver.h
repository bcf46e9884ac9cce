#pragma once
#include "ScreenPixels.h"
#include "game/app/frame/Application.h"
#include "game/app/frame/Window.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/geometry/Point.h"
#include "game/core/geometry/Rect.h"
#include "game/core/time/IController.h"
#include "game/gui/tree/ControlContainer.h"
#include "game/media/render/RenderDevice.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/window/SystemWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Driving the game's screens from inside the program through the window's
// input only, one step per screen: once a step's screen is ready and has
// settled, its look is written to a file of the step's name and the step acts.
namespace screendriver {

// How long the driver waits for a screen before it gives up, in program seconds:
// a sanitized level's load on a machine busy with other builds takes tens of
// them, and only a screen that never comes may end the run.
constexpr float PATIENCE = 120.0f;
constexpr int SETTLE_FRAMES = 4;

// The program's time since the driver began, in seconds of frames.
inline float& ProgramClock()
{
    static float seconds = 0;
    return seconds;
}

struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
    float settle = 0.6f;
    // A step within one screen: its look need not differ from the one before.
    bool sameScreen = false;
};

class Driver : public IController {
public:
    Driver(std::string folder, std::vector<Step> steps)
        : IController("screen driver"), _folder(std::move(folder)), _steps(std::move(steps))
    {
    }

    void Update(float dt) override
    {
        ProgramClock() += dt;
        if (Core::appInstance->IsShowingSplash() || _next >= _steps.size())
            return;
        const Step& step = _steps[_next];
        _waited += dt;
        if (_waited > PATIENCE) {
            std::ofstream(_folder + "/stuck.txt") << step.name;
            _next = _steps.size();
            win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE);
            return;
        }
        if (!step.ready || step.ready()) {
            // Counted as the control tree takes the time: a frame longer
            // than its longest step moves the screen on by that step only.
            _readyFor += std::min(dt, ControlContainer::MAX_STEP_SECONDS);
            // Only the frames drawn count: the world's time also passes
            // without one, up to each press the window hands on.
            if (NewFrameDrawn(_framesSeen))
                ++_readyFrames;
        }
        // A slow frame may outlast the settling time: the look waits for
        // frames drawn after the screen became ready.
        if (_readyFor < step.settle || _readyFrames < SETTLE_FRAMES)
            return;
        std::ofstream out(_folder + "/" + step.name + ".txt");
        WriteScenePixels(out, ReadScenePixels());
        out.close();
        ++_next;
        _waited = 0;
        _readyFor = 0;
        _readyFrames = 0;
        if (step.act)
            step.act();
    }
    bool IsFinished() override { return false; }

private:
    std::string _folder;
    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::uint64_t _framesSeen = 0;
    float _waited = 0;
    float _readyFor = 0;
    int _readyFrames = 0;
};

// The window shows the scene at its size, y downwards; the scene counts y upwards.
inline int WindowY(int sceneY) { return SCENE_HEIGHT - 1 - sceneY; }

// Where a scene point is in the back buffer: a wide full screen has the
// scene scaled between strips.
inline Point BackBufferPoint(int sceneX, int sceneY)
{
    RenderDevice& device = GetRenderDevice();
    if (!device.IsWideViewport())
        return Point(sceneX, WindowY(sceneY));
    Rect area = device.GetScreenArea();
    return Point(area.x + (2 * sceneX + 1) * area.width / (2 * SCENE_WIDTH),
                 area.height - (2 * sceneY + 1) * area.height / (2 * SCENE_HEIGHT));
}

// Where a scene point is in the window, which shows the back buffer
// stretched over itself at the size it has (a full screen the video system
// made another size than the desktop the test gave the program, say).
inline Point WindowPoint(int sceneX, int sceneY)
{
    Point at = BackBufferPoint(sceneX, sceneY);
    const d3d8::D3DPRESENT_PARAMETERS& shown = GetRenderDevice().GetPresentParameters();
    ObjectWeakPointer<Window> window = Core::appInstance->GetWindow();
    int width = 0, height = 0;
    if (window == NULL || !win32::GetDrawableSize(window->GetHandle(), width, height) || width <= 0 || height <= 0 ||
        shown.BackBufferWidth == 0 || shown.BackBufferHeight == 0)
        return at;
    // The window pixel whose middle lies nearest the back buffer pixel's.
    auto scale = [](int value, int to, unsigned from) {
        return int(std::floor((double(value) + 0.5) * double(to) / double(from)));
    };
    return Point(scale(at.x, width, shown.BackBufferWidth), scale(at.y, height, shown.BackBufferHeight));
}

inline void MoveTo(int sceneX, int sceneY)
{
    Point at = WindowPoint(sceneX, sceneY);
    win32::testhooks::PushMouseMove(at.x, at.y);
}

inline void ClickAt(int sceneX, int sceneY)
{
    Point at = WindowPoint(sceneX, sceneY);
    win32::testhooks::PushMouseMove(at.x, at.y);
    win32::testhooks::PushMouseButton(true, true, 1, at.x, at.y);
    win32::testhooks::PushMouseButton(true, false, 1, at.x, at.y);
}

// Presses at one point, moves in small steps to another and lets go there.
inline void DragFromTo(int fromX, int fromY, int toX, int toY)
{
    constexpr int MOVES = 8;
    Point from = WindowPoint(fromX, fromY), to = WindowPoint(toX, toY);
    win32::testhooks::PushMouseMove(from.x, from.y);
    win32::testhooks::PushMouseButton(true, true, 1, from.x, from.y);
    for (int k = 1; k <= MOVES; ++k)
        MoveTo(fromX + (toX - fromX) * k / MOVES, fromY + (toY - fromY) * k / MOVES);
    win32::testhooks::PushMouseButton(true, false, 1, to.x, to.y);
}

inline void Close() { win32::testhooks::PushWindowEvent(win32::testhooks::WindowEvent::CLOSE); }

inline bool Receiver(const char* name) { return MessageServer::IsReceiver(name); }

// A fact of the running program for the test: one "name value" line.
inline void Note(const std::string& folder, const std::string& name, const std::string& value)
{
    std::ofstream(folder + "/facts.txt", std::ios::app) << name << " " << value << "\n";
}

inline std::map<std::string, std::string> Facts(const std::string& folder)
{
    std::map<std::string, std::string> facts;
    std::ifstream in(folder + "/facts.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::size_t space = line.find(' ');
        facts[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return facts;
}

inline std::vector<std::uint32_t> Look(const std::string& folder, const std::string& name)
{
    std::ifstream in(folder + "/" + name + ".txt");
    if (!in)
        return {};
    return ReadScenePixels(in);
}

// The look kept as a picture in the folder (beside the test's output), top row first.
inline void Keep(const std::vector<std::uint32_t>& scene, const std::string& folder, const std::string& name)
{
    std::filesystem::create_directories(folder);
    KeepScenePicture(scene, folder + "/" + name + ".png");
}

inline int Lit(const std::vector<std::uint32_t>& scene)
{
    int count = 0;
    for (std::uint32_t p : scene)
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 60)
            ++count;
    return count;
}

// Pixels that differ between two looks, within a rectangle of the scene (y up).
inline int Changed(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int left = 0,
                   int bottom = 0, int right = SCENE_WIDTH, int top = SCENE_HEIGHT)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            if (!Near(ScenePixel(a, x, y), ScenePixel(b, x, y), 24))
                ++count;
    return count;
}

} // namespace screendriver
