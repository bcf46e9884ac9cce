#pragma once
#include "game/core/geometry/Color.h"
#include "game/tank/scene/FishScene.h"

#include <string>
#include <vector>

// A scene with the bounds of the shipped tanks and nothing in it: it stands in
// for the tank of a fish made outside every tank, after the failed check, so
// that nothing reads a missing tank; scenes that serve fish outside a real
// tank build on it and answer what they need for themselves.
class NoTankScene : public FishScene {
public:
    float GetMinX() const override { return SWIM_MIN_X; }
    float GetMaxX() const override { return SWIM_MAX_X; }
    float GetMinZ() const override { return 0; }
    float GetMinY() const override { return WATER_MIN_Y; }
    float GetMaxY() const override { return WATER_MAX_Y; }
    float GetInvisibleMinX() const override { return VIEW_MIN_X; }
    float GetInvisibleMaxX() const override { return VIEW_MAX_X; }
    std::vector<Vector3> GetInterestPoints() const override { return {}; }
    bool IsTutorial() const override { return false; }
    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetClients() const override { return {}; }
    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetFishOfKind(const std::string&) const override { return {}; }
    void RemoveFish(ZOrderClientControl*) override {}
    ObjectWeakPointer<ZOrderClientControl> GetMarkedFish() const override { return {}; }
    void SetMarkedFish(ObjectWeakPointer<ZOrderClientControl>) override {}
    Color GetTankColor() const override { return Color(); }
    bool IsDepthChangeFree(ZOrderClientControl&, float, float) override { return true; }
    void SendToTank(const std::string&) override {}

private:
    static constexpr float SWIM_MIN_X = -200;
    static constexpr float SWIM_MAX_X = 1000;
    static constexpr float WATER_MIN_Y = 60;
    static constexpr float WATER_MAX_Y = 500;
    static constexpr float VIEW_MIN_X = -80;
    static constexpr float VIEW_MAX_X = 880;
};
