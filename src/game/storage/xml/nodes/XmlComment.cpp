#include "game/storage/xml/nodes/XmlComment.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/nodes/XmlUtil.h"

#include <tinyxml.h>

XmlComment::XmlComment(const std::string& value) { SetValue(value); }

XmlComment::XmlComment(const TiXmlComment* comment)
{
    ASSERT(comment != NULL);
    if (comment != NULL)
        SetValue(comment->ValueStr());
}

XmlComment::XmlComment(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    in->Skip("<!--");
    std::size_t begin = in->GetPosition();
    while (!(in->GetCurrent() == '-' && in->GetNext() == '-')) {
        if (!in->IsChar())
            XML_READ_EXPECT(in, false, "the end of the comment \"-->\"");
        in->Advance();
    }
    std::size_t end = in->GetPosition();
    in->Advance();
    in->Advance();
    in->Skip('>');
    _value.assign(in->GetData(begin), end - begin);
    _isVisited = true;
}

XmlComment::XmlComment(const XmlComment& other)
    : Object(), Interface(), XmlNode(), XmlMiscReadUnit(), _value(other._value)
{
}

void XmlComment::SetValue(const std::string& value)
{
    for (std::string::const_iterator i = value.begin(); i != value.end(); ++i)
        ASSERT(XmlUtil::IsChar(*i));
    ASSERT(value.find("--") == std::string::npos);
    ASSERT(value.empty() || value[value.size() - 1] != '-');
    _value.assign(value.data(), value.size());
}

void XmlComment::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    text->PutString("<!--");
    text->BeginComment();
    text->PutBytes(_value.data(), _value.size());
    text->EndComment();
    text->PutString("-->");
}

ObjectSmartPointer<XmlNode> XmlComment::Clone() { return ObjectSmartPointer<XmlNode>(new XmlComment(*this)); }

void XmlComment::ExportToTinyXml(TiXmlNode* parent)
{
    ASSERT(parent != NULL);
    if (parent != NULL)
        parent->LinkEndChild(new TiXmlComment(_value.c_str()));
}
