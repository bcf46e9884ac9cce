/*
 * Places a level picture on the field, counts its opaque pixels and picks a centre texel that a
 * player would take for its middle. The constructor for level files works in a fixed order:
 * placement, texture, size, transform, then the count, each step using what the earlier ones set.
 * Afterwards field pixels are mapped back to texels to answer opacity queries, while the raw
 * texture pointer serves only as long as the use beside it is held. The under-panel state has to
 * be set once before the picture can be turned into a cache element; a picture read from the cache
 * has it already.
 */
#include "game/hiddenobject/levels/ObjectsVisibilityPicture.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Math.h"
#include "game/hiddenobject/levels/LevelResourceManager.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>

namespace {

// Transparent samples a run of the centre walk bridges.
constexpr int RUN_GAP = 15;

} // namespace

ObjectsVisibility::Picture::Picture(ObjectWeakPointer<XmlElement> xe, const std::string& levelFile)
{
    _x = xe->GetFloatAttribute("x");
    _y = xe->GetFloatAttribute("y");
    _angle = xe->GetFloatAttribute("angle");
    _xZoom = xe->GetFloatAttribute("xZoom");
    _yZoom = xe->GetFloatAttribute("yZoom");
    _enabled = xe->GetBoolAttributeOrDef("enabled", false);
    _visible = xe->GetBoolAttributeOrDef("visible", true);
    // The child element is optional, and its "hint" attribute counts by being present, whatever
    // its value.
    ObjectWeakPointer<XmlElement> attributes = xe->GetFirstChildElement("attributes");
    _hint = attributes != NULL && attributes->HasAttribute("hint");
    // Checked on the values as read, before a hint has both flags cleared, so an enabled but
    // invisible hint fails here too.
    ASSERT_TEXT(!_enabled || _visible, "_doShow");
    if (_hint)
        _enabled = _visible = false;
    _colour = xe->GetColorAttribute("color");
    // The alpha has an attribute of its own, which replaces whatever the colour attribute gave.
    _colour.alpha = std::uint8_t(xe->GetIntAttribute("alpha"));
    _objectId = xe->GetStringAttribute("objectId");
    _texture = GetLevelTexture(levelFile, xe->GetStringAttribute("textureId"));
    // Without a texture the size, the counts and the centre stay zero and the opacity pointer
    // stays null, so no field pixel is ever opaque.
    if (_texture == NULL)
        return;
    _opacity = _texture.GetPointer().GetUnchecked();
    Rect rect = _texture->GetRect();
    _width = rect.width;
    _height = rect.height;
    _transform = FieldTransform(FPoint(_x, _y), _angle, _xZoom, _yZoom, _width, _height);
    ComputeOpaquePixels();
}

ObjectsVisibility::Picture::Picture(ObjectWeakPointer<XmlElement> cached)
{
    _visiblePixels = float(cached->GetIntAttribute("visiblePixels"));
    _opaquePixels = float(cached->GetIntAttribute("opaquePixels"));
    _centerY = cached->GetIntAttribute("center_y");
    _centerX = cached->GetIntAttribute("center_x");
    _underPanel = cached->GetBoolAttribute("isUnderPanel") ? OV_UNDER : OV_NOT_UNDER;
    // Only visible and enabled pictures are cached.
    _visible = _enabled = true;
}

bool ObjectsVisibility::Picture::IsTexelOpaque(const Point& texel) const
{
    return _opacity != nullptr && _opacity->IsOpaquePixel(texel.x, texel.y);
}

bool ObjectsVisibility::Picture::IsOpaqueAt(int x, int y) const
{
    // Null for a cached picture, for one without a texture and after DropTexture.
    if (_opacity == nullptr)
        return false;
    return IsTexelOpaque(_transform.TexelAtPixel(x, y));
}

FPoint ObjectsVisibility::Picture::GetFieldCenter() const { return _transform.TexelMiddle(Point(_centerX, _centerY)); }

void ObjectsVisibility::Picture::GetFieldBounds(int& left, int& bottom, int& right, int& top) const
{
    const FPoint corners[] = {FPoint(0.0f, 0.0f), FPoint(float(_width), 0.0f), FPoint(0.0f, float(_height)),
                              FPoint(float(_width), float(_height))};
    // The start values lie far outside the field, so the first corner replaces all four.
    float x0 = 1e7f, y0 = 1e7f, x1 = -1e7f, y1 = -1e7f;
    for (const FPoint& corner : corners) {
        FPoint p = _transform.ToField(corner);
        x0 = std::min(x0, p._x);
        y0 = std::min(y0, p._y);
        x1 = std::max(x1, p._x);
        y1 = std::max(y1, p._y);
    }
    // Rounded outwards so that partly covered pixels count: 10.2 to 19.5 becomes 10 to 20.
    left = int(std::floor(x0));
    bottom = int(std::floor(y0));
    right = int(std::ceil(x1));
    top = int(std::ceil(y1));
}

void ObjectsVisibility::Picture::ComputeOpaquePixels()
{
    long count = 0;
    double sumX = 0;
    double sumY = 0;
    for (int x = 0; x < _width; ++x)
        for (int y = 0; y < _height; ++y)
            if (_opacity->IsOpaquePixel(x, y)) {
                ++count;
                sumX += x;
                sumY += y;
            }
    // Texels become field pixels by the zooms: 1000 opaque texels at 0.5 by 0.5 count as 250.
    _opaquePixels = float(count) * _xZoom * _yZoom;
    // A picture with nothing opaque has no centroid: its centre is the texture's.
    if (count == 0) {
        _centerX = _width / 2;
        _centerY = _height / 2;
        return;
    }
    FPoint centroid(float(sumX / double(count)), float(sumY / double(count)));
    Point rounded = centroid.GetRounded();
    _centerX = rounded.x;
    _centerY = rounded.y;
    if (IsTexelOpaque(rounded))
        return;

    // A ring: the centre moves onto the longest opaque run of the line through
    // the texture's middle and the centroid, walked from one side of the
    // texture to the other: from Q, opposite P through the middle, to P. A
    // ring centred on the middle itself gives no line: any line through its
    // middle crosses it, and the one across is as good as another.
    FPoint middle(float(_width) * 0.5f, float(_height) * 0.5f);
    FPoint away = centroid != middle ? centroid - middle : FPoint(1.0f, 0.0f);
    // P and Q each lie half a diagonal from the middle, so the segment spans the texture in any
    // direction. In a 60 by 80 texture with its centroid on the middle (30, 40), they are (80, 40)
    // and (-20, 40).
    FPoint p = middle + away * (middle.Length() / away.Length());
    FPoint q = middle * 2 - p;
    float length = (p - q).Length();
    // One sample per texel of length from Q: in that example sample 35 is (15, 40).
    auto sample = [&](int i) { return (q + (p - q) * (float(i) / length)).GetRounded(); };

    bool open = false;
    int first = 0;
    int last = 0;
    int longest = 0;
    Point best(0, 0);
    auto close = [&] {
        open = false;
        // A lone opaque sample has length 0 and never wins; of equal runs the first is kept.
        if (last - first > longest) {
            longest = last - first;
            best = sample((first + last) / 2);
        }
    };
    for (int i = 0; float(i) < length + 1; ++i) {
        if (IsTexelOpaque(sample(i))) {
            if (!open) {
                open = true;
                first = i;
            }
            // The run ends at its last opaque sample, not at the gap after it. With the last one
            // at 10, an opaque sample at 26 still continues the run, while a transparent one there
            // closes it.
            last = i;
        } else if (open && i - last > RUN_GAP) {
            close();
        }
    }
    // A run that reaches the end of the line has met no gap to close it.
    if (open)
        close();
    // Still (0, 0) when no run was long enough; the rounded centroid then stays the centre.
    if (best.x != 0 || best.y != 0) {
        _centerX = best.x;
        _centerY = best.y;
    }
}

void ObjectsVisibility::Picture::SetUnderPanel(bool under)
{
    ASSERT_TEXT(_underPanel == OV_NOT_DEFINED, "_underPanel == OV_NOT_DEFINED");
    _underPanel = under ? OV_UNDER : OV_NOT_UNDER;
}

ObjectSmartPointer<XmlElement> ObjectsVisibility::Picture::ToXml() const
{
    // An undecided state would be written as "false" and read back as not under a panel.
    ASSERT_TEXT(_underPanel != OV_NOT_DEFINED, "_underPanel != OV_NOT_DEFINED");
    ObjectSmartPointer<XmlElement> xe(new XmlElement("picture"));
    xe->SetIntAttribute("opaquePixels", Math::round(_opaquePixels));
    xe->SetIntAttribute("visiblePixels", Math::round(_visiblePixels));
    xe->SetIntAttribute("center_x", _centerX);
    xe->SetIntAttribute("center_y", _centerY);
    xe->SetAttribute("isUnderPanel", _underPanel == OV_UNDER ? "true" : "false");
    return xe;
}

void ObjectsVisibility::Picture::DropTexture()
{
    // Cleared before the use is released, so the raw pointer never outlasts it; counts and centre
    // remain valid.
    _opacity = nullptr;
    _texture = ObjectWeakPointer<Texture>();
}

ObjectsVisibility::TopTexture::TopTexture(ObjectWeakPointer<XmlElement> xe)
    : _x(xe->GetIntAttribute("x")), _y(xe->GetIntAttribute("y")),
      _texture(GetResourceManager().GetTexture(xe->GetStringAttribute("textureId")))
{
}

bool ObjectsVisibility::TopTexture::IsOpaqueAt(int x, int y) const
{
    // Panels have no angle or zoom, so a shift is enough: for a panel at (100, 50), field pixel
    // (130, 70) is texel (30, 20).
    return _texture != NULL && _texture->IsOpaquePixel(x - _x, y - _y);
}
