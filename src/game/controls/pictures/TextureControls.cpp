/*
 * Gives controls a picture that is both their look and their mouse shape, and builds on it a still
 * picture that takes presses. The base looks the texture up by its id and offers drawing and an
 * opaque-pixel test at the control's screen position. The still picture lets its children handle
 * each event first, then passes the event with that test's result to its press tracker.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/controls/pictures/SingleTextureControl.h"
#include "game/controls/pictures/StaticTextureControl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"

// The children are built before the picture is looked up.
SingleTextureControl::SingleTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe)
{
    std::string textureId = xe->GetFirstChildElement("texture")->GetStringAttribute("textureId");
    _texture = GetResourceManager().GetTexture(textureId);
}

// Let go in the body, while the base class is still whole.
SingleTextureControl::~SingleTextureControl() noexcept(false) { _texture = UsingPointer<Texture>(); }

Rect SingleTextureControl::GetTextureRect() { return _texture->GetRect(); }

void SingleTextureControl::DrawTexture()
{
    Point position = GetScreenPos();
    _texture->Draw(position.x, position.y);
}

bool SingleTextureControl::IsMouseInTexture()
{
    // With the control at (100, 50), a pointer at (130, 60) tests pixel (30, 10).
    Point p = GetLastMousePos() - GetScreenPos();
    return _texture->IsOpaquePixel(p.x, p.y);
}

StaticTextureControl::StaticTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : SingleTextureControl(parent, xe)
{
}

void StaticTextureControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    FixedChildrenListControl::OnMouseDown(e);
    _press.PressOnArea(e, IsMouseInTexture());
}

void StaticTextureControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    FixedChildrenListControl::OnMouseUp(e);
    _press.Release(e);
}

void StaticTextureControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Must come before the hit test in the last line, which reads this position.
    RememberMousePos(e->GetMousePos());
    FixedChildrenListControl::OnMouseMove(e);
    _press.Move(e, HoverPress::Look::PASSIVE, IsMouseInTexture());
}

// The first child ends on top.
void StaticTextureControl::Draw()
{
    DrawTexture();
    FixedChildrenListControl::Draw();
}
