/*
 * Its own type tells a right-button press from a release.
 */
#pragma once
#include "game/gui/RightMouseButtonEvent.h"

class RightButtonDownEvent : public RightMouseButtonEvent {
public:
    using RightMouseButtonEvent::RightMouseButtonEvent;
};
