#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/effects/ISpyProcess.h"

#include <cstddef>
#include <list>

// The processes of one layer in the order they came: updated and drawn in that
// order, and let go in the first update after which they report finished.
class ISpyProcessesLayer : public Interface {
public:
    ~ISpyProcessesLayer() noexcept(false) override {}

    // The layer owns the process from now on.
    ObjectSmartPointer<ISpyProcess> Add(ObjectSmartPointer<ISpyProcess> process);
    // A process added while the walk runs (a bonus of a hit found during it)
    // waits for the next step.
    void Update(float dt);
    void Draw();

    std::size_t Count() const { return _processes.size(); }
    bool IsEmpty() const { return _processes.empty(); }
    const std::list<ObjectSmartPointer<ISpyProcess>>& GetProcesses() const { return _processes; }

private:
    std::list<ObjectSmartPointer<ISpyProcess>> _processes;
};
