#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/storage/XmlPoolAllocator.h"
#include "game/storage/XmlText.h"
#include "game/storage/XmlTextReadUnit.h"

#include <vector>

class XmlInText;

// Character data as read: written back with its references as they stood.
class XmlTextRead : public XmlText {
public:
    explicit XmlTextRead(ObjectWeakPointer<XmlInText> in);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    std::vector<ObjectSmartPointer<XmlTextReadUnit>, XmlPoolAllocator<ObjectSmartPointer<XmlTextReadUnit>>> _components;
};
