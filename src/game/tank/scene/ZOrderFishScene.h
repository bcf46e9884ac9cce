/*
 * Presents a ZOrderControl to its fish through the FishScene interface, so that code holding the
 * view depends on that interface and not on the whole control. The view stores no fish, bounds or
 * mark of its own, just a reference to the tank. Fish are handed out as weak pointers, which do
 * not keep them alive.
 */
#pragma once
#include "game/tank/scene/FishScene.h"

class ZOrderControl;

// The tank scene control as its fish see it.
class ZOrderFishScene : public FishScene {
public:
    // The tank owns the fish that hold this view, so it outlives them.
    explicit ZOrderFishScene(ZOrderControl& tank) : _tank(tank) {}

    float GetMinX() const override;
    float GetMaxX() const override;
    float GetMinZ() const override;
    float GetMinY() const override;
    float GetMaxY() const override;
    float GetInvisibleMinX() const override;
    float GetInvisibleMaxX() const override;
    std::vector<Vector3> GetInterestPoints() const override;
    bool IsTutorial() const override;

    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetClients() const override;
    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetFishOfKind(const std::string& kind) const override;
    void RemoveFish(ZOrderClientControl* fish) override;
    ObjectWeakPointer<ZOrderClientControl> GetMarkedFish() const override;
    void SetMarkedFish(ObjectWeakPointer<ZOrderClientControl> fish) override;
    Color GetTankColor() const override;
    bool IsDepthChangeFree(ZOrderClientControl& client, float fromDepth, float toDepth) override;
    void SendToTank(const std::string& message) override;

private:
    // A reference cannot be re-bound, so a view serves one tank for life and cannot be assigned.
    ZOrderControl& _tank;
};
