#pragma once
#include "game/gui/factory/Definition.h"

class XmlElement;

// Writes a randomly stocked layout for a tank: some of the fish kinds the
// player owns (or exactly one kind), numbers within each kind's bounds, and
// the floor decorations of the next background in turn.
class BackGroundDefinition : public Definition {
public:
    BackGroundDefinition(ObjectWeakPointer<XmlElement> xe);
    ~BackGroundDefinition() noexcept(false) override {}
};
