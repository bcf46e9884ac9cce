#include "game/storage/XmlAttributeRead.h"

#include "game/storage/XmlCharDataRead.h"
#include "game/storage/XmlCharReferenceRead.h"
#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"

XmlAttributeRead::XmlAttributeRead(ObjectWeakPointer<XmlInText> inPointer, ObjectSmartPointer<XmlSpaceRead> leadingSpace)
    : _leadingSpace(leadingSpace)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    SetName(in->ReadName());
    if (in->GetCurrent() == '=' && !in->IsSpaceByte(in->GetNext())) {
        in->Advance();
        _eq = in->PlainEq();
    } else {
        _eq = ObjectSmartPointer<XmlEqRead>(new XmlEqRead(inPointer));
    }
    XML_READ_CHECK(in, in->IsQuote());
    _quote = in->GetCurrent();
    in->Advance();
    std::size_t begin = in->GetPosition();
    XML_READ_CHECK(in, _components.size() == 0);
    // Gathered first, so that the value's list is allocated once at its size.
    std::vector<ObjectSmartPointer<XmlTextReadUnit>>& units = in->ScratchUnits();
    units.clear();
    while (in->GetCurrent() != _quote) {
        char c = in->GetCurrent();
        if (c == '&')
            units.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharReferenceRead(inPointer)));
        else if (c == '<')
            XML_READ_CHECK(in, false);
        else if (!in->IsChar())
            XML_READ_CHECK(in, false);
        else
            units.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharDataRead(inPointer, _quote)));
    }
    in->Advance();
    _components.assign(units.begin(), units.end());
    units.clear();
    SetValue(XmlTextReadUnit::Decode(_components, in->GetPosition() - begin));
}

void XmlAttributeRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    XmlOutText* text = XmlUtil::Raw(out);
    if (_leadingSpace != NULL)
        _leadingSpace->Write(out);
    text->PutString(GetName());
    _eq->Write(out);
    text->PutChar(_quote);
    for (ObjectSmartPointer<XmlTextReadUnit>& unit : _components)
        unit->Write(out);
    text->PutChar(_quote);
    Visit();
}
