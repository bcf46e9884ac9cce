/*
 * Runs the aqua filter: reads its pictures, glows and effects, keeps its work sound in step with
 * the installed state, and blends between the empty place and the filter. Show() starts the fade
 * and the effects, Update() advances sprites and transitions, and Draw() picks what to paint from
 * the stored value and the transitions still held. The work sound is started and stopped by one
 * shared name, not through a handle of this object.
 */
#include "game/tank/comforts/AquaFilterComfort.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/tank/scenery/Rotate3D.h"
#include "game/tank/scenery/Sprite.h"

namespace {

void PlayWorkSound()
{
    Sound::GetSoundSystem().PlaySample(AquaFilterComfort::WORK_SOUND, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, true);
}

void StopWorkSound() { Sound::GetSoundSystem().StopSample(AquaFilterComfort::WORK_SOUND); }

// The element's name picks the class: "sprite" gives a still picture, "rotate3D" a spinning one
// with its pivot, tilt and speed. Any other name fails the assertion.
ObjectSmartPointer<BaseSprite> ReadSprite(ObjectWeakPointer<XmlElement> xe)
{
    UsingPointer<Texture> texture = GetResourceManager().GetTexture(xe->GetStringAttribute("textureId"));
    BaseSprite* sprite = nullptr;
    if (xe->NameRef() == "sprite")
        sprite = new Sprite(texture);
    else if (xe->NameRef() == "rotate3D")
        sprite = new Rotate3D(texture, xe->GetIntAttribute("pivotX"), xe->GetIntAttribute("pivotY"),
                              xe->GetFloatAttribute("angleX"), xe->GetFloatAttribute("angleY"),
                              xe->GetFloatAttribute("speed"));
    ASSERT_TEXT(sprite != nullptr, "aqua filter with an unknown part \"" + xe->NameRef() + "\"");
    ObjectSmartPointer<BaseSprite> made(sprite);
    // The pointer is null if the assertion above lets an unknown part through; the constructor
    // then leaves that part out.
    if (made != NULL)
        made->SetPosition(xe->GetPoint());
    return made;
}

} // namespace

AquaFilterComfort::AquaFilterComfort(ObjectWeakPointer<XmlElement> xe) : BaseComfort(xe), BackLightWatcher(xe)
{
    // Parts are kept in the order of the data, which is also the order they are drawn in, so later
    // ones lie on top.
    for (ObjectWeakPointer<XmlElement> part = RequiredChild(xe, "render")->GetFirstChildElement(); part != NULL;
         part = part->GetNextElement()) {
        ObjectSmartPointer<BaseSprite> sprite = ReadSprite(part);
        if (sprite != NULL)
            _sprites.push_back(sprite);
    }
    _lightAfter = ReadGlow(xe, "lightAfter");
    _lightBefore = ReadGlow(xe, "lightBefore");
    ReadEffect(xe, "workEffect", _work);
    ReadEffect(xe, "showEffect", _show);
    // A filter found installed gets its work effect at once, without the show effect or a fade.
    if (IsInstalled())
        StartEffect(_work.effects, _work.name);
    _lightOn = IsLightValueOn();
    // A virtual call from a base constructor cannot reach this override, so it is called here to
    // start the work sound.
    AquaFilterComfort::Refresh();
}

AquaFilterComfort::~AquaFilterComfort() noexcept(false)
{
    if (IsInstalled())
        StopWorkSound();
}

AquaFilterComfort::Glow AquaFilterComfort::ReadGlow(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    Glow glow;
    ObjectWeakPointer<XmlElement> element = xe->GetFirstChildElement(name);
    // The glow is optional: its texture stays null, and the draw methods test for that before
    // using it.
    if (element == NULL)
        return glow;
    glow.texture = GetResourceManager().GetTexture(element->GetStringAttribute("textureId"));
    glow.at = element->GetPoint();
    return glow;
}

void AquaFilterComfort::ReadEffect(ObjectWeakPointer<XmlElement> xe, const char* name, NamedEffect& effect)
{
    ObjectWeakPointer<XmlElement> element = xe->GetFirstChildElement(name);
    if (element == NULL)
        return;
    effect.name = element->GetStringAttribute("name");
    effect.at = element->GetPoint();
    CheckEffect(effect.name);
}

void AquaFilterComfort::Refresh()
{
    // Stops the sound before the rebinding, whatever the state: the next tank may have no filter,
    // and then it must stay silent.
    StopWorkSound();
    BaseComfort::Refresh();
    if (IsInstalled())
        PlayWorkSound();
}

void AquaFilterComfort::Show()
{
    // While this transition is held, Draw() paints both the place's glow and the filter.
    _showTransition = std::make_unique<FlarePosition>(SHOW_TIME, true, 0.0f, 0.0f, LIGHT_DELAY);
    _lightOn = IsLightValueOn();
    PlayWorkSound();
    // Finishes the work effects already in the list before a new one starts.
    _work.effects.FinishAll();
    StartEffect(_work.effects, _work.name);
    StartEffect(_show.effects, _show.name);
}

void AquaFilterComfort::OnLightOn()
{
    _lightOn = true;
    // A new transition replaces one still running, so the glow starts its fade again.
    _lightTransition = MakeLightTransition();
}

void AquaFilterComfort::Update(float dt)
{
    BaseComfort::Update(dt);
    WatchLight();
    for (auto& sprite : _sprites)
        sprite->Update(dt);
    Advance(_showTransition, dt);
    Advance(_lightTransition, dt);
}

void AquaFilterComfort::Draw()
{
    bool installed = IsInstalled();
    // Not installed, only the glow is drawn; installed with a show transition, the glow and then
    // the filter over it; installed without one, only the filter.
    if (!installed || _showTransition)
        DrawGlowBefore();
    if (installed)
        DrawFilter();
}

void AquaFilterComfort::DrawLightGlow(const Glow& glow)
{
    // With no light transition the glow has full strength. During one it is left out until the
    // flare begins, then drawn with the flare phase as its alpha.
    if (!_lightTransition) {
        glow.texture->Draw(glow.at.x, glow.at.y);
        return;
    }
    if (!_lightTransition->IsFlaring())
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(_lightTransition->GetFlarePhase());
    glow.texture->Draw(glow.at.x, glow.at.y);
    device.PopAlpha();
}

void AquaFilterComfort::DrawGlowBefore()
{
    RenderDevice& device = GetRenderDevice();
    bool fading = _showTransition && _showTransition->IsFlaring();
    // The two fades mirror each other: at flare phase 0.25 this glow is drawn at 0.75 and the
    // filter at 0.25.
    if (fading)
        device.PushAlpha(1 - _showTransition->GetFlarePhase());
    if (IsLightValueOn() && _lightBefore.texture != NULL)
        DrawLightGlow(_lightBefore);
    if (fading)
        device.PopAlpha();
}

void AquaFilterComfort::DrawFilter()
{
    RenderDevice& device = GetRenderDevice();
    // Before the flare begins the filter is installed but drawn at alpha 0, while the glow of its
    // place still has full strength.
    if (_showTransition)
        device.PushAlpha(_showTransition->IsFlaring() ? _showTransition->GetFlarePhase() : 0.0f);
    for (auto& sprite : _sprites)
        sprite->Draw();
    if (_lightOn && _lightAfter.texture != NULL)
        DrawLightGlow(_lightAfter);
    // Must test the same condition as the push above, or the alpha stack would be left unbalanced.
    if (_showTransition)
        device.PopAlpha();
    // Drawn after the pop, so the filter's fade does not dim the effects.
    DrawEffectsAt(_show.effects, _show.at);
    DrawEffectsAt(_work.effects, _work.at);
}
