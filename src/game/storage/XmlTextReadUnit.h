#pragma once
#include "game/core/Interface.h"
#include "game/core/ObjectWeakPointer.h"

#include <cstddef>
#include <string>

class XmlOutText;

// A piece of a text or attribute value: plain characters or a reference.
class XmlTextReadUnit : public virtual Interface {
public:
    // Appends the characters the piece stands for.
    virtual void AppendTo(std::string& value) const = 0;
    // Writes the piece as it was read.
    virtual void Write(ObjectWeakPointer<XmlOutText> out) = 0;

    // The characters a value's pieces stand for. References only shorten the
    // text, so readLength, the length of the value as read, holds them all.
    template <class Units>
    static std::string Decode(const Units& units, std::size_t readLength)
    {
        std::string value;
        value.reserve(readLength);
        for (const auto& unit : units)
            unit->AppendTo(value);
        return value;
    }
};
