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
    if (!IsInList())
        _isVisited = true;
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::GetSelfPointer() { return ObjectWeakPointer<XmlAttribute>(this); }

void XmlAttribute::SetName(const std::string& name)
{
    XmlUtil::CheckName(name);
    ASSERT(_name == "");
    _name = name;
}

void XmlAttribute::SetValue(std::string value)
{
    ASSERT(_value == "");
    _value = std::move(value);
}

std::string XmlAttribute::GetName() const
{
    ASSERT(_name.length() > 0);
    return _name;
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::GetNextAttribute()
{
    if (_nextAttribute == NULL)
        return ObjectWeakPointer<XmlAttribute>();
    ObjectWeakPointer<XmlAttribute> next = _nextAttribute->GetSelfPointer();
    if (next != NULL)
        next->Visit();
    return next;
}

void XmlAttribute::InsertBefore(ObjectSmartPointer<XmlAttribute> newAttribute)
{
    XmlAttribute* thisAttribute = this;
    if (newAttribute.operator->() == nullptr)
        return;
    ASSERT(newAttribute->_nextAttribute == NULL);
    ASSERT(newAttribute->_prevAttribute == NULL);
    if (newAttribute->_nextAttribute != NULL || newAttribute->_prevAttribute != NULL)
        return;
    newAttribute->_nextAttribute = ObjectWeakPointer<XmlAttribute>(thisAttribute);
    newAttribute->_prevAttribute = _prevAttribute;
    if (_prevAttribute != NULL) {
        ASSERT_TEXT(XmlUtil::Raw(_prevAttribute->_nextAttribute) == thisAttribute,
                    "_prevAttribute->_nextAttribute == thisAttribute");
        _prevAttribute->_nextAttribute = newAttribute;
    }
    _prevAttribute = newAttribute;
}

ObjectWeakPointer<XmlAttribute> XmlAttribute::ReplaceWith(ObjectSmartPointer<XmlAttribute> newAttribute)
{
    XmlAttribute* thisAttribute = this;
    if (newAttribute.operator->() == nullptr)
        return ObjectWeakPointer<XmlAttribute>();
    ASSERT(newAttribute->_name == thisAttribute->_name);
    ASSERT(_nextAttribute != NULL);
    ASSERT(_prevAttribute != NULL);
    if (_nextAttribute == NULL || _prevAttribute == NULL)
        return ObjectWeakPointer<XmlAttribute>();
    ASSERT_TEXT(XmlUtil::Raw(_nextAttribute->_prevAttribute) == thisAttribute,
                "_nextAttribute->_prevAttribute == thisAttribute");
    ASSERT_TEXT(XmlUtil::Raw(_prevAttribute->_nextAttribute) == thisAttribute,
                "_prevAttribute->_nextAttribute == thisAttribute");
    ASSERT(newAttribute->_nextAttribute == NULL);
    ASSERT(newAttribute->_prevAttribute == NULL);
    newAttribute->_nextAttribute = _nextAttribute;
    newAttribute->_prevAttribute = _prevAttribute;
    _prevAttribute->_nextAttribute = newAttribute;
    _nextAttribute->_prevAttribute = newAttribute;
    return ObjectWeakPointer<XmlAttribute>(newAttribute);
}

ObjectSmartPointer<XmlAttribute> XmlAttribute::Unlink()
{
    XmlAttribute* thisAttributeWeak = this;
    ASSERT(_nextAttribute != NULL);
    ASSERT(_prevAttribute != NULL);
    if (_nextAttribute == NULL || _prevAttribute == NULL)
        return ObjectSmartPointer<XmlAttribute>();
    ASSERT_TEXT(XmlUtil::Raw(_nextAttribute->_prevAttribute) == thisAttributeWeak,
                "_nextAttribute->_prevAttribute == thisAttributeWeak");
    ASSERT_TEXT(XmlUtil::Raw(_prevAttribute->_nextAttribute) == thisAttributeWeak,
                "_prevAttribute->_nextAttribute == thisAttributeWeak");
    ObjectSmartPointer<XmlAttribute> self = ObjectWeakPointer<XmlAttribute>(thisAttributeWeak);
    _prevAttribute->_nextAttribute = _nextAttribute;
    _nextAttribute->_prevAttribute = _prevAttribute;
    _nextAttribute = ObjectWeakPointer<XmlAttribute>();
    _prevAttribute = ObjectSmartPointer<XmlAttribute>();
    return self;
}

void XmlAttribute::ReleaseList(XmlAttribute* head)
{
    // As XmlNode::ReleaseList.
    XmlAttribute* previous = head;
    XmlAttribute* member = previous != nullptr ? XmlUtil::Raw(previous->_nextAttribute) : nullptr;
    while (member != nullptr) {
        XmlAttribute* next = XmlUtil::Raw(member->_nextAttribute);
        previous->_nextAttribute = ObjectWeakPointer<XmlAttribute>();
        member->_prevAttribute = ObjectSmartPointer<XmlAttribute>();
        previous = member;
        member = next;
    }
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
    text->PutEscaped(_value, true);
    text->PutChar('"');
}
