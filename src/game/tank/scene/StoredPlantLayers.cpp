#include "game/tank/scene/StoredPlantLayers.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Rect.h"
#include "game/media/textures/Texture.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/plants/PlantLayer.h"
#include "game/tank/scene/StoredField.h"

#include <algorithm>

namespace {

using LayerFieldKind = StoredField::Kind;

// The sets of layers a plant reads: its picture, and its mirrored picture.
const char* const PLANT_LAYER_SETS[] = {"layers", "mirrored"};
const char* const LAYER_FISH_EFFECT = "onFishEffect";
const char* const LAYER_MESH = "mesh";
const char* const LAYER_ROTATION = "rotation";
const char* const LAYER_FLARE = "flare";
const char* const LAYER_ALPHA = "alpha";
const char* const LAYER_STILL = "static";
const char* const LAYER_KINDS[] = {LAYER_MESH,  LAYER_ROTATION, LAYER_FLARE,
                                   LAYER_STILL, LAYER_ALPHA,    LAYER_FISH_EFFECT};

// The most a layer takes of a time in seconds, a time factor, a sway in
// pixels or degrees or a spin speed factor: eleven days, or a million, far
// beyond any the data gives, and small enough that the sums and products a
// plant makes of a few of them each frame (a spin's angle, a fade's cycle)
// stay finite.
constexpr double LARGEST_AMOUNT = 1e6;

StoredField LayerAmount(const char* attribute, bool required = true)
{
    return StoredField{attribute, LayerFieldKind::NUMBER, required, -LARGEST_AMOUNT, LARGEST_AMOUNT};
}

// A time or a factor of time, which runs forward only.
StoredField LayerTime(const char* attribute, bool required = true)
{
    return StoredField{attribute, LayerFieldKind::NUMBER, required, 0, LARGEST_AMOUNT};
}

// The attribute that names the picture a layer draws: its textureId, or its
// maskId when that is empty.
const char* PictureAttribute(ObjectWeakPointer<XmlElement> layer)
{
    const char* const texture = "textureId";
    const char* const mask = "maskId";
    return layer->GetStringAttributeOrDef(texture, "").empty() && layer->HasAttribute(mask) ? mask : texture;
}

std::string PictureOf(ObjectWeakPointer<XmlElement> layer)
{
    return layer->GetStringAttributeOrDef(PictureAttribute(layer), "");
}

std::string BadPicture(ObjectWeakPointer<XmlElement> layer)
{
    if (PictureOf(layer).empty() && !layer->HasAttribute("maskId"))
        return "<" + layer->NameRef() + "> names its picture by neither textureId nor maskId";
    return BadStoredField(layer, StoredField{PictureAttribute(layer), LayerFieldKind::PICTURE, true});
}

// The fields every layer reads: its place in the plant, its time factor and
// its mirroring; the shift when the plant is mirrored may say there is none.
std::string BadCommonFields(ObjectWeakPointer<XmlElement> layer)
{
    std::string bad = BadStoredFields(layer, {SceneCoordinate("x", LayerFieldKind::WHOLE),
                                              SceneCoordinate("y", LayerFieldKind::WHOLE), LayerTime("timeMult", false),
                                              StoredField{"mirror", LayerFieldKind::BOOL, false}});
    int shift = 0;
    if (bad.empty() && !(layer->TryGetIntAttribute("skipMirrorX", shift) && shift == PlantLayer::NO_MIRROR_SHIFT))
        bad = BadStoredField(layer, SceneCoordinate("skipMirrorX", LayerFieldKind::WHOLE, false));
    return bad;
}

// The fields of the layer's own kind. A bending grid's still band lies within
// its picture's rows, and it has from one cell up to one a pixel of its
// picture each way.
std::string BadKindFields(ObjectWeakPointer<XmlElement> layer)
{
    const std::string& kind = layer->NameRef();
    if (kind == LAYER_MESH) {
        Rect size = GetResourceManager().GetTexture(PictureOf(layer))->GetRect();
        return BadStoredFields(
            layer, {StoredField{"angle", LayerFieldKind::WHOLE, false},
                    StoredField{"bottomStaticLine", LayerFieldKind::WHOLE, true, 0, size.height + 1.0},
                    StoredField{"meshWidth", LayerFieldKind::WHOLE, true, 1, std::max(size.width, 1) + 1.0},
                    StoredField{"meshHeight", LayerFieldKind::WHOLE, true, 1, std::max(size.height, 1) + 1.0},
                    LayerAmount("maxShift")});
    }
    if (kind == LAYER_ROTATION)
        return BadStoredFields(layer, {SceneCoordinate("pivotX", LayerFieldKind::WHOLE),
                                       SceneCoordinate("pivotY", LayerFieldKind::WHOLE), LayerAmount("maxShift"),
                                       StoredField{"cyclic", LayerFieldKind::BOOL, true}});
    if (kind == LAYER_FLARE)
        return BadStoredFields(layer, {LayerTime("flareLife"), StoredField{"flareOnce", LayerFieldKind::BOOL, true},
                                       LayerTime("minFlarePause"), LayerTime("maxFlarePause"),
                                       LayerAmount("beforeFirstFlare")});
    if (kind == LAYER_ALPHA)
        return BadStoredFields(
            layer, {LayerAmount("visible"), LayerAmount("hide"), LayerTime("change"), LayerAmount("variety")});
    if (kind == LAYER_FISH_EFFECT)
        return BadStoredFields(layer, {StoredField{"name", LayerFieldKind::EFFECT, true}, LayerTime("minPause", false),
                                       LayerTime("maxPause", false), LayerTime("actionTime", false)});
    return "";
}

// What of a layer the plant could not make or draw; empty when it can.
std::string BadLayer(ObjectWeakPointer<XmlElement> layer)
{
    const std::string& kind = layer->NameRef();
    if (std::find(std::begin(LAYER_KINDS), std::end(LAYER_KINDS), kind) == std::end(LAYER_KINDS))
        return "<" + kind + "> is no kind of layer";
    std::string bad = kind == LAYER_FISH_EFFECT ? "" : BadPicture(layer);
    if (bad.empty())
        bad = BadCommonFields(layer);
    if (bad.empty())
        bad = BadKindFields(layer);
    return bad;
}

} // namespace

std::string MendStoredPlantLayers(ObjectWeakPointer<XmlElement> plant)
{
    std::string mended;
    for (const char* setName : PLANT_LAYER_SETS) {
        ObjectWeakPointer<XmlElement> set = plant->GetFirstChildElement(setName);
        if (set == NULL)
            continue;
        ObjectWeakPointer<XmlElement> next;
        for (ObjectWeakPointer<XmlElement> layer = set->GetFirstChildElement(); layer != NULL; layer = next) {
            next = layer->GetNextElement();
            std::string bad = BadLayer(layer);
            if (bad.empty())
                continue;
            layer->Unlink();
            mended += (mended.empty() ? "" : "; ") + std::string("a layer of its <") + setName + "> " + bad +
                      "; it is left out";
        }
    }
    return mended;
}
