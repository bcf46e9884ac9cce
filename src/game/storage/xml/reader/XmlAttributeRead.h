#pragma once
#include "game/storage/xml/nodes/XmlAttribute.h"

#include <cstddef>

class XmlInText;

// An attribute as read: its leading white space, the "=" with its spacing, the
// quote character and the value's references are written back as they stood.
class XmlAttributeRead : public XmlAttribute {
public:
    // begin: where the white space before the attribute starts; isSingleBlank:
    // whether that white space is one blank.
    XmlAttributeRead(ObjectWeakPointer<XmlInText> in, std::size_t begin, bool isSingleBlank);

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    // The attribute as written, from its leading white space to its closing
    // quote, is kept beside the name and value (ExtraRef) only when it differs
    // from the usual form: one blank, the name, a plain "=" and the value in
    // double quotes without references. A value in single quotes is kept as
    // written too, so that an attribute needs no member of its own for the
    // quote: it is the last byte of that text, or the usual '"'.
    static constexpr char USUAL_QUOTE = '"';
};
