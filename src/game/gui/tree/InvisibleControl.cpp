/*
 * Keeps rectangles relative to the control's origin and marks a move as handled when the mouse
 * lies in one of them.
 */
#include "game/gui/tree/InvisibleControl.h"

#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

InvisibleControl::InvisibleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _isDrawRect(xe->GetStringAttributeOrDef("drawRect", "false") == "true")
{
    ObjectWeakPointer<XmlElement> rect = xe->GetFirstChildElement("rect");
    // Without any area the control would be useless: the first read reports it.
    _rects.push_back(rect->GetRect());
    for (rect = rect->GetNextElement(); rect != NULL; rect = rect->GetNextElement())
        _rects.push_back(rect->GetRect());
}

void InvisibleControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // A move already taken by an earlier control, or made during a capture, is left alone.
    if (e->IsMouseHandled() || e->IsMouseCaptured())
        return;
    // Brings the mouse into the control's own coordinates: with the control at (100, 50), a mouse
    // at (110, 70) is tested as (10, 20).
    Point p = e->GetMousePos() - GetScreenPos();
    for (const Rect& rect : _rects) {
        if (rect.Contains(p.x, p.y)) {
            e->SetMouseHandled();
            return;
        }
    }
}

void InvisibleControl::Draw()
{
    if (!_isDrawRect)
        return;
    RenderDevice& device = GetRenderDevice();
    // Texturing is off so that the areas come out in plain colour; it is turned on again and the
    // matrix restored for the controls drawn next.
    device.EnableTexture(false);
    device.PushMatrix();
    Point at = GetScreenPos();
    device.Translate(float(at.x), float(at.y), 0);
    for (const Rect& rect : _rects)
        device.DrawRect(rect);
    device.PopMatrix();
    device.EnableTexture(true);
}
