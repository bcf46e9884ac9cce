#pragma once
#include <string>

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

    std::string _name;
    // Written by the controller manager only.
    bool _isFinished = false;
    bool _isPaused = false;
};
