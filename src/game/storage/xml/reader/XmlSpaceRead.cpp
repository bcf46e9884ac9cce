/*
 * Takes a run of white space off the input as one string and puts the same bytes out again.
 */
#include "game/storage/xml/reader/XmlSpaceRead.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"

XmlSpaceRead::XmlSpaceRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // Callers must stand on a space, as XmlMiscRead checks first.
    XML_READ_EXPECT(in, in->IsSpace(), "a space");
    std::size_t begin = in->GetPosition();
    while (in->IsSpace())
        in->Advance();
    _value.assign(in->GetData(begin), in->GetPosition() - begin);
}

void XmlSpaceRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlUtil::Raw(out)->PutBytes(_value.data(), _value.size());
}
