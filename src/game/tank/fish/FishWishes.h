#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/curves/KeySpline.h"
#include "game/core/objects/Object.h"
#include "game/core/curves/SwayOscillator.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/textures/Texture.h"
#include "game/tank/talk/TankStoreKeys.h"

#include <string>
#include <vector>

// A fish's thought bubble: two small clouds and a large one rise from the
// fish one after another, the large one holding an icon of what the fish
// wants; after the show time they pop out again. While a set lives, the
// player's bool "FishWishVisible" is true.
class FishWishes : public Object {
public:
    static constexpr const char* VISIBLE_VARIABLE = TankStoreKeys::FISH_WISH_VISIBLE;
    static constexpr float SHOW_TIME = 4.0f;
    static constexpr float TUTORIAL_SHOW_TIME = 10.0f;
    // Small, middle and large cloud, then the icon.
    static constexpr int CLOUD_COUNT = 4;

    // kind: "Wish", "WaterPlant", "Fish" or "Comfort", which picks the clouds' colour.
    FishWishes(UsingPointer<Texture> icon, const std::string& kind, float showTime);
    ~FishWishes() noexcept override;

    void Update(float dt);
    // At the set's position, scaled; fromLeft (0..1) moves the clouds from
    // their places for a fish facing left to those for one facing right.
    void Draw(float scale, float fromLeft);
    // Every cloud has popped out: the fish drops the set.
    bool IsOver() const { return _clouds.empty(); }
    void SetPosition(FPoint position) { _position = position; }

    std::size_t GetCloudCount() const { return _clouds.size(); }
    // The texture of a cloud still showing, in cloud order.
    UsingPointer<Texture> GetCloudTexture(std::size_t index) const { return _clouds[index].texture; }
    // The cloud's delay has passed: it pops in (or out) or shows.
    bool HasCloudAppeared(std::size_t index) const
    {
        return _clouds[index].flare.IsFlaring() || _clouds[index].flare.HasFlared();
    }
    bool IsHiding() const { return _hiding; }

private:
    struct Cloud {
        FPoint leftOffset;
        FPoint rightOffset;
        UsingPointer<Texture> texture;
        FlarePosition flare;
        SwayOscillator sway;
        bool ending;
    };

    static FlarePosition PopIn(float delay);

    std::vector<Cloud> _clouds;
    float _showTime;
    bool _hiding = false;
    KeySpline _growth;
    FPoint _position;
};
