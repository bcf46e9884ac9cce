#include "game/tank/scene/BackGroundDefinition.h"

#include "game/app/messages/MessageReceiver.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scene/FishDatabase.h"
#include "game/tank/scene/RandomIndex.h"
#include "game/tank/talk/FishDatabaseReceiver.h"
#include "game/tank/talk/TankStoreKeys.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int TANKS = 3;
const char* const NO_BACKGROUND = "null";
constexpr int LEAST_KINDS_KEPT = 2;

using Databases = std::array<FishDatabase::Stocks, TANKS>;

Databases CopyDatabases()
{
    Databases databases;
    for (int tank = 0; tank < TANKS; ++tank) {
        ObjectWeakPointer<MessageReceiver> receiver = MessageServer::GetReceiver(FishDatabaseReceiver::NameOf(tank));
        auto* database = dynamic_cast<FishDatabase*>(receiver.GetUnchecked());
        ASSERT_TEXT(database != nullptr, "the receiver \"" + FishDatabaseReceiver::NameOf(tank) + "\" holds no fish");
        if (database != nullptr)
            databases[tank] = database->GetFishStocks();
    }
    return databases;
}

// The first database's record of the fish, or none.
FishStock* FindStock(Databases& databases, const std::string& id)
{
    for (FishDatabase::Stocks& stocks : databases) {
        auto found = stocks.find(id);
        if (found != stocks.end())
            return &found->second;
    }
    return nullptr;
}

void RemoveRandom(std::vector<std::string>& candidates)
{
    int i = RandomIndex(static_cast<int>(candidates.size()));
    candidates[i] = candidates.back();
    candidates.pop_back();
}

std::vector<std::string> ChooseKinds(ObjectWeakPointer<XmlElement> options, ObjectWeakPointer<XmlElement> xe,
                                     const Databases& databases)
{
    int fewest = options->GetIntAttribute("fishKindMin");
    int most = options->GetIntAttribute("fishKindMax");
    std::vector<std::string> required;
    ObjectWeakPointer<XmlElement> minimum = xe->GetFirstChildElement("minimum");
    ASSERT_TEXT(minimum != NULL, "the stocking needs its \"minimum\" fish");
    for (int n = 1; minimum != NULL && minimum->HasAttribute("fish" + std::to_string(n)); ++n)
        required.push_back(minimum->GetStringAttribute("fish" + std::to_string(n)));

    // The kinds the player owns, tank by tank.
    std::vector<std::string> candidates;
    for (int tank = 0; tank < TANKS; ++tank)
        for (const auto& stock : databases[tank])
            if (PermanentStorage::GetLocalIntOrDef(TankStoreKeys::FishAmount(std::to_string(tank + 1), stock.first),
                                                   0) > 0)
                candidates.push_back(stock.first);
    for (const std::string& id : required)
        if (int(candidates.size()) < fewest && std::find(candidates.begin(), candidates.end(), id) == candidates.end())
            candidates.push_back(id);
    while (int(candidates.size()) > most)
        RemoveRandom(candidates);
    int n = static_cast<int>(candidates.size());
    int lo = std::max(n / 2, LEAST_KINDS_KEPT);
    int kept = lo + RandomIndex(n - lo);
    while (int(candidates.size()) > kept && !candidates.empty())
        RemoveRandom(candidates);
    return candidates;
}

void AddBackgroundDecorations(ObjectWeakPointer<XmlElement> variables, ObjectWeakPointer<XmlElement> layout)
{
    std::string order = variables->GetStringAttributeOrDef("order", NO_BACKGROUND);
    if (order == NO_BACKGROUND)
        return;
    int amount = variables->GetIntAttribute("amount");
    std::string next = PermanentStorage::GetLocalString(order);
    ObjectWeakPointer<XmlElement> decorations = TemplateLib::GetTemplate("BackGround" + next + "Template");
    if (decorations != NULL)
        for (ObjectWeakPointer<XmlElement> child = decorations->GetFirstChildElement(); child != NULL;
             child = child->GetNextElement())
            layout->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement(child)));
    int number = 0;
    std::sscanf(next.c_str(), "%d", &number);
    ++number;
    if (number > amount)
        number = 1;
    PermanentStorage::SetLocalString(order, std::to_string(number));
}

} // namespace

BackGroundDefinition::BackGroundDefinition(ObjectWeakPointer<XmlElement> xe) : Definition(xe)
{
    ObjectWeakPointer<XmlElement> variables = xe->GetFirstChildElement("variables");
    ObjectWeakPointer<XmlElement> options = xe->GetFirstChildElement("options");
    ASSERT_TEXT(variables != NULL && options != NULL, "the stocking needs its \"variables\" and \"options\"");
    if (variables == NULL || options == NULL)
        return;
    std::string zOrder = variables->GetStringAttribute("zOrder");
    Databases databases = CopyDatabases();

    std::vector<std::string> kinds;
    if (options->HasAttribute("only")) {
        std::string only = options->GetStringAttribute("only");
        kinds.push_back(only);
        FishStock* stock = FindStock(databases, only);
        ASSERT_TEXT(stock != nullptr, "only=\"" + only + "\" names a fish no fish database holds");
        if (stock != nullptr)
            *stock = FishStock{1, 1};
    } else {
        kinds = ChooseKinds(options, xe, databases);
    }

    // The old layout of the tank goes.
    ObjectSmartPointer<XmlElement> layout(new XmlElement("ZOrderControlState"));
    for (const std::string& id : kinds) {
        // A kind no shop sells is not stocked.
        FishStock* stock = FindStock(databases, id);
        if (stock == nullptr)
            continue;
        int count = stock->least + RandomIndex(stock->most + 1 - stock->least);
        for (int i = 0; i < count; ++i) {
            ObjectSmartPointer<XmlElement> fish(new XmlElement("FishControl"));
            fish->SetAttribute("name", id);
            layout->AddChildNode(fish);
        }
    }
    AddBackgroundDecorations(variables, layout);
    PermanentStorage::SetLocalXml(zOrder, layout);
}
