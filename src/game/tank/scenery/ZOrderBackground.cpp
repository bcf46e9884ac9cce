/*
 * Builds the tank's scenery from a template into a stack of layers, then animates and draws that
 * stack. Loading makes one layer per child element of the template's root, and each layer calls
 * back into its owner to create its sprites and to note where the fish go. Drawing is split into
 * two passes so that a caller can put the fish between them. Light layers keep pointers to the
 * owner's lamp state, and shadows are handed pointers to its two cycles, so the owner has to
 * outlive both.
 */
#include "game/tank/scenery/ZOrderBackground.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scenery/Contrajur.h"
#include "game/tank/scenery/Parus.h"
#include "game/tank/scenery/Shadow.h"
#include "game/tank/scenery/Sprite.h"
#include "game/tank/scenery/SpriteRolShowVariable.h"
#include "game/tank/scenery/SpriteVariable.h"
#include "game/tank/scenery/Tentenaki.h"
#include "game/tank/scenery/Waterplant.h"

#include <algorithm>

namespace {

// The shadows sway slowly, each axis at its own period.
constexpr float SHADOW_CYCLE_X = 7.0f;
constexpr float SHADOW_CYCLE_Y = 3.0f;
// Each frame the sway runs at a random rate up to about twice real time.
constexpr float SHADOW_RATE_MAX = 2.0f;
const Color WHITE(255, 255, 255, 255);

UsingPointer<Texture> TextureOf(ObjectWeakPointer<XmlElement> xe, const char* attribute)
{
    return GetResourceManager().GetTexture(xe->GetStringAttribute(attribute));
}

void DrawAll(const BackgroundLayer::Sprites& sprites)
{
    for (const ObjectSmartPointer<BaseSprite>& sprite : sprites)
        sprite->Draw();
}

void UpdateAll(const BackgroundLayer::Sprites& sprites, float dt)
{
    for (const ObjectSmartPointer<BaseSprite>& sprite : sprites)
        sprite->Update(dt);
}

// The same, inside an alpha of the device's current one.
void DrawFaded(const BackgroundLayer::Sprites& sprites, float alpha)
{
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(alpha);
    DrawAll(sprites);
    device.PopAlpha();
}

} // namespace

// Until LoadBackground runs the stack is empty and the fish zone is 0, so both passes draw
// nothing.
ZOrderBackground::ZOrderBackground() : _shadowCycleX(SHADOW_CYCLE_X), _shadowCycleY(SHADOW_CYCLE_Y), _color(WHITE) {}

void ZOrderBackground::LoadBackground()
{
    std::string tank = PermanentStorage::GetLocalString(PlayerProgressKeys::CURRENT_TANK);
    ObjectWeakPointer<XmlElement> root = TemplateLib::GetTemplate(tank + " Background");
    // The old layers go first, because MarkFishZone takes its value from the number of layers read
    // so far.
    _layers.clear();
    // -1 means no marker has been met; 0 could not say so, as a marker in the first layer gives 0.
    _fishZone = -1;
    for (ObjectWeakPointer<XmlElement> layer = root->GetFirstChildElement(); layer != NULL;
         layer = layer->GetNextElement())
        _layers.emplace_back(*this, layer);
    // Without a marker everything stands behind the fish.
    if (_fishZone == -1)
        _fishZone = GetLayerCount();
    _color = root->GetColorAttribute("color");
}

// Element names are matched exactly, case included. A SpriteRolShowVariable inside "else" matches
// no branch and counts as unknown. All shadows get the same two cycles and so drift together.
ObjectSmartPointer<BaseSprite> ZOrderBackground::MakeSprite(ObjectWeakPointer<XmlElement> xe, bool inElse)
{
    const std::string& kind = xe->NameRef();
    BaseSprite* sprite = nullptr;
    if (kind == "sprite")
        sprite = new Sprite(TextureOf(xe, "textureId"));
    else if (kind == "waterplant")
        sprite = new Waterplant(TextureOf(xe, "textureId"), xe->GetFloatAttribute("shift"));
    else if (kind == "tentenaki")
        sprite = new Tentenaki(TextureOf(xe, "textureId"), xe->GetFloatAttribute("shift"));
    else if (kind == "contrajur")
        sprite = new Contrajur(TextureOf(xe, "textureId"), xe->GetIntAttribute("cols"));
    else if (kind == "spriteVariable")
        sprite = new SpriteVariable(TextureOf(xe, "textureId"), xe->GetStringAttribute(inElse ? "eName" : "name"));
    else if (kind == "SpriteRolShowVariable" && !inElse)
        sprite = new SpriteRolShowVariable(TextureOf(xe, "textureId"), TextureOf(xe, "maskId"),
                                           xe->GetStringAttribute("name"));
    else if (kind == "shadow")
        sprite = new Shadow(TextureOf(xe, "textureId"), &_shadowCycleX, &_shadowCycleY, xe->GetFloatAttribute("shift"));
    else if (kind == "parus")
        sprite = new Parus(TextureOf(xe, "textureId"), xe->GetFloatAttribute("shift"));
    // If execution goes on past the assertion, an unknown element yields an empty pointer, which
    // BackgroundLayer leaves out of its lists.
    ASSERT_TEXT(sprite != nullptr, "false");
    if (sprite == nullptr)
        return ObjectSmartPointer<BaseSprite>();
    ObjectSmartPointer<BaseSprite> made(sprite);
    made->SetPosition(xe->GetPoint());
    return made;
}

BackgroundLayer::BackgroundLayer(ZOrderBackground& owner, ObjectWeakPointer<XmlElement> xe)
{
    if (xe->HasAttribute("name")) {
        // The name (the tank's front light in the data) only marks the layer.
        xe->GetStringAttribute("name");
        // Pointers rather than copies: the tank changes these values after loading, and the layer
        // sees the change at its next Draw or Update.
        _lightOn = &owner._lightOn;
        _lightFade = &owner._lightFade;
    }
    for (ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(); child != NULL;
         child = child->GetNextElement()) {
        const std::string& kind = child->NameRef();
        if (kind == "fishZone") {
            // This layer is not counted yet, so the zone becomes its own index: a marker in the
            // third layer gives 2. Where in the layer the marker stands makes no difference, and a
            // marker in a later layer replaces the value.
            owner.MarkFishZone();
        } else if (kind == "else") {
            for (ObjectWeakPointer<XmlElement> unlit = child->GetFirstChildElement(); unlit != NULL;
                 unlit = unlit->GetNextElement()) {
                ObjectSmartPointer<BaseSprite> sprite = owner.MakeSprite(unlit, true);
                if (sprite != NULL)
                    _elseSprites.push_back(sprite);
            }
        } else {
            ObjectSmartPointer<BaseSprite> sprite = owner.MakeSprite(child, false);
            if (sprite != NULL)
                _sprites.push_back(sprite);
        }
    }
}

void BackgroundLayer::Draw()
{
    // The null test has to come first, since an unnamed layer has no lamp to look at. Once the
    // lamp is on, the fade value is ignored.
    if (_lightOn == nullptr || *_lightOn) {
        DrawAll(_sprites);
        return;
    }
    if (*_lightFade > 0) {
        // The lamp is coming on: the lit sprites fade in over the unlit ones.
        DrawFaded(_elseSprites, 1 - *_lightFade);
        // At a fade of 0.25 the unlit sprites are drawn at alpha 0.75 and then the lit ones at
        // 0.25 on top.
        DrawFaded(_sprites, *_lightFade);
        return;
    }
    DrawAll(_elseSprites);
}

void BackgroundLayer::Update(float dt)
{
    // Unlit sprites keep moving while the lit ones fade in over them.
    UpdateAll(_lightOn == nullptr || *_lightOn ? _sprites : _elseSprites, dt);
}

void ZOrderBackground::DrawLayers(int pass)
{
    ASSERT_TEXT(pass == BEHIND_FISH || pass == IN_FRONT_OF_FISH, "false");
    if (pass != BEHIND_FISH && pass != IN_FRONT_OF_FISH)
        return;
    // Both passes use half-open ranges: with five layers and a zone of 2, the first draws 0 and 1,
    // the second 2, 3 and 4. Without a marker the zone is 5 and the second pass is empty.
    int first = pass == BEHIND_FISH ? 0 : _fishZone;
    int end = pass == BEHIND_FISH ? _fishZone : GetLayerCount();
    for (int i = first; i < end; ++i)
        _layers[std::size_t(i)].Draw();
}

void ZOrderBackground::Update(float dt)
{
    // Each axis draws its own random rate, so the two do not keep step. The cycles advance before
    // the layers, so the sprites find this frame's values.
    _shadowCycleX.Update(dt * RandomFloat(SHADOW_RATE_MAX));
    _shadowCycleY.Update(dt * RandomFloat(SHADOW_RATE_MAX));
    for (BackgroundLayer& layer : _layers)
        layer.Update(dt);
}

int ZOrderBackground::GetLightLayerCount() const
{
    return static_cast<int>(std::count_if(_layers.begin(), _layers.end(),
                                          [](const BackgroundLayer& layer) { return layer.IsLightLayer(); }));
}
