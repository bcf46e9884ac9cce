/*
 * Draws a still picture at the fractional position read from its XML, but tests the mouse in whole
 * pixels.
 */
#include "game/progression/choose/ChooseControlStatic.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/FPoint.h"
#include "game/core/geometry/Rect.h"
#include "game/storage/xml/nodes/XmlElement.h"

ChooseControlStatic::ChooseControlStatic(ObjectWeakPointer<XmlElement> xe)
    : ChooseControlItem(xe),
      _texture(GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId")))
{
    ObjectWeakPointer<XmlElement> position = xe->GetFirstChildElement("exactPosition");
    _x = position->GetFloatAttribute("x");
    _y = position->GetFloatAttribute("y");
    _depth = position->GetFloatAttribute("z");
}

bool ChooseControlStatic::IsPointInside(int x, int y)
{
    // With the picture at (10.4, 20.6) and the mouse at (15, 30), the local point is (5, 9). The
    // rectangle is tested first, so pixels are only looked up inside it.
    Point p = Point(x, y) - FPoint(_x, _y).GetRounded();
    return _texture->GetRect().Contains(p.x, p.y) && _texture->IsOpaquePixel(p.x, p.y);
}

void ChooseControlStatic::Draw() { _texture->DrawAtF(_x, _y); }
