#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

#include <map>
#include <string>

class XmlElement;

// Text parameters in a tree: "[name]" tokens in attribute values and texts.

// Replaces the token (brackets included) by the value in every attribute value
// and text of the tree; true when anything was replaced. Every bracket of the
// tree's values must be paired.
bool SubstituteText(ObjectWeakPointer<XmlElement> element, const std::string& token, const std::string& value);

// The same for several tokens at once, one pass over each value: a value put
// in is never searched for tokens itself.
bool SubstituteTexts(ObjectWeakPointer<XmlElement> element, const std::map<std::string, std::string>& values);

// Whether an attribute value or text of the tree holds the token.
bool HoldsToken(ObjectWeakPointer<XmlElement> element, const std::string& token);

// The first attribute value or text of the tree that still holds a bracketed
// token, or "" when none does.
std::string FindUninstantiated(ObjectWeakPointer<XmlElement> element);
