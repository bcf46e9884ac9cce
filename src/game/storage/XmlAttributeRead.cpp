#include "game/storage/XmlAttributeRead.h"

#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"
#include "game/storage/XmlValueRead.h"

XmlAttributeRead::XmlAttributeRead(ObjectWeakPointer<XmlInText> inPointer, ObjectSmartPointer<XmlSpaceRead> leadingSpace)
    : _leadingSpace(leadingSpace)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    SetName(in->ReadName());
    // A plain "=", the usual one, is kept as no object at all.
    if (in->GetCurrent() == '=' && !in->IsSpaceByte(in->GetNext()))
        in->Advance();
    else
        _eq = ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
    XML_READ_CHECK(in, in->IsQuote());
    _quote = in->GetCurrent();
    in->Advance();
    std::size_t begin = in->GetPosition();
    XmlValueRead read;
    read.Read(*in, _quote);
    // Stopped short of the quote: a "<", a control byte or the end of the text.
    if (in->GetCurrent() != _quote)
        XML_READ_CHECK(in, false);
    if (read.HasReference())
        _asRead.assign(in->GetData(begin), in->GetPosition() - begin);
    in->Advance();
    SetValue(std::move(read.Value()));
}

void XmlAttributeRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    if (_leadingSpace != NULL)
        _leadingSpace->Write(out);
    else
        text->PutChar(' ');
    text->PutString(GetName());
    if (_eq != NULL)
        _eq->Write(out);
    else
        text->PutChar('=');
    text->PutChar(_quote);
    if (_asRead.empty())
        text->PutData(_value);
    else
        text->PutData(_asRead.data(), _asRead.size());
    text->PutChar(_quote);
    Visit();
}
