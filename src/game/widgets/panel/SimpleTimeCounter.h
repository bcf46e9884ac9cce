#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

#include <string>

// Adds the frame time to a per-player float while its screen exists, so that
// scripts can tell how long a player stayed there. With the global "betaLog"
// on it logs its creation.
class SimpleTimeCounter : public MouseTransparentControl {
public:
    SimpleTimeCounter(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SimpleTimeCounter() noexcept(false) override;

    void Draw() override {}
    void Update(float dt) override;

private:
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _variable;
    std::string _onDestroy;
};
