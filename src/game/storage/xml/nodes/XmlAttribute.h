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
    ~XmlAttribute() noexcept(false) override { FreeText(); }

    // NULL for the sentinels.
    virtual ObjectWeakPointer<XmlAttribute> GetSelfPointer();
    virtual void Write(ObjectWeakPointer<XmlOutText> out);

    void SetName(const std::string& name);
    void SetValue(std::string value);
    std::string GetName() const;
    std::string GetValue() const { return std::string(ValueRef()); }
    // Each ends in a zero byte, so data() also serves as a C string.
    std::string_view NameRef() const { return std::string_view(Text(), _nameLength); }
    std::string_view ValueRef() const { return std::string_view(Text() + _nameLength + 1, _valueLength); }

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
        return std::string_view(Text() + std::size_t(_nameLength) + _valueLength + 2, _extraLength);
    }

private:
    // The name, a zero byte, the value, a zero byte, then the extra text: one
    // block from the reader's arena or the pools, instead of a heap block for
    // each text, and a pointer to it instead of a string object: a document
    // holds very many attributes (and every element with attributes one more,
    // as its list's sentinel), so their size decides how fast it is read and
    // released. NULL while the name and value are empty.
    char* _text = nullptr;
    std::uint32_t _nameLength = 0;
    std::uint32_t _valueLength = 0;
    std::uint32_t _extraLength = 0;

    // The texts while none are set: an empty name and value, each ended.
    static constexpr char NO_TEXT[2] = {'\0', '\0'};

    const char* Text() const { return _text != nullptr ? _text : NO_TEXT; }
    std::size_t TextSize() const { return std::size_t(_nameLength) + _valueLength + _extraLength + 2; }
    // Puts the three texts in a new block in place of the old one.
    void Replace(std::string_view name, std::string_view value, std::string_view extra);
    void FreeText()
    {
        if (_text != nullptr)
            XmlPoolAllocator<char>().deallocate(_text, TextSize());
        _text = nullptr;
    }
};
