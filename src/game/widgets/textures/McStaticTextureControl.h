#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/pictures/SingleTextureControl.h"

#include <string>

// A picture shown and hidden by "show" and "hide" that, clicked on one of its
// opaque pixels while shown, sends its "message" "value" to its "receiver"
// and plays "beauty_take". It has no children.
class McStaticTextureControl : public SingleTextureControl, public MessageReceiver {
public:
    McStaticTextureControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float) override {}
    void ReceiveMessage(const std::string& message) override;

    bool IsShown() const { return _doShow; }

private:
    bool _doShow = true;
    std::string _message;
    std::string _receiver;
};
