/*
 * A right press, set apart from a release by its type alone.
 */
#pragma once
#include "game/gui/events/RightMouseButtonEvent.h"

class RightButtonDownEvent : public RightMouseButtonEvent {
public:
    using RightMouseButtonEvent::RightMouseButtonEvent;
};
