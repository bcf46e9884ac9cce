/*
 * Wraps a ModalDialogCore as a control that listens to messages and lays a black veil under the
 * dialog. Messages go to the core first, then "hide" and "clear" are handled here, and the rest
 * falls to MessageReceiver. Mouse events and time steps pass straight to the core, which keeps the
 * whole showing state.
 */
#include "game/controls/forms/ModalDialogControl.h"

#include "game/core/failure/Assert.h"
#include "game/media/render/RenderDevice.h"

namespace {

const float MAX_ALPHA_BYTE = 255.0f;
const Color VEIL_COLOR(0, 0, 0, 255);

} // namespace

ModalDialogControl::ModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), _dialog(*this, xe)
{
}

void ModalDialogControl::ReceiveMessage(const std::string& message)
{
    if (_dialog.ReceiveDialogMessage(message))
        return;
    if (message == "hide") {
        // A "hide" sent during the fade-out is reported here, although the core's Hide would
        // ignore it.
        ASSERT_TEXT(_dialog.GetShowingState() != ModalDialogCore::STATE_HIDING, "_showingState != STATE_HIDING");
        _dialog.Hide();
    } else if (message == "clear") {
        _dialog.Clear();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string ModalDialogControl::ReceiveMessageReply(const std::string& query)
{
    if (query != "get state")
        return MessageReceiver::ReceiveMessageReply(query);
    return _dialog.GetStateName();
}

void ModalDialogControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    if (_dialog.GetShowingState() != ModalDialogCore::STATE_INVISIBLE && _dialog.GetRoot() != NULL)
        visit(_dialog.GetRoot());
}

void ModalDialogControl::Draw()
{
    if (_dialog.GetShowingState() == ModalDialogCore::STATE_INVISIBLE)
        return;
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    // The strength is a byte value, so it is scaled by the fade rate and brought into 0 to 1: a
    // strength of 100 halfway through the fade gives 100 * 0.5 / 255, about 0.2.
    device.PushAlpha(_dialog.GetMaxBlackAlpha() * _dialog.GetRate() / MAX_ALPHA_BYTE);
    device.PushColor(VEIL_COLOR);
    // Texturing is off so that the rectangle is filled with plain colour. It is switched on again,
    // and colour and alpha are popped in reverse order, before the dialog draws with an alpha of
    // its own.
    device.EnableTexture(false);
    device.DrawRect(s.x, s.y, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
    device.EnableTexture(true);
    device.PopColor();
    device.PopAlpha();
    _dialog.DrawDialog();
}

void ModalDialogControl::Update(float dt) { _dialog.Update(dt); }
void ModalDialogControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) { _dialog.OnMouseDown(e); }
void ModalDialogControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) { _dialog.OnMouseUp(e); }
void ModalDialogControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) { _dialog.OnMouseMove(e); }
