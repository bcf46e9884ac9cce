#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/tank/scene/FishTank.h"

#include <string>
#include <vector>

class ZOrderClientControl;

// What a fish needs of the tank scene that holds it, beyond the bounds of
// FishTank: the other clients (plants to hide by, volumes to pass), the
// marked fish, the two-call removal, the tank's colour for fog and the tank's
// own message receiver. The scene owns its fish and outlives them.
class FishScene : public FishTank {
public:
    // Every client of the scene, in scene order.
    virtual std::vector<ObjectWeakPointer<ZOrderClientControl>> GetClients() const = 0;
    // The tank's list of fish of one kind (the template name before
    // "ControlTemplate"), in the order the tank keeps it.
    virtual std::vector<ObjectWeakPointer<ZOrderClientControl>> GetFishOfKind(const std::string& kind) const = 0;
    // A fish that has left the tank asks to be removed after this frame's updates.
    virtual void RemoveFish(ZOrderClientControl* fish) = 0;
    // The one fish showing its love for a plant; empty for none.
    virtual ObjectWeakPointer<ZOrderClientControl> GetMarkedFish() const = 0;
    virtual void SetMarkedFish(ObjectWeakPointer<ZOrderClientControl> fish) = 0;
    // The colour the device fog has between clients.
    virtual Color GetTankColor() const = 0;
    // Whether the client may move between the two depth fractions without
    // passing through another client whose depth lies between them.
    virtual bool IsDepthChangeFree(ZOrderClientControl& client, float fromDepth, float toDepth) = 0;
    // A message to the tank's own receiver.
    virtual void SendToTank(const std::string& message) = 0;
};
