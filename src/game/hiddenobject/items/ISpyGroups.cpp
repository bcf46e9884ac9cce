/*
 * Turns a group name and a number of items into a display text. The constructor reads the level's
 * groups into a map of text lists, and GetName picks from a list by count. Where no text fits, the
 * group name itself is returned.
 */
#include "game/hiddenobject/items/ISpyGroups.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/storage/Locale.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The empty check comes first so that a report can be put together even when there are no
// locations to ask.
std::string CurrentLevelFile() { return Locations::GetLocations().empty() ? "" : Locations::GetCurrentLevelFile(); }

} // namespace

ISpyGroups::ISpyGroups(ObjectWeakPointer<XmlElement> root)
{
    ObjectWeakPointer<XmlElement> groups = root->GetFirstChildElement("groups");
    if (groups == NULL) {
        REPORT_ERROR("Level file \"" + CurrentLevelFile() + "\" has no \"groups\"" + root->Place() +
                     "\ncheck: groupsXml != NULL");
        return;
    }
    _place = groups->Place();
    for (ObjectWeakPointer<XmlElement> group = groups->GetFirstChildElement("group"); group != NULL;
         group = group->GetNextElement("group")) {
        std::string name = group->GetStringAttribute("name");
        // Inserting does not overwrite, so the first group of a name keeps its texts and a
        // repeated one is reported and skipped.
        auto inserted = _names.insert(std::make_pair(name, std::vector<std::string>()));
        if (!inserted.second) {
            REPORT_ERROR("The group \"" + name + "\" is named twice" + group->Place() + "\ncheck: vecInserted.second");
            continue;
        }
        // The order of the numerals in the file sets their meaning: the first is for one item, the
        // second for two.
        for (ObjectWeakPointer<XmlElement> numeral = group->GetFirstChildElement("numeral"); numeral != NULL;
             numeral = numeral->GetNextElement("numeral"))
            inserted.first->second.push_back(numeral->GetStringAttribute("value"));
    }
}

std::string ISpyGroups::GetName(const std::string& groupName, int nItems) const
{
    auto i = _names.find(groupName);
    if (i != _names.end()) {
        int texts = static_cast<int>(i->second.size());
        // With three texts, counts 1 to 3 pass and 0 or 4 are reported; a group without numerals
        // rejects every count.
        if (nItems < 1 || nItems > texts) {
            REPORT_ERROR("The group \"" + groupName + "\" has " + IntToString(texts) + " numerals, none for " +
                         IntToString(nItems) + " items" + _place +
                         "\ncheck: nItems <= static_cast<int>(iter->second.size())");
            return groupName;
        }
        return i->second[nItems - 1];
    }
    if (nItems == 1)
        return groupName;
    REPORT_ERROR("Group not found. Dump: nItems = " + IntToString(nItems) + ", groupName = " + groupName +
                 ", locale = " + GetLocale() + ", filename = " + CurrentLevelFile());
    return groupName;
}
