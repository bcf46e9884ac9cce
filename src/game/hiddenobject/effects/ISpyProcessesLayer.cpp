#include "game/hiddenobject/effects/ISpyProcessesLayer.h"

ObjectSmartPointer<ISpyProcess> ISpyProcessesLayer::Add(ObjectSmartPointer<ISpyProcess> process)
{
    _processes.push_back(process);
    return _processes.back();
}

void ISpyProcessesLayer::Update(float dt)
{
    // Only the processes there when the walk began: later ones are appended
    // behind them, and a list keeps the walk's place through erasures.
    std::size_t count = _processes.size();
    auto at = _processes.begin();
    for (std::size_t i = 0; i < count && at != _processes.end(); ++i) {
        // Held here, so a process that ends the layer's hold on it during its
        // own update is still alive until the walk has moved past it.
        ObjectSmartPointer<ISpyProcess> process = *at;
        process->Update(dt);
        if (process->IsFinished())
            at = _processes.erase(at);
        else
            ++at;
    }
}

void ISpyProcessesLayer::Draw()
{
    for (ObjectSmartPointer<ISpyProcess>& process : _processes)
        process->Draw();
}
