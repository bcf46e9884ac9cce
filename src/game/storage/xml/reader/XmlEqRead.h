#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/reader/XmlSpaceRead.h"

class XmlInText;
class XmlOutText;

// The "=" between a name and its value, with the white space around it as read.
class XmlEqRead : public virtual Interface {
public:
    explicit XmlEqRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out);

private:
    ObjectSmartPointer<XmlSpaceRead> _spaceBefore;
    ObjectSmartPointer<XmlSpaceRead> _spaceAfter;
};
