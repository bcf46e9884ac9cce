#pragma once
#include "CursorPictures.h"
#include "game/app/frame/Application.h"
#include "game/app/frame/IWindowInput.h"
#include "game/core/time/ControllerManager.h"
#include "game/core/files/DataFolder.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "platform/d3d8/DrawStatistics.h"
#include "platform/win32/input/InputInjection.h"
#include "platform/win32/process/PerformanceCounter.h"
#include "platform/win32/process/Sleep.h"
#include "platform/win32/window/MessageQueue.h"
#include "platform/win32/window/SystemWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What reaches the GUI's input side, one text per call ("key -65", "move 3 4").
class InputJournal : public IWindowInput {
public:
    void OnKey(int key) override { calls.push_back("key " + std::to_string(key)); }
    void OnUnicodeCharacter(unsigned codePoint) override { calls.push_back("unicode " + std::to_string(codePoint)); }
    void OnMouseMove(int x, int y) override { calls.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void OnLeftButtonDown() override { calls.push_back("left down"); }
    void OnLeftButtonUp() override { calls.push_back("left up"); }
    void OnLeftButtonDoubleClick() override { calls.push_back("left double"); }
    void OnRightButtonDown() override { calls.push_back("right down"); }
    void OnRightButtonUp() override { calls.push_back("right up"); }
    void OnRightButtonDoubleClick() override { calls.push_back("right double"); }
    void OnMouseWheel(int delta) override { calls.push_back("wheel " + std::to_string(delta)); }

    std::vector<std::string> calls;
};

// Records the time steps of the frames; each real frame updates it once.
class FrameRecorder : public IController {
public:
    explicit FrameRecorder(std::vector<float>& steps) : IController("frames"), _steps(steps) {}
    void Update(float dt) override
    {
        if (dt > 0)
            _steps.push_back(dt);
    }
    bool IsFinished() override { return _done; }
    void Finish() { _done = true; }

private:
    std::vector<float>& _steps;
    bool _done = false;
};

// One application over a fresh store in a temporary data folder, windowed, on
// a counter the test moves by hand.
class ApplicationTest : public ::testing::Test {
protected:
    static constexpr std::int64_t MILLISECOND = 1000000;

    void SetUp() override
    {
        ASSERT_TRUE(win32::HoldVideoSystem());
        // The application makes the device on its own window, as the program
        // does at its start: a device an earlier test made on another window
        // would draw there and leave this window without one.
        if (GetRenderDevice().IsDeviceCreated())
            GetRenderDevice().Release();
        win32::testhooks::OverridePerformanceCounter([this] { return now; });
        // The input's stamps are on the same counter: the real time the
        // machine takes between two pushes or two takes moves no press.
        win32::testhooks::OverrideEventClock([] { return win32::GetTickCount(); });
        // The frame loop's sleeps are kept and take no real time; they move
        // the counter only where a test asks for it.
        win32::testhooks::OverrideSleep([this](std::uint32_t milliseconds) {
            sleeps.push_back(milliseconds);
            if (sleepsMoveTheClock)
                now += milliseconds * MILLISECOND;
        });
        SetDataFolderPath(folder.Folder());
        // The program runs in its game folder, where it finds its pointer pictures.
        CursorPictures::Write(folder);
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        TempDir::Write(folder.File("Storage.xml"),
                       "<Storage><Globals><Variable name=\"isCursorCustom\" type=\"bool\" value=\"true\"/></Globals>"
                       "<Player name=\"P\"/><ActivePlayer name=\"P\"/></Storage>");
        PermanentStorage::Load();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        // Both modes run the test's own start script, which a test may rewrite.
        WriteStartScript("WriteToLog('start script ran')");
        PermanentStorage::SetGlobalString("StartScreensaverLuaFilename", StartScript());
        PermanentStorage::SetGlobalString("StartLuaFilename", StartScript());
    }

    std::string StartScript() const { return folder.File("start.lua"); }
    void WriteStartScript(const std::string& text) { TempDir::Write(StartScript(), text); }

    void TearDown() override
    {
        if (app) {
            app->Shutdown();
            app.reset();
        }
        if (recorder) {
            recorder->Finish();
            Core::GetControllerManager().Update(0);
        }
        PermanentStorage::Unload();
        SetDataFolderPath("");
        std::filesystem::current_path(startFolder);
        win32::testhooks::OverrideSleep(nullptr);
        win32::testhooks::OverrideEventClock(nullptr);
        win32::testhooks::OverridePerformanceCounter(nullptr);
    }

    // Builds the application and lets the window's first messages pass, so
    // that the test starts with an empty queue and one frame drawn.
    void Start(bool screensaver)
    {
        PermanentStorage::SetGlobalBool("temp:ScreensaverMode", screensaver);
        app = std::make_unique<Application>(false);
        app->SetWindowInput(&input);
        recorder = new FrameRecorder(steps);
        Core::GetControllerManager().addController(recorder);
        StepUntilFrame();
        steps.clear();
        input.calls.clear();
    }

    // Steps until a frame is drawn; false when none came. (The world's time
    // also passes without a frame, up to a press.)
    bool StepUntilFrame()
    {
        const std::uint64_t before = FramesDrawn();
        for (int i = 0; i < 1000 && FramesDrawn() == before; ++i) {
            now += MILLISECOND;
            app->Step(false);
        }
        return FramesDrawn() > before;
    }

    // Steps while messages are waiting (the frame that ends it is not counted).
    void HandleWaitingMessages()
    {
        std::size_t before = steps.size();
        const std::uint64_t framesBefore = FramesDrawn();
        for (int i = 0; i < 1000 && FramesDrawn() == framesBefore; ++i)
            app->Step(false);
        steps.resize(before);
    }

    static std::uint64_t FramesDrawn()
    {
        std::chrono::steady_clock::time_point last;
        return d3d8::FramesPresented(last);
    }

    std::string LogText() const { return TempDir::Read(folder.File("log.htm")); }

    TempDir folder;
    std::filesystem::path startFolder;
    std::int64_t now = 1000 * MILLISECOND;
    std::unique_ptr<Application> app;
    InputJournal input;
    std::vector<float> steps;
    FrameRecorder* recorder = nullptr;
    std::vector<std::uint32_t> sleeps;
    bool sleepsMoveTheClock = false;
};
