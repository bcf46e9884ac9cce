#include "game/storage/xml/reader/XmlTextRead.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/reader/XmlValueRead.h"

XmlTextRead::XmlTextRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    std::size_t begin = in->GetPosition();
    XmlValueRead read;
    read.Read(*in, '<');
    // Stopped short of the next tag: a control byte or the end of the text.
    if (in->GetCurrent() != '<')
        XML_READ_EXPECT(in, false, in->ContentExpected());
    std::size_t end = in->GetPosition();
    if (end == begin)
        in->Fail("Assertion failed", "_components.size() > 0", __FILE__, __LINE__);
    if (read.HasReference())
        _asRead.assign(in->GetData(begin), end - begin);
    SetValue(std::move(read.Value()));
}

void XmlTextRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (_asRead.empty())
        out->PutData(_value.data(), _value.size());
    else
        out->PutData(_asRead.data(), _asRead.size());
    _isVisited = true;
}
