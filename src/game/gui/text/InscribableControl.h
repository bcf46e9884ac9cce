#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/gui/tree/Control.h"

#include <vector>

// A control with text whose outline a surrounding InscribableConsumer can ask
// for; it announces itself to the consumer being built around it.
class InscribableControl : public Control {
public:
    InscribableControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    // Appends the control's screen points.
    virtual void Inscribe(std::vector<FPoint>& points) = 0;
};
