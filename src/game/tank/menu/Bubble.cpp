/*
 * Builds one logo bubble from its XML element and paints it in layers: back, swinging letter,
 * front. The constructor works out the centre and the letter's corner once and makes a single
 * mesh; Update bends that mesh and advances the swing, and Draw puts the back and front textures
 * on it in turn, so both wobble alike. Without a back or front picture there is no mesh, and Draw
 * paints nothing.
 */
#include "game/tank/menu/Bubble.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Vector3.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int GRID_CELLS = 2;
constexpr float SLOWEST_SWAY = Math::PI / 6;
constexpr float FASTEST_SWAY = Math::PI / 2;
const Vector3 SCREEN_AXIS(0, 0, 1);

// The one radius serves both directions, so the letter's turn and its vertical shift grow
// together.
SwayOscillator Sway(ObjectWeakPointer<XmlElement> xe)
{
    float radius = xe->GetFloatAttribute("radius");
    return SwayOscillator(radius, radius, SLOWEST_SWAY, FASTEST_SWAY);
}

} // namespace

Bubble::Bubble(ObjectWeakPointer<XmlElement> xe)
    : _bottom(OptionalTexture(xe, "bottom")), _letter(OptionalTexture(xe, "letter")), _up(OptionalTexture(xe, "up")),
      _wobble(MakeWobbles(xe)), _swing(Sway(xe))
{
    _position = Point(xe->GetIntAttribute("x"), xe->GetIntAttribute("y"));
    // Either picture can set the size and the centre; the back is preferred when both exist.
    UsingPointer<Texture> picture = _bottom != NULL ? _bottom : _up;
    ASSERT_TEXT(picture != NULL, "a logo bubble needs a \"bottom\" or an \"up\" picture");
    if (picture == NULL)
        return;
    CheckSameSize(xe);
    Rect rect = picture->GetRect();
    _centre = Point(rect.width / 2, rect.height / 2);
    Point letterCentre = _centre + Point(xe->GetIntAttribute("letterX"), xe->GetIntAttribute("letterY"));
    if (_letter != NULL) {
        Rect letter = _letter->GetRect();
        // The letter's offset counts from the bubble's centre to its own. In a 100x100 bubble, a
        // 40x60 letter with offset (5, 0) has its centre at (55, 50) and its corner at (35, 20).
        _letterCorner = letterCentre - Point(letter.width / 2, letter.height / 2);
    } else {
        _letterCorner = letterCentre;
    }
    _mesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(picture, GRID_CELLS, GRID_CELLS, 1.0f, 1.0f));
}

// Four copies of one oscillator: they start alike and part at their first
// updates, each drawing its own speeds.
Bubble::Wobbles Bubble::MakeWobbles(ObjectWeakPointer<XmlElement> xe)
{
    SwayOscillator one = Sway(xe);
    return Wobbles{{{one, one}, {one, one}}};
}

UsingPointer<Texture> Bubble::OptionalTexture(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    std::string id = xe->GetStringAttributeOrDef(name, "");
    if (id.empty())
        return UsingPointer<Texture>();
    return GetResourceManager().GetTexture(id);
}

void Bubble::CheckSameSize(ObjectWeakPointer<XmlElement> xe)
{
    if (_bottom == NULL || _up == NULL)
        return;
    Rect bottom = _bottom->GetRect();
    Rect up = _up->GetRect();
    if (bottom.width == up.width && bottom.height == up.height)
        return;
    REPORT_ERROR("a logo bubble's pictures differ in size: bottom \"" + xe->GetStringAttribute("bottom") + "\" is " +
                 std::to_string(bottom.width) + "x" + std::to_string(bottom.height) + ", up \"" +
                 xe->GetStringAttribute("up") + "\" is " + std::to_string(up.width) + "x" + std::to_string(up.height));
}

void Bubble::Update(float dt)
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            SwayOscillator& wobble = _wobble[i][j];
            wobble.Update(dt);
            if (_mesh == NULL)
                continue;
            // The two columns move against each other.
            float side = i == 0 ? -1.0f : 1.0f;
            // Set from the resting grid point each time, not added to the last position, so the
            // offsets cannot pile up.
            _mesh->GetPoint(i, j) = _mesh->GetGridPoint(i, j) + FPoint(wobble._dx, wobble._dy) * side;
        }
    _swing.Update(dt);
}

void Bubble::Draw(float progress)
{
    if (_mesh == NULL)
        return;
    float p = std::clamp(progress, 0.0f, 1.0f);
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(_position.x), float(_position.y), 0);
    // Grows from half size at p = 0 to full size at p = 1; p = 0.5 gives 0.75.
    device.ScaleUniform((p + 1) / 2);
    device.PushAlpha(p);
    // At p = 0 this is 200 * (cos 1 - 1), about -92, which the half scale above makes about -46 on
    // screen; at p = 1 it is 0.
    device.Translate(0, DROP * (std::cos(p - 1) - 1), 0);
    // Puts the picture's centre on _position, so the bubble grows about its middle.
    device.Translate(-float(_centre.x), -float(_centre.y), 0);
    if (_bottom != NULL) {
        _mesh->SetTexture(_bottom);
        _mesh->Draw();
    }
    if (_letter != NULL) {
        device.PushMatrix();
        device.Translate(float(_centre.x), float(_centre.y), 0);
        // The letter turns about the bubble's centre, not its own; _dx serves as the angle and _dy
        // as a vertical shift.
        device.Rotate(SCREEN_AXIS, _swing._dx);
        device.Translate(-float(_centre.x), -float(_centre.y), 0);
        _letter->DrawAtF(float(_letterCorner.x), float(_letterCorner.y) + _swing._dy);
        device.PopMatrix();
    }
    if (_up != NULL) {
        _mesh->SetTexture(_up);
        _mesh->Draw();
    }
    device.PopAlpha();
    device.PopMatrix();
}
