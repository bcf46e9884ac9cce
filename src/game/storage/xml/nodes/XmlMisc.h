#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlNode.h"

#include <vector>

class XmlOutText;

// The comments before or after the root element, in order.
class XmlMisc : public virtual Interface {
public:
    virtual void Write(ObjectWeakPointer<XmlOutText> out);

    void AddComment(ObjectSmartPointer<XmlNode> comment);

protected:
    std::vector<ObjectSmartPointer<XmlNode>> _comments;
};
