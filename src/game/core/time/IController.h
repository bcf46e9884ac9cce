#pragma once
#include <string>

namespace Core {
class ControllerManager;
}

// Something the controller manager advances once a frame until it is finished.
// Not an Object: created and deleted with the ordinary new and delete.
class IController {
public:
    IController() : _name("noname") {}
    explicit IController(const std::string& name) : _name(name) {}
    // Potentially throwing, so that implementations may also be Objects.
    virtual ~IController() noexcept(false) {}

    virtual void Update(float dt) = 0;
    // True when the controller may be dropped.
    virtual bool IsFinished() = 0;

    const std::string& GetName() const { return _name; }
    // The manager's answer of the last frame: a controller found finished is
    // deleted, and is never updated again.
    bool IsFoundFinished() const { return _isFinished; }
    // A paused controller is still asked whether it is finished, but not advanced.
    bool IsPaused() const { return _isPaused; }
    void SetPaused(bool paused) { _isPaused = paused; }

private:
    // Only the manager asks, so only the manager records the answer.
    friend class Core::ControllerManager;

    std::string _name;
    bool _isFinished = false;
    bool _isPaused = false;
};
