#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;

// The delays a context-help request carries: how long the mouse must rest
// before a panel shows, and for how long after a visible panel went away the
// next one shows at once.
class HelpTimes : public Interface {
public:
    // Attributes "initial" and "reshow", seconds; reshow may not exceed initial.
    explicit HelpTimes(ObjectWeakPointer<XmlElement> xe);

    float initialTime;
    float reshowTime;
};
