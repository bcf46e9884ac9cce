/*
 * Reads character data up to the next "<" as a list of pieces, plain runs and references, and
 * decodes the value from them. For "a&lt;b" there are three pieces and the value is "a<b"; Write
 * goes through the pieces, so the reference survives.
 */
#include "game/storage/XmlTextRead.h"

#include "game/storage/XmlCharDataRead.h"
#include "game/storage/XmlCharReferenceRead.h"
#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"

XmlTextRead::XmlTextRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    // Collected in a list shared through the input, then copied once the final size is known.
    std::vector<ObjectSmartPointer<XmlTextReadUnit>>& units = in->ScratchUnits();
    units.clear();
    std::size_t begin = in->GetPosition();
    while (in->GetCurrent() != '<') {
        if (in->GetCurrent() == '&')
            units.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharReferenceRead(inPointer)));
        else if (!in->IsChar())
            XML_READ_CHECK(in, false);
        else
            units.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharDataRead(inPointer, '<')));
    }
    _components.assign(units.begin(), units.end());
    // Otherwise the shared list would keep owning these pieces.
    units.clear();
    XML_READ_CHECK(in, _components.size() > 0);
    SetValue(XmlTextReadUnit::Decode(_components, in->GetPosition() - begin));
}

void XmlTextRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    for (ObjectSmartPointer<XmlTextReadUnit>& unit : _components)
        unit->Write(out);
    _isVisited = true;
}
