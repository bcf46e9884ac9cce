/*
 * Runs one GUI tree: each input, draw or update entry hands its work to Dispatch, which marks the
 * container busy, runs the work, clears the mark and delivers the posted messages. Accepted
 * presses and releases are enclosed by move passes, so the controls' hover state is fresh before
 * the button event and again after it. The capture flag is handed to each event object;
 * left-button events hand back a new value, while a move-type event that no control confirms ends
 * the capture.
 */
#include "game/gui/tree/ControlContainer.h"

#include "game/app/messages/Message.h"
#include "game/app/messages/MessageServer.h"
#include "game/core/failure/Assert.h"
#include "game/core/text/Bool.h"
#include "game/gui/events/CharEvent.h"
#include "game/gui/events/KeyDownEvent.h"
#include "game/gui/events/MouseDoubleClickEvent.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/events/MouseWheelEvent.h"
#include "game/gui/events/RightButtonDoubleEvent.h"
#include "game/gui/events/RightButtonUpEvent.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/tree/Control.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <cstdlib>

namespace {

const int MIN_KEY_CODE = 1;
const int MAX_CODE = 255;

ObjectSmartPointer<ControlContainer>& Current()
{
    static ObjectSmartPointer<ControlContainer> current;
    return current;
}

} // namespace

ControlContainer::ControlContainer(ObjectWeakPointer<XmlElement> xe)
{
    ASSERT(xe != NULL);
    // The root control gets an empty parent, which is where Control::GetScreenPos stops climbing.
    if (xe != NULL)
        _root = CreateControl(ObjectWeakPointer<Control>(), xe->GetFirstChildElement());
}

ControlContainer::~ControlContainer() noexcept(false) { _root = ObjectSmartPointer<Control>(); }

ObjectSmartPointer<ControlContainer> ControlContainer::GetCurrent() { return Current(); }

void ControlContainer::SetCurrent(ObjectSmartPointer<ControlContainer> container) { Current() = container; }

template <class Work>
void ControlContainer::Dispatch(Work work)
{
    ASSERT(!_isControlFlowInside);
    // Holds this container for the whole entry: a handler that replaces the
    // current tree must not free the tree its own code is running in.
    ObjectSmartPointer<ControlContainer> self(ObjectWeakPointer<ControlContainer>(this));
    // The destructor clears the flag even when the work throws, so a failed entry does not leave
    // the container marked busy. Being declared after self, it is destroyed first, while the
    // container is still held.
    struct Inside {
        bool& flag;
        ~Inside() { flag = false; }
    } inside{_isControlFlowInside};
    _isControlFlowInside = true;
    work();
    // Cleared before the delivery rather than left to the destructor, so a message handler may
    // enter this container again without tripping the assertion above.
    _isControlFlowInside = false;
    MessageServer::ProcessPostedMessages();
}

void ControlContainer::EndUnconfirmedCapture(bool isCaptureConfirmed)
{
    if (_isMouseCaptured && !isCaptureConfirmed)
        _isMouseCaptured = false;
}

void ControlContainer::SendMove(int x, int y)
{
    // Stored before the pass, because Draw, the right button and the key messages reuse this
    // position.
    _mousePos = Point(x, y);
    ObjectSmartPointer<MouseMoveEvent> e(new MouseMoveEvent(x, y, _isMouseCaptured));
    _root->OnMouseMove(e);
    EndUnconfirmedCapture(e->IsCaptureConfirmed());
}

void ControlContainer::OnMouseMove(int x, int y)
{
    Dispatch([&] { SendMove(x, y); });
}

void ControlContainer::Draw()
{
    Dispatch([&] {
        // Repeats the last position, so controls that moved or appeared under a resting mouse get
        // their hover state before they are drawn.
        SendMove(_mousePos.x, _mousePos.y);
        _root->Draw();
    });
}

void ControlContainer::Update(float dt)
{
    Dispatch([&] {
        // A step of 3.5 s becomes 1 s; one of exactly 1 s takes the other branch and passes
        // unchanged.
        if (dt > MAX_STEP_SECONDS)
            dt = MAX_STEP_SECONDS;
        else
            ASSERT(dt > 0);
        _root->Update(dt);
    });
}

void ControlContainer::PressDispatch(int x, int y, ObjectSmartPointer<MouseDownEvent> e, bool isSecondClick)
{
    SendMove(x, y);
    // A press while the button already counts as down acts as a move only. Returning leaves just
    // the work, so Dispatch still delivers the messages.
    if (_isLeftButtonDown)
        return;
    // The second click of a double click whose first click's control has
    // gone (a dialog's OK that closed it, a button that replaced its screen)
    // was aimed at that control, not at what now stands under the pointer:
    // it is dropped, and so is its release.
    if (isSecondClick && _lastPress != NULL && _lastPress->IsTakerGone())
        return;
    // Set only after the drop above: the release of a dropped click then finds the button up in
    // OnLeftButtonUp and is ignored as well.
    _isLeftButtonDown = true;
    _root->OnMouseDown(e);
    _isMouseCaptured = e->IsMouseCaptured();
    // A second click does not replace the record. Keeping the event here lets it outlive its own
    // dispatch and answer IsTakerGone later.
    if (!isSecondClick)
        _lastPress = e;
    // The press may have changed the capture or the controls. This pass shows them the new state,
    // and ends a new capture at once if no control confirms it.
    SendMove(x, y);
}

void ControlContainer::OnLeftButtonDown(int x, int y)
{
    Dispatch(
        [&] { PressDispatch(x, y, ObjectSmartPointer<MouseDownEvent>(new MouseDownEvent(_isMouseCaptured)), false); });
}

void ControlContainer::OnLeftButtonDoubleClick(int x, int y)
{
    // A double click goes down the tree through OnMouseDown too, as a kind of MouseDownEvent.
    Dispatch([&] {
        PressDispatch(x, y, ObjectSmartPointer<MouseDownEvent>(new MouseDoubleClickEvent(_isMouseCaptured)), true);
    });
}

void ControlContainer::OnLeftButtonUp(int x, int y)
{
    Dispatch([&] {
        SendMove(x, y);
        // A release without an accepted press reaches the tree only as the move above.
        if (!_isLeftButtonDown)
            return;
        _isLeftButtonDown = false;
        ObjectSmartPointer<MouseUpEvent> e(new MouseUpEvent(_isMouseCaptured));
        _root->OnMouseUp(e);
        _isMouseCaptured = e->IsMouseCaptured();
        SendMove(x, y);
    });
}

// Right-button events travel through OnMouseMove, so Event must convert to MouseMoveEvent and be
// built from a position and the capture flag.
template <class Event>
void ControlContainer::SendRightButton()
{
    Dispatch([&] {
        ObjectSmartPointer<MouseMoveEvent> e(new Event(_mousePos, _isMouseCaptured));
        _root->OnMouseMove(e);
        EndUnconfirmedCapture(e->IsCaptureConfirmed());
    });
}

// The right button acts at the last mouse position, whatever the window said.
void ControlContainer::OnRightButtonDown(int, int) { SendRightButton<RightButtonDownEvent>(); }
void ControlContainer::OnRightButtonUp(int, int) { SendRightButton<RightButtonUpEvent>(); }
void ControlContainer::OnRightButtonDoubleClick(int, int) { SendRightButton<RightButtonDoubleEvent>(); }

void ControlContainer::OnInputMessage(const Message& message)
{
    Dispatch([&] {
        ObjectSmartPointer<MouseMoveEvent> e;
        if (message.is("KeyPress")) {
            // The window side always sends a number; anything else reads as 0.
            long value = std::strtol(message.value.c_str(), nullptr, 10);
            // The sign picks the kind of event: -13 becomes a key-down with code 13, 65 a
            // character with code 65, and 0 counts as a character.
            if (value < 0) {
                long code = -value;
                ASSERT_TEXT(MIN_KEY_CODE <= code && code <= MAX_CODE, "1 <= code && code <= 255");
                if (code > MAX_CODE)
                    return;
                e = ObjectSmartPointer<MouseMoveEvent>(new KeyDownEvent(_mousePos, _isMouseCaptured, int(code)));
            } else {
                long code = value;
                ASSERT_TEXT(0 <= code && code <= MAX_CODE, "0 <= code && code <= 255");
                // Keeps the cast below from wrapping: 300 would turn into 44.
                if (code > MAX_CODE)
                    return;
                e = ObjectSmartPointer<MouseMoveEvent>(
                    new CharEvent(_mousePos, _isMouseCaptured, static_cast<unsigned char>(code)));
            }
        } else if (message.is("TextInput")) {
            e = ObjectSmartPointer<MouseMoveEvent>(new CharEvent(_mousePos, _isMouseCaptured, message.value));
        } else if (message.is("MouseWheel")) {
            bool isUp = Bool::FromString(message.value);
            e = ObjectSmartPointer<MouseMoveEvent>(new MouseWheelEvent(_mousePos, _isMouseCaptured, isUp));
        } else {
            // Other messages create no event, so the tree does not see them.
            return;
        }
        _root->OnMouseMove(e);
        EndUnconfirmedCapture(e->IsCaptureConfirmed());
    });
}
