/*
 * Three containers that use the pointer's place to decide which mouse events reach their children
 * or are taken by themselves. The two frames clip their children's drawing and hand each press and
 * move to BlockedInput together with a hit test of their own. The colour rectangle works the other
 * way round: its children get the event first and its press tracker afterwards. The hit tests read
 * the position stored by OnMouseMove, so a press is judged by the last move, not by its own
 * coordinates.
 */
#include "game/controls/pictures/BlockedInput.h"
#include "game/controls/pictures/ColorRectangleControl.h"
#include "game/controls/pictures/RectangleFrameControl.h"
#include "game/controls/pictures/TextureFrameControl.h"

#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

// RectangleFrameControl

RectangleFrameControl::RectangleFrameControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), _width(xe->GetIntAttribute("width")), _height(xe->GetIntAttribute("height"))
{
}

bool RectangleFrameControl::IsMouseInside()
{
    // The far edges are outside: at screen x 40 with a width of 100, pointers from 40 to 139 count
    // and 140 does not.
    Point p = GetLastMousePos() - GetScreenPos();
    return 0 <= p.x && p.x < _width && 0 <= p.y && p.y < _height;
}

Rect RectangleFrameControl::GetClipRect()
{
    Point s = GetScreenPos();
    return Rect(s.x, s.y, _width, _height);
}

void RectangleFrameControl::Draw()
{
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    // The pop after the children must match this push, or the clip would stay on for whatever is
    // drawn next.
    device.PushClipRect(Rect(s.x, s.y, _width, _height), ClipSides::ALL);
    FixedChildrenListControl::Draw();
    device.PopClipRect();
}

void RectangleFrameControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    BlockedInput::PassDownIf(IsMouseInside(), *this, e);
}

void RectangleFrameControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored before the hit test below, which would otherwise use the place of the previous move.
    RememberMousePos(e->GetMousePos());
    BlockedInput::PassMoveIf(IsMouseInside(), *this, e);
}

// TextureFrameControl

TextureFrameControl::TextureFrameControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe)
{
}

bool TextureFrameControl::IsMouseInWindow()
{
    Point p = GetLastMousePos() - GetScreenPos();
    return GetTexture()->IsTransparentPixel(p.x, p.y);
}

// The frame's picture covers the children's edges.
void TextureFrameControl::Draw()
{
    Point s = GetScreenPos();
    Rect textureRect = GetTextureRect();
    RenderDevice& device = GetRenderDevice();
    // The clip is the picture's whole rectangle, not its window: children may draw under the
    // border, which is then painted over them.
    device.PushClipRect(Rect(s.x, s.y, textureRect.width, textureRect.height), ClipSides::ALL);
    FixedChildrenListControl::Draw();
    DrawTexture();
    device.PopClipRect();
}

void TextureFrameControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // The border is offered the press before the children, the reverse of the order in
    // ColorRectangleControl.
    _press.PressOnArea(e, IsMouseInTexture());
    BlockedInput::PassDownIf(IsMouseInWindow(), *this, e);
}

void TextureFrameControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    _press.Release(e);
    // Passed on wherever the pointer is, unlike presses and moves, so a child pressed through the
    // window still gets the release after the pointer has left it.
    FixedChildrenListControl::OnMouseUp(e);
}

void TextureFrameControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    _press.Move(e, HoverPress::Look::PASSIVE, IsMouseInTexture());
    BlockedInput::PassMoveIf(IsMouseInWindow(), *this, e);
}

// ColorRectangleControl

ColorRectangleControl::ColorRectangleControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> rectangle = xe->GetFirstChildElement("rectangle");
    ASSERT(rectangle != NULL);
    if (rectangle != NULL) {
        // Read in their written order: a missing one is reported as the first missing.
        const int width = rectangle->GetIntAttribute("width");
        const int height = rectangle->GetIntAttribute("height");
        _rect = Rect(0, 0, width, height);
    }
    ASSERT(_rect.width > 0);
    ASSERT(_rect.height > 0);
    ObjectWeakPointer<XmlElement> color = xe->GetFirstChildElement("color");
    ASSERT(color != NULL);
    if (color != NULL)
        _color = color->GetColorAttribute("value");
}

bool ColorRectangleControl::IsMouseInside()
{
    Point p = GetLastMousePos() - GetScreenPos();
    return _rect.Contains(p.x, p.y);
}

// The children over the rectangle.
void ColorRectangleControl::Draw()
{
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    // Texturing is off just for the plain fill; it must be on again, and the colour popped, before
    // the children draw.
    device.EnableTexture(false);
    device.PushColor(_color);
    device.DrawRect(s.x, s.y, _rect.width, _rect.height);
    device.PopColor();
    device.EnableTexture(true);
    FixedChildrenListControl::Draw();
}

void ColorRectangleControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    // If a child took this press, or it arrived taken, this control must not still be holding an
    // earlier one.
    if (e->IsMouseCaptured())
        ASSERT(!_press.IsHeld());
    _press.PressOnArea(e, IsMouseInside());
}

void ColorRectangleControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _press.Release(e);
}

void ColorRectangleControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    _press.Move(e, HoverPress::Look::PASSIVE, IsMouseInside());
}
