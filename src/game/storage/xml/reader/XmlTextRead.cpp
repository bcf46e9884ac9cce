#include "game/storage/xml/reader/XmlTextRead.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"
#include "game/storage/xml/reader/XmlValueRead.h"

#include <cstring>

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
    SetValue(std::move(read.Value()));
    // After the value, so that nothing can fail once the block is taken.
    if (read.HasReference()) {
        _asRead = XmlPoolAllocator<char>().allocate(end - begin);
        std::memcpy(_asRead, in->GetData(begin), end - begin);
        _asReadLength = std::uint32_t(end - begin);
    }
}

void XmlTextRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (_asRead == nullptr)
        out->PutData(_value.data(), _value.size());
    else
        out->PutData(_asRead, _asReadLength);
    _isVisited = true;
}
