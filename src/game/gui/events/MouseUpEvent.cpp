/*
 * Clears the event's capture flag, which must still be set at that moment.
 */
#include "game/gui/events/MouseUpEvent.h"

#include "game/core/failure/Assert.h"

void MouseUpEvent::ReleaseCapture()
{
    ASSERT(_isMouseCaptured);
    _isMouseCaptured = false;
}
