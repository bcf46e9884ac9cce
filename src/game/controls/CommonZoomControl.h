#pragma once
#include "game/core/Assert.h"
#include "game/core/FPoint.h"
#include "game/gui/FixedChildrenListControl.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/media/RenderDevice.h"

// STAND-IN: the smallest zoom container the pulsing and tooltip zooms need,
// until the common zoom controls land; the merge takes theirs in its place.
//
// Draws its children scaled about its own screen position and hands them
// mouse positions mapped back through the same scale, so their hit tests
// still work on the scaled picture.
class CommonZoomControl : public FixedChildrenListControl {
public:
    CommonZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
        : FixedChildrenListControl(parent, xe)
    {
    }

    void SetZoom(float xZoom, float yZoom)
    {
        ASSERT(xZoom > 0);
        ASSERT(yZoom > 0);
        _xZoom = xZoom;
        _yZoom = yZoom;
    }

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override
    {
        ASSERT(_xZoom != 0);
        ASSERT(_yZoom != 0);
        Point screen = GetScreenPos();
        FPoint s(float(screen.x), float(screen.y));
        FPoint m = e->GetFloatMousePos();
        e->PushMousePos(FPoint(s._x + (m._x - s._x) / _xZoom, s._y + (m._y - s._y) / _yZoom));
        FixedChildrenListControl::OnMouseMove(e);
        e->PopMousePos();
    }

    void Draw() override
    {
        Point s = GetScreenPos();
        RenderDevice& device = GetRenderDevice();
        device.PushMatrix();
        ASSERT(_xZoom != 0);
        ASSERT(_yZoom != 0);
        device.Scale(_xZoom, _yZoom, 1.0f);
        device.Translate((1.0f / _xZoom - 1.0f) * float(s.x), (1.0f / _yZoom - 1.0f) * float(s.y), 0.0f);
        FixedChildrenListControl::Draw();
        device.PopMatrix();
    }

private:
    float _xZoom = 0;
    float _yZoom = 0;
};
