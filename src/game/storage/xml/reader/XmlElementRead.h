#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/reader/XmlSpaceRead.h"

#include <cstdint>

class XmlInText;

// An element as read: an empty-element tag stays one while the element has no
// children, and the white space inside its tags is written back as it stood.
class XmlElementRead : public XmlElement {
public:
    // depth: how many elements enclose this one.
    explicit XmlElementRead(ObjectWeakPointer<XmlInText> in, int depth = 0);

    void Write(ObjectWeakPointer<XmlOutText> out) override;
    std::string Place() const override;
    // A copy that keeps naming this element's place (XmlPlacedElement).
    ObjectSmartPointer<XmlNode> Clone() override;
    // "\nin file F, line N" for the reader's index of an input's name.
    static std::string PlaceOf(std::uint16_t source, std::int32_t line);

private:
    void ReadContent(ObjectWeakPointer<XmlInText> inPointer, int depth);

    bool _isEmptyElement = false;
    // Where the start tag stood. The input's name is kept once in a table of
    // every input read, so that the place costs no more than the padding
    // after the flag above.
    std::uint16_t _source = 0;
    std::int32_t _line = 0;
    ObjectSmartPointer<XmlSpaceRead> _spaceBeforeClose;
    ObjectSmartPointer<XmlSpaceRead> _endTagSpace;
};
