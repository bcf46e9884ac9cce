/*
 * Runs a modal dialog as a cycle of states: invisible, starting, showing, hiding and back to
 * invisible. Messages build the dialog and begin the hiding, Update advances _time and makes the
 * timed changes, and Draw turns state and time into one rate that fades layer and dialog alike.
 * _rootControl is set while the state is not invisible, and the other methods use it on that
 * ground. The mouse handlers keep a second state, who holds the capture, which can outlast the
 * dialog until the button is released or the mouse moves.
 */
#include "game/widgets/MaskModalDialogControl.h"

#include "game/app/ResourceManager.h"
#include "game/controls/DefineTextMessage.h"
#include "game/core/Assert.h"
#include "game/core/Color.h"
#include "game/core/Float.h"
#include "game/core/Rect.h"
#include "game/core/String.h"
#include "game/gui/CharEvent.h"
#include "game/gui/ControlFactory.h"
#include "game/gui/KeyDownEvent.h"
#include "game/gui/MouseDownEvent.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/gui/MouseUpEvent.h"
#include "game/gui/TemplateLib.h"
#include "game/media/RenderDevice.h"
#include "game/media/Texture.h"
#include "game/storage/XmlElement.h"

#include <cstdio>

namespace {

const int LAYER_WIDTH = RenderDevice::SCENE_WIDTH;
const int LAYER_HEIGHT = RenderDevice::SCENE_HEIGHT;
const float ONE_255TH = 0.003921569f;
const int MAX_ALPHA_BYTE = 255;

// A mask that touches or crosses a screen edge leaves strips of zero or negative size, such as a
// width of 0 for a mask at x 0; these are skipped.
void DrawIfNotEmpty(RenderDevice& device, int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        device.DrawRect(x, y, width, height);
}

} // namespace

MaskModalDialogControl::MaskModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    ObjectWeakPointer<XmlElement> times = xe->GetFirstChildElement("times");
    ASSERT(times != NULL);
    if (times != NULL) {
        _startingTime = times->GetFloatAttribute("starting");
        _hidingTime = times->GetFloatAttribute("hiding");
    }
    ASSERT(_startingTime >= 0);
    ASSERT(_hidingTime >= 0);
    _maxBlackAlpha = xe->GetIntAttributeOrDef("maxBlackAlpha", DEFAULT_MAX_BLACK_ALPHA);
    ASSERT(0 <= _maxBlackAlpha && _maxBlackAlpha <= 255);
}

MaskModalDialogControl::~MaskModalDialogControl() noexcept(false)
{
    ASSERT(_currentTemplate == NULL);
    _mask = UsingPointer<Texture>();
    _maskInvert = UsingPointer<Texture>();
    _currentTemplate = ObjectSmartPointer<XmlElement>();
    // Dropped here, the reference to the dialog goes while its parent, this object, is still
    // whole, and not during the later destruction of the members.
    _rootControl = ObjectSmartPointer<Control>();
}

float MaskModalDialogControl::GetRate() const
{
    // The showing state keeps this 1. With both times at 2 and _time at 0.5, starting gives 0.25
    // and hiding 0.75. A time of 0 is never divided by.
    float rate = 1.0f;
    if (_showingState == STATE_STARTING) {
        ASSERT(0.0f <= _time && _time <= _startingTime);
        if (_startingTime > 0) {
            rate = _time / _startingTime;
        } else {
            ASSERT(_startingTime == 0.0f);
            rate = 1.0f;
        }
    } else if (_showingState == STATE_HIDING) {
        ASSERT(0.0f <= _time && _time <= _hidingTime);
        // Without a fade-out the layer is gone at once; the next update closes it.
        rate = _hidingTime > 0 ? 1.0f - _time / _hidingTime : 0.0f;
    }
    ASSERT(0.0f <= rate && rate <= 1.0f);
    return rate;
}

void MaskModalDialogControl::Draw()
{
    if (_showingState == STATE_INVISIBLE)
        return;
    float rate = GetRate();
    DrawLayer(rate);
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(rate);
    _rootControl->Draw();
    device.PopAlpha();
}

void MaskModalDialogControl::DrawLayer(float rate)
{
    RenderDevice& device = GetRenderDevice();
    // Scales the byte range to 0..1: the default 100 at a rate of 0.5 gives about 0.196.
    device.PushAlpha(float(_maxBlackAlpha) * rate * ONE_255TH);
    device.PushColor(Color(0, 0, 0));
    device.EnableTexture(false);
    Point at = GetScreenPos();
    // Without a mask one rectangle is enough. This branch returns early, so it has to undo
    // texture, color and alpha itself.
    if (!_isMask) {
        device.DrawRect(at.x, at.y, LAYER_WIDTH, LAYER_HEIGHT);
        device.EnableTexture(true);
        device.PopColor();
        device.PopAlpha();
        return;
    }
    ASSERT(_maskInvert != NULL);
    device.PushMatrix();
    device.Translate(float(at.x), float(at.y), 0);
    // The black goes around the mask as eight rectangles, and the mask's own rectangle is left to
    // the textures. For a mask of 200 by 100 at (50, 30) the far edges are x1 = 250 and y1 = 130,
    // so the strip on its left is 50 wide and 100 high.
    const int x0 = _maskPos.x, y0 = _maskPos.y;
    const Rect maskRect = _mask->GetRect();
    const int x1 = x0 + maskRect.width, y1 = y0 + maskRect.height;
    DrawIfNotEmpty(device, 0, 0, x0, y0);
    DrawIfNotEmpty(device, 0, y0, x0, y1 - y0);
    DrawIfNotEmpty(device, 0, y1, x0, LAYER_HEIGHT - y1);
    DrawIfNotEmpty(device, x0, 0, x1 - x0, y0);
    DrawIfNotEmpty(device, x0, y1, x1 - x0, LAYER_HEIGHT - y1);
    DrawIfNotEmpty(device, x1, 0, LAYER_WIDTH - x1, y0);
    DrawIfNotEmpty(device, x1, y0, LAYER_WIDTH - x1, y1 - y0);
    DrawIfNotEmpty(device, x1, y1, LAYER_WIDTH - x1, LAYER_HEIGHT - y1);
    device.EnableTexture(true);
    _mask->Draw(x0, y0);
    // The inverse texture gains weight as _maskAlpha falls: the initial 1 gives it an alpha of 0,
    // and 0.25 gives it 0.75.
    device.PushAlpha(1.0f - _maskAlpha);
    if (_maskInvert != NULL)
        _maskInvert->Draw(x0, y0);
    device.PopAlpha();
    device.PopColor();
    device.PopAlpha();
    device.PopMatrix();
}

void MaskModalDialogControl::Update(float dt)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        ASSERT(_rootControl == NULL);
        return;
    case STATE_STARTING:
        _time += dt;
        ASSERT(_startingTime >= 0.0f);
        // Time beyond the fade is dropped, as the showing state does not use _time. A starting
        // time of 0 ends on the first update.
        if (_time >= _startingTime) {
            _time = 0;
            _showingState = STATE_SHOWING;
        }
        _rootControl->Update(dt);
        return;
    case STATE_SHOWING:
        _rootControl->Update(dt);
        return;
    case STATE_HIDING:
        _time += dt;
        if (_time >= _hidingTime) {
            _time = 0;
            _showingState = STATE_INVISIBLE;
            // Emptying _rootControl lets the next dialog be built. The return is needed because
            // the call below would still use it.
            _rootControl = ObjectSmartPointer<Control>();
            return;
        }
        _rootControl->Update(dt);
        return;
    }
    ASSERT(false);
}

void MaskModalDialogControl::Hide()
{
    if (_showingState == STATE_SHOWING) {
        _showingState = STATE_HIDING;
        _time = 0;
        return;
    }
    ASSERT(_showingState == STATE_STARTING);
    _showingState = STATE_HIDING;
    // Turns a half-done fade-in around: with a starting time of 2, _time at 0.5 and a hiding time
    // of 1, _time becomes 0.75, from which GetRate makes 0.25, the same opacity as before. The
    // starting time is divided by, so it must be above 0.
    if (_startingTime > 0 && _hidingTime > 0) {
        ASSERT(0.0f <= _time && _time < _startingTime);
        // The fade-out starts at the opacity the fade-in had reached.
        _time = (1.0f - _time / _startingTime) * _hidingTime;
        ASSERT(0.0f < _time && _time <= _hidingTime);
        return;
    }
    // Without a fade-in or without a fade-out there is no opacity to go on
    // from: the next update closes the dialog.
    ASSERT(_startingTime >= 0.0f);
    ASSERT(_hidingTime >= 0.0f);
    // At this value GetRate gives 0, so the dialog is already drawn fully faded before that
    // update.
    _time = _hidingTime;
}

void MaskModalDialogControl::BuildDialog(ObjectWeakPointer<XmlElement> xml)
{
    TemplateLib::CheckFullyInstantiated(xml);
    _rootControl = CreateControl(ObjectWeakPointer<Control>(this), xml);
    _showingState = STATE_STARTING;
    _time = 0;
}

void MaskModalDialogControl::ReceiveMessage(const std::string& message)
{
    // IsHeadCut takes the matched head off this copy, so in those branches the text is just the
    // argument. Commands without an argument are compared with the untouched message.
    std::string text = message;
    if (String::IsHeadCut(text, "instantiate ")) {
        ASSERT(_showingState == STATE_INVISIBLE);
        ASSERT(_rootControl == NULL);
        if (_showingState != STATE_INVISIBLE || _rootControl != NULL)
            return;
        BuildDialog(TemplateLib::GetTemplate(text));
    } else if (String::IsHeadCut(text, "template ")) {
        // First of three steps: "template " keeps a template, "defineText " may then fill in its
        // texts, repeatedly if needed, and "create instance" builds the dialog from it.
        ASSERT(_currentTemplate == NULL);
        ASSERT(text != "");
        _currentTemplate = TemplateLib::TryGetTemplate(text, true);
        ASSERT(_currentTemplate != NULL);
    } else if (String::IsHeadCut(text, "defineText ")) {
        ASSERT(_currentTemplate != NULL);
        if (_currentTemplate != NULL)
            DefineTextMessage(_currentTemplate, text);
    } else if (message == "create instance") {
        ASSERT(_showingState == STATE_INVISIBLE);
        ASSERT(_rootControl == NULL);
        ASSERT(_currentTemplate != NULL);
        if (_showingState != STATE_INVISIBLE || _rootControl != NULL || _currentTemplate == NULL)
            return;
        ObjectSmartPointer<XmlElement> xml = _currentTemplate;
        // The local pointer keeps the template for the build, while the emptied member makes room
        // for the next "template ", which expects none to be pending.
        _currentTemplate = ObjectSmartPointer<XmlElement>();
        BuildDialog(xml);
    } else if (message == "hide") {
        bool canHide = _showingState != STATE_INVISIBLE && _showingState != STATE_HIDING;
        ASSERT_TEXT(canHide, "false");
        if (canHide)
            Hide();
    } else if (String::IsHeadCut(text, "set mask to ")) {
        _mask = GetResourceManager().GetTexture(text);
        _isMask = true;
    } else if (String::IsHeadCut(text, "set invert mask to ")) {
        // The mask has to come first, because the inverse is compared with its size. DrawLayer
        // expects both once a mask is on.
        ASSERT(_mask != NULL);
        ASSERT(_isMask);
        if (_mask == NULL)
            return;
        _maskInvert = GetResourceManager().GetTexture(text);
        ASSERT(_maskInvert->GetRect().IsEqualToHW(_mask->GetRect()));
    } else if (message == "unset mask") {
        // Position and alpha are kept and apply to the next mask unless new messages change them.
        _isMask = false;
        _mask = UsingPointer<Texture>();
        _maskInvert = UsingPointer<Texture>();
    } else if (String::IsHeadCut(text, "set mask pos to ")) {
        std::string::size_type colonPos = text.find(':');
        ASSERT(colonPos != std::string::npos);
        if (colonPos == std::string::npos)
            return;
        // An argument of "120:45" is split at the colon into 120 and 45. A part that does not
        // begin with a number keeps its 0.
        int x = 0, y = 0;
        std::sscanf(text.substr(0, colonPos).c_str(), "%d", &x);
        std::sscanf(text.substr(colonPos + 1).c_str(), "%d", &y);
        _maskPos = Point(x, y);
    } else if (String::IsHeadCut(text, "set mask alpha to ")) {
        _maskAlpha = Float::Parse(text);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string MaskModalDialogControl::ReceiveMessageReply(const std::string& query)
{
    if (query != "get state")
        return MessageReceiver::ReceiveMessageReply(query);
    switch (_showingState) {
    case STATE_INVISIBLE:
        return "invisible";
    case STATE_STARTING:
        return "starting";
    case STATE_SHOWING:
        return "showing";
    case STATE_HIDING:
        return "hiding";
    }
    ASSERT(false);
    return "";
}

void MaskModalDialogControl::Swallow(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!e->IsMouseHandled())
        e->SetMouseHandled();
    // The same event object may also be a key or character event, which the cast finds out; null
    // means it is not. What the dialog's own controls have already handled is not marked again.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key != nullptr && !key->IsKeyHandled())
        key->SetKeyHandled();
    CharEvent* character = dynamic_cast<CharEvent*>(e.operator->());
    if (character != nullptr && !character->IsCharHandled())
        character->SetCharHandled();
}

void MaskModalDialogControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        ASSERT_TEXT(_mouseState != MOUSE_CAPTURED_BY_THIS, "false");
        // The child that took the press went away with the dialog. Taking over its capture lets
        // OnMouseUp release it later.
        if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
            ASSERT(_rootControl == NULL);
            ASSERT(e->IsMouseCaptured());
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        }
        return;
    case STATE_STARTING:
    case STATE_SHOWING:
        ASSERT_TEXT(_mouseState != MOUSE_CAPTURED_BY_THIS, "false");
        if (_mouseState == MOUSE_NOT_CAPTURED) {
            // The dialog is offered the press first, and if nobody in it captures the mouse, this
            // control does, which keeps the press from the controls behind. A capture that existed
            // before the call belongs to neither, so the state then stays as it is.
            bool wasCaptured = e->IsMouseCaptured();
            _rootControl->OnMouseDown(e);
            if (!e->IsMouseCaptured()) {
                e->SetMouseCaptured();
                _mouseState = MOUSE_CAPTURED_BY_THIS;
            } else if (!wasCaptured) {
                _mouseState = MOUSE_CAPTURED_BY_A_CHILD;
            }
        } else if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
            _rootControl->OnMouseDown(e);
        }
        break;
    case STATE_HIDING:
        ASSERT_TEXT(_mouseState != MOUSE_CAPTURED_BY_THIS, "false");
        if (_mouseState == MOUSE_NOT_CAPTURED) {
            // A dialog that is fading out is not offered new presses; this control captures them
            // in its place.
            if (!e->IsMouseCaptured()) {
                e->SetMouseCaptured();
                _mouseState = MOUSE_CAPTURED_BY_THIS;
            }
        } else if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
            _rootControl->OnMouseDown(e);
        }
        break;
    }
    ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
}

void MaskModalDialogControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        if (_mouseState == MOUSE_NOT_CAPTURED)
            return;
        if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD)
            ASSERT(_rootControl == NULL);
        // Whoever of the two held the capture, it is released here, as no child is left to do it.
        ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        e->ReleaseCapture();
        _mouseState = MOUSE_NOT_CAPTURED;
        return;
    case STATE_STARTING:
    case STATE_SHOWING:
        if (_mouseState == MOUSE_CAPTURED_BY_THIS) {
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
            // The dialog hears of the release first but must leave the capture alone: this control
            // took it and gives it back itself.
            _rootControl->OnMouseUp(e);
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
            e->ReleaseCapture();
            _mouseState = MOUSE_NOT_CAPTURED;
        } else if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
            _rootControl->OnMouseUp(e);
            if (!e->IsMouseCaptured())
                _mouseState = MOUSE_NOT_CAPTURED;
            else
                ASSERT(_mouseState == MOUSE_CAPTURED_BY_A_CHILD);
        }
        return;
    case STATE_HIDING:
        ASSERT_TEXT(_mouseState != MOUSE_CAPTURED_BY_A_CHILD, "false");
        if (_mouseState == MOUSE_CAPTURED_BY_THIS) {
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
            e->ReleaseCapture();
            _mouseState = MOUSE_NOT_CAPTURED;
        }
        return;
    }
    ASSERT(false);
}

void MaskModalDialogControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        _mouseState = MOUSE_NOT_CAPTURED;
        return;
    case STATE_STARTING:
    case STATE_SHOWING:
        if (_mouseState == MOUSE_CAPTURED_BY_THIS)
            e->ConfirmCapture();
        _rootControl->OnMouseMove(e);
        // This comes after the dialog's turn, so that its controls can still find the event
        // unhandled.
        Swallow(e);
        return;
    case STATE_HIDING:
        // A fading dialog gets no more moves, so this control takes over the capture from its
        // child. OnMouseUp counts on that while hiding.
        if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD)
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        if (_mouseState == MOUSE_CAPTURED_BY_THIS)
            e->ConfirmCapture();
        Swallow(e);
        return;
    }
    ASSERT(false);
}
