/*
 * Handlers of a right-button down event can take this too.
 */
#pragma once
#include "game/gui/RightButtonDownEvent.h"

class RightButtonDoubleEvent : public RightButtonDownEvent {
public:
    using RightButtonDownEvent::RightButtonDownEvent;
};
