/*
 * Builds, links and writes one attribute of an element. The public constructors fill the name and
 * value through the asserting setters or, for a copy, directly; the list links come from
 * XmlSibling. Write puts out a blank, the name, "=" and the quoted value, and then marks the
 * attribute visited.
 */
#include "game/storage/XmlAttribute.h"

#include "game/storage/XmlOutText.h"
#include "game/storage/XmlUtil.h"

#include <tinyxml.h>

XmlAttribute::XmlAttribute(const std::string& name, const std::string& value)
{
    SetName(name);
    SetValue(value);
}

XmlAttribute::XmlAttribute(const XmlAttribute& other)
    : Object(), Interface(), XmlVisitable(), _name(other._name), _value(other._value)
{
}

XmlAttribute::XmlAttribute(const TiXmlAttribute* attribute)
{
    ASSERT(attribute != NULL);
    if (attribute == NULL)
        return;
    SetName(attribute->NameTStr());
    SetValue(attribute->ValueStr());
}

XmlAttribute::~XmlAttribute() noexcept(false)
{
    // Only an attribute that is still in a list keeps its own visited mark here; a free one counts
    // as visited.
    if (!IsInList())
        _isVisited = true;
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
    ASSERT(_name == "");
    _name = name;
}

void XmlAttribute::SetValue(std::string value)
{
    // Empty means not yet set, so SetValue("") may be followed by another call.
    ASSERT(_value == "");
    _value = std::move(value);
}

std::string XmlAttribute::GetName() const
{
    ASSERT(_name.length() > 0);
    return _name;
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::ReplaceWith(ObjectSmartPointer<XmlAttribute> newAttribute)
{
    XmlAttribute* thisAttribute = this;
    // A NULL replacement leaves the list as it is and gives NULL back.
    if (newAttribute.operator->() == nullptr)
        return ObjectWeakPointer<XmlAttribute>();
    ASSERT(newAttribute->_name == thisAttribute->_name);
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

// Does not mark the attribute visited; Write does that after calling this.
void XmlAttribute::WriteValue(ObjectWeakPointer<XmlOutText> out) const
{
    XmlOutText* text = XmlUtil::Raw(out);
    text->PutChar('"');
    text->PutEscaped(_value, true);
    text->PutChar('"');
}
