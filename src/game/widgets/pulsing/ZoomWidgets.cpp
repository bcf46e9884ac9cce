#include "game/widgets/pulsing/PulseControl.h"
#include "game/widgets/pulsing/TooltipZoomControl.h"

#include "game/core/geometry/Math.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

// The heartbeat: a dip to 0.95 and back, held at 1 for the last third.
const float PULSE_KEYS[] = {1.0f, 0.95f, 1.0f, 1.0f};
// Popping in overshoots to 1.2 before it settles; popping out mirrors it.
// The smallest key keeps the scale above 0, which the zoom requires.
const float SHOW_KEYS[] = {0.00001f, 0.8f, 1.2f, 1.0f};
const float HIDE_KEYS[] = {1.0f, 1.2f, 0.8f, 0.00001f};

// The mouse mapped back through a vanishing scale lands far outside the
// coordinate range; there it hits nothing, so the edge of the range serves.
float ClampToRange(float v)
{
    const float limit = float(INT_FLOAT_RANGE);
    return std::max(-limit, std::min(limit, v));
}

} // namespace

PulseControl::PulseControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonZoomControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _pulseTime(xe->GetFloatAttribute("pulseTime"))
{
    for (float key : PULSE_KEYS)
        _zoomPath.addKey(key);
    _zoomPath.CalculateGradient(false);
    SetZoom(1.0f, 1.0f);
}

void PulseControl::Update(float dt)
{
    CommonZoomControl::Update(dt);
    if (!_isInPulse)
        return;
    _pulsePosition += dt / _pulseTime;
    // Reaching the end ends the pulse: the step that lands on the last key
    // leaves the control ready for the next one.
    if (_pulsePosition >= 1.0f) {
        _pulsePosition = 1.0f;
        _isInPulse = false;
    }
    _zoom = _zoomPath.getGlobalFrame(_pulsePosition);
    SetZoom(_zoom, _zoom);
}

void PulseControl::ReceiveMessage(const std::string& message)
{
    if (message == "pulse") {
        ASSERT(!_isInPulse);
        _isInPulse = true;
        _pulsePosition = 0;
        return;
    }
    ASSERT_TEXT(false, "the <PulseControl> element \"" + GetReceiverName() + "\" knows no message \"" + message + "\"");
}

TooltipZoomControl::TooltipZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonZoomControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      _showTime(xe->GetFloatAttribute("showTime")), _time(_showTime)
{
    float currentZoom = xe->GetFloatAttribute("zoom");
    ASSERT(currentZoom > 0.0f);
    SetBothZooms(currentZoom);
}

void TooltipZoomControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Point screen = GetScreenPos();
    FPoint m = e->GetFloatMousePos();
    float x = float(screen.x) + (m._x - float(screen.x)) / _zoom;
    float y = float(screen.y) + (m._y - float(screen.y)) / _zoom;
    e->PushMousePos(FPoint(ClampToRange(x), ClampToRange(y)));
    FixedChildrenListControl::OnMouseMove(e);
    e->PopMousePos();
}

void TooltipZoomControl::Update(float dt)
{
    ASSERT(dt > 0.0f);
    _time = std::min(_time + dt, _showTime);
    // Until the first message there is no path: the starting zoom stays.
    if (!_zoomPath.keys.empty()) {
        // A show time of 0 or less has no course to run: the last key at once.
        float position = _showTime > 0.0f ? _time / _showTime : 1.0f;
        SetBothZooms(_zoomPath.getGlobalFrame(position));
    }
    FixedChildrenListControl::Update(dt);
}

void TooltipZoomControl::SetBothZooms(float zoom)
{
    SetZoom(zoom, zoom);
    _zoom = zoom;
}

void TooltipZoomControl::StartPath(const float (&keys)[4])
{
    _zoomPath.Clear();
    for (float key : keys)
        _zoomPath.addKey(key);
    _zoomPath.CalculateGradient(false);
    _time = 0;
}

void TooltipZoomControl::ReceiveMessage(const std::string& message)
{
    if (message == "show")
        StartPath(SHOW_KEYS);
    else if (message == "hide")
        StartPath(HIDE_KEYS);
    else
        MessageReceiver::ReceiveMessage(message);
}
