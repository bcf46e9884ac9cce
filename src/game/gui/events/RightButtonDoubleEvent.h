/*
 * A double right click, which also fits wherever a RightButtonDownEvent is taken.
 */
#pragma once
#include "game/gui/events/RightButtonDownEvent.h"

class RightButtonDoubleEvent : public RightButtonDownEvent {
public:
    using RightButtonDownEvent::RightButtonDownEvent;
};
