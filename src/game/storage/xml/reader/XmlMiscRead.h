#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/storage/xml/document/XmlPoolAllocator.h"
#include "game/storage/xml/nodes/XmlMisc.h"
#include "game/storage/xml/reader/XmlMiscReadUnit.h"

#include <vector>

class XmlInText;

// The white space and comments before or after the root element, as read.
class XmlMiscRead : public XmlMisc {
public:
    explicit XmlMiscRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    std::vector<ObjectSmartPointer<XmlMiscReadUnit>, XmlPoolAllocator<ObjectSmartPointer<XmlMiscReadUnit>>> _components;
};
