#include "game/storage/xml/nodes/XmlText.h"

#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlUtil.h"

#include <tinyxml.h>

XmlText::XmlText(const std::string& value) { SetValue(value); }

XmlText::XmlText(const TiXmlText* text)
{
    ASSERT(text != NULL);
    if (text != NULL)
        SetValue(text->ValueStr());
}

void XmlText::SetValue(std::string value)
{
    ASSERT_TEXT(_value.empty(), "_value == \"\"");
    _value.assign(value.data(), value.size());
    _isBlank = true;
    for (char c : _value) {
        if (c != '\t' && c != '\n' && c != ' ') {
            _isBlank = false;
            break;
        }
    }
    if (_isBlank)
        _isVisited = true;
}

void XmlText::Visit()
{
    if (!_isBlank)
        _isVisited = true;
}

void XmlText::Write(ObjectWeakPointer<XmlOutText> out)
{
    out->PutEscaped(_value, false);
    _isVisited = true;
}

ObjectSmartPointer<XmlNode> XmlText::Clone()
{
    _isVisited = true;
    return ObjectSmartPointer<XmlNode>(new XmlText(GetText()));
}

void XmlText::ExportToTinyXml(TiXmlNode* parent)
{
    ASSERT(parent != NULL);
    if (parent == NULL || _isBlank)
        return;
    ASSERT_TEXT(ValueRef() == _value.c_str(), "_value == _value.c_str()");
    parent->LinkEndChild(new TiXmlText(_value.c_str()));
    _isVisited = true;
}
