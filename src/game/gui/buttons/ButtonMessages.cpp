/*
 * Reads a button's receiver, messages and sounds from its element, then sends and plays them as
 * the button reports hovering, presses and clicks.
 */
#include "game/gui/buttons/ButtonMessages.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/storage/xml/nodes/XmlElement.h"

void ButtonMessages::Read(ObjectWeakPointer<XmlElement> xe)
{
    // The receiver is read without a fallback, unlike the two messages, which default to empty and
    // are then not sent.
    _receiver = xe->GetStringAttribute("receiver");
    _onDownMessage = xe->GetStringAttributeOrDef("onDownMsg", "");
    _onPressedMessage = xe->GetStringAttributeOrDef("onPressedMsg", "");
    ObjectWeakPointer<XmlElement> sounds = xe->GetFirstChildElement("sounds");
    // Leaving here keeps the three sounds at NO_SOUND, their initial value.
    if (sounds == NULL)
        return;
    _overSound = sounds->GetStringAttributeOrDef("onOver", NO_SOUND);
    _downSound = sounds->GetStringAttributeOrDef("onDown", NO_SOUND);
    _pressedSound = sounds->GetStringAttributeOrDef("onPressed", NO_SOUND);
}

void ButtonMessages::OnDown(bool wasPressed, bool isMouseOver) const
{
    // Message and sound are decided separately. A press dragged off a Button and back arrives with
    // wasPressed true and isMouseOver false, so it does neither.
    if (!_onDownMessage.empty() && !wasPressed)
        MessageServer::SendMessage(_receiver, _onDownMessage);
    if (isMouseOver)
        Play(_downSound);
}

void ButtonMessages::OnClick() const
{
    if (_onPressedMessage.empty())
        return;
    MessageServer::SendMessage(_receiver, _onPressedMessage);
    Play(_pressedSound);
}

void ButtonMessages::Play(const std::string& sampleId)
{
    Sound::GetSoundSystem().PlaySample(sampleId, Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}
