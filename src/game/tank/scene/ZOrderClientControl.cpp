#include "game/tank/scene/ZOrderClientControl.h"

#include "game/core/failure/Assert.h"
#include "game/core/geometry/Vector3.h"

namespace {

// The water clears towards the surface: fog by height in tank pixels.
const std::pair<int, float> FOG_TABLE[] = {{60, 0.0f}, {207, 0.15f}, {298, 0.475f}};
constexpr float NO_FIXED_FOG = -1.0f;

// The 2D projection maps z -1000..1000 to depth 0..1, and the device's linear
// fog runs over that depth; keep a little inside the range so the ends stay
// clear of the clipping planes.
constexpr float FOG_Z_SPAN = 1999.8f;
constexpr float FOG_Z_NEAR = -999.9f;

} // namespace

ZOrderClientControl::ZOrderClientControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), _fogRate(std::begin(FOG_TABLE), std::end(FOG_TABLE)), _fixedFogRate(NO_FIXED_FOG)
{
}

std::string ZOrderClientControl::GetTemplateName() { return std::string(); }

void ZOrderClientControl::CreateVolumeObject(VolumeList& volumes)
{
    float height = GetHeight();
    float width = GetWidth();
    float top = GetTop();
    float left = GetLeft();
    volumes.push_back(std::make_shared<VolumeObject>(Vector3(left - width * 0.5f, top, 0), width, height));
}

bool ZOrderClientControl::JoinGroupPath(const GroupPath&, int, const std::string&) { return false; }

bool ZOrderClientControl::IsMouseOver() { return false; }

void ZOrderClientControl::SetPartner(ObjectWeakPointer<ZOrderClientControl>) {}

float ZOrderClientControl::GetFogRate(int y) const
{
    if (_fixedFogRate >= 0)
        return _fixedFogRate;
    ASSERT(_fogRate.size() > 0);
    if (_fogRate.empty())
        return 0;
    if (y < _fogRate.begin()->first)
        return _fogRate.begin()->second;
    auto high = _fogRate.lower_bound(y);
    if (high == _fogRate.end())
        return _fogRate.rbegin()->second;
    if (high->first == y)
        return high->second;
    ASSERT_TEXT(high != _fogRate.begin(), "i != _fogRate.begin()");
    auto low = std::prev(high);
    ASSERT(low->first < y && y < high->first);
    float t = float(y - low->first) / float(high->first - low->first);
    return low->second * (1 - t) + high->second * t;
}

float ZOrderClientControl::GetFloorFogRate(int y) const { return _isFogged ? GetFogRate(y) : 0.0f; }

float ZOrderClientControl::FogToDepthZ(float fog) { return fog * FOG_Z_SPAN + FOG_Z_NEAR; }
