/*
 * Keeps a list of short-lived light rays, each with random splines for drift, width and alpha, and
 * draws them additively. AddRay adds at most one ray per call, and Update calls it once after
 * dropping the expired ones, so the list fills up over several frames. Draw works out one pose per
 * ray, merges all the poses into a single patch and then draws the rays from the same poses. While
 * _lightFlare, made by Show, is flaring, newly added rays can carry a sparkle.
 */
#include "game/tank/comforts/SunlightBackComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Random.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/particles/ParticleParameter.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float SCREEN_WIDTH = 800;
constexpr float SCREEN_HEIGHT = 600;
// Rays whose end lies this far below minY still glow a little.
constexpr float END_GLOW = 10;
// The ray's foot is lifted by this share of its slanted width.
constexpr float FOOT_LIFT = 0.2f;
// The x spline runs this much slower than the ray's life.
constexpr float DRIFT_SLOWDOWN = 30;
// A width factor is MIN_WIDTH plus a random share of WIDTH_SPREAD, so it runs from 1.2 to 1.999.
constexpr float MIN_WIDTH = 1.2f;
constexpr float WIDTH_SPREAD = 0.799f;
constexpr float SPARKLE_Y = -20;
// Light at this alpha adds under one grey level even where a picture is opaque.
constexpr float LEAST_VISIBLE_ALPHA = 1.0f / 255.0f;

float Degrees(float radians) { return radians * 180.0f / Math::PI; }
float SunlightBackComfortRadians(float degrees) { return degrees * Math::PI / 180.0f; }

} // namespace

SunlightBackComfort::SunlightBackComfort(ObjectWeakPointer<XmlElement> xe)
    : BaseComfort(xe), _ray(GetResourceManager().GetTexture("ray")), _hole(GetResourceManager().GetTexture("hole"))
{
    ObjectWeakPointer<XmlElement> rays = RequiredChild(xe, "rays");
    _minAngle = rays->GetFloatAttribute("minAngle");
    _maxAngle = rays->GetFloatAttribute("maxAngle");
    _minX = rays->GetFloatAttribute("minX");
    _maxX = rays->GetFloatAttribute("maxX");
    _minY = rays->GetFloatAttribute("minY");
    ObjectWeakPointer<XmlElement> usual = RequiredChild(rays, "usual");
    _usualMaxCount = usual->GetIntAttribute("maxCount");
    _usualMaxY = usual->GetFloatAttribute("maxY");
    ObjectWeakPointer<XmlElement> upgraded = RequiredChild(rays, "upgraded");
    _upgradedMaxCount = upgraded->GetIntAttribute("maxCount");
    _upgradedMaxY = upgraded->GetFloatAttribute("maxY");
    _currentMaxY = _usualMaxY;
    CheckEffect(SPARKLE_EFFECT);

    // Where the lines at the two extreme angles through minX and maxX meet:
    // every ray points away from there.
    float a = std::tan(SunlightBackComfortRadians(_maxAngle + 90));
    float b = std::tan(SunlightBackComfortRadians(90 - _minAngle));
    _holePoint.x = int(-(_minX + _maxX) / (a + b));
    _holePoint.y = int(SCREEN_HEIGHT - (float(_holePoint.x) - _minX) * b);
    // Called last because it may add a ray, which needs the limits read above. The class is named
    // outright since a virtual call made in a constructor does not reach further derived classes.
    SunlightBackComfort::Refresh();
}

void SunlightBackComfort::Show()
{
    AddRay();
    _currentMaxCount = _usualMaxCount;
    _currentMaxY = _usualMaxY;
    // IsSparkling asks this object, and AddRay asks IsSparkling as it creates a ray, so rays
    // already in the list gain no sparkle.
    _lightFlare = std::make_unique<FlarePosition>(SPARKLE_TIME, true, 0.0f, 0.0f, 0.0f);
}

void SunlightBackComfort::Refresh()
{
    BaseComfort::Refresh();
    if (!IsInstalled())
        return;
    _currentMaxCount = _usualMaxCount;
    AddRay();
    _lightFlare.reset();
}

void SunlightBackComfort::Update(float dt)
{
    BaseComfort::Update(dt);
    if (!IsInstalled())
        return;
    if (_lightFlare)
        _lightFlare->Update(dt);
    for (SunRay& ray : _rays)
        ray.time += dt;
    // Expired rays go before AddRay runs, so a freed place is filled in the same frame. It also
    // keeps time / life at 1 or less for the splines read while drawing.
    _rays.remove_if([](const SunRay& ray) { return ray.time > ray.life; });
    AddRay();
}

void SunlightBackComfort::AddRay()
{
    // The limit is 0 until Show, or Refresh on an installed device, sets it; until then no ray is
    // added.
    if (int(_rays.size()) >= _currentMaxCount)
        return;
    SunRay& ray = _rays.emplace_back();
    // With SECTOR_COUNT at 4 the remainder is taken by 1, so keys is 3 each time. The draw still
    // moves the random sequence on.
    int keys = Random::Rand() % (SECTOR_COUNT - 3) + 3;
    Random::Rand(); // drawn and unused: the sequence is tuned with it
    float r = float(Random::Rand()) * 0.999f / float(Random::RANDOM_MAX);
    // Life grows with the number of keys. For 3 keys it lies between 2.0 / 4 * 3 = 1.5 s and just
    // under 2.25 s, so it is never zero and can be divided by.
    ray.life = ((r - 0.5f) * LIFE_SPREAD + BASE_LIFE) / float(SECTOR_COUNT) * float(keys);
    ray.endY = RandomInRange(_minY, _currentMaxY);
    for (int i = 0; i < keys; ++i) {
        ray.x.addKey(RandomInRange(_minX, _maxX));
        // The first and last keys are 0, so a ray appears and vanishes without a jump; with three
        // keys it peaks at 0.75 halfway through its life.
        ray.alpha.addKey(i == 0 || i == keys - 1 ? 0.0f : PEAK_ALPHA);
        ray.width.addKey(MIN_WIDTH + float(Random::Rand()) * WIDTH_SPREAD / float(Random::RANDOM_MAX));
    }
    ray.x.CalculateGradient(false);
    ray.alpha.CalculateGradient(false);
    ray.width.CalculateGradient(false);
    ray.mirror = Random::Rand() % 2 == 0;
    if (IsSparkling() && !ray.mirror) {
        ParticleEffect* sparkle = ray.effects.Add(SPARKLE_EFFECT);
        sparkle->x = 0;
        sparkle->y = SPARKLE_Y;
        sparkle->Start();
    }
}

void SunlightBackComfort::Draw()
{
    if (!IsInstalled())
        return;
    // Poses are computed once and shared by the patch and the rays. DrawRay gets them by position,
    // so they must stay in list order and the list must not change in between.
    std::vector<RayPose> poses;
    poses.reserve(_rays.size());
    for (const SunRay& ray : _rays)
        poses.push_back(PoseOf(ray));
    DrawHole(poses);
    auto pose = poses.begin();
    for (SunRay& ray : _rays)
        DrawRay(ray, *pose++);
}

SunlightBackComfort::RayPose SunlightBackComfort::PoseOf(const SunRay& ray) const
{
    float t = ray.time / ray.life;
    // A whole life covers just the first thirtieth of the x spline, which keeps the sideways drift
    // slow. DrawRay must use the same slowdown to put the ray where its pose says.
    float x = ray.x.getGlobalFrame(t / DRIFT_SLOWDOWN);
    // The angle from the vertical of the line between the hole point and the ray's end: 50 across
    // and 100 along gives about 26.6 degrees.
    float tilt = Degrees(std::atan((x - float(_holePoint.x)) / (ray.endY - float(_holePoint.y))));
    // Depth is measured against the upgraded range even while the usual one is in use. With a
    // range of 100, a ray ending at minY gets 10 / 100 = 0.1, one 50 beyond it 0.6, and from 90 on
    // the factor stays at 1.
    float depth = std::min((ray.endY - _minY + END_GLOW) / (_upgradedMaxY - _minY), 1.0f);
    float width = ray.width.getGlobalFrame(t);
    float lift =
        std::fabs(std::sin(SunlightBackComfortRadians(tilt)) * float(_ray->GetRect().width)) * FOOT_LIFT * width;
    // Unmirrored rays are drawn mirrored about the screen's width.
    float screenX = ray.mirror ? x : SCREEN_WIDTH - x;
    return {screenX, ray.endY + lift, width, ray.alpha.getGlobalFrame(t) * depth, tilt};
}

void SunlightBackComfort::DrawHole(const std::vector<RayPose>& poses)
{
    float light = 0, x = 0, y = 0, width = 0;
    for (const RayPose& pose : poses) {
        // Rays without light are left out, so each weight in the sums below is positive.
        if (pose.alpha <= 0)
            continue;
        light += pose.alpha;
        x += pose.x * pose.alpha;
        y += pose.y * pose.alpha;
        width += pose.width * pose.alpha;
    }
    float alpha = std::min(light / HOLE_FULL_LIGHT, 1.0f);
    // Returning here also covers an empty list and keeps the divisions by light below away from
    // zero.
    if (alpha < LEAST_VISIBLE_ALPHA)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(alpha);
    // The patch sits at the average of the ray tops weighted by alpha. Alphas 0.75 and 0.25 at x
    // 100 and 300 give x = (75 + 75) / 1 = 150, with a patch alpha of 1 / 2 = 0.5.
    device.Translate(x / light, y / light, 0);
    device.ScaleUniform(width / light);
    device.Rotate(Vector3(0, 0, 1), 180);
    _hole->Draw(-(_hole->GetRect().width / 2), 0);
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
}

void SunlightBackComfort::DrawRay(SunRay& ray, const RayPose& pose)
{
    // A ray fading in or out that would add less than one grey level even
    // where its picture is opaque costs a full quad for nothing; its sparkle
    // still shows.
    bool visible = pose.alpha >= LEAST_VISIBLE_ALPHA;
    if (!visible && ray.effects.Count() == 0)
        return;
    RenderDevice& device = GetRenderDevice();
    Rect rayRect = _ray->GetRect();
    device.PushMatrix();
    // Maps x to 800 - x, so 200 lands on 600, the same rule PoseOf applies to screenX. The two
    // must change together.
    if (!ray.mirror) {
        device.Translate(SCREEN_WIDTH, 0, 0);
        device.Scale(-1, 1, 1);
    }
    device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
    device.PushAlpha(pose.alpha);
    float t = ray.time / ray.life;
    device.Translate(ray.x.getGlobalFrame(t / DRIFT_SLOWDOWN), ray.endY, 0);
    device.ScaleUniform(pose.width);
    // The scale above already applies to this lift, so the width factor is left out here, while
    // PoseOf multiplies by it to get screen pixels.
    device.Translate(0, std::fabs(std::sin(SunlightBackComfortRadians(pose.tilt)) * float(rayRect.width)) * FOOT_LIFT,
                     0);
    device.Rotate(Vector3(0, 0, 1), 180 - pose.tilt);
    if (visible)
        _ray->Draw(-(rayRect.width / 2), 0);
    // Drawn inside the ray's matrix, so the sparkle moves, turns and scales with its ray.
    ray.effects.Draw();
    device.PopAlpha();
    device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    device.PopMatrix();
}
