#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/fish/PenaltyFishSpeedSource.h"
#include "game/hiddenobject/fish/PenaltyBubble.h"
#include "game/hiddenobject/fish/PenaltyFish.h"

#include <list>

// The punishment of too many missed clicks, over the search field: up to
// three penalty fish and the bubbles they blow. The fish and bubbles take
// the clicks near them, so that a click there is neither a hit nor a miss.
// Once the last fish has left, the bubbles it left behind burst soon.
class PenaltyLayer : public Interface {
public:
    // The speeds are the level script's; they outlive the layer.
    explicit PenaltyLayer(PenaltyFishSpeedSource& speeds);
    ~PenaltyLayer() noexcept(false) override;

    void AddBubble(FPoint position);
    void Update(float dt);
    // The bubbles, then the fish over them.
    void Draw();
    // True when a fish near the point, or a floating bubble under it, took the click.
    bool HitTest(float x, float y);
    // Fills the layer up to three fish of the template "penaltyfish2".
    void SpawnFish(bool ignoresLifeTime);
    // The persona message has closed: the fishes' life times run.
    void ReleaseFish();

    const std::list<ObjectSmartPointer<PenaltyFish>>& GetFishes() const { return _fishes; }
    const std::list<ObjectSmartPointer<PenaltyBubble>>& GetBubbles() const { return _bubbles; }

    static constexpr int MAX_FISH = 3;
    static constexpr const char* FISH_TEMPLATE = "penaltyfish2";

private:
    PenaltyFishSpeedSource& _speeds;
    std::list<ObjectSmartPointer<PenaltyFish>> _fishes;
    std::list<ObjectSmartPointer<PenaltyBubble>> _bubbles;
};
