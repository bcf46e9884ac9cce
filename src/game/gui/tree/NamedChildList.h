#pragma once
#include "game/core/Assert.h"
#include "game/core/ObjectWeakPointer.h"
#include "game/storage/xml/XmlElement.h"

#include <cctype>
#include <string>

// The lists of named places and zoom levels that moving and zooming
// containers read, such as "namedPositions" with its "position" children.
namespace NamedChildList {

// Hands every child of the list element to read(name, child) in document
// order. Each child must be an element of the given name and carries its own
// "name"; with atLeastOne an empty list is reported too. Reports name the
// child as the readers call it ("onePositionXml" for "position").
template <class Reader>
void Read(ObjectWeakPointer<XmlElement> xe, const char* listName, const std::string& childName, bool atLeastOne,
          Reader read)
{
    ObjectWeakPointer<XmlElement> named = xe->GetFirstChildElement(listName);
    ASSERT(named != NULL);
    if (named == NULL)
        return;
    std::string one = "one" + childName + "Xml";
    one[3] = char(std::toupper(static_cast<unsigned char>(one[3])));
    ObjectWeakPointer<XmlElement> child = named->GetFirstChildElement();
    if (atLeastOne)
        ASSERT_TEXT(child != NULL, one + " != NULL");
    for (; child != NULL; child = child->GetNextElement()) {
        ASSERT_TEXT(child->GetName() == childName, one + "->GetName() == \"" + childName + "\"");
        read(child->GetStringAttribute("name"), child);
    }
}

} // namespace NamedChildList
