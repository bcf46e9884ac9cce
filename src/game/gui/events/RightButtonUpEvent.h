/*
 * A right release, with the position and capture flag of its base.
 */
#pragma once
#include "game/gui/events/RightMouseButtonEvent.h"

class RightButtonUpEvent : public RightMouseButtonEvent {
public:
    using RightMouseButtonEvent::RightMouseButtonEvent;
};
