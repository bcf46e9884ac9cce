#pragma once
#include "game/storage/xml/document/XmlPoolAllocator.h"
#include "game/storage/xml/nodes/XmlText.h"

class XmlInText;

// Character data as read: written back with its references as they stood.
class XmlTextRead : public XmlText {
public:
    explicit XmlTextRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    // The text as written, kept only when references make it differ from the value.
    XmlPooledString _asRead;
};
