#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <map>
#include <string>
#include <vector>

class XmlElement;

// The display texts of a level's item groups, one per number of items left
// ("a shell", "two shells", ...), read from the level file's "groups". A group
// without an entry is a single item whose group name is its own text.
class ISpyGroups : public Interface {
public:
    // The root of the level file, whose "groups" holds "group" elements
    // ("name") with "numeral" children ("value") for 1, 2, 3... items left.
    explicit ISpyGroups(ObjectWeakPointer<XmlElement> root);
    ~ISpyGroups() noexcept(false) override {}

    // The text of the group for nItems (at least 1) items left.
    std::string GetName(const std::string& groupName, int nItems) const;

private:
    std::map<std::string, std::vector<std::string>> _names;
    // Where the groups were read, for the reports of missing texts.
    std::string _place;
};
