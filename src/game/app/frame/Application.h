#pragma once
#include "game/app/frame/Cursor.h"
#include "game/app/frame/DeferredWindowInput.h"
#include "game/app/frame/FrameLimiter.h"
#include "game/app/frame/Timer.h"
#include "game/app/frame/Window.h"
#include "game/core/objects/Object.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/time/PausableClock.h"
#include "game/storage/store/Variable.h"
#include "platform/win32/window/WindowMessages.h"

#include <cstdint>
#include <string>

class IWindowInput;

// The one program object: brings the engine up, runs the frame loop and takes
// the engine down. Each step handles one window message or draws one frame,
// so input is drained before drawing.
class Application : public Object, public PausableClock {
public:
    // What the log says of an end asked for while the start script loads.
    static constexpr const char* CLOSE_WHILE_LOADING = "Close while loading";

    explicit Application(bool tryFullScreen);
    ~Application() noexcept(false) override;

    void Run();
    void Shutdown();
    void Step(bool splashStep);
    // While the start script loads: one message, or one plain frame when the
    // last was drawn a thirtieth of a second ago or more.
    void UpdateLoadScreen();
    // One message or one frame from inside a message handler (a level's
    // upload). Input taken meanwhile waits until the handler has returned.
    void PumpOrRenderFrame();
    void Deactivate();
    void Activate();

    ObjectWeakPointer<Window> GetWindow() { return ObjectWeakPointer<Window>(_window); }
    // The GUI root's input adapter; none until the GUI exists.
    IWindowInput* GetWindowInput() const { return _windowInput; }
    // Where the window procedure hands input now: the deferral while a handler pumps frames.
    IWindowInput* GetInputTarget();
    void SetWindowInput(IWindowInput* input) { _windowInput = input; }

    bool IsLoading() const override { return _loading; }
    void PauseClock() override { _timer.Pause(); }
    void ResumeClock() override { _timer.Resume(); }
    void OnLoadingStep() override { EndIfStoppedWhileLoading(); }
    // Asked to stop while the start script loads: the end that a close then
    // makes (the program ends at once, as the window procedure ends it), taken
    // at the load's next step instead of its next message, which a long step
    // (a tank's scene) would keep waiting for seconds on a busy machine.
    void EndIfStoppedWhileLoading();

    // The frame loop goes on until something asks it to end: the window's
    // close, the scripts' quit, a movie's last line.
    bool IsRunning() const { return _running; }
    void RequestQuit() { _running = false; }
    // The window's close ends the game as the menu's Exit does, the store
    // saved first, so that what the player did since the scripts' last save
    // point (a purchase in the shop) outlives it; what a later press would
    // have credited (a level's money on its statistics) is credited first
    // (WindowCloseListener). The screensaver saves nothing.
    void CloseWindow();
    // The window needs its picture again: the next step draws a frame even
    // while the application waits paused.
    void RequestRender() { _renderRequested = true; }
    // The splash screens show until their sequence ends them.
    bool IsShowingSplash() const { return _splash; }
    void EndSplash() { _splash = false; }
    // Paused while the window is inactive after the splash.
    bool IsPaused() const { return _paused; }

private:
    friend class ApplicationTestHook;

    void CreateWindow(bool fullScreen, const std::string& title);
    void DrawEmptyFrame();
    void FollowFullScreenWish();
    // inFrameLoop: a press is handled at its own moment, the world brought
    // up to it first (not while a load pumps messages).
    bool TakeMessage(bool wait, bool inFrameLoop = false);
    void CatchUpWithPress(const win32::MSG& message);
    void RenderFrame(bool splashStep);
    void AdvanceWorld(float dt);
    void UpdateGui(float dt);
    void DrawGui();
    void DrawOverlays(bool splashStep);
    void DrawPausedOverlay();
    void DrawClock();
    void BeginScene();
    void PumpOrRender();
    // Updates and draws the GUI, without the overlays.
    void RenderPlainFrame();
    void MovePendingControllers();
    bool ShowSplashes();
    void RunStartScript();
    bool IsScreensaverMode() { return _screensaverMode->GetValue(); }

    ObjectSmartPointer<Window> _window;
    ObjectSmartPointer<Variable<bool>> _screensaverMode;
    ObjectSmartPointer<Cursor> _cursor;
    ObjectSmartPointer<Variable<int>> _loadScreenCallsVariable;
    // Load-screen frames drawn (the stored name still says calls).
    int _updateLoadScreenCalls = 0;
    bool _loadScreenFrameDrawn = false;
    std::int64_t _lastLoadScreenFrame = 0;
    ObjectSmartPointer<Variable<bool>> _cursorCustom;
    // The player's display mode, read as the options dialog reads it: a
    // player who never chose takes the global setting.
    ObjectSmartPointer<Variable<bool>> _fullScreen;
    Timer _timer;
    FrameLimiter _frameLimiter;
    ObjectSmartPointer<Variable<float>> _timeScale;
    // The shortest time between load-screen frames, in counter ticks.
    std::int64_t _loadScreenFramePeriod;
    std::string _savedCurrentTank;
    IWindowInput* _windowInput = nullptr;
    FPoint _guiMousePosition;
    bool _running = true;
    bool _renderRequested = false;
    bool _loading = false;
    bool _splash = true;
    bool _paused = false;
    // How many PumpOrRenderFrame calls are running, and the input they took.
    int _pumpDepth = 0;
    DeferredWindowInput _deferredInput;

    // Takes the program-wide links to this application (the instance and the
    // clock that pausers stop) back when it goes, also when its construction
    // fails half-way; the last member, so the first to go.
    class GlobalLinks {
    public:
        void Set(Application* application);
        ~GlobalLinks();

    private:
        Application* _application = nullptr;
    };
    GlobalLinks _globalLinks;
};

namespace Core {
extern Application* appInstance;
}
