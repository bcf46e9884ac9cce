/*
 * Takes one dialog through the states invisible, starting, showing and hiding. Messages choose a
 * template, fill in its texts and build the dialog; Update moves _time through the fades and drops
 * the dialog when hiding ends; Draw turns state and time into opacity. Building in steps needs its
 * messages in order: "template ", then any "defineText ", then "create instance"; "instantiate "
 * does it in one. The mouse state is kept apart from the showing state, because a press can
 * outlast the dialog that took it.
 */
#include "game/controls/ModalDialogControl.h"

#include "game/core/Assert.h"
#include "game/core/String.h"
#include "game/gui/CharEvent.h"
#include "game/gui/ControlFactory.h"
#include "game/gui/KeyDownEvent.h"
#include "game/gui/MouseDownEvent.h"
#include "game/gui/MouseMoveEvent.h"
#include "game/gui/MouseUpEvent.h"
#include "game/gui/TemplateLib.h"
#include "game/media/RenderDevice.h"
#include "game/storage/XmlElement.h"

namespace {

const int DEFAULT_MAX_BLACK_ALPHA = 100;
const float MAX_ALPHA_BYTE = 255.0f;
const Color VEIL_COLOR(0, 0, 0, 255);

} // namespace

ModalDialogControl::ModalDialogControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // The "times" element is required. Either time may be 0, which makes that fade instant, and
    // GetRate and Hide test for it before they divide.
    ObjectWeakPointer<XmlElement> times = xe->GetFirstChildElement("times");
    ASSERT(times != NULL);
    _startingTime = times->GetFloatAttribute("starting");
    ASSERT(_startingTime >= 0);
    _hidingTime = times->GetFloatAttribute("hiding");
    ASSERT(_hidingTime >= 0);
    _maxBlackAlpha = xe->GetIntAttributeOrDef("maxBlackAlpha", DEFAULT_MAX_BLACK_ALPHA);
    ASSERT(0 <= _maxBlackAlpha && _maxBlackAlpha <= 255);
}

// A template prepared by "template " must have been made into a dialog.
ModalDialogControl::~ModalDialogControl() noexcept(false)
{
    // Let go in the body, while this control, which the dialog was given as its parent, is still
    // whole.
    _rootControl = ObjectSmartPointer<Control>();
    ASSERT(_currentTemplate == NULL);
}

void ModalDialogControl::ReceiveMessage(const std::string& message)
{
    // IsHeadCut takes a matching head off this copy, so "template Shop" leaves "Shop" as the
    // argument. Messages without an argument are compared with the untouched original.
    std::string rest = message;
    if (String::IsHeadCut(rest, "instantiate ")) {
        ASSERT(_rootControl == NULL);
        Instantiate(TemplateLib::GetTemplate(rest));
    } else if (String::IsHeadCut(rest, "template ")) {
        const std::string& templateName = rest;
        ASSERT(_currentTemplate == NULL);
        ASSERT(templateName != "");
        _currentTemplate = TemplateLib::TryGetTemplate(templateName, true);
        ASSERT(_currentTemplate != NULL);
    } else if (String::IsHeadCut(rest, "defineText ")) {
        DefineText(rest);
    } else if (message == "create instance") {
        ASSERT(_showingState == STATE_INVISIBLE);
        ASSERT(_rootControl == NULL);
        ASSERT(_currentTemplate != NULL);
        // The template is let go after the build, since Instantiate receives just a weak pointer
        // to it. Emptying the member also lets the next "template " pass its check.
        Instantiate(_currentTemplate);
        _currentTemplate = ObjectSmartPointer<XmlElement>();
    } else if (message == "hide") {
        Hide();
    } else if (message == "clear") {
        Clear();
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

std::string ModalDialogControl::ReceiveMessageReply(const std::string& query)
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

// Callers check that no dialog exists yet. The template is checked before any control is built
// from it, and _time restarts at 0 so that the fade-in begins from nothing.
void ModalDialogControl::Instantiate(ObjectWeakPointer<XmlElement> xml)
{
    TemplateLib::CheckFullyInstantiated(xml);
    _rootControl = CreateControl(ObjectWeakPointer<Control>(this), xml);
    _showingState = STATE_STARTING;
    _time = 0;
}

// "[name] value": the parameter with its brackets, one blank, then the value,
// blanks and all.
void ModalDialogControl::DefineText(const std::string& definition)
{
    ASSERT(_currentTemplate != NULL);
    std::string::size_type openPos = definition.find('[');
    ASSERT(openPos == 0);
    std::string::size_type closePos = definition.find(']');
    ASSERT(closePos != std::string::npos);
    ASSERT(openPos + 1 < closePos);
    std::string::size_type spacePos = definition.find(' ', closePos);
    ASSERT(spacePos == closePos + 1);
    if (_currentTemplate == NULL || openPos != 0 || closePos == std::string::npos || spacePos != closePos + 1)
        return;
    // "[A] b c" passes "[A]" as the parameter and "b c" as its value; the substring starts one
    // past the separating blank.
    TemplateLib::DefineText(_currentTemplate, definition.substr(0, closePos + 1), definition.substr(spacePos + 1));
}

// Starts the fade-out; the dialog itself stays until Update has run the fade to its end. With
// nothing shown the call does nothing.
void ModalDialogControl::Hide()
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        return;
    case STATE_STARTING:
        _showingState = STATE_HIDING;
        // A fade-out of no length, or a fade-in that had not begun to show,
        // leaves nothing to fade: the dialog goes at the next update.
        if (_startingTime > 0 && _hidingTime > 0) {
            ASSERT(0.0f <= _time && _time < _startingTime);
            // Enters the fade-out at the opacity the fade-in had reached, so the picture does not
            // jump. With 2 to start, 1 to hide and _time 0.5, the rate is 0.25; _time becomes
            // 0.75, and GetRate again gives 1 - 0.75 = 0.25.
            _time = (1 - _time / _startingTime) * _hidingTime;
            ASSERT(0.0f < _time && _time <= _hidingTime);
        } else {
            ASSERT(_hidingTime >= 0.0f);
            _time = _hidingTime;
        }
        return;
    case STATE_SHOWING:
        _showingState = STATE_HIDING;
        _time = 0;
        return;
    case STATE_HIDING:
        // False whenever it is reached: a second "hide" during the fade-out is a failed check, and
        // the running fade keeps its time.
        ASSERT(_showingState != STATE_HIDING);
        return;
    }
    ASSERT(false);
}

// Drops the dialog at once from any state, with no fade. A template prepared but not yet built
// stays in _currentTemplate.
void ModalDialogControl::Clear()
{
    _showingState = STATE_INVISIBLE;
    _mouseState = MOUSE_NOT_CAPTURED;
    _time = 0;
    _rootControl = ObjectSmartPointer<Control>();
}

// _time runs upwards in both fades, so hiding subtracts its share from 1. A fade of length 0
// counts as finished: 1 for starting, 0 for hiding.
float ModalDialogControl::GetRate()
{
    float rate = 0;
    switch (_showingState) {
    case STATE_INVISIBLE:
        return 0;
    case STATE_STARTING:
        ASSERT(0.0f <= _time && _time <= _startingTime);
        if (_startingTime > 0) {
            rate = _time / _startingTime;
        } else {
            ASSERT(_startingTime == 0.0f);
            rate = 1;
        }
        break;
    case STATE_SHOWING:
        rate = 1;
        break;
    case STATE_HIDING:
        ASSERT(0.0f <= _time && _time <= _hidingTime);
        rate = _hidingTime > 0 ? 1 - _time / _hidingTime : 0;
        break;
    }
    ASSERT(0.0f <= rate && rate <= 1.0f);
    return rate;
}

void ModalDialogControl::Draw()
{
    if (_showingState == STATE_INVISIBLE)
        return;
    float rate = GetRate();
    Point s = GetScreenPos();
    RenderDevice& device = GetRenderDevice();
    // _maxBlackAlpha is on the 0 to 255 scale and the device takes a fraction: the default 100 at
    // rate 0.5 gives about 0.196.
    device.PushAlpha(_maxBlackAlpha * rate / MAX_ALPHA_BYTE);
    device.PushColor(VEIL_COLOR);
    // The veil is a plain filled rectangle; texturing has to be on again before the dialog draws
    // its pictures.
    device.EnableTexture(false);
    // The rectangle has the size of the scene but starts at this control's own position, so it
    // covers the whole scene when the control stands at the scene's origin.
    device.DrawRect(s.x, s.y, RenderDevice::SCENE_WIDTH, RenderDevice::SCENE_HEIGHT);
    device.EnableTexture(true);
    device.PopColor();
    device.PopAlpha();
    // The veil's alpha is popped first, so the dialog fades by the rate alone and reaches full
    // opacity while the veil stays translucent.
    device.PushAlpha(rate);
    _rootControl->Draw();
    device.PopAlpha();
}

void ModalDialogControl::Update(float dt)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        ASSERT(_rootControl == NULL);
        return;
    case STATE_STARTING:
        _time += dt;
        ASSERT(_startingTime >= 0.0f);
        // Time beyond the end of the fade is not carried over: with a length of 0.5, 0.45 + 0.1
        // goes to showing with _time 0. The dialog still gets the full dt.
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
            // _mouseState is not reset here, so a press may still be held; OnMouseDown and
            // OnMouseUp have branches for that. The return keeps the update below from using the
            // emptied pointer.
            _rootControl = ObjectSmartPointer<Control>();
            return;
        }
        _rootControl->Update(dt);
        return;
    }
    ASSERT(false);
}

// Offers a press to the dialog first and captures whatever it leaves, so that nothing behind
// receives it. During the fade-out a new press is taken without asking the dialog.
void ModalDialogControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    ASSERT(_mouseState != MOUSE_CAPTURED_BY_THIS);
    if (_showingState == STATE_INVISIBLE) {
        // The dialog went while a child of it held the press: the release
        // is the dialog's to give back.
        if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
            ASSERT(_rootControl == NULL);
            ASSERT(e->IsMouseCaptured());
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        }
        return;
    }
    if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
        ASSERT(e->IsMouseCaptured());
        _rootControl->OnMouseDown(e);
    } else if (_showingState == STATE_HIDING) {
        if (!e->IsMouseCaptured()) {
            e->SetMouseCaptured();
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        }
    } else {
        // Tells a capture made by a child in this call from one that existed before it. In the
        // latter case _mouseState stays as it is, and the release is left to the other holder.
        bool wasCaptured = e->IsMouseCaptured();
        _rootControl->OnMouseDown(e);
        if (!e->IsMouseCaptured()) {
            e->SetMouseCaptured();
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        } else if (!wasCaptured) {
            _mouseState = MOUSE_CAPTURED_BY_A_CHILD;
        }
    }
    ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
}

void ModalDialogControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_mouseState == MOUSE_NOT_CAPTURED)
        return;
    bool isShown = _showingState == STATE_STARTING || _showingState == STATE_SHOWING;
    if (_mouseState == MOUSE_CAPTURED_BY_THIS) {
        ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        if (isShown) {
            // The dialog's children see the release of a press they did not take, but must leave
            // the capture alone: it is given back just below.
            _rootControl->OnMouseUp(e);
            ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        }
        e->ReleaseCapture();
        _mouseState = MOUSE_NOT_CAPTURED;
        return;
    }
    // Captured by a child of the dialog.
    if (_showingState == STATE_INVISIBLE) {
        ASSERT(_rootControl == NULL);
        ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        e->ReleaseCapture();
        _mouseState = MOUSE_NOT_CAPTURED;
        return;
    }
    // During a fade-out, OnMouseMove is expected to have turned a child's press into the dialog's
    // own before the release arrives here.
    ASSERT(isShown);
    _rootControl->OnMouseUp(e);
    // A child may keep the capture after this release; the state then stays as it is and the next
    // release goes to it too.
    if (!e->IsMouseCaptured())
        _mouseState = MOUSE_NOT_CAPTURED;
    else
        ASSERT(_mouseState == MOUSE_CAPTURED_BY_A_CHILD);
}

void ModalDialogControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    switch (_showingState) {
    case STATE_INVISIBLE:
        _mouseState = MOUSE_NOT_CAPTURED;
        return;
    case STATE_STARTING:
    case STATE_SHOWING:
        if (_mouseState == MOUSE_CAPTURED_BY_THIS)
            e->ConfirmCapture();
        // The dialog gets the event before Block marks it, otherwise its controls would find it
        // already handled.
        _rootControl->OnMouseMove(e);
        break;
    case STATE_HIDING:
        // The fading dialog no longer listens; a press its child held is now
        // the dialog's own.
        if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD)
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        if (_mouseState == MOUSE_CAPTURED_BY_THIS)
            e->ConfirmCapture();
        break;
    }
    Block(e);
}

void ModalDialogControl::Block(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (!e->IsMouseHandled())
        e->SetMouseHandled();
    // Key and character events come in through the same call as moves, so the real type is looked
    // up here. Each flag is tested first because a child may have set it already.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key != nullptr && !key->IsKeyHandled())
        key->SetKeyHandled();
    CharEvent* character = dynamic_cast<CharEvent*>(e.operator->());
    if (character != nullptr && !character->IsCharHandled())
        character->SetCharHandled();
}
