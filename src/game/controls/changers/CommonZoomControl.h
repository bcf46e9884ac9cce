#pragma once
#include "game/gui/tree/FixedChildrenListControl.h"

// Draws its children scaled about its own screen position, separately in x
// and y, and hands them mouse positions mapped back through the same scaling,
// so that their hit tests keep working on the scaled picture. Subclasses set
// the scale before the control is first drawn or moved over.
class CommonZoomControl : public FixedChildrenListControl {
public:
    CommonZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;

    void SetZoom(float xZoom, float yZoom);

private:
    float _xZoom = 0;
    float _yZoom = 0;
};
