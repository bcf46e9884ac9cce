/*
 * Turns text messages into changes to the tank. ReceiveMessage matches the text, cuts off a known
 * prefix and hands the remainder to a handler, while ReceiveMessageReply answers a query with a
 * text. The handlers share _clients, the list of what stands in the tank, _fishMap, which files
 * clients under their kind, and _activeControl, the item being handled. A plant put in by
 * AddByKind stays in _activeControl, which TakeBackChosenOne expects to find set and then empties.
 * CommandFrontFish and StartEffectOnWaterPlant work as a pair through _commandedFish.
 */
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/comforts/MedicComfort.h"
#include "game/tank/plants/BottomControl.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/tank/talk/BetaScriptReceiver.h"
#include "game/tank/talk/ShopScreenReceivers.h"
#include "game/tank/talk/TankStoreKeys.h"
#include "game/widgets/AquariumBottomReceiver.h"
#include "game/widgets/BasketReceiver.h"
#include "game/widgets/TutorialReceiver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// What the shop, the tutorial, the plants and the scripts tell the tank.

namespace {

// Joined to a kind to get its template name: the kind "Guppy" means "GuppyControlTemplate".
// AddByKind and SellOneOfKind both build the name this way, while _fishMap is keyed by the bare
// kind.
const char* const TEMPLATE_SUFFIX = "ControlTemplate";
// Hearts go to the fish around a bought device, and to this many at least.
constexpr float HEARTS_RADIUS = 250.0f;
constexpr int LEAST_HEARTS = 4;
// A scare reaches the fish this near, in pixels and in depth.
constexpr float SCARE_RADIUS = 250.0f;
constexpr float SCARE_DEPTH = 0.2f;

// On a match rest gets the text after the prefix, so "fish command hide" with the prefix "fish
// command " leaves "hide". Without a match rest keeps its old value. A text shorter than the
// prefix simply compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix, std::string& rest)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    rest = text.substr(prefix.size());
    return true;
}

bool IsPlant(ZOrderClientControl* client) { return client->GetTemplateName() == ZOrderControl::WATER_PLANT; }

// Measured on the screen plane from the client's left and top; depth plays no part, so a caller
// that cares about depth must test it separately.
float Distance(ZOrderClientControl* client, int x, int y)
{
    return std::hypot(client->GetLeft() - float(x), client->GetTop() - float(y));
}

} // namespace

void ZOrderControl::ReceiveMessage(const std::string& message)
{
    // One string serves all the prefix branches, because StartsWith writes to it just when it
    // matches and that branch is then the one taken.
    std::string rest;
    if (message == "clear") {
        // The list and the map hold the same clients, so they are emptied together; a client left
        // in one of them would still be counted or given orders.
        _clients.clear();
        _fishMap.clear();
    } else if (message == "exit from shop") {
        _helpQueue.Clear();
        _moverQueue.Clear();
    } else if (message == "write to log") {
        _logQueue.Add(BetaScriptReceiver::POST_LUA_NAME, BetaScriptReceiver::COMMIT, 0, false);
    } else if (message == AquariumBottomReceiver::BASKET_OUT) {
        _iconMode = false;
    } else if (message == AquariumBottomReceiver::CLEAR_REMINDER) {
        _moverQueue.Clear();
    } else if (StartsWith(message, "fish command ", rest)) {
        CommandFrontFish(rest);
    } else if (message == "start effect on waterplant") {
        StartEffectOnWaterPlant();
    } else if (StartsWith(message, AquariumBottomReceiver::ADD, rest)) {
        AddByKind(rest);
    } else if (StartsWith(message, AquariumBottomReceiver::SUB, rest)) {
        SellOneOfKind(rest);
    } else if (message == AquariumBottomReceiver::REMOVE_CHOSEN) {
        TakeBackChosenOne(false);
    } else if (message == AquariumBottomReceiver::RESTORE_CHOSEN) {
        TakeBackChosenOne(true);
    } else if (StartsWith(message, AquariumBottomReceiver::COMFORT, rest)) {
        ShowHearts(rest);
    } else if (StartsWith(message, AquariumBottomReceiver::RECOUNT, rest)) {
        Recount(rest);
    } else if (StartsWith(message, AquariumBottomReceiver::COUNT_DECORATIONS, rest)) {
        CountDecorations(rest);
    } else if (StartsWith(message, AquariumBottomReceiver::SHOP, rest)) {
        HandleShopMessage(rest);
    } else if (message == "Change Aquarium") {
        ChangeAquarium();
    } else if (StartsWith(message, AquariumBottomReceiver::ACTION, rest)) {
        ScareNearFish(rest);
    } else if (message == AquariumBottomReceiver::GET_PILL) {
        GetMedic().StartPill();
    } else {
        // Texts that no branch knows go on to the base class.
        MessageReceiver::ReceiveMessage(message);
    }
}

// Gives the icon of the active item and an empty string for other queries or when nothing is
// active. Asking has a side effect: it turns on _iconMode, which stays on until the BASKET_OUT
// message clears it.
std::string ZOrderControl::ReceiveMessageReply(const std::string& query)
{
    if (query != AquariumBottomReceiver::ICON_TEXTURE_ID || _activeControl == NULL)
        return std::string();
    auto* item = dynamic_cast<BottomControl*>(_activeControl.GetUnchecked());
    ASSERT_TEXT(item != nullptr, "_activeControl.InstanceOf<BottomControl>()");
    if (item == nullptr)
        return std::string();
    _iconMode = true;
    return item->GetIconTextureId();
}

// Picks the fish with the greatest depth value, leaving out plants and the active item. The chosen
// fish is remembered so that StartEffectOnWaterPlant can make it react later.
void ZOrderControl::CommandFrontFish(const std::string& command)
{
    ObjectSmartPointer<ZOrderClientControl> front;
    float frontDepth = 0;
    for (ObjectSmartPointer<ZOrderClientControl>& client : _clients) {
        if (IsPlant(client.GetUnchecked()) || client.GetUnchecked() == _activeControl.GetUnchecked())
            continue;
        float depth = client->GetDepth();
        // With >= a tie goes to the later client in the list: depths 0.4, 0.9, 0.9 choose the
        // third. The search starts from 0, so a client with a negative depth is not chosen.
        if (depth >= frontDepth) {
            frontDepth = depth;
            front = client;
        }
    }
    if (front == NULL)
        return;
    front->ExecuteCommand(command);
    _commandedFish = front;
}

// Second half of the fear effect that StartFearEffect prepares. Without a waiting plant the
// message does nothing, and the commanded fish is left as it was.
void ZOrderControl::StartEffectOnWaterPlant()
{
    if (_fearEffectPlant != NULL) {
        ObjectWeakPointer<ZOrderClientControl> plant = _fearEffectPlant;
        // The member is emptied before the order goes out, so a repeated message, even one sent
        // from inside the order, finds no plant and cannot start the effect twice. The fish below
        // is handled the same way.
        _fearEffectPlant = ObjectWeakPointer<ZOrderClientControl>();
        plant->ExecuteCommand("startEffect");
        if (_commandedFish != NULL) {
            ObjectWeakPointer<ZOrderClientControl> fish = _commandedFish;
            _commandedFish = ObjectWeakPointer<ZOrderClientControl>();
            fish->ExecuteCommand("show wish emotion_what");
        }
    }
}

void ZOrderControl::AddByKind(const std::string& kind)
{
    ObjectSmartPointer<XmlElement> instance = TemplateLib::TryGetTemplate(kind + TEMPLATE_SUFFIX, true);
    // A kind without a template is ignored, and neither the list nor the map changes.
    if (instance == NULL)
        return;
    // Such a plant gets this child node before CreateControl reads the element; added afterwards
    // it would come too late for the creation.
    if (instance->NameRef() == "ExtendedWaterPlantControl")
        instance->AddChildNode(ObjectSmartPointer<XmlElement>(new XmlElement("createInDragging")));
    ObjectSmartPointer<Control> control = CreateControl(ObjectWeakPointer<Control>(this), instance);
    ASSERT_TEXT(control.IsKindOf<ZOrderClientControl>(), "'" + instance->NameRef() + "' is no tank client");
    if (control == NULL || !control.IsKindOf<ZOrderClientControl>())
        return;
    ObjectSmartPointer<ZOrderClientControl> client = control.DynamicCast<ZOrderClientControl>();
    _clients.push_back(client);
    ASSERT_TEXT(_activeControl == NULL, "_activeControl == NULL");
    // Set for fish and plants alike, then taken back below for whatever is not a plant. A plant
    // keeps the place because it still has to be dragged to its spot.
    _activeControl = client;
    instance->SetTreeVisited();
    _fishMap[kind].push_back(client);

    if (!IsPlant(client.GetUnchecked())) {
        _activeControl = ObjectWeakPointer<ZOrderClientControl>();
        ++_fishCount;
    } else {
        client->ExecuteCommand("dragIn");
        // The help is shown once: the key counts as true until it is written as false here. During
        // the tutorial the whole block is skipped, so the help is not used up and is still due at
        // the first plant added afterwards.
        if (PermanentStorage::GetLocalBoolOrDef(TankStoreKeys::SHOW_MOUSE_HELP, true) &&
            !PermanentStorage::GetLocalBoolOrDef(TutorialReceiver::IN_TUTORIAL_KEY, false)) {
            SendToShopPart(ShopScreenReceivers::MOUSE_HELP_MOVER_NAME, MoverReceiver::MOVE_TO_IN);
            SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::ShowHelp(BasketReceiver::CANCEL));
            PermanentStorage::SetLocalBool(TankStoreKeys::SHOW_MOUSE_HELP, false);
        }
    }
    if (IsTutorialStep(TutorialReceiver::DRAG_IN_STEP))
        MessageServer::SendMessage(TutorialReceiver::NAME, TutorialReceiver::NEXT);
}

// Sells the client of this kind that is nearest to the reference point of DistanceToReference. If
// none is found, the map stays as it is.
void ZOrderControl::SellOneOfKind(const std::string& kind)
{
    std::string templateName = kind + TEMPLATE_SUFFIX;
    // The tank's width is the limit as well as the starting value: in a tank from 0 to 1000 a
    // client at distance 1000 or more is not chosen.
    float best = GetMaxX() - GetMinX();
    ObjectSmartPointer<ZOrderClientControl> chosen;
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        // Comes before the kind is tested, so all clients lose their partner, not just those of
        // the kind being sold.
        client->SetPartner(ObjectWeakPointer<ZOrderClientControl>());
        if (client->GetTemplateName() != templateName)
            continue;
        float distance = DistanceToReference(client.GetUnchecked());
        if (distance < best) {
            best = distance;
            chosen = client;
        }
    }
    if (chosen == NULL)
        return;
    chosen->ExecuteCommand("start sell");
    // The client leaves the map at once, so the next Recount no longer includes it. It is not
    // taken out of _clients here.
    auto& ofKind = _fishMap[kind];
    ZOrderClientControl* sold = chosen.GetUnchecked();
    auto entry = std::find_if(ofKind.begin(), ofKind.end(), [sold](const ObjectSmartPointer<ZOrderClientControl>& c) {
        return c.GetUnchecked() == sold;
    });
    ASSERT_TEXT(entry != ofKind.end(), "r != _fishMap[message].end()");
    if (entry != ofKind.end())
        ofKind.erase(entry);
}

// Ends the handling of the active item. With restore the item stays in the tank and is told to go
// back; without it the item leaves the list.
void ZOrderControl::TakeBackChosenOne(bool restore)
{
    ASSERT_TEXT(_activeControl != NULL, "_activeControl != NULL");
    if (_activeControl == NULL)
        return;
    _selling = false;
    ZOrderClientControl* item = _activeControl.GetUnchecked();
    auto found = _clients.end();
    for (auto client = _clients.begin(); client != _clients.end(); ++client) {
        if (client->GetUnchecked() != item)
            continue;
        ASSERT_TEXT(found == _clients.end(), "!found");
        found = client;
    }
    ASSERT_TEXT(found != _clients.end(), "found");
    // Holds a reference past the erase, so the item is still alive when _activeControl is emptied
    // at the end.
    ObjectSmartPointer<ZOrderClientControl> kept;
    if (found != _clients.end()) {
        kept = *found;
        if (restore)
            kept->ExecuteCommand("backtrace");
        else
            _clients.erase(found);
    }
    _activeControl = ObjectWeakPointer<ZOrderClientControl>();
}

// Orders hearts from the fish near the point, then tops up from the front of the list if too few
// were near. With one near fish, up to three more orders follow; with four or more the second loop
// does not run.
void ZOrderControl::ShowHearts(const std::string& point)
{
    int x = 0;
    int y = 0;
    AquariumBottomReceiver::ReadComfort(point, x, y);
    ClientList clients = _clients;
    int count = 0;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        if (!IsPlant(client.GetUnchecked()) && Distance(client.GetUnchecked(), x, y) < HEARTS_RADIUS) {
            client->ExecuteCommand("show harts");
            ++count;
        }
    }
    for (auto client = clients.begin(); count < LEAST_HEARTS && client != clients.end(); ++client) {
        if (IsPlant(client->GetUnchecked()))
            continue;
        (*client)->ExecuteCommand("show harts");
        ++count;
    }
}

// Writes into each child of the stored variable how many clients the map holds for the kind the
// child is named after.
void ZOrderControl::Recount(const std::string& variable)
{
    ObjectWeakPointer<XmlElement> counts = PermanentStorage::GetLocalXml(variable);
    ASSERT_TEXT(counts != NULL, "the tank recounts a missing variable \"" + variable + "\"");
    if (counts == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> child = counts->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement())
        child->SetIntAttribute("amount", static_cast<int>(_fishMap[child->NameRef()].size()));
}

// A decoration counts in the tank it stands in: the floor items are counted
// by their shop ids, not by the kinds of the fish map, which keeps no item
// read back from the layout and keeps a sold one until the layout is read
// again.
void ZOrderControl::CountDecorations(const std::string& variable)
{
    ObjectWeakPointer<XmlElement> counts = PermanentStorage::GetLocalXml(variable);
    ASSERT_TEXT(counts != NULL, "the tank counts its decorations into a missing variable \"" + variable + "\"");
    if (counts == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> child = counts->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        int amount = 0;
        for (const ObjectSmartPointer<ZOrderClientControl>& client : _clients) {
            // Clients that are not floor items fail the cast and are passed over. A shop id with
            // no match gets 0, which also overwrites an old amount.
            auto* item = dynamic_cast<BottomControl*>(client.GetUnchecked());
            if (item != nullptr && item->GetShopId() == child->NameRef())
                ++amount;
        }
        child->SetIntAttribute("amount", amount);
    }
}

void ZOrderControl::HandleShopMessage(const std::string& message)
{
    std::string name;
    if (StartsWith(message, AquariumBottomReceiver::GET_FROM, name)) {
        _shopState = ObjectSmartPointer<XmlElement>(new XmlElement(PermanentStorage::GetLocalXml(name)));
        _shopState->SetTreeVisited();
    } else if (StartsWith(message, AquariumBottomReceiver::SET_IN, name)) {
        // If no state was taken up by GET_FROM before, an empty "shopState" element is stored, so
        // the variable is written either way.
        PermanentStorage::SetLocalXml(name, _shopState != NULL
                                                ? ObjectSmartPointer<XmlElement>(new XmlElement(_shopState))
                                                : ObjectSmartPointer<XmlElement>(new XmlElement("shopState")));
    } else {
        ASSERT_TEXT(false, "the <ZOrderControl> element \"" + GetReceiverName() + "\" knows no shop message \"" +
                               message + "\"");
    }
}

// Does nothing when the layout name is unchanged. Otherwise the order matters: BeforePlayerChange
// runs while _layoutVariableName still names the old tank, and TakeUpLayout runs once it names the
// new one.
void ZOrderControl::ChangeAquarium()
{
    std::string name = BuildLayoutVariableName();
    if (name == _layoutVariableName)
        return;
    BeforePlayerChange();
    _layoutVariableName = name;
    TakeUpLayout();
}

void ZOrderControl::ScareNearFish(const std::string& point)
{
    int x = 0;
    int y = 0;
    float z = 0;
    AquariumBottomReceiver::ReadAction(point, x, y, z);
    std::string order = "run away " + std::to_string(x) + "," + std::to_string(y);
    // The copy keeps the walk valid and the clients alive if an order changes the map. It covers
    // all kinds in the map, plants included.
    FishMap kinds = _fishMap;
    for (auto& kind : kinds)
        for (ObjectSmartPointer<ZOrderClientControl>& client : kind.second)
            if (Distance(client.GetUnchecked(), x, y) < SCARE_RADIUS && std::fabs(client->GetDepth() - z) < SCARE_DEPTH)
                client->ExecuteCommand(order);
}
