#include "game/storage/xml/nodes/XmlAttribute.h"

#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlUtil.h"

#include <algorithm>
#include <tinyxml.h>

XmlAttribute::XmlAttribute(const std::string& name, const std::string& value)
{
    SetName(name);
    SetValue(value);
}

XmlAttribute::XmlAttribute(const XmlAttribute& other) : Object(), Interface(), XmlVisitable()
{
    SetAll(other.NameRef(), other.ValueRef(), std::string_view());
}

XmlAttribute::XmlAttribute(const TiXmlAttribute* attribute)
{
    ASSERT(attribute != NULL);
    if (attribute == NULL)
        return;
    SetName(attribute->NameTStr());
    SetValue(attribute->ValueStr());
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::GetSelfPointer() { return ObjectWeakPointer<XmlAttribute>(this); }

const XmlSibling<XmlAttribute>::Checks XmlAttribute::SIBLING_CHECKS = {
    __FILE__,
    __LINE__,
    "newAttribute->_nextAttribute == NULL",
    "newAttribute->_prevAttribute == NULL",
    "_nextAttribute != NULL",
    "_prevAttribute != NULL",
    "_prevAttribute->_nextAttribute == thisAttribute",
    "_nextAttribute->_prevAttribute == thisAttribute",
    "_prevAttribute->_nextAttribute == thisAttributeWeak",
    "_nextAttribute->_prevAttribute == thisAttributeWeak",
};

void XmlAttribute::SetName(const std::string& name)
{
    XmlUtil::CheckName(name);
    ASSERT_TEXT(_nameLength == 0, "_name == \"\"");
    Replace(name, ValueRef(), ExtraRef());
}

void XmlAttribute::SetValue(std::string value)
{
    ASSERT_TEXT(_valueLength == 0, "_value == \"\"");
    Replace(NameRef(), value, ExtraRef());
}

std::string XmlAttribute::GetName() const
{
    ASSERT_TEXT(_nameLength > 0, "_name.length() > 0");
    return std::string(NameRef());
}

void XmlAttribute::SetAll(std::string_view name, std::string_view value, std::string_view extra)
{
    XmlUtil::CheckName(name);
    ASSERT_TEXT(_nameLength == 0, "_name == \"\"");
    ASSERT_TEXT(_valueLength == 0, "_value == \"\"");
    Replace(name, value, extra);
}

void XmlAttribute::Replace(std::string_view name, std::string_view value, std::string_view extra)
{
    // The new block is filled before the old one goes: the texts given may lie in it.
    std::size_t size = name.size() + value.size() + extra.size() + 2;
    char* text = XmlPoolAllocator<char>().allocate(size);
    char* end = std::copy(name.begin(), name.end(), text);
    *end++ = '\0';
    end = std::copy(value.begin(), value.end(), end);
    *end++ = '\0';
    std::copy(extra.begin(), extra.end(), end);
    FreeText();
    _text = text;
    _nameLength = std::uint32_t(name.size());
    _valueLength = std::uint32_t(value.size());
    _extraLength = std::uint32_t(extra.size());
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::ReplaceWith(ObjectSmartPointer<XmlAttribute> newAttribute)
{
    XmlAttribute* thisAttribute = this;
    if (newAttribute.operator->() == nullptr)
        return ObjectWeakPointer<XmlAttribute>();
    ASSERT_TEXT(newAttribute->NameRef() == thisAttribute->NameRef(), "newAttribute->_name == thisAttribute->_name");
    return XmlSibling<XmlAttribute>::ReplaceWith(newAttribute);
}

void XmlAttribute::Write(ObjectWeakPointer<XmlOutText> out)
{
    out->PutChar(' ');
    out->PutString(GetName());
    out->PutChar('=');
    WriteValue(out);
    Visit();
}

void XmlAttribute::WriteValue(ObjectWeakPointer<XmlOutText> out) const
{
    XmlOutText* text = XmlUtil::Raw(out);
    text->PutChar('"');
    text->PutEscaped(ValueRef(), true);
    text->PutChar('"');
}
