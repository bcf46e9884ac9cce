/*
 * Draws a stack of textures, some still and some bent by a grid of drifting points. The
 * constructor gives a moving layer its first step and point places, so it can be drawn before any
 * Update. Update advances time, sometimes chooses new paths, then writes path positions into the
 * mesh that Draw shows. The order of _layers matters: the first moving synchronized layer decides
 * for the others through the _shared fields.
 */
#include "game/tank/menu/MeshAnimatedControl.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/geometry/Random.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/render/TextureMesh.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// A step's reach is 0.3 to 1 of the knot's range: 0.3 + a 15-bit draw times this.
constexpr float LEAST_REACH = 0.3f;
constexpr float REACH_PER_DRAW = 0.000021332438f;
// A 15-bit draw times this lies in [0, 1).
constexpr float SHARE_PER_DRAW = 0.000030488f;

int MeshAnimatedControlBlendModeOf(const std::string& name)
{
    if (name == "ADD")
        return RenderDevice::BLEND_ADDITIVE;
    if (name == "MUL")
        return RenderDevice::BLEND_MULTIPLY;
    // Other words draw normally, as they always have; a word that is not
    // "ALPHA" is most likely a slip, so it is noted.
    if (name != "ALPHA")
        GetLog().WriteInfo("MeshAnimatedControl: unknown blendMode \"" + name + "\" drawn as \"ALPHA\"" +
                               FailureContext::Describe(),
                           "Orange");
    return RenderDevice::BLEND_NORMAL;
}

} // namespace

MeshAnimatedControl::MeshAnimatedControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    FailureContext context("the <MeshAnimatedControl> element");
    ASSERT(xe != NULL);
    // The first "layer" and every element after it, whatever its name.
    for (ObjectWeakPointer<XmlElement> layer = xe->GetFirstChildElement("layer"); layer != NULL;
         layer = layer->GetNextElement())
        ReadLayer(layer);
    // Cleared after the loop, because the layers read above must start from their ranges' minimum,
    // having no earlier path to continue.
    _firstStep = false;
}

MeshAnimatedControl::~MeshAnimatedControl() noexcept(false) {}

void MeshAnimatedControl::ReadLayer(ObjectWeakPointer<XmlElement> xe)
{
    MeshLayer layer;
    ObjectWeakPointer<XmlElement> blend = xe->GetFirstChildElement("blend");
    if (blend != NULL)
        layer.blendMode = MeshAnimatedControlBlendModeOf(blend->GetStringAttribute("blendMode"));
    ObjectWeakPointer<XmlElement> texture = xe->GetFirstChildElement("texture");
    ASSERT_TEXT(texture != NULL, "MeshAnimatedControl: a layer without its \"texture\" child");
    if (texture == NULL)
        return;
    layer.texture = GetResourceManager().GetTexture(texture->GetStringAttribute("textureId"));
    layer.isStatic = xe->GetBoolAttributeOrDef("static", false);
    layer.synchronized = xe->GetBoolAttributeOrDef("synchronized", false);
    ObjectWeakPointer<XmlElement> position = xe->GetFirstChildElement("position");
    if (position != NULL)
        layer.position = FPoint(float(position->GetIntAttribute("x")), float(position->GetIntAttribute("y")));
    if (layer.isStatic) {
        _layers.push_back(std::move(layer));
        return;
    }

    ObjectWeakPointer<XmlElement> distortion = xe->GetFirstChildElement("distortion");
    ASSERT_TEXT(distortion != NULL, "MeshAnimatedControl: a moving layer without its \"distortion\" child");
    if (distortion == NULL)
        return;
    layer.columns = distortion->GetIntAttribute("columns");
    layer.rows = distortion->GetIntAttribute("rows");
    layer.time = distortion->GetFloatAttribute("time");
    int expected = (layer.columns + 1) * (layer.rows + 1);
    for (ObjectWeakPointer<XmlElement> knot = distortion->GetFirstChildElement("knot"); knot != NULL;
         knot = knot->GetNextElement()) {
        FPoint minimum(knot->GetFloatAttributeOrDef("minX", 0), knot->GetFloatAttributeOrDef("minY", 0));
        FPoint maximum(knot->GetFloatAttribute("maxX"), knot->GetFloatAttribute("maxY"));
        layer.knotRanges.emplace_back(minimum, maximum);
    }
    int count = int(layer.knotRanges.size());
    // The sign tests are needed beside the count: columns -2 and rows -2 would expect (-1) * (-1)
    // = 1 knot. A refused layer is not stored, so later layers get lower indices.
    if (layer.columns < 1 || layer.rows < 1 || count != expected) {
        REPORT_ERROR("MeshAnimatedControl: a grid of columns " + std::to_string(layer.columns) + " and rows " +
                     std::to_string(layer.rows) + " needs " + std::to_string(expected) + " knots, not " +
                     std::to_string(count));
        return;
    }
    layer.mesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(layer.texture, layer.columns, layer.rows, 1.0f, 1.0f));
    layer.knotPaths.resize(layer.knotRanges.size());
    _layers.push_back(std::move(layer));
    // The step comes first, because PlaceKnots reads the paths and divides by the step length set
    // there.
    NextDistortionStep(_layers.back());
    PlaceKnots(_layers.back());
}

// Gives the knots new paths to a share k of their ranges and shortens the step by the same k. With
// k 0.5, a range from (0, 0) to (10, 0) and a time of 4, the target is (5, 0) and the step lasts 2
// seconds. On entry timeLeft and stepLength must still describe the old path.
void MeshAnimatedControl::NextDistortionStep(MeshLayer& layer)
{
    float k = LEAST_REACH + float(Random::Rand()) * REACH_PER_DRAW;
    if (_sharedStepTaken && layer.synchronized)
        k = _sharedFactor;
    float at = _firstStep ? 0 : layer.timeLeft / layer.stepLength;
    for (std::size_t n = 0; n < layer.knotRanges.size(); ++n) {
        const std::pair<FPoint, FPoint>& range = layer.knotRanges[n];
        SplinePath<FPoint>& path = layer.knotPaths[n];
        // Place and gradient are read before Clear drops the old path, so the knot moves on
        // without a jump.
        FPoint start = _firstStep ? range.first : path.getGlobalFrame(at);
        FPoint startGradient = _firstStep ? FPoint(0, 0) : path.getGlobalGradient(at);
        FPoint target = range.first + (range.second - range.first) * k;
        // There and back within the step, leaving with the speed it had.
        path.Clear();
        path.addKey(start);
        path.addKey(target);
        path.CalculateGradient(true);
        // Set after CalculateGradient, so that the carried speed replaces the start gradient
        // worked out for the closed path.
        path.keys[0].gradient = startGradient;
    }
    layer.timeLeft = 0;
    layer.stepLength = k * layer.time;
    // The first synchronized layer to get here publishes its step; later ones find the flag set
    // and take its factor above.
    if (layer.synchronized && !_sharedStepTaken) {
        _sharedTime = 0;
        _sharedStepLength = layer.stepLength;
        _sharedFactor = k;
        _sharedStepTaken = true;
    }
}

// Knots are stored column by column, rows + 1 in each: with 2 rows, point (1, 2) is knot 2 + 3 * 1
// = 5. Path positions are offsets from the rest grid, so errors do not add up over frames.
void MeshAnimatedControl::PlaceKnots(MeshLayer& layer)
{
    float at = layer.timeLeft / layer.stepLength;
    TextureMesh& mesh = *layer.mesh.operator->();
    for (int c = 0; c <= layer.columns; ++c)
        for (int r = 0; r <= layer.rows; ++r)
            mesh.GetPoint(c, r) =
                mesh.GetGridPoint(c, r) + layer.knotPaths[std::size_t(r + (layer.rows + 1) * c)].getGlobalFrame(at);
}

void MeshAnimatedControl::Update(float dt)
{
    _sharedTime += dt;
    _sharedStepTaken = false;
    for (MeshLayer& layer : _layers) {
        if (layer.isStatic || layer.mesh == NULL)
            continue;
        layer.timeLeft += dt;
        if (layer.synchronized) {
            // An earlier layer began a shared step in this call. This one follows before its own
            // time and length are replaced by the shared ones.
            if (_sharedStepTaken)
                NextDistortionStep(layer);
            layer.timeLeft = _sharedTime;
            layer.stepLength = _sharedStepLength;
        }
        // Time beyond the end is dropped. Zeroing _sharedTime keeps later synchronized layers from
        // ending the same pass again. A draw of 0.7 renews a free layer but not a synchronized
        // one, which then replays its path.
        if (layer.timeLeft >= layer.stepLength) {
            layer.timeLeft = 0;
            if (layer.synchronized)
                _sharedTime = 0;
            float draw = float(Random::Rand()) * SHARE_PER_DRAW;
            if (draw >= (layer.synchronized ? SYNCHRONIZED_NEW_STEP : FREE_NEW_STEP))
                NextDistortionStep(layer);
        }
        ASSERT_TEXT(layer.timeLeft >= 0, "il->timeLeft>=0");
        PlaceKnots(layer);
    }
}

FPoint MeshAnimatedControl::GetKnot(int layer, int column, int row) const
{
    return _layers[std::size_t(layer)].mesh->GetPoint(column, row);
}

FPoint MeshAnimatedControl::GetRest(int layer, int column, int row) const
{
    return _layers[std::size_t(layer)].mesh->GetGridPoint(column, row);
}

void MeshAnimatedControl::Draw()
{
    RenderDevice& device = GetRenderDevice();
    Point screen = GetScreenPos();
    for (MeshLayer& layer : _layers) {
        // Set per layer and put back to normal after it, so one layer's blending does not leak
        // into later drawing.
        device.SetBlendMode(layer.blendMode);
        FPoint at = FPoint(float(screen.x), float(screen.y)) + layer.position;
        if (layer.isStatic) {
            layer.texture->DrawAtF(at._x, at._y);
        } else if (layer.mesh != NULL) {
            device.PushMatrix();
            device.Translate(at._x, at._y, 0);
            layer.mesh->Draw();
            device.PopMatrix();
        }
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    }
}
