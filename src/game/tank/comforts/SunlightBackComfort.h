#pragma once
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/textures/Texture.h"
#include "game/tank/comforts/BaseComfort.h"
#include "game/tank/comforts/SunRay.h"

#include <list>
#include <memory>
#include <vector>

// The tank's lamp: soft additive rays hanging from above the tank into the
// water, appearing, drifting and fading all the time; for two seconds after
// the purchase new rays sparkle. Its variable is also the tank's light.
// The bright patch where the light comes through the surface is drawn once a
// frame for all rays together, where their tops gather and as strong as their
// light adds up: each ray's own patch, stacked ten deep, burnt the top of the
// tank white and cost more than the rays themselves.
class SunlightBackComfort : public BaseComfort {
public:
    // A ray's spline has this many sectors at most.
    static constexpr int SECTOR_COUNT = 4;
    static constexpr float BASE_LIFE = 2.5f;
    static constexpr float LIFE_SPREAD = 1.0f;
    static constexpr float PEAK_ALPHA = 0.75f;
    static constexpr float SPARKLE_TIME = 2.0f;
    static constexpr const char* SPARKLE_EFFECT = "BuySunlight";

    explicit SunlightBackComfort(ObjectWeakPointer<XmlElement> xe);

    void Show() override;
    void Refresh() override;
    void Update(float dt) override;
    void Draw() override;

    // The patch reaches its full strength when the rays' alphas add up to this.
    static constexpr float HOLE_FULL_LIGHT = 2.0f;

    Point GetHolePoint() const { return _holePoint; }
    const std::list<SunRay>& GetRays() const { return _rays; }
    bool IsSparkling() const { return _lightFlare && _lightFlare->IsFlaring(); }

private:
    // Where a ray hangs this frame: its top in screen pixels, its width factor,
    // its alpha and its tilt.
    struct RayPose {
        float x, y, width, alpha, tilt;
    };
    RayPose PoseOf(const SunRay& ray) const;
    void AddRay();
    void DrawHole(const std::vector<RayPose>& poses);
    void DrawRay(SunRay& ray, const RayPose& pose);

    float _minAngle, _maxAngle;
    float _minX, _maxX, _minY;
    int _usualMaxCount;
    float _usualMaxY;
    // Read with the data; only the upgraded depth is used (to scale alpha).
    int _upgradedMaxCount;
    float _upgradedMaxY;
    int _currentMaxCount = 0;
    float _currentMaxY;
    Point _holePoint;
    UsingPointer<Texture> _ray;
    UsingPointer<Texture> _hole;
    std::list<SunRay> _rays;
    std::unique_ptr<FlarePosition> _lightFlare;
};
