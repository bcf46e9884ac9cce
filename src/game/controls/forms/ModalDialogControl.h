#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/forms/ModalDialogCore.h"
#include "game/gui/tree/Control.h"

#include <string>

// Shows at most one dialog at a time, built on demand from a named template,
// fading in over a black veil across the whole screen and out again on
// "hide". While it is anything but invisible it holds all input: the controls
// behind it see every press as taken and every move, key and character as
// handled. Screens put it first in their container, so it is drawn on top
// and asked first.
class ModalDialogControl : public Control, public MessageReceiver {
public:
    ModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;

    void ReceiveMessage(const std::string& message) override;
    // "get state": "invisible", "starting", "showing" or "hiding".
    std::string ReceiveMessageReply(const std::string& query) override;

private:
    ModalDialogCore _dialog;
};
