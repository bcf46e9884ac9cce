#pragma once
#include "game/storage/xml/reader/XmlMiscReadUnit.h"
#include "game/storage/xml/nodes/XmlNode.h"
#include "game/storage/xml/document/XmlPoolAllocator.h"

#include <string>

class TiXmlComment;
class XmlInText;

// A comment: its text without the marks. It never holds "--" nor ends in '-'.
class XmlComment : public XmlNode, public XmlMiscReadUnit {
public:
    explicit XmlComment(const std::string& value);
    explicit XmlComment(const TiXmlComment* comment);
    // Reads "<!--" text "-->" at the cursor.
    explicit XmlComment(ObjectWeakPointer<XmlInText> in);
    XmlComment(const XmlComment& other);
    XmlComment& operator=(const XmlComment&) = delete;

    void Visit() override {}
    void Write(ObjectWeakPointer<XmlOutText> out) override;
    ObjectSmartPointer<XmlNode> Clone() override;
    void ExportToTinyXml(TiXmlNode* parent) override;

    void SetValue(const std::string& value);
    std::string GetValue() const { return std::string(_value.data(), _value.size()); }

private:
    // Pooled, as the text of every node of a document is.
    XmlPooledString _value;
};
