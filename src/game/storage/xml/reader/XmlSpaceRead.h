#pragma once
#include "game/storage/xml/reader/XmlMiscReadUnit.h"
#include "game/storage/xml/document/XmlPoolAllocator.h"

#include <string>

class XmlInText;

// A run of white space as read, written back unchanged.
class XmlSpaceRead : public XmlMiscReadUnit {
public:
    explicit XmlSpaceRead(ObjectWeakPointer<XmlInText> in);
    // One blank, the usual space before an attribute; shared by all of them.
    explicit XmlSpaceRead(char blank) : _value(1, blank) {}

    void Write(ObjectWeakPointer<XmlOutText> out) override;
    void ExportToTinyXml(TiXmlNode*) override {}

private:
    XmlPooledString _value;
};
