#pragma once
#include "game/controls/changers/FadeControl.h"

// Fades a new screen in from black in half a second; afterwards it stays,
// fully transparent.
class BrighteningControl : public FadeControl {
public:
    using FadeControl::FadeControl;

    void Draw() override;
};
