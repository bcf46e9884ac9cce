/*
 * Takes the run of plain characters at the reading position as one piece of a text, and writes it
 * back byte for byte.
 */
#include "game/storage/XmlCharDataRead.h"

#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"

XmlCharDataRead::XmlCharDataRead(ObjectWeakPointer<XmlInText> inPointer, char stop)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    std::size_t begin = in->GetPosition();
    for (;;) {
        char c = in->GetCurrent();
        if (!in->IsChar() || c == '<' || c == '&' || c == stop)
            break;
        in->Advance();
    }
    _value.assign(in->GetData(begin), in->GetPosition() - begin);
    // A run that stops at once fails the read, so no piece is ever empty.
    XML_READ_CHECK(in, _value.length() > 0);
}

void XmlCharDataRead::Write(ObjectWeakPointer<XmlOutText> out) { XmlUtil::Raw(out)->PutData(_value.data(), _value.size()); }
