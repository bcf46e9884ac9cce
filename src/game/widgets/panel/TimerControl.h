#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/storage/store/PermanentVariableOrDef.h"

// Adds the frame time to the per-player float "variableName" while it exists.
class TimerControl : public MouseTransparentControl {
public:
    TimerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override {}
    void Update(float dt) override;

private:
    ObjectSmartPointer<PermanentVariableOrDef<Local, float>> _variable;
};
