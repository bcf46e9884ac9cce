/*
 * Draws a dial whose needle and swept sector both follow one angle, worked out afresh on each draw
 * from the progress variable. Read must come first, since it fetches the textures and creates the
 * variable that the getters and Draw go through. Draw paints the face, then the sector, then the
 * needle, so that the needle lies on top. The sector is a fan of triangles cut out of one whole
 * picture: SectorTriangles finds the corners and DrawSector places them.
 */
#include "game/progression/loading/ProgressGauge.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/curves/Ease.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cmath>
#include <vector>

namespace {

constexpr float HALF_TURN_DEGREES = 180.0f;
constexpr float OCTANT_DEGREES = 45.0f;
constexpr int OCTANTS = 8;

ObjectWeakPointer<XmlElement> ProgressGaugeChild(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL,
                "element <" + xe->GetName() + "> has no child <" + name + ">, which it needs" + xe->Place());
    return child;
}

FPoint ReadFPoint(ObjectWeakPointer<XmlElement> xe, const char* x, const char* y)
{
    return FPoint(xe->GetFloatAttribute(x), xe->GetFloatAttribute(y));
}

// Where the ray from the centre at the angle leaves the picture's rectangle.
FPoint BorderPoint(float width, float height, float degrees)
{
    float radians = degrees * Math::PI / HALF_TURN_DEGREES;
    float dx = std::sin(radians);
    float dy = std::cos(radians);
    float halfWidth = width / 2;
    float halfHeight = height / 2;
    // The ray meets a vertical side after halfWidth / |dx| and a horizontal one after halfHeight /
    // |dy|; the nearer is the border. A negative reach means no side has been found yet. In a 100
    // by 100 picture 45 degrees gives a reach of 70.7 and the point (100, 100).
    float reach = -1;
    if (std::fabs(dx) > 0)
        reach = halfWidth / std::fabs(dx);
    if (std::fabs(dy) > 0 && (reach < 0 || halfHeight / std::fabs(dy) < reach))
        reach = halfHeight / std::fabs(dy);
    return FPoint(halfWidth + dx * reach, halfHeight + dy * reach);
}

} // namespace

void ProgressGauge::Read(ObjectWeakPointer<XmlElement> progress)
{
    ResourceManager& resources = GetResourceManager();
    _position = ReadFPoint(progress, "x", "y");
    _face = resources.GetTexture(progress->GetStringAttribute("textureId"));
    ObjectWeakPointer<XmlElement> arrow = ProgressGaugeChild(progress, "arrow");
    ObjectWeakPointer<XmlElement> sector = ProgressGaugeChild(progress, "sector");
    // Without both children only the position and the face are set, so GetValue, GetAngle and Draw
    // need a Read that found both.
    if (arrow == NULL || sector == NULL)
        return;
    _value = ObjectSmartPointer<PermanentVariable<Local, float>>(
        new PermanentVariable<Local, float>(arrow->GetStringAttribute("variable")));
    _value->SetValue(0);
    _needle = resources.GetTexture(arrow->GetStringAttribute("textureId"));
    _sector = resources.GetTexture(sector->GetStringAttribute("textureId"));
    _needleOffset = ReadFPoint(arrow, "x", "y");
    _sectorOffset = ReadFPoint(sector, "x", "y");
    _pivot = ReadFPoint(arrow, "pivotX", "pivotY");
    _startAngle = static_cast<float>(arrow->GetIntAttribute("startAngle"));
    _endAngle = static_cast<float>(arrow->GetIntAttribute("endAngle"));
}

float ProgressGauge::GetValue() const { return _value->GetValue(); }

float ProgressGauge::GetAngle() const
{
    // With angles -120 and 120, an eased value of 0.75 gives -120 + 240 * 0.75 = 60 degrees.
    float eased = ease(GetValue(), 0, 1);
    return _startAngle + (_endAngle - _startAngle) * eased;
}

void ProgressGauge::SlideDown(float share)
{
    // y grows upwards, so moving down subtracts. The sector and the needle are placed relative to
    // _position and move along.
    _position -= FPoint(0.0f, static_cast<float>(_face->GetRect().height) * share);
}

std::vector<FPoint> ProgressGauge::SectorTriangles(float width, float height, float fromDegrees, float toDegrees)
{
    float low = Math::Min(fromDegrees, toDegrees);
    float high = Math::Max(fromDegrees, toDegrees);
    std::vector<FPoint> corners;
    FPoint centre(width / 2, height / 2);
    // One triangle per octant keeps the outer edge on the border of a square picture, whose
    // corners lie at odd multiples of 45 degrees. From -30 to 60 the pieces are -30..0, 0..45 and
    // 45..60, nine corners in all. Angles beyond -180..180 add nothing.
    for (int octant = 0; octant < OCTANTS; ++octant) {
        float octantStart = -HALF_TURN_DEGREES + OCTANT_DEGREES * static_cast<float>(octant);
        float first = Math::Max(octantStart, low);
        float second = Math::Min(octantStart + OCTANT_DEGREES, high);
        if (!(first < second))
            continue;
        corners.push_back(centre);
        corners.push_back(BorderPoint(width, height, first));
        corners.push_back(BorderPoint(width, height, second));
    }
    return corners;
}

void ProgressGauge::DrawSector(float angle) const
{
    Rect size = _sector->GetRect();
    float width = static_cast<float>(size.width);
    float height = static_cast<float>(size.height);
    FPoint at = _position + _sectorOffset;
    float x = std::trunc(at._x);
    float y = std::trunc(at._y);
    std::vector<FPoint> corners = SectorTriangles(width, height, _startAngle, angle);
    // The list is empty while the needle stands at the start angle; adding 2 to i, not taking it
    // from the unsigned size, keeps that case from wrapping round.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        FPoint p[3];
        FPoint t[3];
        for (std::size_t k = 0; k < 3; ++k) {
            p[k] = corners[i + k] + FPoint(x, y);
            t[k] = FPoint(corners[i + k]._x / width, corners[i + k]._y / height);
        }
        _sector->DrawTriangle(p[0], p[1], p[2], t[0], t[1], t[2]);
    }
}

void ProgressGauge::Draw() const
{
    _face->DrawAtF(_position._x, _position._y);
    float angle = GetAngle();
    DrawSector(angle);
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    FPoint needle = _position + _needleOffset;
    device.Translate(needle._x, needle._y, 0);
    // Turning about -z makes a positive angle go from +y towards +x, as in BorderPoint, so the
    // needle stays on the sector's edge.
    device.Rotate(Vector3(0, 0, -1), angle);
    // Drawn at minus the pivot, the picture's pivot pixel falls on the translated origin and the
    // needle turns about it.
    _needle->DrawAtF(-_pivot._x, -_pivot._y);
    device.PopMatrix();
}
