/*
 * Its own type tells a right-button release from a press.
 */
#pragma once
#include "game/gui/RightMouseButtonEvent.h"

class RightButtonUpEvent : public RightMouseButtonEvent {
public:
    using RightMouseButtonEvent::RightMouseButtonEvent;
};
