#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/core/ObjectWeakPointer.h"
#include "game/storage/XmlSibling.h"
#include "game/storage/XmlUtil.h"
#include "game/storage/XmlVisitable.h"

#include <string>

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
    ~XmlAttribute() noexcept(false) override;

    // NULL for the sentinels.
    virtual ObjectWeakPointer<XmlAttribute> GetSelfPointer();
    virtual void Write(ObjectWeakPointer<XmlOutText> out);

    void SetName(const std::string& name);
    void SetValue(std::string value);
    std::string GetName() const;
    std::string GetValue() const { return _value; }
    const std::string& NameRef() const { return _name; }
    const std::string& ValueRef() const { return _value; }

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

    std::string _name;
    std::string _value;
};
