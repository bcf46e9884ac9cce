#pragma once
#include "game/storage/XmlMiscReadUnit.h"

#include <string>

class XmlInText;

// A run of white space as read, written back unchanged.
class XmlSpaceRead : public XmlMiscReadUnit {
public:
    explicit XmlSpaceRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out) override;
    void ExportToTinyXml(TiXmlNode*) override {}
    const std::string& GetValue() const { return _value; }

private:
    std::string _value;
};
