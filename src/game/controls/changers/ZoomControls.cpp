/*
 * Scales children about the container's own screen position, in the picture and, inversely, in the
 * mouse position they receive. The base class does both from one pair of factors, and the derived
 * constructors here only read the factors from XML and hand them to SetZoom. Draw and OnMouseMove
 * must keep using the same fixed point and factors, or clicks would miss what is shown.
 */
#include "game/controls/changers/CommonZoomControl.h"
#include "game/controls/changers/XYZoomControl.h"
#include "game/controls/changers/ZoomControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

CommonZoomControl::CommonZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
}

void CommonZoomControl::SetZoom(float xZoom, float yZoom)
{
    // Positive only: zero could not be inverted for the mouse, and a negative factor would mirror
    // the children.
    ASSERT(xZoom > 0);
    ASSERT(yZoom > 0);
    _xZoom = xZoom;
    _yZoom = yZoom;
}

// A child point p lands at s + zoom * (p - s): the control's own place stays.
void CommonZoomControl::Draw()
{
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    ASSERT(_xZoom != 0);
    ASSERT(_yZoom != 0);
    if (_xZoom != 0 && _yZoom != 0) {
        device.Scale(_xZoom, _yZoom, 1);
        // This shift acts before the scale, so it is given in unscaled units. With s.x = 100 and
        // zoom 2 it is -50: a child point at 110 moves to 60 and is scaled to 120, which is 100 +
        // 2 * 10.
        device.Translate((1 / _xZoom - 1) * s.x, (1 / _yZoom - 1) * s.y, 0);
        FixedChildrenListControl::Draw();
    }
    // Outside the condition, so that the push is matched even when nothing was drawn.
    device.PopMatrix();
}

void CommonZoomControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    ASSERT(_xZoom != 0);
    ASSERT(_yZoom != 0);
    // Leaves before the division below and before any push, so there is nothing to pop; the
    // children do not get the event.
    if (_xZoom == 0 || _yZoom == 0)
        return;
    Point screen = GetScreenPos();
    FPoint s(screen.x, screen.y);
    FPoint m = e->GetFloatMousePos();
    // Draw's formula solved for p: with s.x = 100 and zoom 2, a mouse at 120 is passed on as 110.
    e->PushMousePos(s + FPoint((m._x - s._x) / _xZoom, (m._y - s._y) / _yZoom));
    FixedChildrenListControl::OnMouseMove(e);
    e->PopMousePos();
}

ZoomControl::ZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonZoomControl(parent, xe)
{
    float zoom = xe->GetFloatAttribute("zoom");
    ASSERT(zoom > 0.0f);
    // One factor for both axes keeps the children's proportions.
    SetZoom(zoom, zoom);
}

XYZoomControl::XYZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : CommonZoomControl(parent, xe)
{
    float xZoom = xe->GetFloatAttribute("xZoom");
    ASSERT(xZoom > 0.0f);
    float yZoom = xe->GetFloatAttribute("yZoom");
    ASSERT(yZoom > 0.0f);
    SetZoom(xZoom, yZoom);
}
