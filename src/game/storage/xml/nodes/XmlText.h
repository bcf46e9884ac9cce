#pragma once
#include "game/storage/xml/nodes/XmlNode.h"
#include "game/storage/xml/document/XmlPoolAllocator.h"

#include <string>
#include <string_view>

class TiXmlText;

// Character data. A blank text (only tab, line feed and space, or nothing) is
// layout: it is not copied and not exported.
class XmlText : public XmlNode {
public:
    explicit XmlText(const std::string& value);
    explicit XmlText(const TiXmlText* text);

    void Visit() override;
    void Write(ObjectWeakPointer<XmlOutText> out) override;
    ObjectSmartPointer<XmlNode> Clone() override;
    bool NeedsVisit() override { return !_isBlank; }
    void ExportToTinyXml(TiXmlNode* parent) override;

    void SetValue(std::string value);
    std::string GetText() const { return std::string(_value.data(), _value.size()); }
    std::string_view ValueRef() const { return _value; }
    bool IsBlank() const { return _isBlank; }

protected:
    XmlText() = default;

    // Pooled, as a document holds very many texts.
    XmlPooledString _value;
    bool _isBlank = true;
};
