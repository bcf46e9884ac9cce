#include "game/widgets/pulsing/DirectArrow.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>

namespace {

// The largest shift along the axis, in pixels.
constexpr float AMPLITUDE = 30.0f;
constexpr float PULSE_PERIOD = 1.0f;
// The arrow breathes between 0.9 and 1.1 of its size.
constexpr float LEAST_STRETCH = 0.9f;
constexpr float STRETCH_RANGE = 0.2f;

struct Direction {
    const char* word;
    float angle;
};
// In the order they are tried: "left" wins over "up".
const Direction DIRECTIONS[] = {{"left", 180.0f}, {"right", 0.0f}, {"up", 90.0f}, {"down", 270.0f}};
// An id that names no direction points right.
constexpr float DEFAULT_ANGLE = 0.0f;

float AngleOf(const std::string& id)
{
    for (const Direction& d : DIRECTIONS)
        if (id.find(d.word) != std::string::npos)
            return d.angle;
    return DEFAULT_ANGLE;
}

} // namespace

DirectArrow::DirectArrow(ObjectWeakPointer<XmlElement> xe)
    : _amplitude(AMPLITUDE), _pulse(PULSE_PERIOD), _position(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"))
{
    std::string id = xe->GetStringAttribute("arrow");
    _angle = xe->HasAttribute("angle") ? xe->GetFloatAttribute("angle") : AngleOf(id);
    _texture = GetResourceManager().GetTexture(id);
}

void DirectArrow::Draw()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0.0f);
    device.Rotate(Vector3(0.0f, 0.0f, 1.0f), _angle);
    float t = std::sin(Math::PI * _pulse.GetPhase());
    float s = LEAST_STRETCH + STRETCH_RANGE * t;
    // Longer along the axis while narrower across it.
    device.Scale(s, 2.0f - s, 1.0f);
    float h = float(_texture->GetRect().height);
    // Both coordinates go by the height: the picture lies behind the point,
    // centred across the axis, 15 to 30 pixels off as it pulses.
    _texture->DrawAtF(-h - (1.0f + t) * _amplitude * 0.5f, -h * 0.5f);
    device.PopMatrix();
}
