#include "game/tank/scene/StoredLayoutEntry.h"

#include "game/gui/templates/TemplateLib.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/StoredFishEntry.h"
#include "game/tank/scene/StoredPlantEntry.h"

#include <set>

namespace {

// The clients made from a template, and the attribute that names it before
// "ControlTemplate".
struct TemplatedClient {
    const char* element;
    const char* attribute;
};
const TemplatedClient TEMPLATED_CLIENTS[] = {
    {"FishControl", "name"},
    {"InsertWaterPlantControl", "item"},
};
const char* const STORED_TEMPLATE_SUFFIX = "ControlTemplate";
// What the sale of a fish appends to its name while the net carries it off.
const char* const STORED_SOLD_SUFFIX = "Sold";

const char* const DECORATION_ELEMENT = "InsertWaterPlantControl";
const char* const PLANT_ELEMENT = "ExtendedWaterPlantControl";
const char* const FISH_ELEMENT = "FishControl";

std::set<std::string>& StoredClientKinds()
{
    static std::set<std::string> kinds;
    return kinds;
}

const TemplatedClient* TemplatedClientOf(const std::string& element)
{
    for (const TemplatedClient& client : TEMPLATED_CLIENTS)
        if (element == client.element)
            return &client;
    return nullptr;
}

bool StoredNameEndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void AddStoredClientKind(const std::string& element) { StoredClientKinds().insert(element); }

std::string UnknownInStoredEntry(ObjectWeakPointer<XmlElement> entry)
{
    const std::string& element = entry->NameRef();
    if (StoredClientKinds().count(element) == 0)
        return "a tank holds no such kind of control";
    const TemplatedClient* client = TemplatedClientOf(element);
    if (client == nullptr)
        return "";
    if (!entry->HasAttribute(client->attribute))
        return std::string("it has no ") + client->attribute;
    const std::string name = entry->GetStringAttribute(client->attribute);
    const std::string templateName = name + STORED_TEMPLATE_SUFFIX;
    if (TemplateLib::IsTemplateRegistered(templateName))
        return "";
    if (StoredNameEndsWith(name, STORED_SOLD_SUFFIX) &&
        TemplateLib::IsTemplateRegistered(name.substr(0, name.size() - std::string(STORED_SOLD_SUFFIX).size()) +
                                          STORED_TEMPLATE_SUFFIX))
        return "a fish stored while it was being sold, already paid for";
    return "no template is named " + templateName;
}

std::string MendStoredEntry(ObjectWeakPointer<XmlElement> entry, int tank)
{
    if (entry->NameRef() == DECORATION_ELEMENT)
        return MendStoredDecoration(entry, tank);
    if (entry->NameRef() == PLANT_ELEMENT)
        return MendStoredPlant(entry, tank);
    if (entry->NameRef() == FISH_ELEMENT)
        return MendStoredFish(entry);
    return "";
}

std::string DescribeStoredEntry(ObjectWeakPointer<XmlElement> entry)
{
    std::string text = "<" + entry->NameRef();
    const TemplatedClient* client = TemplatedClientOf(entry->NameRef());
    if (client != nullptr && entry->HasAttribute(client->attribute))
        text += std::string(" ") + client->attribute + "=\"" + entry->GetStringAttribute(client->attribute) + "\"";
    return text + ">";
}
