#pragma once
#include "game/core/time/IController.h"

#include <list>

namespace Core {

// The one list of per-frame updaters. It owns them: a controller is deleted in
// the update in which it answers that it is finished. Controllers added during
// an update (a controller may add others) wait in a pending list, so the main
// list never changes while it is walked.
class ControllerManager {
public:
    ControllerManager() = default;
    ~ControllerManager();
    ControllerManager(const ControllerManager&) = delete;
    ControllerManager& operator=(const ControllerManager&) = delete;

    // Takes ownership; the controller runs from the next AddPending on.
    void addController(IController* controller);
    // Each pending controller gets one update with dt 0 to set itself up, then
    // joins the main list in the order it was added.
    void AddPending();
    void Update(float dt);

    bool HasPending() const { return _hasPending; }
    // Active controllers, pending ones not counted.
    int GetCount() const { return static_cast<int>(_controllers.size()); }

private:
    void RemoveFinished();

    std::list<IController*> _controllers;
    std::list<IController*> _pending;
    bool _hasPending = false;
};

// The global manager, made on first use and living for the whole process.
ControllerManager& GetControllerManager();

} // namespace Core
