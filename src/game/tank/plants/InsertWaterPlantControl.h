#pragma once
#include "game/tank/plants/ExtendedWaterPlantControl.h"

// A bought plant as the tank's layout keeps it: the shop item's plant
// template, put at the saved place with the saved mirroring.
class InsertWaterPlantControl : public ExtendedWaterPlantControl {
public:
    // Attributes item (the template is item + "ControlTemplate"), x, y and mirror.
    InsertWaterPlantControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~InsertWaterPlantControl() noexcept(false) override {}
};
