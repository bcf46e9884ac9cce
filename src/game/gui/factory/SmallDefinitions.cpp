/*
 * Small definitions that act through their lifetime: the constructor reads the element and may act
 * at once, and the destructor does the closing work. What the destructor needs is copied into a
 * member, because the element is not kept. Their order among siblings therefore matters, both when
 * a container makes them and when it releases them.
 */
#include "game/gui/factory/SmallDefinitions.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/gui/factory/BetaLogKey.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The sample's own panning.
const int OWN_PAN = -101;

ObjectSmartPointer<ReceiverAndMessage> ReadMessage(ObjectWeakPointer<XmlElement> xe, const std::string& name)
{
    ObjectSmartPointer<XmlElement> child(xe->GetFirstChildElement(name));
    return ObjectSmartPointer<ReceiverAndMessage>(new ReceiverAndMessage(child));
}

} // namespace

CreationMessageDefinition::CreationMessageDefinition(ObjectWeakPointer<XmlElement> xe) : Definition(xe)
{
    // Both messages are read before the first is sent, so the closing message is already stored
    // when receivers of the opening one run.
    ObjectSmartPointer<ReceiverAndMessage> construction = ReadMessage(xe, "construction");
    _destruction = ReadMessage(xe, "destruction");
    construction->Send();
}

CreationMessageDefinition::~CreationMessageDefinition() noexcept(false) { _destruction->Send(); }

PlaySampleDefinition::PlaySampleDefinition(ObjectWeakPointer<XmlElement> xe) : Definition(xe)
{
    Sound::GetSoundSystem().PlaySample(xe->GetStringAttribute("name"), OWN_PAN, false);
}

// The "variable" child is required, as it is used without a check. Nothing changes in the store
// until the destructor runs.
UndefVariableDefinition::UndefVariableDefinition(ObjectWeakPointer<XmlElement> xe)
    : Definition(xe), _variableName(xe->GetFirstChildElement("variable")->GetStringAttribute("name"))
{
}

UndefVariableDefinition::~UndefVariableDefinition() noexcept(false) { PermanentStorage::UndefLocalName(_variableName); }

DefUndefVariableDefinition::DefUndefVariableDefinition(ObjectWeakPointer<XmlElement> xe) : Definition(xe)
{
    ObjectWeakPointer<XmlElement> variable = xe->GetFirstChildElement("variable");
    _variableName = variable->GetStringAttribute("name");
    // The variable is set during construction, so siblings built later can already read it.
    PermanentStorage::SetLocalString(_variableName, variable->GetStringAttribute("value"));
}

DefUndefVariableDefinition::~DefUndefVariableDefinition() noexcept(false)
{
    // The name is removed rather than set back to a value it held earlier.
    PermanentStorage::UndefLocalName(_variableName);
}

PlayerTimeLogger::~PlayerTimeLogger() noexcept(false) { AllowDestruction(); }

void PlayerTimeLogger::BeforePlayerChange() { PermanentStorage::GetGlobalBoolOrDef(BetaLogKey::BETA_LOG, false); }
