#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectWeakPointer.h"

#include <string>

class XmlOutText;

// A piece of a text or attribute value: plain characters or a reference.
class XmlTextReadUnit : public virtual Interface {
public:
    // Appends the characters the piece stands for.
    virtual void AppendTo(std::string& value) const = 0;
    // Writes the piece as it was read.
    virtual void Write(ObjectWeakPointer<XmlOutText> out) = 0;
};
