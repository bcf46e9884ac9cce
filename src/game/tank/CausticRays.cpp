/*
 * Loads an animation id and the sizes and light levels of two light strips from one element, all
 * in the constructor; updating and drawing do nothing.
 */
#include "game/tank/CausticRays.h"

#include "game/storage/XmlElement.h"

namespace {

// Both strips and the animation are required, so a missing child fails with its name in the
// message.
ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("caustic light without \"") + name + "\"");
    return child;
}

// Only the low byte of a light counts.
unsigned char Light(ObjectWeakPointer<XmlElement> xe) { return static_cast<unsigned char>(xe->GetIntAttribute("light")); }

} // namespace

CausticRays::CausticRays(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT(xe != NULL);
    _animationId = Child(xe, "animation")->GetStringAttribute("animationId");
    ObjectWeakPointer<XmlElement> bottom = Child(xe, "causticBottom");
    _bottomWidth = bottom->GetIntAttribute("widthBottom");
    _bottomHeight = bottom->GetFloatAttribute("height");
    // Light() keeps the low eight bits, so an attribute of 300 would be stored as 44.
    _bottomLight = Light(bottom);
    ObjectWeakPointer<XmlElement> top = Child(xe, "causticTop");
    // Unlike the bottom strip, this one has an offset and separate widths for its two ends.
    _topOffset = top->GetIntAttribute("offset");
    _topWidthTop = top->GetIntAttribute("widthTop");
    _topWidthBottom = top->GetIntAttribute("widthBottom");
    _topHeight = top->GetFloatAttribute("height");
    _topLight = Light(top);
}

void CausticRays::Update(float) {}

void CausticRays::DrawTop() {}

void CausticRays::DrawBottom() {}
