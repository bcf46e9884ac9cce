/*
 * Reads an "=" with optional white space on either side and writes the three back in order.
 */
#include "game/storage/xml/reader/XmlEqRead.h"

#include "game/storage/xml/reader/XmlInText.h"
#include "game/storage/xml/document/XmlOutText.h"

XmlEqRead::XmlEqRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // Asked first because a missing space is no error here: the pointer stays null and Write skips
    // it.
    if (in->IsSpace())
        _spaceBefore = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
    XML_READ_EXPECT(in, in->GetCurrent() == '=', "'=' after the name");
    in->Advance();
    if (in->IsSpace())
        _spaceAfter = ObjectSmartPointer<XmlSpaceRead>(new XmlSpaceRead(inPointer));
}

void XmlEqRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (_spaceBefore != NULL)
        _spaceBefore->Write(out);
    out->PutChar('=');
    if (_spaceAfter != NULL)
        _spaceAfter->Write(out);
}
