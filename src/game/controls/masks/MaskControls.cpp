/*
 * Decides for each press and move whether the children get it unchanged or marked as taken, by
 * asking the subclass's IsMouseInMask. Moves store the mouse position and presses are judged by
 * the stored one, so a press relies on an earlier move.
 */
#include "game/controls/masks/CommonChildrenMaskControl.h"
#include "game/controls/masks/RectangleChildrenMaskControl.h"
#include "game/controls/masks/TextureChildrenMaskControl.h"
#include "game/controls/pictures/BlockedInput.h"

#include "game/app/resources/ResourceManager.h"
#include "game/storage/xml/nodes/XmlElement.h"

void CommonChildrenMaskControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    BlockedInput::PassDownIf(IsMouseInMask(), *this, e);
}

void CommonChildrenMaskControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored first, because IsMouseInMask on the next line reads it.
    RememberMousePos(e->GetMousePos());
    BlockedInput::PassMoveIf(IsMouseInMask(), *this, e);
}

RectangleChildrenMaskControl::RectangleChildrenMaskControl(ObjectWeakPointer<Control> parent,
                                                           ObjectWeakPointer<XmlElement> xe)
    : CommonChildrenMaskControl(parent, xe), _mask(xe->GetFirstChildElement("mask")->GetRect())
{
}

bool RectangleChildrenMaskControl::IsMouseInMask()
{
    Point p = GetMouseInControl();
    return _mask.Contains(p.x, p.y);
}

TextureChildrenMaskControl::TextureChildrenMaskControl(ObjectWeakPointer<Control> parent,
                                                       ObjectWeakPointer<XmlElement> xe)
    : CommonChildrenMaskControl(parent, xe)
{
    _mask = GetResourceManager().GetTexture(xe->GetFirstChildElement("mask")->GetStringAttribute("textureId"));
}

TextureChildrenMaskControl::~TextureChildrenMaskControl() noexcept(false) { _mask = UsingPointer<Texture>(); }

bool TextureChildrenMaskControl::IsMouseInMask()
{
    // With the mouse at (210, 120) and the control at (200, 100), pixel (10, 20) is tested; an
    // opaque pixel blocks the children.
    Point p = GetMouseInControl();
    return _mask->IsTransparentPixel(p.x, p.y);
}
