#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/particles/EffectList.h"

#include <string>

// Holds one library effect at its position, frozen until "start" sets it
// going; "restart" ends what runs and starts a fresh one. Either plays the
// sample "soundId" unless that is "none". The effect's coordinates are
// relative to the control.
class EffectShowingControl : public MouseTransparentControl, public MessageReceiver {
public:
    EffectShowingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    // The effect observer moves the effects on.
    void Update(float) override {}
    void ReceiveMessage(const std::string& message) override;

    const EffectList& GetEffects() const { return _effects; }
    bool IsStarted() const { return _isStarted; }

private:
    void PlaySound();

    EffectList _effects;
    bool _isStarted = false;
    std::string _effectName;
    std::string _soundId;
};
