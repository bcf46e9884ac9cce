#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/storage/XmlElement.h"
#include "game/storage/XmlSpaceRead.h"

class XmlInText;

// An element as read: an empty-element tag stays one while the element has no
// children, and the white space inside its tags is written back as it stood.
class XmlElementRead : public XmlElement {
public:
    // depth: how many elements enclose this one.
    explicit XmlElementRead(ObjectWeakPointer<XmlInText> in, int depth = 0);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    void ReadContent(ObjectWeakPointer<XmlInText> inPointer, int depth);

    bool _isEmptyElement = false;
    ObjectSmartPointer<XmlSpaceRead> _spaceBeforeClose;
    ObjectSmartPointer<XmlSpaceRead> _endTagSpace;
};
