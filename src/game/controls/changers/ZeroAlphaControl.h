#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// Draws its children fully transparent: they stay alive for input and updates
// (an invisible hover area, say) but nothing of them shows.
class ZeroAlphaControl : public FixedChildrenListControl {
public:
    using FixedChildrenListControl::FixedChildrenListControl;

    void Draw() override;
};
