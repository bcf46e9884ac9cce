#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstdint>
#include <string>

// A copy of an element as read that still names where it was read: a tree
// the store keeps as a value, or a control's layout copied from it, reports a
// number it cannot read whole with the file and the line of its element, as
// the document it came from does. It is written as a plain element, and its
// copies are placed copies too.
class XmlPlacedElement : public XmlElement {
public:
    // source: the reader's index of the input's name; line: where the start tag stood.
    XmlPlacedElement(ObjectWeakPointer<XmlElement> element, std::uint16_t source, std::int32_t line);

    std::string Place() const override;
    ObjectSmartPointer<XmlNode> Clone() override;

private:
    std::uint16_t _source;
    std::int32_t _line;
};
