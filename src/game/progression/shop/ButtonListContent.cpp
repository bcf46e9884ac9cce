// The list's content: the tank's shop file, the tank's counts of its fish and
// decorations and the per-tank indicator and cost variables.
#include "game/progression/shop/ButtonList.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/text/Int.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/progression/ProgressionStoreKeys.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/tank/talk/TankIndicatorsReceivers.h"
#include "game/widgets/AquariumBottomReceiver.h"

#include <algorithm>

namespace {

const char* const BUTTON_LIST_CONTENT_CURRENT_TANK = PlayerProgressKeys::CURRENT_TANK;
const char* const FISH_COUNTS = ShopStoreKeys::FISH_COUNTS;
const char* const DECORATION_COUNTS = ShopStoreKeys::DECORATION_COUNTS;
const char* const ROOT_NAME = "ShopContent";
// What a content file's root may hold besides the three sections.
const char* const ROOT_EXTRAS[] = {"messageReceiver"};
struct Section {
    const char* name;
    const char* itemName;
};
// The position in this table is the tab index under which ReadContentFile stores a section's
// items, so the order has to agree with SHOP_FISH, SHOP_BEAUTY and SHOP_COMFORT and with
// KIND_NAMES below.
const Section SECTIONS[SHOP_TAB_COUNT] = {{"Fish", "fish"}, {"Beauty", "item"}, {"Comfort", "comfort"}};
const char* const KIND_NAMES[SHOP_TAB_COUNT] = {"Fish", "Beauty", "Comfort"};

// An int attribute that must be there and be a whole number.
int ReadInt(ObjectWeakPointer<XmlElement> xe, const std::string& name)
{
    if (!xe->HasAttribute(name))
        return xe->GetIntAttribute(name);
    std::string text = xe->GetStringAttribute(name);
    int value = 0;
    if (!Int::Scan(text, value))
        xe->ReportBadValue(name, text, "a whole number");
    return value;
}

// The default covers absence only. An attribute that is present but is not a whole number still
// goes through ReadInt and is reported, not quietly replaced by def.
int ReadIntOrDef(ObjectWeakPointer<XmlElement> xe, const std::string& name, int def)
{
    return xe->HasAttribute(name) ? ReadInt(xe, name) : def;
}

// Reports a missing child and then returns the null pointer, so callers have to test the result
// and stop reading themselves.
ObjectWeakPointer<XmlElement> RequiredChild(ObjectWeakPointer<XmlElement> xe, const std::string& name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    if (child == NULL)
        REPORT_ERROR("element <" + xe->NameRef() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child;
}

void ReportUnknown(ObjectWeakPointer<XmlElement> parent, ObjectWeakPointer<XmlElement> child,
                   const std::string& expected)
{
    REPORT_ERROR("element <" + child->NameRef() + "> is not known inside <" + parent->NameRef() + ">; expected " +
                 expected + child->Place());
}

ObjectSmartPointer<PermanentVariableOrDef<Local, int>> IntVariable(const std::string& name)
{
    return ObjectSmartPointer<PermanentVariableOrDef<Local, int>>(new PermanentVariableOrDef<Local, int>(name, 0));
}

// The tank's count of each item, asked through a list of the items' ids in
// the store entry, into each item's amount.
void CountInTank(std::vector<ShopItem>& items, const char* listName, const char* entry, const std::string& question)
{
    // One element per id, in the order of items; the answer is matched by position below and
    // depends on this order.
    ObjectSmartPointer<XmlElement> counts(new XmlElement(listName));
    for (const ShopItem& item : items)
        counts->AddChildNode(ObjectSmartPointer<XmlNode>(new XmlElement(item.id)));
    PermanentStorage::SetLocalXml(entry, counts);
    // Question and answer share one store entry. The list must be stored before the message goes
    // out, and the receiver has to fill in the amounts during this call, because the entry is read
    // back straight after it.
    MessageServer::SendMessage(AquariumBottomReceiver::NAME, question);
    ObjectWeakPointer<XmlElement> answer = PermanentStorage::GetLocalXml(entry);
    std::size_t i = 0;
    // Walks the answer and the items in step. The assert checks that the ids agree, since a
    // reordered answer would put one item's count on another. A child without "amount" sets 0, and
    // items past the end of a shorter answer keep the amount they had.
    for (ObjectWeakPointer<XmlElement> child = answer->GetFirstChildElement(); child != NULL && i < items.size();
         child = child->GetNextElement(), ++i) {
        ASSERT_TEXT(child->GetName() == items[i].id, "child->GetName() == items[i].id");
        items[i].amount->SetValue(child->GetIntAttributeOrDef("amount", 0));
    }
    // The entry exists only for this exchange and is dropped once the amounts are copied out.
    PermanentStorage::UndefLocalName(entry);
}

} // namespace

// Searches from the highest level down and returns the first whose threshold the cost reaches.
// With thresholds 0, 100, 200 and 400 for the rest, a cost of 250 gives 2 and a cost of 400 gives
// the top level, since equal thresholds resolve to the highest. ReadSection leaves thresholds[0]
// at 0, so there -1 can only come from a negative cost.
int ButtonList::GetStars(int cost, const int (&thresholds)[STAR_LEVELS])
{
    for (int i = STAR_LEVELS - 1; i >= 0; --i)
        if (cost >= thresholds[i])
            return i;
    return -1;
}

// Fills the tab's utility figures, then appends its items in file order. An early return keeps
// what was read so far, so trouble partway leaves a shortened tab, not an empty one.
void ButtonList::ReadSection(ObjectWeakPointer<XmlElement> section, int tab, const std::string& itemElementName,
                             const std::string& namePrefix, ShopContent& content)
{
    int thresholds[STAR_LEVELS] = {0, 0, 0, 0, 0, 0};
    ObjectWeakPointer<XmlElement> stars = section->GetFirstChildElement("starsPrice");
    if (stars != NULL) {
        thresholds[1] = ReadIntOrDef(stars, "_1", 0);
        // A level that is left out takes the threshold of the level below it, so only the changes
        // need writing: _1 = 50 and _3 = 200 give 50, 50, 200, 200 and so on.
        for (int i = 2; i < STAR_LEVELS; ++i)
            thresholds[i] = ReadIntOrDef(stars, "_" + std::to_string(i), thresholds[i - 1]);
    }
    ObjectWeakPointer<XmlElement> utility = RequiredChild(section, "utility");
    if (utility == NULL)
        return;
    // Both figures are mandatory because GetIndicatorValue and GetHintValue divide by them.
    content.utility[tab].first = ReadInt(utility, "first");
    content.utility[tab].second = ReadInt(utility, "second");

    std::vector<ShopItem>& items = content.items[tab];
    for (ObjectWeakPointer<XmlElement> xe = section->GetFirstChildElement(); xe != NULL; xe = xe->GetNextElement()) {
        const std::string& kind = xe->NameRef();
        if (kind == "utility" || kind == "starsPrice")
            continue;
        if (kind != itemElementName) {
            ReportUnknown(section, xe, "utility, starsPrice or " + itemElementName);
            return;
        }
        ShopItem item;
        item.id = namePrefix + xe->GetStringAttribute("id");
        // A comfort item names its icon in the shop file and keeps its amount in a store entry
        // named by the bare id. Fish and decorations take the icon from their control template (id
        // "x" looks up "xControlTemplate") and use the ItemAmount key, whose value CountInTank
        // later sets.
        if (tab == SHOP_COMFORT) {
            item.iconName = xe->GetStringAttribute("icon");
            item.amount = IntVariable(item.id);
        } else {
            ObjectSmartPointer<XmlElement> fishTemplate =
                TemplateLib::TryGetTemplate(item.id + "ControlTemplate", true);
            if (fishTemplate == NULL)
                return;
            ObjectWeakPointer<XmlElement> icon = RequiredChild(fishTemplate, "icon");
            if (icon == NULL)
                return;
            item.iconName = icon->GetStringAttribute("textureId");
            item.amount = IntVariable(ShopStoreKeys::ItemAmount(item.id));
        }
        item.icon = GetResourceManager().GetTexture(item.iconName);
        item.cost = ReadInt(xe, "cost");
        item.stars = GetStars(item.cost, thresholds);
        items.push_back(item);
    }
}

ShopContent ButtonList::ReadContentFile(const std::string& fileName)
{
    FailureContext context(fileName);
    ShopContent content;
    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(fileName));
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    root->SetTreeVisited();
    if (root->NameRef() != ROOT_NAME) {
        REPORT_ERROR("the root element is <" + root->NameRef() + ">, not <" + ROOT_NAME + ">" + root->Place());
        return content;
    }
    // The names of the root's children are checked before a section is read, so an unknown element
    // gives back content with nothing filled in. A messageReceiver is accepted here and not read
    // further.
    for (ObjectWeakPointer<XmlElement> xe = root->GetFirstChildElement(); xe != NULL; xe = xe->GetNextElement()) {
        const std::string& kind = xe->NameRef();
        bool known =
            std::any_of(std::begin(SECTIONS), std::end(SECTIONS), [&](const Section& s) { return kind == s.name; }) ||
            std::find(std::begin(ROOT_EXTRAS), std::end(ROOT_EXTRAS), kind) != std::end(ROOT_EXTRAS);
        if (!known) {
            ReportUnknown(root, xe, "Fish, Beauty, Comfort or messageReceiver");
            return content;
        }
    }
    // Sections are found by name, so their order in the file does not matter. Loading stops at the
    // first one missing, with the earlier tabs already filled.
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab) {
        ObjectWeakPointer<XmlElement> section = RequiredChild(root, SECTIONS[tab].name);
        if (section == NULL)
            return content;
        ReadSection(section, tab, SECTIONS[tab].itemName, "", content);
    }
    return content;
}

// The tank's name is read once and goes into both the file name and the variables' keys. The
// indicator and cost variables made here stay bound to that tank, so a change of tank needs
// another call.
void ButtonList::ReloadData()
{
    std::string tank = PermanentStorage::GetLocalString(BUTTON_LIST_CONTENT_CURRENT_TANK);
    std::string fileName = _fileName;
    // Only the first star is replaced: "shop_*.xml" with tank "2" becomes "shop_2.xml". A name
    // without a star is used as it stands, whatever the tank.
    std::string::size_type star = fileName.find('*');
    if (star != std::string::npos)
        fileName.replace(star, 1, tank);
    ShopContent content = ReadContentFile(fileName);

    // A fish or a decoration counts in the tank that holds it: the tank
    // counts its fish of each kind and the decorations standing on its floor
    // (the same ids serve every tank, and a count kept from another tank
    // would make the first copy here count at half).
    CountInTank(content.items[SHOP_FISH], "Fishes", FISH_COUNTS, AquariumBottomReceiver::Recount(FISH_COUNTS));
    CountInTank(content.items[SHOP_BEAUTY], "Decorations", DECORATION_COUNTS,
                AquariumBottomReceiver::CountDecorations(DECORATION_COUNTS));

    // Assigned after both counts, so the list does not hold half-counted content while the
    // messages above are handled.
    _content = content;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab) {
        _indicators[tab] =
            ObjectSmartPointer<PermanentVariableOrDef<Local, float>>(new PermanentVariableOrDef<Local, float>(
                ProgressionStoreKeys::Indicator(tank, TankIndicatorsReceivers::BY_TAB[tab]), 0.0f));
        _costs[tab] = IntVariable(ProgressionStoreKeys::KindCost(tank, KIND_NAMES[tab]));
    }
}

// Maps a total to a scale that ends at 2, in two straight pieces. The second figure is counted
// from the end of the first, not from zero: with first = 100 and second = 300, a total of 50 gives
// 0.5, 250 gives 1.5, and 400 or more gives 2.
float ButtonList::GetIndicatorValue(int tab, int total) const
{
    const ShopContent::Utility& utility = _content.utility[tab];
    if (total < utility.first)
        return float(total) / float(utility.first);
    return 1.0f + std::min(1.0f, float(total - utility.first) / float(utility.second));
}

float ButtonList::GetHintValue(int tab, int index)
{
    const ShopItem& item = _content.items[tab][index];
    int amount = item.GetAmount();
    if (tab == SHOP_COMFORT && amount > 0)
        return 0.0f;
    const ShopContent::Utility& utility = _content.utility[tab];
    // Without a cup the tank is still working through the first figure; with one, the second
    // figure is the measure.
    float divisor = float(_cup->GetValue() == "None" ? utility.first : utility.second);
    if (amount >= 2)
        divisor *= 2.0f;
    return float(item.cost) / divisor;
}
