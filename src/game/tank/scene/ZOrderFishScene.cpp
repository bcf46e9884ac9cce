/*
 * Gives fish a view of the tank by passing calls on to _tank, so they need not know ZOrderControl
 * itself. It stores no copy of the tank's state; lists are built afresh for each call and hold
 * weak pointers.
 */
#include "game/tank/scene/ZOrderFishScene.h"

#include "game/tank/scene/ZOrderControl.h"

float ZOrderFishScene::GetMinX() const { return _tank.GetMinX(); }
float ZOrderFishScene::GetMaxX() const { return _tank.GetMaxX(); }
float ZOrderFishScene::GetMinZ() const { return _tank.GetMinZ(); }
float ZOrderFishScene::GetMinY() const { return _tank.GetMinY(); }
float ZOrderFishScene::GetMaxY() const { return _tank.GetMaxY(); }
float ZOrderFishScene::GetInvisibleMinX() const { return _tank.GetInvisibleMinX(); }
float ZOrderFishScene::GetInvisibleMaxX() const { return _tank.GetInvisibleMaxX(); }
std::vector<Vector3> ZOrderFishScene::GetInterestPoints() const { return _tank.GetInterestPoints(); }
bool ZOrderFishScene::IsTutorial() const { return _tank.IsTutorial(); }

std::vector<ObjectWeakPointer<ZOrderClientControl>> ZOrderFishScene::GetClients() const
{
    // A separate list, so the caller can walk it while the tank's own changes, but must expect
    // entries to become empty.
    std::vector<ObjectWeakPointer<ZOrderClientControl>> clients;
    for (const ObjectSmartPointer<ZOrderClientControl>& client : _tank.GetClients())
        clients.push_back(client);
    return clients;
}

std::vector<ObjectWeakPointer<ZOrderClientControl>> ZOrderFishScene::GetFishOfKind(const std::string& kind) const
{
    std::vector<ObjectWeakPointer<ZOrderClientControl>> fish;
    // Uses find because indexing would add an empty entry for an unknown kind; such a kind gives
    // an empty list.
    auto entry = _tank.GetFishMap().find(kind);
    if (entry != _tank.GetFishMap().end())
        for (const ObjectSmartPointer<ZOrderClientControl>& client : entry->second)
            fish.push_back(client);
    return fish;
}

// Looks up the tank's own pointer for the raw one; a fish not in the list is ignored.
void ZOrderFishScene::RemoveFish(ZOrderClientControl* fish)
{
    for (const ObjectSmartPointer<ZOrderClientControl>& client : _tank.GetClients())
        if (client.GetUnchecked() == fish) {
            _tank.RemoveFish(client);
            // Leaves at once, because the removal may change the list this loop is walking.
            return;
        }
}

ObjectWeakPointer<ZOrderClientControl> ZOrderFishScene::GetMarkedFish() const { return _tank.GetMarkedFish(); }

void ZOrderFishScene::SetMarkedFish(ObjectWeakPointer<ZOrderClientControl> fish) { _tank.SetMarkedFish(fish); }

Color ZOrderFishScene::GetTankColor() const { return _tank.GetColor(); }

// A direct call, so the tank has handled the message before this returns.
void ZOrderFishScene::SendToTank(const std::string& message) { _tank.ReceiveMessage(message); }

bool ZOrderFishScene::IsDepthChangeFree(ZOrderClientControl& client, float fromDepth, float toDepth)
{
    return _tank.IsDepthChangeFree(ObjectWeakPointer<ZOrderClientControl>(&client), fromDepth, toDepth);
}
