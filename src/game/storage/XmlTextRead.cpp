#include "game/storage/XmlTextRead.h"

#include "game/storage/XmlCharDataRead.h"
#include "game/storage/XmlCharReferenceRead.h"
#include "game/storage/XmlInText.h"
#include "game/storage/XmlOutText.h"

XmlTextRead::XmlTextRead(ObjectWeakPointer<XmlInText> inPointer)
{
    XmlInText* in = XmlUtil::Raw(inPointer);
    while (in->GetCurrent() != '<') {
        if (in->GetCurrent() == '&')
            _components.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharReferenceRead(inPointer)));
        else if (!in->IsChar())
            XML_READ_CHECK(in, false);
        else
            _components.push_back(ObjectSmartPointer<XmlTextReadUnit>(new XmlCharDataRead(inPointer, '<')));
    }
    XML_READ_CHECK(in, _components.size() > 0);
    std::string value;
    for (const ObjectSmartPointer<XmlTextReadUnit>& unit : _components)
        unit->AppendTo(value);
    SetValue(value);
}

void XmlTextRead::Write(ObjectWeakPointer<XmlOutText> out)
{
    for (ObjectSmartPointer<XmlTextReadUnit>& unit : _components)
        unit->Write(out);
    _isVisited = true;
}
