#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>

// One picture ("texture" "textureId") that cross-fades to another on the
// message "Change texture to <name>". It draws at its own position, whatever
// its parent's.
class SmoothTextureChangerControl : public MouseTransparentControl, public MessageReceiver {
public:
    static constexpr float CHANGE_TIME = 1.0f / 7.0f;

    SmoothTextureChangerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~SmoothTextureChangerControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    void ReceiveMessage(const std::string& message) override;

private:
    ObjectSmartPointer<SmoothTextureChanger> _changer;
};
