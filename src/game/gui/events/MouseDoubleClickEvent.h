/*
 * Gives the double click its own type, with a press's constructor and capture rules.
 */
#pragma once
#include "game/gui/events/MouseDownEvent.h"

class MouseDoubleClickEvent : public MouseDownEvent {
public:
    using MouseDownEvent::MouseDownEvent;
};
