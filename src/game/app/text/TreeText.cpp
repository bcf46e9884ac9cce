/*
 * Searches and rewrites bracketed tokens in an XML tree. One recursive walk visits an element's
 * attributes, then its children in document order, and passes each value to a callback.
 * Substitution returns true from the callback to have the node replaced; the two queries return
 * false, so they use the same walk without altering the tree.
 */
#include "game/app/text/TreeText.h"

#include "game/core/files/Files.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlText.h"

namespace {

// Hands every attribute value and text of the tree to change, which may rewrite
// it and answers whether it did; a rewritten value replaces the old node.
template <class Change>
void ChangeValues(ObjectWeakPointer<XmlElement> element, Change& change)
{
    // A "defineText" inside a template keeps naming its own parameter.
    bool isDefineText = element->NameRef() == "defineText";
    for (ObjectWeakPointer<XmlAttribute> a = element->GetFirstAttribute(); a != NULL; a = a->GetNextAttribute()) {
        if (isDefineText && a->GetName() == "template")
            continue;
        std::string value = a->GetValue();
        // The walk goes on from the replacement, because the old attribute is no longer the one in
        // the tree.
        if (change(value))
            a = element->ReplaceAttribute(a->GetName(), value);
    }
    for (ObjectWeakPointer<XmlNode> node = element->GetFirstChildNode(); node != NULL; node = node->GetNextNode()) {
        if (node.IsKindOf<XmlElement>()) {
            ChangeValues(node.DynamicCast<XmlElement>(), change);
        } else if (node.IsKindOf<XmlText>()) {
            std::string value = node.DynamicCast<XmlText>()->GetText();
            if (change(value))
                node = node->ReplaceWith(ObjectSmartPointer<XmlNode>(new XmlText(value)));
        }
    }
}

} // namespace

bool SubstituteText(ObjectWeakPointer<XmlElement> element, const std::string& token, const std::string& value)
{
    return SubstituteTexts(element, {{token, value}});
}

bool SubstituteTexts(ObjectWeakPointer<XmlElement> element, const std::map<std::string, std::string>& values)
{
    bool replaced = false;
    auto change = [&](std::string& text) {
        // Values without any bracket skip the token replacement.
        if (text.find('[') == std::string::npos && text.find(']') == std::string::npos)
            return false;
        bool changed = false;
        ReplaceBracketedTokens(text, values, changed);
        // Accumulates over the whole tree, while the callback returns only whether this one value
        // changed.
        replaced = replaced || changed;
        return changed;
    };
    ChangeValues(element, change);
    return replaced;
}

bool HoldsToken(ObjectWeakPointer<XmlElement> element, const std::string& token)
{
    bool found = false;
    auto change = [&](std::string& text) {
        if (!found && text.find(token) != std::string::npos) {
            // The plain search is a cheap filter; the replacement, run on a copy, decides whether
            // the token really occurs and sets found.
            std::string copy = text;
            ReplaceBracketedToken(copy, token, "", found);
        }
        return false;
    };
    ChangeValues(element, change);
    return found;
}

std::string FindUninstantiated(ObjectWeakPointer<XmlElement> element)
{
    std::string found;
    auto change = [&](std::string& text) {
        // Only the first hit is kept, though the walk still runs to the end. The skipped
        // "template" attribute of a "defineText" is not reported.
        if (found.empty() && text.find('[') != std::string::npos)
            found = text;
        return false;
    };
    ChangeValues(element, change);
    return found;
}
