/*
 * Binds a device to one stored int and turns its change into a purchase event. The constructor
 * reads the shared data and binds; after that Update polls the variable, and a step from 0 to 1
 * calls the virtual Show. Bind takes the current value as the remembered one, so a rebind to
 * another tank raises no event. The static helpers carry the effect and transition handling that
 * derived devices share.
 */
#include "game/tank/comforts/BaseComfort.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/particles/EffectList.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const char* const DEFAULT_TANK = "1";

} // namespace

BaseComfort::BaseComfort(ObjectWeakPointer<XmlElement> xe) : _variableName(xe->GetStringAttribute("variable"))
{
    ASSERT(_variableName.find(TANK_ID) != std::string::npos);
    ObjectWeakPointer<XmlElement> sounds = RequiredChild(xe, "sounds");
    _buySound = sounds->GetStringAttribute("buy");
    _workSound = sounds->GetStringAttributeOrDef("work", "");
    _heartsPoint = RequiredChild(xe, "hartsAround")->GetPoint();
    // Devices finish their own reading before they bind (see Refresh).
    Bind();
}

ObjectWeakPointer<XmlElement> BaseComfort::RequiredChild(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("comfort device without \"") + name + "\"");
    return child;
}

void BaseComfort::CheckEffect(const std::string& name)
{
    if (!name.empty())
        GetEffectLibrary().GetEffect(name);
}

void BaseComfort::DrawEffectsAt(EffectList& effects, Point at) { DrawEffectsAt(effects, FPoint(at.x, at.y)); }

void BaseComfort::DrawEffectsAt(EffectList& effects, FPoint at)
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(at._x, at._y, 0);
    effects.Draw();
    device.PopMatrix();
}

void BaseComfort::Advance(std::unique_ptr<FlarePosition>& transition, float dt)
{
    if (!transition)
        return;
    transition->Update(dt);
    // An empty pointer is the sign that no transition is running; CompressorComfort tests for it
    // to tell when a slide or fade is over.
    if (transition->IsFinished())
        transition.reset();
}

void BaseComfort::StartEffect(EffectList& effects, const std::string& name)
{
    if (!name.empty())
        effects.Add(name);
}

std::string BaseComfort::ForCurrentTank(const std::string& name)
{
    std::string bound = name;
    std::size_t at = bound.find(TANK_ID);
    // The whole marker goes, dots included: with tank 1, lamp.tankId.on becomes lamp1on. A name
    // without the marker passes unchanged.
    if (at != std::string::npos)
        bound.replace(at, std::string(TANK_ID).size(),
                      PermanentStorage::GetLocalStringOrDef(PlayerProgressKeys::CURRENT_TANK, DEFAULT_TANK));
    return bound;
}

void BaseComfort::Bind()
{
    _boundName = ForCurrentTank(_variableName);
    // If the old tank held 0 and the new one holds 1, leaving out this read would make the next
    // Update play a purchase that never happened.
    _lastValue = PermanentStorage::GetLocalIntOrDef(_boundName, 0);
}

void BaseComfort::Refresh() { Bind(); }

int BaseComfort::GetValue() const { return PermanentStorage::GetLocalIntOrDef(_boundName, 0); }

void BaseComfort::Update(float)
{
    int value = GetValue();
    // Only the purchase itself shows the device; any other step is just noted.
    if (_lastValue == 0 && value == 1) {
        Show();
        Sound::GetSoundSystem().PlaySample(_buySound, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
    }
    _lastValue = value;
}
