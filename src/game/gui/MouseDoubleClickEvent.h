/*
 * Handlers of a mouse-down event can take this one too.
 */
#pragma once
#include "game/gui/MouseDownEvent.h"

class MouseDoubleClickEvent : public MouseDownEvent {
public:
    using MouseDownEvent::MouseDownEvent;
};
