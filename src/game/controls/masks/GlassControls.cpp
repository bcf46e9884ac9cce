/*
 * Panes that take input before the controls under them can. ZGlassControl does the taking, and its
 * subclasses either narrow it, by overriding CatchMouse and holding back presses, or send a
 * message before calling the base. Keys and characters arrive through OnMouseMove as event classes
 * of their own, so that method serves moves and keyboard alike.
 */
#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/controls/masks/MaskZGlassControl.h"
#include "game/controls/masks/MessageZGlassControl.h"
#include "game/controls/masks/ZGlassControl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/gui/events/MouseMoveEvent.h"

namespace {

// Keys and characters are told apart by the event's own class.
KeyDownEvent* AsUnhandledKey(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Null for a plain move and also for a key that an earlier control has handled.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    return key != nullptr && !key->IsKeyHandled() ? key : nullptr;
}

} // namespace

ZGlassControl::ZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Control(parent, xe)
{
}

// The glass takes every press that nothing before it took.
void ZGlassControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) { _press.PressOnArea(e, true); }

void ZGlassControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) { _press.Release(e); }

void ZGlassControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // While the glass holds the press it only confirms the capture and leaves the handled flag
    // alone.
    if (e->IsMouseCaptured() && _press.IsHeld()) {
        e->ConfirmCapture();
    } else {
        // Without a capture no press may still be held, so each press must have been ended through
        // OnMouseUp by now.
        if (!e->IsMouseCaptured())
            ASSERT(!_press.IsHeld());
        if (!e->IsMouseHandled())
            CatchMouse(e);
    }
    // Runs whatever the mouse branch above did, so neither a hole in a mask nor a held press lets
    // a key through.
    if (KeyDownEvent* key = AsUnhandledKey(e))
        key->SetKeyHandled();
    CharEvent* character = dynamic_cast<CharEvent*>(e.operator->());
    if (character != nullptr && !character->IsCharHandled())
        character->SetCharHandled();
}

void ZGlassControl::CatchMouse(ObjectWeakPointer<MouseMoveEvent> e) { e->SetMouseHandled(); }

MaskZGlassControl::MaskZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ZGlassControl(parent, xe)
{
    _mask = GetResourceManager().GetTexture(xe->GetFirstChildElement("texture")->GetStringAttribute("textureId"));
}

MaskZGlassControl::~MaskZGlassControl() noexcept(false) { _mask = UsingPointer<Texture>(); }

bool MaskZGlassControl::IsInHole()
{
    // Uses the position of the last move, also for presses. With the mouse at (130, 70) and the
    // control at (100, 50), pixel (30, 20) decides.
    Point p = GetLastMousePos() - GetScreenPos();
    return _mask->IsTransparentPixel(p.x, p.y);
}

void MaskZGlassControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (!IsInHole())
        ZGlassControl::OnMouseDown(e);
}

void MaskZGlassControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Must come before the base call, which reaches IsInHole through CatchMouse and would
    // otherwise test the previous position.
    RememberMousePos(e->GetMousePos());
    ZGlassControl::OnMouseMove(e);
}

void MaskZGlassControl::CatchMouse(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!IsInHole())
        e->SetMouseHandled();
}

MessageZGlassControl::MessageZGlassControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : ZGlassControl(parent, xe)
{
    ObjectWeakPointer<XmlElement> message = xe->GetFirstChildElement("message");
    _receiver = message->GetStringAttribute("receiver");
    _message = message->GetStringAttribute("value");
    _interceptKeyDown = xe->GetBoolAttributeOrDef("interceptKeyDown", true);
}

// The message goes out on the press, once per press.
void MessageZGlassControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // Asked before the base takes the press: a capture here means an earlier control has it, and
    // no message goes out.
    if (!e->IsMouseCaptured())
        MessageServer::SendMessage(_receiver, _message);
    ZGlassControl::OnMouseDown(e);
}

void MessageZGlassControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Must precede the base call, which marks the key handled; after that AsUnhandledKey would
    // return null and the message would be lost.
    if (_interceptKeyDown && AsUnhandledKey(e) != nullptr)
        MessageServer::SendMessage(_receiver, _message);
    ZGlassControl::OnMouseMove(e);
}
