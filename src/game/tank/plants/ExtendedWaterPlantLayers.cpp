/*
 * Turns the XML children of a plant into PlantLayer records, moves them with time, draws them, and
 * works out the size of the stack and whether a point hits it. Reading fixes the kind of a layer
 * and the later steps branch on it, so a new kind has to be handled in all of them. UpdateLayers
 * leaves the mesh points and angles that DrawLayer shows, and the hit test reads the same angles.
 * Drawing applies the ground line, layer place, pivot and swing, and the hit test undoes them, so
 * a change to one side needs its counterpart in the other.
 */
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Angles.h"
#include "game/core/failure/Assert.h"
#include "game/core/geometry/Random.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/ParticleEffect.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/plants/ExtendedWaterPlantControl.h"

#include <algorithm>
#include <cmath>

// The layers of a water plant: reading, moving, drawing, size and hit test.

namespace {

// The vertical sway of a bending grid is this share of the horizontal one.
constexpr float VERTICAL_SWAY = 0.3f;
// Sway speeds in radians per second.
constexpr float SWAY_MAX_SPEED = Math::PI / 2;
constexpr float SWING_MIN_SPEED = Math::PI / 6;
// A looping fish effect is shown as if it had run this long, in steps of this size.
constexpr float WARM_UP_TIME = 7.0f;
constexpr float WARM_UP_STEP = 0.1f;
constexpr float FULL_TURN = 360.0f;
const Vector3 SCREEN_AXIS(0, 0, 1);
// A half turn about this axis takes x to -x, which is how a layer is flipped.
const Vector3 UPRIGHT_AXIS(0, 1, 0);

// The mouse is tried on its own point and one pixel to each side.
const Point TRY_OFFSETS[] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

ObjectSmartPointer<TextureMesh> WholePicture(const UsingPointer<Texture>& texture)
{
    return ObjectSmartPointer<TextureMesh>(new TextureMesh(texture, 1, 1, 1, 1));
}

} // namespace

// The order of the children is kept and becomes the drawing order, so a later element is drawn
// after, and thus over, an earlier one.
void ExtendedWaterPlantControl::ReadLayers(ObjectWeakPointer<XmlElement> element, LayerSet& set)
{
    if (element == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> child = element->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        PlantLayer layer;
        if (ReadLayer(child, layer))
            set.push_back(layer);
    }
}

// The texture id is read first because the branches load the texture by it. A fish effect stores
// its name and pauses in the plant, not in the layer, so a second such element overwrites those of
// the first.
bool ExtendedWaterPlantControl::ReadLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer)
{
    layer.textureId = xe->GetStringAttributeOrDef("textureId", "");
    // The mask id counts only when there is no texture id; an element with both is an ordinary
    // drawn layer.
    if (layer.textureId.empty() && xe->HasAttribute("maskId")) {
        layer.textureId = xe->GetStringAttribute("maskId");
        layer.mask = true;
    }
    // Scales the time step of this layer: 2 moves it twice as fast, 0 holds it still.
    layer.timeMult = xe->GetFloatAttributeOrDef("timeMult", 1.0f);
    const std::string& name = xe->NameRef();
    if (name == "mesh") {
        ReadMeshLayer(xe, layer);
    } else if (name == "rotation") {
        ReadRotationLayer(xe, layer);
    } else if (name == "flare") {
        layer.kind = PlantLayer::Kind::FLARE;
        layer.texture = GetResourceManager().GetTexture(layer.textureId);
        layer.meshes.push_back(WholePicture(layer.texture));
        layer.flare = ObjectSmartPointer<FlarePosition>(new FlarePosition(xe));
    } else if (name == "static") {
        layer.kind = PlantLayer::Kind::STATIC;
        layer.texture = GetResourceManager().GetTexture(layer.textureId);
        layer.meshes.push_back(WholePicture(layer.texture));
    } else if (name == "alpha") {
        layer.kind = PlantLayer::Kind::ALPHA;
        layer.texture = GetResourceManager().GetTexture(layer.textureId);
        layer.meshes.push_back(WholePicture(layer.texture));
        layer.visible = ObjectSmartPointer<Visible>(new Visible(xe));
    } else if (name == "onFishEffect") {
        layer.kind = PlantLayer::Kind::FISH_EFFECT;
        _effectName = xe->GetStringAttribute("name");
        _minPause = xe->GetFloatAttributeOrDef("minPause", DEFAULT_PAUSE);
        _maxPause = xe->GetFloatAttributeOrDef("maxPause", DEFAULT_PAUSE);
        _actionTime = xe->GetFloatAttributeOrDef("actionTime", 0);
    } else {
        // A layer of no known kind has nothing to draw or hit: it is left out.
        ASSERT_TEXT(false, "the plant layer <" + name + "> is of no known kind");
        return false;
    }
    layer.x = xe->GetIntAttribute("x");
    layer.y = xe->GetIntAttribute("y");
    layer.mirror = xe->GetBoolAttributeOrDef("mirror", false);
    layer.skipMirrorX = xe->GetIntAttributeOrDef("skipMirrorX", PlantLayer::NO_MIRROR_SHIFT);
    // This has to follow the reading of x and y, which StartLoopingEffect copies into the effect.
    // For a finite effect layer.effect stays null, and DrawLayer then draws the plant's shared
    // effect list instead.
    if (layer.kind == PlantLayer::Kind::FISH_EFFECT) {
        _effectPosition = Point(layer.x, layer.y);
        if (!GetEffectLibrary().IsEffectFinite(_effectName))
            StartLoopingEffect(layer);
    }
    return true;
}

void ExtendedWaterPlantControl::ReadMeshLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer)
{
    layer.kind = PlantLayer::Kind::MESH;
    layer.angle = float(xe->GetIntAttributeOrDef("angle", 0));
    layer.bottomStaticLine = xe->GetIntAttribute("bottomStaticLine");
    int columns = xe->GetIntAttribute("meshWidth");
    int rows = xe->GetIntAttribute("meshHeight");
    layer.texture = GetResourceManager().GetTexture(layer.textureId);
    float height = float(layer.texture->GetRect().height);
    // With a height of 200 and a static line of 50 the share is 0.25: the bending band takes the
    // picture from 0.25 to 1, the still band from 0 to 0.25. A picture of no height gets 0 instead
    // of a division by zero.
    float staticShare = height > 0 ? float(layer.bottomStaticLine) / height : 0;
    layer.meshes.push_back(
        ObjectSmartPointer<TextureMesh>(new TextureMesh(layer.texture, columns, rows, 0, 1, staticShare, 1)));
    layer.meshes.push_back(ObjectSmartPointer<TextureMesh>(new TextureMesh(layer.texture, 1, 1, 0, 1, 0, staticShare)));
    layer.maxShift = xe->GetFloatAttribute("maxShift");
    // The mesh reports a grid of no cells and keeps one cell.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    float staticLine = float(layer.bottomStaticLine);
    TextureMesh& band = *layer.meshes[0].operator->();
    // Oscillators sit on the grid's corners, not in its cells: 4 columns and 6 rows need 5 by 7.
    // UpdateLayers takes its mesh indices from these sizes, so they must match the grid.
    layer.oscillators.resize(std::size_t(columns) + 1);
    for (int i = 0; i <= columns; ++i)
        for (int j = 0; j <= rows; ++j) {
            float py = band.GetGridPoint(i, j)._y;
            // The grid sways more the farther it lies past the still band.
            float amplitude = py > staticLine && height > staticLine
                                  ? layer.maxShift * std::sqrt((py - staticLine) / (height - staticLine))
                                  : 0.0f;
            float maxSpeed = amplitude > 0 ? SWAY_MAX_SPEED : 0.0f;
            layer.oscillators[std::size_t(i)].push_back(SwayOscillator(amplitude, amplitude, 0, maxSpeed));
        }
}

void ExtendedWaterPlantControl::ReadRotationLayer(ObjectWeakPointer<XmlElement> xe, PlantLayer& layer)
{
    layer.kind = PlantLayer::Kind::ROTATION;
    layer.texture = GetResourceManager().GetTexture(layer.textureId);
    layer.meshes.push_back(WholePicture(layer.texture));
    layer.pivotX = xe->GetIntAttribute("pivotX");
    layer.pivotY = xe->GetIntAttribute("pivotY");
    layer.maxShift = xe->GetFloatAttribute("maxShift");
    layer.cyclic = xe->GetBoolAttribute("cyclic");
    layer.angle = 0;
    // A swing rocks through the amplitude; a spin only draws its speeds from the oscillator.
    float amplitude = layer.cyclic ? 0.0f : layer.maxShift;
    layer.oscillators.push_back({SwayOscillator(amplitude, 0, SWING_MIN_SPEED, SWAY_MAX_SPEED)});
}

// The list owns the effect; the layer and the plant only borrow the pointer. The place is set
// before the start, so the roughly seventy warm-up steps already run there. They ignore the
// layer's timeMult.
void ExtendedWaterPlantControl::StartLoopingEffect(PlantLayer& layer)
{
    ParticleEffect* effect = _loopingEffects.Add(_effectName);
    layer.effect = effect;
    _loopingEffect = effect;
    effect->x = float(layer.x);
    effect->y = float(layer.y);
    effect->Start();
    // Already in full flow when first drawn.
    for (float left = WARM_UP_TIME; left > 0; left -= WARM_UP_STEP)
        effect->Update(WARM_UP_STEP);
}

void ExtendedWaterPlantControl::UpdateLayers(LayerSet& set, float dt)
{
    for (PlantLayer& layer : set) {
        float step = dt * layer.timeMult;
        switch (layer.kind) {
        case PlantLayer::Kind::MESH: {
            TextureMesh& band = *layer.meshes[0].operator->();
            for (std::size_t i = 0; i < layer.oscillators.size(); ++i)
                for (std::size_t j = 0; j < layer.oscillators[i].size(); ++j) {
                    SwayOscillator& sway = layer.oscillators[i][j];
                    sway.Update(step);
                    FPoint grid = band.GetGridPoint(int(i), int(j));
                    // The point is set from the resting grid, not from its last place, so sways
                    // never add up. A rest point (40, 10) with a sway of (5, 5) goes to (45,
                    // 11.5).
                    band.GetPoint(int(i), int(j)) = FPoint(grid._x + sway._dx, grid._y + VERTICAL_SWAY * sway._dy);
                }
            break;
        }
        case PlantLayer::Kind::ROTATION: {
            SwayOscillator& sway = layer.oscillators[0][0];
            sway.Update(step);
            if (layer.cyclic) {
                // The speed is drawn anew on each update. At speed 1, maxShift 30 and a step of
                // 0.1 the angle grows by 3 degrees, so 359 becomes 2. A negative maxShift spins
                // the other way.
                float speed = sway._minSpeed + RandomFloat(sway._maxSpeed - sway._minSpeed);
                // Whole turns are dropped so that a plant spinning for days keeps its precision.
                layer.angle = std::fmod(layer.angle + speed * layer.maxShift * step, FULL_TURN);
            } else {
                layer.angle = sway._dx;
            }
            break;
        }
        case PlantLayer::Kind::FLARE: layer.flare->Update(step); break;
        case PlantLayer::Kind::ALPHA: layer.visible->Update(step); break;
        case PlantLayer::Kind::STATIC:
        // Particle effects are not advanced here, neither the looping one nor those in the shared
        // list.
        case PlantLayer::Kind::FISH_EFFECT: break;
        }
    }
}

// The scale comes first, so the ground line and all layer places are in unscaled picture pixels:
// at scale 0.5 a ground line of 80 lifts the plant by 40. Both stay on the device afterwards, as
// no matrix is pushed around them here.
void ExtendedWaterPlantControl::DrawLayers(LayerSet& set)
{
    RenderDevice& device = GetRenderDevice();
    float scale = GetDepthScale();
    device.Scale(scale, scale, 1);
    device.Translate(0, float(-GetGroundLine()), 0);
    for (PlantLayer& layer : set)
        if (!layer.mask)
            DrawLayer(layer);
}

void ExtendedWaterPlantControl::DrawLayer(PlantLayer& layer)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(float(layer.x), float(layer.y), 0);
    // Zero is a real shift and still turns the layer; only NO_MIRROR_SHIFT means none. The shift
    // follows the turn and so runs along the flipped axis: with x 20 and skipMirrorX -100, local
    // point 30 lands at 20 - (30 - 100) = 90.
    bool shifted = _isMirrored && layer.skipMirrorX != PlantLayer::NO_MIRROR_SHIFT;
    if (layer.mirror || shifted)
        device.Rotate(UPRIGHT_AXIS, FULL_TURN / 2);
    if (shifted)
        device.Translate(float(layer.skipMirrorX), 0, 0);
    switch (layer.kind) {
    case PlantLayer::Kind::FLARE: {
        // Between flares the layer is gone; a flare rises to full and back.
        float life = layer.flare->GetFlareLife();
        float timer = layer.flare->GetTimer();
        // With a life of 2, a timer of 1.5 gives phase 0.25 and alpha 0.71, and a timer of 1 gives
        // full alpha. Outside the flare the phase is 1, whose sine is practically zero. The test
        // of life also keeps the division from zero.
        float phase = life > 0 && 0 <= timer && timer < life ? 1 - timer / life : 1;
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
        device.PushAlpha(std::sin(Math::PI * phase));
        layer.meshes[0]->Draw();
        device.PopAlpha();
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
        break;
    }
    case PlantLayer::Kind::ALPHA:
        device.SetFogEnabled(true);
        device.PushAlpha(layer.visible->GetAlpha());
        layer.meshes[0]->Draw();
        device.PopAlpha();
        break;
    case PlantLayer::Kind::ROTATION:
        device.SetFogEnabled(true);
        device.Rotate(SCREEN_AXIS, layer.angle);
        // Moving back by the pivot after the turn puts the pivot itself at the layer's x and y,
        // which GetWidth and the hit test count on.
        device.Translate(float(-layer.pivotX), float(-layer.pivotY), 0);
        layer.meshes[0]->Draw();
        break;
    case PlantLayer::Kind::MESH:
    case PlantLayer::Kind::STATIC:
    case PlantLayer::Kind::FISH_EFFECT:
        device.SetFogEnabled(true);
        if (layer.effect != nullptr) {
            layer.effect->Draw();
        } else if (layer.kind == PlantLayer::Kind::FISH_EFFECT) {
            _effects.Draw();
        } else if (layer.kind == PlantLayer::Kind::MESH) {
            // The tilt comes before both bands so that they turn as one piece. The still band is
            // drawn at the layer's origin, and the shift then puts the bending band against its
            // edge.
            device.Rotate(SCREEN_AXIS, layer.angle);
            layer.meshes[1]->Draw();
            device.Translate(0, float(layer.bottomStaticLine), 0);
            layer.meshes[0]->Draw();
        } else {
            layer.meshes[0]->Draw();
        }
        break;
    }
    if (layer.kind != PlantLayer::Kind::FLARE)
        device.SetFogEnabled(false);
    device.PopMatrix();
}

// Measures from local zero to the farthest right edge; what lies left of zero is not counted, and
// flares and fading pictures add nothing. A static picture 100 wide at x 20 gives 120, or 60 at
// scale 0.5. Without layers the width is 0.
float ExtendedWaterPlantControl::GetWidth()
{
    int right = 0;
    for (PlantLayer& layer : _layers) {
        switch (layer.kind) {
        case PlantLayer::Kind::ROTATION:
            right = std::max(right, layer.texture->GetRect().width - layer.pivotX + layer.x);
            break;
        case PlantLayer::Kind::FLARE:
        case PlantLayer::Kind::ALPHA: right = std::max(right, 0); break;
        case PlantLayer::Kind::MESH:
        case PlantLayer::Kind::STATIC: right = std::max(right, layer.texture->GetRect().width + layer.x); break;
        case PlantLayer::Kind::FISH_EFFECT: break;
        }
    }
    return GetDepthScale() * float(right);
}

float ExtendedWaterPlantControl::GetHeight()
{
    int bottom = 0;
    for (PlantLayer& layer : _layers) {
        if (layer.kind == PlantLayer::Kind::FISH_EFFECT)
            continue;
        int height = layer.texture->GetRect().height;
        // A rotating picture counts with half its height from its y, wherever its pivot is. Flares
        // and fading pictures count here, unlike in GetWidth.
        bottom = std::max(bottom, (layer.kind == PlantLayer::Kind::ROTATION ? height / 2 : height) + layer.y);
    }
    return GetDepthScale() * float(bottom);
}

bool ExtendedWaterPlantControl::IsMouseOver()
{
    Point mouse = GetLastMousePos();
    Point screen = GetScreenPos();
    float width = GetWidth();
    float height = GetHeight();
    // The plant's screen position is the middle of its width: with width 60, position 300 and
    // mouse 290, lx is 30 - 10 = 20.
    int lx = static_cast<int>(width) / 2 + mouse.x - screen.x;
    int ly = mouse.y - screen.y;
    if (lx < 0 || float(lx) > width || ly < -GetGroundLine() || float(ly) > height - float(GetGroundLine()))
        return false;
    float scale = GetDepthScale();
    // The offsets are screen pixels, added before the scale is divided out: at scale 0.5, an lx of
    // 20 tries local 40, 42 and 38.
    for (const Point& offset : TRY_OFFSETS)
        if (IsOpaqueAt(Math::round(float(lx + offset.x) / scale), Math::round(float(ly + offset.y) / scale)))
            return true;
    return false;
}

bool ExtendedWaterPlantControl::IsOpaqueAt(int x, int y)
{
    // The layers keep their unmirrored places, so the point is flipped instead: in an unscaled
    // width of 120, x 30 becomes 90.
    if (_isMirrored)
        x = static_cast<int>(GetWidth() / GetDepthScale()) - x;
    for (PlantLayer& layer : _layers) {
        // A fish effect has no texture to ask. Masks are tested like the rest, and flares and
        // fading pictures count even while they are invisible.
        if (layer.kind == PlantLayer::Kind::FISH_EFFECT)
            continue;
        if (IsLayerOpaqueAt(layer, x - layer.x, y + GetGroundLine() - layer.y))
            return true;
    }
    return false;
}

// The point is relative to the layer's place, which for a rotation is the pivot. At 90 degrees a
// point 10 below the pivot reads the pixel 10 to its right. No bounds are checked here, so
// IsOpaquePixel also gets points outside the picture.
bool ExtendedWaterPlantControl::IsLayerOpaqueAt(PlantLayer& layer, int px, int py)
{
    if (layer.kind != PlantLayer::Kind::ROTATION)
        return layer.texture->IsOpaquePixel(px, py);
    // Back through the swing: the point as it lies on the upright picture.
    float radians = -layer.angle / Math::RADIANS_TO_DEGREES;
    float rx = float(px) * std::cos(radians) - float(py) * std::sin(radians);
    float ry = float(px) * std::sin(radians) + float(py) * std::cos(radians);
    return layer.texture->IsOpaquePixel(static_cast<int>(rx) + layer.pivotX, static_cast<int>(ry) + layer.pivotY);
}
