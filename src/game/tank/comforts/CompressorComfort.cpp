/*
 * Takes a bought ornament from its slide to its working state and draws its pictures with their
 * light variants. Show starts _showTransition with _shown false, Update runs the transition down,
 * and Draw notices that it is gone: Place then sets _shown and starts the work bubbles. So drawing
 * changes state, and after a purchase a device with paths begins to work only once it is drawn.
 * The light runs beside this: WatchLight calls OnLightOn, which starts _lightTransition, and
 * DrawLit reads its phase.
 */
#include "game/tank/comforts/CompressorComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

UsingPointer<Texture> OptionalTexture(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    std::string id = xe->GetStringAttributeOrDef(name, "");
    return id.empty() ? UsingPointer<Texture>() : GetResourceManager().GetTexture(id);
}

constexpr float FULL_ALPHA = 1.0f;

} // namespace

CompressorComfort::CompressorComfort(ObjectWeakPointer<XmlElement> xe)
    : BaseComfort(xe), BackLightWatcher(xe), _work(ReadBubbles(xe, "workEffects")),
      _show(ReadBubbles(xe, "showEffects"))
{
    ObjectWeakPointer<XmlElement> textures = xe->GetFirstChildElement("textures");
    if (textures != NULL) {
        for (ObjectWeakPointer<XmlElement> t = textures->GetFirstChildElement("texture"); t != NULL;
             t = t->GetNextElement("texture")) {
            Picture& picture = _pictures.emplace_back();
            picture.usual = GetResourceManager().GetTexture(t->GetStringAttribute("usual"));
            picture.at = t->GetPoint();
            picture.light = OptionalTexture(t, "light");
            picture.dark = OptionalTexture(t, "dark");
            ObjectWeakPointer<XmlElement> spline = t->GetFirstChildElement("showSpline");
            if (spline != NULL) {
                picture.path.emplace();
                for (ObjectWeakPointer<XmlElement> key = spline->GetFirstChildElement("key"); key != NULL;
                     key = key->GetNextElement("key")) {
                    // Position and alpha get one key each per element, so the same phase read from
                    // both splines falls on matching keys.
                    picture.path->addKey(FPoint(key->GetFloatAttribute("x"), key->GetFloatAttribute("y")));
                    picture.alpha.addKey(key->GetFloatAttributeOrDef("alpha", FULL_ALPHA));
                }
                picture.path->CalculateGradient(false);
                picture.alpha.CalculateGradient(false);
            }
            ObjectWeakPointer<XmlElement> clip = t->GetFirstChildElement("clippingRect");
            if (clip != NULL)
                picture.clip = clip->GetRect();
        }
    }
    // A device found installed skips the slide and starts its bubbles here, since Update reacts
    // only to a later step from 0 to 1.
    _shown = IsInstalled();
    if (_shown)
        StartAll(_work);
    _lightOn = IsLightValueOn();
}

std::vector<CompressorComfort::Bubbles> CompressorComfort::ReadBubbles(ObjectWeakPointer<XmlElement> xe,
                                                                       const char* name)
{
    std::vector<Bubbles> bubbles;
    ObjectWeakPointer<XmlElement> list = xe->GetFirstChildElement(name);
    if (list == NULL)
        return bubbles;
    for (ObjectWeakPointer<XmlElement> effect = list->GetFirstChildElement("effect"); effect != NULL;
         effect = effect->GetNextElement("effect")) {
        Bubbles& added = bubbles.emplace_back();
        added.name = effect->GetStringAttribute("name");
        added.at = effect->GetPoint();
        CheckEffect(added.name);
    }
    return bubbles;
}

void CompressorComfort::StartAll(std::vector<Bubbles>& bubbles)
{
    for (Bubbles& b : bubbles)
        StartEffect(*b.effects, b.name);
}

void CompressorComfort::DrawAll(std::vector<Bubbles>& bubbles)
{
    for (Bubbles& b : bubbles)
        DrawEffectsAt(*b.effects, b.at);
}

bool CompressorComfort::HasShowPaths() const
{
    for (const Picture& picture : _pictures)
        if (picture.path)
            return true;
    return false;
}

bool CompressorComfort::HasLightPictures() const
{
    for (const Picture& picture : _pictures)
        if (picture.light != NULL)
            return true;
    return false;
}

void CompressorComfort::Show()
{
    _lightOn = IsLightValueOn();
    if (!HasShowPaths()) {
        _shown = true;
        StartAll(_work);
        return;
    }
    // Work bubbles left running would rise from the final place while the pictures are still on
    // their way; Place starts them again at the end of the slide.
    for (Bubbles& b : _work)
        b.effects->FinishAll();
    StartAll(_show);
    // Needed together with the cleared _shown: on a device with paths that is not yet shown, Place
    // reads a missing transition as the end of the slide.
    _showTransition = std::make_unique<FlarePosition>(SHOW_TIME, true, 0.0f, 0.0f, LIGHT_DELAY);
    _shown = false;
}

void CompressorComfort::OnLightOn()
{
    _lightOn = true;
    _lightTransition = MakeLightTransition();
}

void CompressorComfort::Refresh()
{
    Sound::GetSoundSystem().StopSample(WORK_SOUND);
    BaseComfort::Refresh();
}

void CompressorComfort::Update(float dt)
{
    // Both checks come ahead of the Advance calls, so a transition started by the light or the
    // purchase in this step already receives dt.
    WatchLight();
    BaseComfort::Update(dt);
    Advance(_lightTransition, dt);
    Advance(_showTransition, dt);
}

void CompressorComfort::Draw()
{
    if (!IsInstalled())
        return;
    for (const Picture& picture : _pictures)
        DrawPicture(picture);
    DrawAll(_work);
    DrawAll(_show);
}

bool CompressorComfort::Place(const Picture& picture)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    FPoint position;
    float alpha = FULL_ALPHA;
    bool moving = !_shown;
    if (_shown) {
        position = FPoint(picture.at.x, picture.at.y);
    } else if (!HasShowPaths()) {
        // Not shown and nothing to show it by: it stays at the origin.
    } else if (!_showTransition) {
        // The slide has ended: from this frame on the device works.
        position = FPoint(picture.at.x, picture.at.y);
        // The first picture drawn after the slide does this once; the pictures after it in the
        // same pass find _shown set.
        _shown = true;
        StartAll(_work);
    } else if (!picture.path) {
        position = FPoint(picture.at.x, picture.at.y);
    } else {
        // During the initial delay the transition is not flaring, and phase 0 holds the picture at
        // its first key.
        float p = _showTransition->IsFlaring() ? _showTransition->GetFlarePhase() : 0.0f;
        position = picture.path->getGlobalFrame(p);
        alpha = picture.alpha.getGlobalFrame(p);
    }
    bool clipped = moving && picture.clip;
    // Pushed before the translation, so the window keeps still while the picture slides through
    // it.
    if (clipped)
        device.PushClipRect(*picture.clip, ClipSides::ALL);
    device.Translate(position._x, position._y, 0);
    device.PushAlpha(alpha);
    return clipped;
}

void CompressorComfort::DrawPicture(const Picture& picture)
{
    bool clipped = Place(picture);
    picture.usual->Draw(0, 0);
    // The choice is made for the whole device: if at least one picture has a light variant, a
    // picture without one shows just its usual texture while the light is on, and its dark one is
    // left out.
    if (_lightOn && HasLightPictures()) {
        if (picture.light != NULL)
            DrawLit(picture);
    } else if (picture.dark != NULL) {
        picture.dark->Draw(0, 0);
    }
    RenderDevice& device = GetRenderDevice();
    if (clipped)
        device.PopClipRect();
    device.PopAlpha();
    device.PopMatrix();
}

void CompressorComfort::DrawLit(const Picture& picture)
{
    if (!_lightTransition) {
        picture.light->Draw(0, 0);
        return;
    }
    RenderDevice& device = GetRenderDevice();
    bool flaring = _lightTransition->IsFlaring();
    float phase = _lightTransition->GetFlarePhase();
    if (flaring) {
        device.PushAlpha(phase);
        picture.light->Draw(0, 0);
        device.PopAlpha();
    }
    if (picture.dark == NULL)
        return;
    // At phase 0.25 the light variant is drawn at alpha 0.25 and the dark one at 0.75; before the
    // fade starts the dark one stands alone at full alpha.
    if (flaring)
        device.PushAlpha(1 - phase);
    picture.dark->Draw(0, 0);
    if (flaring)
        device.PopAlpha();
}
