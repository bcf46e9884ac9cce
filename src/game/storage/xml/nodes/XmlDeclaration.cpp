#include "game/storage/xml/nodes/XmlDeclaration.h"

#include "game/storage/xml/document/XmlOutText.h"

void XmlDeclaration::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (!_doesDeclarationPresent)
        return;
    out->PutString("<?xml version=\"1.0\"");
    if (_encodingName != "")
        out->PutString(" encoding=\"" + _encodingName + "\"");
    out->PutString("?>");
    out->SetDeclaration();
}

void XmlDeclaration::SetPresent()
{
    ASSERT(!_doesDeclarationPresent);
    _doesDeclarationPresent = true;
}

void XmlDeclaration::SetEncodingName(const std::string& name)
{
    ASSERT(_doesDeclarationPresent);
    ASSERT(_encodingName == "");
    _encodingName = name;
}
