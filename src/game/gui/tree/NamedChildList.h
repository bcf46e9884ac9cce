#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>

// The lists of named places and zoom levels that moving and zooming
// containers read, such as "namedPositions" with its "position" children.
namespace NamedChildList {

// How reports name the element that holds the lists, with the name it is heard
// by where it has one, since a screen holds many panels of one kind:
// "the <MovingControl> element "mover"".
inline std::string Owner(ObjectWeakPointer<XmlElement> xe)
{
    std::string owner = "the <" + xe->NameRef() + "> element";
    ObjectWeakPointer<XmlElement> receiver = xe->GetFirstChildElement("messageReceiver");
    if (receiver != NULL && receiver->HasAttribute("name"))
        owner += " \"" + receiver->GetStringAttribute("name") + "\"";
    return owner;
}

// Hands every child of the list element to read(name, child) in document
// order. Each child must be an element of the given name and carries its own
// "name"; with atLeastOne an empty list is reported too. Reports name the list
// and what stands in it; the caller names the element that holds it.
template <class Reader>
void Read(ObjectWeakPointer<XmlElement> xe, const char* listName, const std::string& childName, bool atLeastOne,
          Reader read)
{
    ObjectWeakPointer<XmlElement> named = xe->GetFirstChildElement(listName);
    ASSERT_TEXT(named != NULL, std::string("no \"") + listName + "\" list");
    if (named == NULL)
        return;
    ObjectWeakPointer<XmlElement> child = named->GetFirstChildElement();
    if (atLeastOne)
        ASSERT_TEXT(child != NULL, std::string("the \"") + listName + "\" list holds no \"" + childName + "\"");
    for (; child != NULL; child = child->GetNextElement()) {
        ASSERT_TEXT(child->NameRef() == childName, "\"" + child->NameRef() + "\" in the \"" + listName +
                                                       "\" list, where only \"" + childName + "\" belongs");
        read(child->GetStringAttribute("name"), child);
    }
}

} // namespace NamedChildList
