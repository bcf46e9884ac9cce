#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

class TiXmlNode;
class XmlOutText;

// A piece of the runs before and after the root element: white space or a comment.
class XmlMiscReadUnit : public virtual Interface {
public:
    virtual void Write(ObjectWeakPointer<XmlOutText> out) = 0;
    virtual void ExportToTinyXml(TiXmlNode* parent) = 0;
};
