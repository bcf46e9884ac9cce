/*
 * Carries a mouse position and the flags by which controls settle who reacts to it. The position
 * and the handled flag can be overridden for a subtree by a push and restored by the matching pop,
 * and the destructor asserts that both stacks are empty again. The cursor is shared by all events,
 * so creating any of them, keys and characters included, resets its picture.
 */
#include "game/gui/events/MouseMoveEvent.h"

#include "game/app/frame/Cursor.h"
#include "game/core/failure/Assert.h"

namespace {

ObjectWeakPointer<Cursor>& CurrentCursor()
{
    static ObjectWeakPointer<Cursor> cursor;
    return cursor;
}

} // namespace

MouseMoveEvent::MouseMoveEvent(int x, int y, bool isMouseCaptured)
    : _isMouseCaptured(isMouseCaptured), _mousePos(x, y), _floatMousePos(x, y)
{
    SetCursorPicture(Cursor::NORMAL);
}

MouseMoveEvent::~MouseMoveEvent() noexcept(false)
{
    ASSERT(_isHandledStack.empty());
    ASSERT(_mousePosStack.empty());
}

void MouseMoveEvent::SetCursor(ObjectWeakPointer<Cursor> cursor) { CurrentCursor() = cursor; }

void MouseMoveEvent::SetCursorPicture(int picture)
{
    if (CurrentCursor() != NULL)
        CurrentCursor()->SetCurrent(static_cast<Cursor::Picture>(picture));
}

void MouseMoveEvent::ConfirmCapture()
{
    // Only a captured press can be confirmed, and only once per event.
    ASSERT(_isMouseCaptured);
    ASSERT(!_isCaptureConfirmed);
    _isCaptureConfirmed = true;
}

void MouseMoveEvent::SetMouseHandled()
{
    ASSERT(!_isMouseHandled);
    _isMouseHandled = true;
}

void MouseMoveEvent::PushMouseHandled()
{
    _isHandledStack.push(_isMouseHandled);
    // The flag reads as handled until the pop, so children see the mouse as already taken; the pop
    // brings back the former value and drops a mark made in between.
    _isMouseHandled = true;
}

void MouseMoveEvent::PopMouseHandled()
{
    ASSERT(!_isHandledStack.empty());
    if (_isHandledStack.empty())
        return;
    _isMouseHandled = _isHandledStack.top();
    _isHandledStack.pop();
}

void MouseMoveEvent::PushMousePos(const FPoint& position)
{
    // The unrounded position is saved, and the whole one is rounded from it again on the pop, so
    // nested changes of coordinates lose no precision.
    _mousePosStack.push(_floatMousePos);
    _floatMousePos = position;
    _mousePos = position.GetRounded();
}

void MouseMoveEvent::PopMousePos()
{
    ASSERT(!_mousePosStack.empty());
    if (_mousePosStack.empty())
        return;
    _floatMousePos = _mousePosStack.top();
    _mousePos = _floatMousePos.GetRounded();
    _mousePosStack.pop();
}

void MouseMoveEvent::SetActiveCursor()
{
    // Active and pressed share this flag, so one event can choose only one of them; check
    // IsCursorSet first.
    ASSERT(!_isCursorSet);
    _isCursorSet = true;
    SetCursorPicture(Cursor::ACTIVE);
}

void MouseMoveEvent::SetPressedCursor()
{
    ASSERT(!_isCursorSet);
    _isCursorSet = true;
    SetCursorPicture(Cursor::PRESSED);
}
