/*
 * Runs the life of one modal dialog: messages build a control tree from a template, `Update` moves
 * it through fade-in, showing and fade-out, and the mouse handlers keep input from the controls
 * behind. Two states work side by side. `_showingState` says whether a tree exists and how
 * strongly it is drawn, while `_mouseState` records who holds the current press. The second can
 * outlast the first, since a fade-out may end with the button still down, so the handlers deal
 * with a press whose dialog is gone. `_time` counts from the start of the current fade.
 */
#include "game/controls/forms/ModalDialogCore.h"

#include "game/controls/containers/InstanceHolderReceiver.h"
#include "game/controls/forms/DefineTextMessage.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/String.h"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/PreparedTemplate.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

const int MODAL_DIALOG_CORE_MAX_ALPHA_BYTE = 255;

} // namespace

ModalDialogCore::ModalDialogCore(Control& owner, ObjectWeakPointer<XmlElement> xe) : _owner(owner)
{
    ObjectWeakPointer<XmlElement> times = xe->GetFirstChildElement("times");
    ASSERT(times != NULL);
    // If execution goes on past the failed check, both times keep their default of 0 and the
    // dialog comes and goes without fading.
    if (times != NULL) {
        _startingTime = times->GetFloatAttribute("starting");
        _hidingTime = times->GetFloatAttribute("hiding");
    }
    ASSERT(_startingTime >= 0);
    ASSERT(_hidingTime >= 0);
    _maxBlackAlpha = xe->GetIntAttributeOrDef("maxBlackAlpha", DEFAULT_MAX_BLACK_ALPHA);
    ASSERT_TEXT(0 <= _maxBlackAlpha && _maxBlackAlpha <= MODAL_DIALOG_CORE_MAX_ALPHA_BYTE,
                "0 <= _maxBlackAlpha && _maxBlackAlpha <= 255");
}

ModalDialogCore::~ModalDialogCore() noexcept(false)
{
    // The tree is released here, while the other members still exist, and not during their
    // destruction.
    _rootControl = ObjectSmartPointer<Control>();
    ASSERT(_currentTemplate == NULL);
}

bool ModalDialogCore::ReceiveDialogMessage(const std::string& message)
{
    // A successful test leaves only the argument in `rest`: "template menu" becomes "menu".
    // `message` stays whole for the exact comparison with "create instance" and for the caller,
    // which passes on what is not taken here.
    std::string rest = message;
    if (String::IsHeadCut(rest, InstanceHolderReceiver::INSTANTIATE)) {
        ASSERT(_showingState == STATE_INVISIBLE);
        ASSERT(_rootControl == NULL);
        if (_showingState == STATE_INVISIBLE && _rootControl == NULL) {
            ObjectWeakPointer<XmlElement> xml = TemplateLib::GetTemplate(rest);
            // No texts can be defined on this path, so the template is checked for completeness
            // before anything is built from it.
            TemplateLib::CheckFullyInstantiated(xml);
            Build(xml);
        }
    } else if (String::IsHeadCut(rest, InstanceHolderReceiver::TEMPLATE)) {
        ASSERT(_currentTemplate == NULL);
        ASSERT_TEXT(rest != "", "templateName != \"\"");
        ObjectSmartPointer<XmlElement> copy = TemplateLib::TryGetTemplate(rest, true);
        ASSERT(copy != NULL);
        if (copy != NULL)
            _currentTemplate.reset(new PreparedTemplate(copy, rest));
    } else if (String::IsHeadCut(rest, InstanceHolderReceiver::DEFINE_TEXT)) {
        ASSERT(_currentTemplate != NULL);
        if (_currentTemplate != NULL)
            DefineTextMessage(*_currentTemplate, rest);
    } else if (message == InstanceHolderReceiver::CREATE_INSTANCE) {
        ASSERT(_showingState == STATE_INVISIBLE);
        ASSERT(_rootControl == NULL);
        ASSERT(_currentTemplate != NULL);
        // A refused request still counts as taken, so the owner does not pass it on as an unknown
        // message. The prepared template stays in place.
        if (_showingState != STATE_INVISIBLE || _rootControl != NULL || _currentTemplate == NULL)
            return true;
        // Moving the template into a local empties `_currentTemplate`, so that the next "template"
        // message and the destructor find none pending. The local keeps it alive until Build has
        // returned.
        std::unique_ptr<PreparedTemplate> prepared = std::move(_currentTemplate);
        Build(prepared->Instantiate());
    } else {
        return false;
    }
    return true;
}

std::string ModalDialogCore::GetStateName() const
{
    switch (_showingState) {
    case STATE_INVISIBLE: return "invisible";
    case STATE_STARTING: return "starting";
    case STATE_SHOWING: return "showing";
    case STATE_HIDING: return "hiding";
    }
    ASSERT(false);
    return "";
}

void ModalDialogCore::Build(ObjectWeakPointer<XmlElement> xml)
{
    _rootControl = CreateControl(ObjectWeakPointer<Control>(&_owner), xml);
    // The state changes only after the tree exists, because drawing and updating use
    // `_rootControl` without a check in every state but invisible.
    _showingState = STATE_STARTING;
    _time = 0;
}

void ModalDialogCore::Hide()
{
    switch (_showingState) {
    case STATE_INVISIBLE:
    case STATE_HIDING: return;
    case STATE_STARTING:
        _showingState = STATE_HIDING;
        // The fade-out starts at the opacity the fade-in had reached. A
        // fade-out of no length, or a fade-in that had not begun to show,
        // leaves nothing to fade: the dialog goes at the next update.
        if (_startingTime > 0 && _hidingTime > 0) {
            ASSERT(0.0f <= _time && _time < _startingTime);
            // The fade position is mirrored so that the opacity does not jump. With 2 seconds in
            // and 1 second out, hiding after 0.5 seconds (rate 0.25) gives (1 - 0.25) * 1 = 0.75,
            // and GetRate then returns 1 - 0.75 = 0.25 again.
            _time = (1 - _time / _startingTime) * _hidingTime;
            ASSERT(0.0f < _time && _time <= _hidingTime);
        } else {
            _time = _hidingTime;
        }
        return;
    case STATE_SHOWING:
        _showingState = STATE_HIDING;
        _time = 0;
        return;
    }
    ASSERT(false);
}

void ModalDialogCore::Clear()
{
    _showingState = STATE_INVISIBLE;
    _mouseState = MOUSE_NOT_CAPTURED;
    _time = 0;
    _rootControl = ObjectSmartPointer<Control>();
}

float ModalDialogCore::GetRate() const
{
    float rate = 0;
    switch (_showingState) {
    case STATE_INVISIBLE: return 0;
    case STATE_STARTING:
        ASSERT(0.0f <= _time && _time <= _startingTime);
        // A fade-in of no length counts as complete, which also avoids a division by zero.
        rate = _startingTime > 0 ? _time / _startingTime : 1;
        break;
    case STATE_SHOWING: rate = 1; break;
    case STATE_HIDING:
        ASSERT(0.0f <= _time && _time <= _hidingTime);
        // Without a fade-out the dialog is gone at once; the next update
        // closes it.
        rate = _hidingTime > 0 ? 1 - _time / _hidingTime : 0;
        break;
    }
    ASSERT(0.0f <= rate && rate <= 1.0f);
    return rate;
}

void ModalDialogCore::DrawDialog()
{
    if (_showingState == STATE_INVISIBLE)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushAlpha(GetRate());
    _rootControl->Draw();
    device.PopAlpha();
}

void ModalDialogCore::Update(float dt)
{
    switch (_showingState) {
    case STATE_INVISIBLE: ASSERT(_rootControl == NULL); return;
    case STATE_STARTING:
        _time += dt;
        // The step that reaches the end switches the state and drops the surplus time; the
        // controls still get the full `dt`.
        if (_time >= _startingTime) {
            _time = 0;
            _showingState = STATE_SHOWING;
        }
        _rootControl->Update(dt);
        return;
    case STATE_SHOWING: _rootControl->Update(dt); return;
    case STATE_HIDING:
        _time += dt;
        if (_time >= _hidingTime) {
            _time = 0;
            _showingState = STATE_INVISIBLE;
            // State and tree go in the same step, which keeps the rule that an invisible dialog
            // has no tree. The return is needed because the update below would use the released
            // tree. `_mouseState` is left alone so that a press still held can be given back
            // later.
            _rootControl = ObjectSmartPointer<Control>();
            return;
        }
        _rootControl->Update(dt);
        return;
    }
    ASSERT(false);
}

void ModalDialogCore::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // A press held by the dialog itself must end before another one arrives; only a child's press
    // may overlap with a further one.
    ASSERT_TEXT(_mouseState != MOUSE_CAPTURED_BY_THIS, "false");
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
    // A further press during one that a child holds goes to the tree even in the fade-out, and the
    // holder stays the same.
    if (_mouseState == MOUSE_CAPTURED_BY_A_CHILD) {
        ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        _rootControl->OnMouseDown(e);
    } else if (_showingState == STATE_HIDING) {
        // The fading tree is not asked. The dialog takes a free press itself, so that the controls
        // behind cannot.
        if (!e->IsMouseCaptured()) {
            e->SetMouseCaptured();
            _mouseState = MOUSE_CAPTURED_BY_THIS;
        }
    } else {
        // Comparing the capture before and after the call shows who took the press. Still free
        // means that no child wanted it, so the dialog takes it; newly taken means a child has it;
        // taken beforehand means the press is not new to this dialog and `_mouseState` stays as it
        // was.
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

void ModalDialogCore::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_mouseState == MOUSE_NOT_CAPTURED)
        return;
    bool isShown = _showingState == STATE_STARTING || _showingState == STATE_SHOWING;
    if (_mouseState == MOUSE_CAPTURED_BY_THIS) {
        ASSERT_TEXT(e->IsMouseCaptured(), "mouseEvent->IsMouseCaptured()");
        // The tree hears of the release while the capture is still set, and must leave it set:
        // giving it back is the dialog's part, done just below.
        if (isShown) {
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
    // Every release comes after a move, which makes a fading dialog's
    // child-held press the dialog's own.
    ASSERT_TEXT(isShown, "false");
    _rootControl->OnMouseUp(e);
    // The child may keep its capture beyond this release, so the record is cleared only when the
    // event shows the capture gone.
    if (!e->IsMouseCaptured())
        _mouseState = MOUSE_NOT_CAPTURED;
}

void ModalDialogCore::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    switch (_showingState) {
    // An invisible dialog forgets any press and returns before Block, leaving the move to the
    // controls behind.
    case STATE_INVISIBLE: _mouseState = MOUSE_NOT_CAPTURED; return;
    case STATE_STARTING:
    case STATE_SHOWING:
        // A press of the dialog's own is confirmed before the tree sees the move; one held by a
        // child is left for that child to confirm.
        if (_mouseState == MOUSE_CAPTURED_BY_THIS)
            e->ConfirmCapture();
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

void ModalDialogCore::Block(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Each flag is set only if a child has not set it already.
    if (!e->IsMouseHandled())
        e->SetMouseHandled();
    // Key and character events arrive through OnMouseMove as kinds of move event, so casts find
    // out which further flag there is to set.
    KeyDownEvent* key = dynamic_cast<KeyDownEvent*>(e.operator->());
    if (key != nullptr && !key->IsKeyHandled())
        key->SetKeyHandled();
    CharEvent* character = dynamic_cast<CharEvent*>(e.operator->());
    if (character != nullptr && !character->IsCharHandled())
        character->SetCharHandled();
}
