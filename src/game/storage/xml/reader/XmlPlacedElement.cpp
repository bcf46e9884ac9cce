/*
 * Carries a source index and a line beside a copied element and has XmlElementRead turn them into
 * a place when asked.
 */
#include "game/storage/xml/reader/XmlPlacedElement.h"

#include "game/storage/xml/reader/XmlElementRead.h"

XmlPlacedElement::XmlPlacedElement(ObjectWeakPointer<XmlElement> element, std::uint16_t source, std::int32_t line)
    : XmlElement(element), _source(source), _line(line)
{
}

std::string XmlPlacedElement::Place() const { return XmlElementRead::PlaceOf(_source, _line); }

ObjectSmartPointer<XmlNode> XmlPlacedElement::Clone()
{
    // Passing both numbers on keeps the copy's Place() equal to this one's.
    return ObjectSmartPointer<XmlNode>(new XmlPlacedElement(ObjectWeakPointer<XmlElement>(this), _source, _line));
}
