#pragma once
#include "game/storage/XmlPoolAllocator.h"
#include "game/storage/XmlTextReadUnit.h"

class XmlInText;

// "&#65;", "&#x41;" or one of the five entities: one byte, written back as read.
class XmlCharReferenceRead : public XmlTextReadUnit {
public:
    explicit XmlCharReferenceRead(ObjectWeakPointer<XmlInText> in);

    void AppendTo(std::string& value) const override { value += _character; }
    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    XmlPooledString _value;
    char _character = 0;
};
