/*
 * Drives the tank frame by frame and hands out orders to its clients when timers run out. Update
 * advances the effects, queues and background, then the clients, and last the wish and action
 * timers, which lead to ShowWish and RunAction. Orders are texts given to ExecuteCommand, whose
 * bool answer also serves as a reply to questions such as "group ready". Choices of a single fish
 * go through FindNearest, which ranks clients by DistanceToReference. Loops that give orders walk
 * a copy of _clients, since an order may change the list.
 */
#include "game/app/messages/MessageServer.h"
#include "game/gui/motion/MoverReceiver.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/scene/RandomIndex.h"
#include "game/tank/scene/ZOrderControl.h"
#include "game/tank/talk/ShopScreenReceivers.h"
#include "game/widgets/BasketReceiver.h"
#include "game/tank/talk/ShopStoreKeys.h"
#include "game/tank/talk/TankStoreKeys.h"

#include <cmath>
#include <vector>

// The tank's frame and the orders it gives its fish on its timers.

namespace {

constexpr float GROUP_PERIOD = 30.0f;
// Wishes and orders go to the fish nearest this depth at the middle of the floor.
constexpr float REFERENCE_DEPTH = 300.0f;
// Fish above this line are hidden by the wish cloud's room at the top.
constexpr float WISH_LINE = 450.0f;
// Starting value for the search in FindNearest, far beyond distances on the screen, so the first
// client that qualifies replaces it.
constexpr float FAR_DISTANCE = 100000000.0f;

bool ZOrderControlOrdersIsPlant(ZOrderClientControl* client)
{
    return client->GetTemplateName() == ZOrderControl::WATER_PLANT;
}

} // namespace

// Shop parts may be absent, and a text for a receiver that is not registered is dropped.
void ZOrderControl::SendToShopPart(const std::string& receiver, const std::string& text)
{
    if (MessageServer::IsReceiver(receiver))
        MessageServer::SendMessage(receiver, text);
}

void ZOrderControl::Update(float dt)
{
    _effects.Update(dt);
    _helpQueue.Update(dt);
    _logQueue.Update(dt);
    _caustics->Update(dt);
    UpdateComforts(dt);
    UpdateLamp(dt);
    ZOrderBackground::Update(dt);
    _moverQueue.Update(dt);
    // An armed pick becomes a drag once the mouse has left the spot where it was pressed; a plain
    // click sends nothing.
    if (_isArmed && !(GetLastMousePos() == _pickPos))
        SendFirstDragMessages();
    // Counts down just while above zero, so a timer at zero or below stays off until something
    // sets it again.
    if (_groupTimer > 0) {
        _groupTimer -= dt;
        if (_groupTimer <= 0) {
            RunGroupAttempts();
            _groupTimer = GROUP_PERIOD;
        }
    }

    // A client may change the scene from its update (a sold fish, a cleared
    // tank): walk a copy, which also keeps every client alive for its turn.
    ClientList clients = _clients;
    _isWalkingClients = true;
    struct WalkEnd {
        bool& walking;
        ~WalkEnd() { walking = false; }
    } walkEnd{_isWalkingClients};
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        client->Update(dt);
    // Cleared by hand because WalkEnd acts at the end of the whole function, and the removals must
    // run with the flag already down. WalkEnd covers the case that a client's update throws.
    _isWalkingClients = false;
    CompleteRemovals();

    _wishTimer -= dt;
    if (_wishTimer <= 0) {
        // The timer restarts from the full period and the overshoot is dropped: with 0.1 left and
        // a dt of 0.3 it goes to the period, not to 0.2 less. A long frame thus brings one wish,
        // not several. The action timer works alike.
        _wishTimer = _wishPeriod;
        ShowWish();
    }
    _actionTimer -= dt;
    if (_actionTimer <= 0) {
        _actionTimer = _actionPeriod;
        RunAction(GetNextLine());
    }
}

void ZOrderControl::SendFirstDragMessages()
{
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        client->ExecuteCommand("stop if study");
    if (!PermanentStorage::GetLocalBoolOrDef(ShopStoreKeys::MOVE_MODE, false))
        SendToShopPart(ShopScreenReceivers::SHOP_MOVER_NAME, MoverReceiver::MOVE_TO_OUT);
    // The basket is switched to selling before it is moved in, so it does not arrive in another
    // mode.
    SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::Mode(BasketReceiver::SELL));
    SendToShopPart(ShopScreenReceivers::SELL_MOVER_NAME, MoverReceiver::MOVE_TO_IN);
    // The help on selling by dragging is shown once per player.
    if (PermanentStorage::GetLocalBoolOrDef(TankStoreKeys::SHOW_SELL_MOUSE_HELP, true)) {
        _helpQueue.Clear();
        SendToShopPart(ShopScreenReceivers::MOUSE_HELP_MOVER_NAME, MoverReceiver::MOVE_TO_IN);
        SendToShopPart(ShopScreenReceivers::SELL_TARGET_NAME, BasketReceiver::ShowHelp(BasketReceiver::SELL));
        PermanentStorage::SetLocalBool(TankStoreKeys::SHOW_SELL_MOUSE_HELP, false);
    }
}

// Asks randomly picked kinds to form groups. With 8 kinds the goal is 8 / 4 + 1 = 3 groups, and
// the loop gives up after 8 / 2 + 1 = 5 failures. Each turn lowers attempts or raises tries, so it
// must end. The same kind may be drawn more than once.
void ZOrderControl::RunGroupAttempts()
{
    int kinds = static_cast<int>(_fishMap.size());
    // No kinds, nothing to pick a kind from.
    if (kinds == 0)
        return;
    int attempts = kinds / 4 + 1;
    int tries = 1;
    while (attempts > 0 && tries <= kinds / 2 + 1) {
        auto entry = _fishMap.begin();
        std::advance(entry, RandomIndex(kinds));
        // A group needs two fish; kinds with one or none count as a failed try.
        if (entry->second.size() >= 2) {
            // Keep the fish alive through its answer, whatever it does to the map.
            ObjectSmartPointer<ZOrderClientControl> first = entry->second.front();
            if (first->ExecuteCommand("try create group"))
                --attempts;
            else
                ++tries;
        } else {
            ++tries;
        }
    }
}

// Distance to the middle of the tank at _minY and depth 1. Depth is scaled by 300 to weigh like
// pixels: a client 200 to the side, at _minY and depth 0.5, has dz = -150 and so a distance of
// 250.
float ZOrderControl::DistanceToReference(ZOrderClientControl* client) const
{
    float dx = client->GetLeft() - (GetMinX() + GetMaxX()) * 0.5f;
    float dy = client->GetTop() - _minY;
    float dz = client->GetDepth() * REFERENCE_DEPTH - REFERENCE_DEPTH;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Returns the nearest client that passes the test and lies below WISH_LINE, or an empty pointer.
// The test runs first, so one that gives an order reaches clients that are then refused for their
// height.
template <class Test>
ObjectWeakPointer<ZOrderClientControl> ZOrderControl::FindNearest(Test qualifies)
{
    float best = FAR_DISTANCE;
    ObjectWeakPointer<ZOrderClientControl> chosen;
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        if (!qualifies(client.GetUnchecked()))
            continue;
        float distance = DistanceToReference(client.GetUnchecked());
        if (distance < best && client->GetTop() < WISH_LINE) {
            best = distance;
            chosen = client;
        }
    }
    return chosen;
}

void ZOrderControl::ShowWish()
{
    ObjectWeakPointer<ZOrderClientControl> chosen = FindNearest([](ZOrderClientControl* client) {
        return !ZOrderControlOrdersIsPlant(client) && client->ExecuteCommand("group ready");
    });
    if (chosen != NULL)
        chosen->ExecuteCommand("show wish");
}

// Carries out one action by name; a name it does not know does nothing. Eating needs the feeder
// installed and healing the medic, otherwise the turn passes unused.
void ZOrderControl::RunAction(const std::string& action)
{
    auto anyFish = [](ZOrderClientControl* client) { return !ZOrderControlOrdersIsPlant(client); };
    if (action == "eat" || action == "medic") {
        bool eat = action == "eat";
        if (!IsInstalled(eat ? FEEDER : MEDIC))
            return;
        ObjectWeakPointer<ZOrderClientControl> chosen = FindNearest(anyFish);
        if (chosen == NULL)
            return;
        chosen->ExecuteCommand(eat ? "eat 3..4" : "medic 3..4");
        // The pointer is weak and the first order may have removed the fish, so it is tested again
        // before the second.
        if (chosen != NULL)
            chosen->ExecuteCommand(eat ? "show wish wish_eat" : "show wish wish_medic");
    } else if (action == "effect") {
        StartFearEffect();
    } else if (action == "hidingGame") {
        RunGame("hide 3..4");
    } else if (action == "goGame") {
        RunGame("swim 20");
    }
}

void ZOrderControl::StartFearEffect()
{
    std::vector<ObjectSmartPointer<ZOrderClientControl>> candidates;
    ClientList clients = _clients;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients)
        if (ZOrderControlOrdersIsPlant(client.GetUnchecked()) && client->ExecuteCommand("is effect?"))
            candidates.push_back(client);
    if (candidates.empty())
        return;
    // Forgets a fish commanded earlier, so that StartEffectOnWaterPlant makes just a fish
    // commanded during this effect react.
    _commandedFish = ObjectWeakPointer<ZOrderClientControl>();
    ObjectSmartPointer<ZOrderClientControl> plant = candidates[RandomIndex(static_cast<int>(candidates.size()))];
    // Set before the order, so a message sent from inside it already finds the plant. If the plant
    // refuses, the member is emptied again.
    _fearEffectPlant = plant;
    if (!plant->ExecuteCommand("start fear effect"))
        _fearEffectPlant = ObjectWeakPointer<ZOrderClientControl>();
}

// Starts a game for two. Old partners are cleared on all clients first, so no pair from an earlier
// game remains.
void ZOrderControl::RunGame(const std::string& order)
{
    ClientList clients = _clients;
    std::vector<ObjectSmartPointer<ZOrderClientControl>> candidates;
    for (ObjectSmartPointer<ZOrderClientControl>& client : clients) {
        client->SetPartner(ObjectWeakPointer<ZOrderClientControl>());
        if (!ZOrderControlOrdersIsPlant(client.GetUnchecked()))
            candidates.push_back(client);
    }
    // From the back of the list: the first fish that takes the order leads,
    // the one before it follows.
    for (std::size_t i = candidates.size(); i-- > 1;) {
        // With four candidates the indexes asked are 3, 2 and 1. Index 0 has nobody before it to
        // follow, so it is not asked to lead, and with fewer than two fish no order is given.
        if (candidates[i]->ExecuteCommand(order)) {
            candidates[i - 1]->SetPartner(candidates[i]);
            return;
        }
    }
}
