#include "game/storage/XmlAttributeRead.h"

#include "game/storage/XmlEqRead.h"
#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"
#include "game/storage/XmlValueRead.h"

XmlAttributeRead::XmlAttributeRead(ObjectWeakPointer<XmlInText> inPointer, std::size_t begin, bool isSingleBlank)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    SetName(in->ReadName());
    bool isUsualForm = isSingleBlank;
    if (in->GetCurrent() == '=' && !in->IsSpaceByte(in->GetNext())) {
        in->Advance();
    } else {
        // Read for its checks; what it read stays in the written form.
        ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
        isUsualForm = false;
    }
    XML_READ_CHECK(in, in->IsQuote());
    _quote = in->GetCurrent();
    in->Advance();
    XmlValueRead read;
    read.Read(*in, _quote);
    // Stopped short of the quote: a "<", a control byte or the end of the text.
    if (in->GetCurrent() != _quote)
        XML_READ_CHECK(in, false);
    in->Advance();
    if (!isUsualForm || read.HasReference())
        _asRead.assign(in->GetData(begin), in->GetPosition() - begin);
    SetValue(std::move(read.Value()));
}

void XmlAttributeRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    if (_asRead.empty()) {
        text->PutChar(' ');
        text->PutString(GetName());
        text->PutChar('=');
        text->PutChar(_quote);
        text->PutData(_value);
    } else {
        // Holds no "<", so no line break can fall inside it.
        text->PutData(_asRead.data(), _asRead.size() - 1);
    }
    text->PutChar(_quote);
    Visit();
}
