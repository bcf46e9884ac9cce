#pragma once
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlComment.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <string>

// A one-line picture of a tree: names, attributes in order, non-blank texts and
// comments. Blank texts are layout and left out, so that a tree and its written
// and re-read form describe alike.
inline std::string Describe(ObjectWeakPointer<XmlElement> element)
{
    std::string out = "<" + element->GetName();
    for (ObjectWeakPointer<XmlAttribute> a = element->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute())
        out += " " + a->GetName() + "=[" + a->GetValue() + "]";
    out += ">";
    for (ObjectWeakPointer<XmlNode> n = element->GetFirstChildNode(); n != NULL; n = n->GetNextNode()) {
        if (n.IsKindOf<XmlElement>()) {
            out += Describe(n.DynamicCast<XmlElement>());
        } else if (n.IsKindOf<XmlText>()) {
            ObjectWeakPointer<XmlText> text = n.DynamicCast<XmlText>();
            if (!text->IsBlank())
                out += "T[" + text->GetText() + "]";
        } else if (n.IsKindOf<XmlComment>()) {
            out += "C[" + n.DynamicCast<XmlComment>()->GetValue() + "]";
        } else {
            out += "?";
        }
    }
    return out + "</>";
}
