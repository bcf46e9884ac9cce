#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/media/particles/LayeredEffectList.h"

// An invisible control that shows rising amounts: the message "label,x,y"
// starts a floating text of the label at (x, y) of the drawing space the
// control draws in (its own position is not used).
class MoneyEffectControl : public MouseTransparentControl, public MessageReceiver {
public:
    MoneyEffectControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

    const LayeredEffectList& GetEffects() const { return _effects; }

private:
    LayeredEffectList _effects;
};
