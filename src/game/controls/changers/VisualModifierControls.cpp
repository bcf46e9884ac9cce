/*
 * Wrapper containers that change how their children look without the children knowing: each Draw
 * pushes a matrix or an alpha onto the render device, lets FixedChildrenListControl draw the
 * children, and pops it again. The two that move the picture also push a converted mouse position
 * onto the event before passing it on, so that hit tests agree with what is seen. Their Draw and
 * OnMouseMove are inverses of each other and have to be changed together. Each push needs its pop,
 * or the change would leak into whatever is drawn or handled next.
 */
#include "game/controls/changers/FixedAlphaControl.h"
#include "game/controls/changers/RotationControl.h"
#include "game/controls/changers/SingletonAdapterControl.h"
#include "game/controls/changers/ZeroAlphaControl.h"

#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Vector3.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

} // namespace

// RotationControl

RotationControl::RotationControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    _center = xe->GetFirstChildElement("center")->GetPoint();
    ObjectWeakPointer<XmlElement> angle = xe->GetFirstChildElement("angle");
    float value = angle->GetFloatAttribute("value");
    std::string units = angle->GetStringAttribute("units");
    // The angle is kept in radians whatever the units: 180 degrees is stored as about 3.1416.
    if (units == "radians")
        _angle = value;
    else if (units == "degrees")
        _angle = value * Math::DEGREES_TO_RADIANS;
    else
        ASSERT_TEXT(false, "the <angle> of the <RotationControl> has the units \"" + units +
                               "\", not \"radians\" or \"degrees\"");
}

void RotationControl::Draw()
{
    Point c = GetScreenPos() + _center;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // The call made last acts on a point first: move the centre to the origin, turn, move back.
    // With the centre at (100, 50) and 90 degrees, (110, 50) becomes (10, 0), then (0, 10), then
    // (100, 60).
    device.Translate(float(c.x), float(c.y), 0);
    // The device takes degrees, unlike FPoint::Rotate below, which gets the radians as stored.
    device.Rotate(Vector3(0, 0, 1), _angle * Math::RADIANS_TO_DEGREES);
    device.Translate(float(-c.x), float(-c.y), 0);
    FixedChildrenListControl::Draw();
    device.PopMatrix();
}

// The children see the mouse where it lies on their unturned picture.
void RotationControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Point center = GetScreenPos() + _center;
    FPoint c(center.x, center.y);
    // The turn is undone about the same centre: in the example of Draw, a mouse at (100, 60)
    // reaches the children as (110, 50).
    e->PushMousePos(c + (e->GetFloatMousePos() - c).Rotate(-_angle));
    FixedChildrenListControl::OnMouseMove(e);
    e->PopMousePos();
}

// ZeroAlphaControl

void ZeroAlphaControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(0);
    FixedChildrenListControl::Draw();
    device.PopAlpha();
}

// FixedAlphaControl

FixedAlphaControl::FixedAlphaControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), _alphaMul(xe->GetFloatAttribute("alphaMul"))
{
    // Both ends are allowed; a value that is not a number fails the check too.
    ASSERT(0.0f <= _alphaMul && _alphaMul <= 1.0f);
}

void FixedAlphaControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_alphaMul);
    FixedChildrenListControl::Draw();
    device.PopAlpha();
}

// SingletonAdapterControl

void SingletonAdapterControl::Draw()
{
    // The qualified call matters: this class's own GetScreenPos returns (0, 0) for the children's
    // sake, and using it here would put them in the screen's corner. At (30, 40), a child that
    // believes it is at (5, 5) is drawn at (35, 45).
    Point at = Control::GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0);
    FixedChildrenListControl::Draw();
    device.PopMatrix();
}

void SingletonAdapterControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Point at = Control::GetScreenPos();
    // The opposite shift to Draw's: a mouse at (35, 45) becomes (5, 5) for a container at (30,
    // 40).
    e->PushMousePos(e->GetFloatMousePos() - FPoint(at.x, at.y));
    FixedChildrenListControl::OnMouseMove(e);
    e->PopMousePos();
}
