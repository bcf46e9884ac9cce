#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

class XmlElement;

// Everything built from an XML element: controls and the invisible
// definitions that register templates, send messages and the like. The
// element is only read while the object is built; nothing keeps it.
class Definition : public virtual Interface {
public:
    explicit Definition(ObjectWeakPointer<XmlElement> xe);
    ~Definition() noexcept(false) override {}
};
