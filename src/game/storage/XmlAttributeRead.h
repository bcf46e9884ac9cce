#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/storage/XmlPoolAllocator.h"
#include "game/storage/XmlAttribute.h"
#include "game/storage/XmlEqRead.h"
#include "game/storage/XmlSpaceRead.h"

class XmlInText;

// An attribute as read: its leading white space, the "=" with its spacing, the
// quote character and the value's references are written back as they stood.
class XmlAttributeRead : public XmlAttribute {
public:
    // leadingSpace NULL: one blank.
    XmlAttributeRead(ObjectWeakPointer<XmlInText> in, ObjectSmartPointer<XmlSpaceRead> leadingSpace);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    ObjectSmartPointer<XmlSpaceRead> _leadingSpace;
    // NULL for a plain "=".
    ObjectSmartPointer<XmlEqRead> _eq;
    char _quote = '"';
    // The value as written, kept only when references make it differ from the value.
    XmlPooledString _asRead;
};
