/*
 * Runs controllers through three stages: queued by addController, set up and moved to the main
 * list by AddPending, then advanced by Update until they answer that they are finished. Update
 * leaves the pending list alone, so the owner must call AddPending for new controllers to start.
 */
#include "game/core/time/ControllerManager.h"

#include "game/core/failure/Assert.h"

namespace Core {

ControllerManager::~ControllerManager()
{
    // Whatever still runs at exit goes with the manager.
    for (IController* controller : _pending)
        delete controller;
    for (IController* controller : _controllers)
        delete controller;
}

void ControllerManager::addController(IController* controller)
{
    ASSERT(controller != NULL);
    if (controller == NULL)
        return;
    _hasPending = true;
    _pending.push_back(controller);
}

void ControllerManager::AddPending()
{
    // Cleared before the set-up updates, so that a controller added by one of them raises the flag
    // again and is not forgotten.
    _hasPending = false;
    // A set-up update may add further controllers; they wait for the next call.
    std::list<IController*> joining;
    joining.swap(_pending);
    for (IController* controller : joining)
        controller->Update(0);
    _controllers.splice(_controllers.end(), joining);
}

void ControllerManager::RemoveFinished()
{
    for (auto i = _controllers.begin(); i != _controllers.end();) {
        if ((*i)->_isFinished) {
            IController* finished = *i;
            i = _controllers.erase(i);
            delete finished;
        } else {
            ++i;
        }
    }
}

void ControllerManager::Update(float dt)
{
    RemoveFinished();
    for (IController* controller : _controllers) {
        // Asked before the update, so a controller that finishes during its own Update is deleted
        // in the next frame's call.
        if (controller->IsFinished()) {
            controller->_isFinished = true;
            continue;
        }
        if (!controller->_isPaused)
            controller->Update(dt);
        controller->_isFinished = false;
    }
    RemoveFinished();
}

ControllerManager& GetControllerManager()
{
    // Never deleted, so code that runs during static destruction can still reach it.
    static ControllerManager* manager = new ControllerManager();
    return *manager;
}

} // namespace Core
