#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/document/XmlPoolAllocator.h"
#include "game/storage/xml/nodes/XmlSibling.h"
#include "game/storage/xml/nodes/XmlUtil.h"
#include "game/storage/xml/nodes/XmlVisitable.h"

#include <cstdint>
#include <string>
#include <string_view>

class TiXmlAttribute;
class XmlOutText;

// A name and a value, each set once, in an element's attribute list (see XmlSibling).
class XmlAttribute : public XmlVisitable, public XmlSibling<XmlAttribute> {
public:
    XmlAttribute(const std::string& name, const std::string& value);
    // A free attribute with the name and value of another.
    XmlAttribute(const XmlAttribute& other);
    explicit XmlAttribute(const TiXmlAttribute* attribute);
    XmlAttribute& operator=(const XmlAttribute&) = delete;
    ~XmlAttribute() noexcept(false) override {}

    // NULL for the sentinels.
    virtual ObjectWeakPointer<XmlAttribute> GetSelfPointer();
    virtual void Write(ObjectWeakPointer<XmlOutText> out);

    void SetName(const std::string& name);
    void SetValue(std::string value);
    std::string GetName() const;
    std::string GetValue() const { return std::string(ValueRef()); }
    // Each ends in a zero byte, so data() also serves as a C string.
    std::string_view NameRef() const { return std::string_view(_text.data(), _nameLength); }
    std::string_view ValueRef() const { return std::string_view(_text.data() + _nameLength + 1, _valueLength); }

    // The next attribute, marked visited; NULL at the end.
    ObjectWeakPointer<XmlAttribute> GetNextAttribute() { return GetNext(); }
    // The new attribute must carry this one's name.
    ObjectWeakPointer<XmlAttribute> ReplaceWith(ObjectSmartPointer<XmlAttribute> newAttribute);

    // The next attribute that is not a sentinel, or NULL; nothing is marked.
    XmlAttribute* NextAttributeRaw() const { return NextRaw(); }
    virtual bool IsBarrier() const { return false; }

    // The quoted value with its escapes.
    void WriteValue(ObjectWeakPointer<XmlOutText> out) const;

protected:
    friend class XmlElement;
    friend class XmlSibling<XmlAttribute>;

    static const XmlSibling<XmlAttribute>::Checks SIBLING_CHECKS;

    XmlAttribute() = default;

    // Sets the name, the value and a text that a subclass keeps beside them,
    // in one allocation; the name and value must not be set yet.
    void SetAll(std::string_view name, std::string_view value, std::string_view extra);
    // The text SetAll kept beside the name and value.
    std::string_view ExtraRef() const
    {
        std::size_t start = std::size_t(_nameLength) + _valueLength + 2;
        return std::string_view(_text.data() + start, _text.size() - start);
    }

private:
    // The name, a zero byte, the value, a zero byte, then the extra text: one
    // pooled block (or none, for short ones) instead of a heap block for each
    // text. A document holds very many attributes, so their size and their
    // allocations decide how fast it is read and released.
    XmlPooledString _text = XmlPooledString(2, '\0');
    std::uint32_t _nameLength = 0;
    std::uint32_t _valueLength = 0;
};
