#pragma once
#include "game/storage/XmlPoolAllocator.h"
#include "game/storage/XmlTextReadUnit.h"

class XmlInText;

// A non-empty run of plain characters, up to "<", "&", a non-character or the stop byte.
class XmlCharDataRead : public XmlTextReadUnit {
public:
    XmlCharDataRead(ObjectWeakPointer<XmlInText> in, char stop);

    void AppendTo(std::string& value) const override { value.append(_value.data(), _value.size()); }
    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    XmlPooledString _value;
};
