#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/controls/forms/ModalDialogCore.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/tree/Control.h"

#include <string>

class Texture;

// A modal dialog layer. On command it builds a dialog from a template, fades
// in a black layer over the whole screen with the dialog above it, keeps every
// input away from the controls behind it while it is up, and on "hide" fades
// both out and lets the dialog go. The black layer may have a hole of a mask
// texture's shape, placed and faded by messages: a spotlight on one spot.
class MaskModalDialogControl : public Control, public MessageReceiver {
public:
    MaskModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MaskModalDialogControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void Update(float dt) override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;

    void ReceiveMessage(const std::string& message) override;
    std::string ReceiveMessageReply(const std::string& query) override;

private:
    void DrawLayer(float rate);

    ModalDialogCore _dialog;
    bool _isMask = false;
    UsingPointer<Texture> _mask;
    UsingPointer<Texture> _maskInvert;
    Point _maskPos;
    float _maskAlpha = 1.0f;
};
