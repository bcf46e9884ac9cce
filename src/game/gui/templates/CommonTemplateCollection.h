#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/factory/Definition.h"

// A "base" element of definitions, taken from the element itself or from a
// registered collection, with its "changes" applied as one tree.
class CommonTemplateCollection : public Definition {
public:
    explicit CommonTemplateCollection(ObjectWeakPointer<XmlElement> xe);

protected:
    ObjectSmartPointer<XmlElement> _collectionXml;
};
