/*
 * Records each input call as a closure in one shared list, and Replay later runs the list against
 * a real target. Because all kinds of input share the list, a click stays behind the mouse move
 * that came before it.
 */
#include "game/app/frame/DeferredWindowInput.h"

#include <utility>

void DeferredWindowInput::OnKey(int key)
{
    _calls.push_back([key](IWindowInput& input) { input.OnKey(key); });
}

void DeferredWindowInput::OnUnicodeCharacter(unsigned codePoint)
{
    _calls.push_back([codePoint](IWindowInput& input) { input.OnUnicodeCharacter(codePoint); });
}

void DeferredWindowInput::OnMouseMove(int x, int y)
{
    // The coordinates are captured by value, so the replay passes the position as it was when the
    // input arrived.
    _calls.push_back([x, y](IWindowInput& input) { input.OnMouseMove(x, y); });
}

void DeferredWindowInput::OnLeftButtonDown()
{
    _calls.push_back([](IWindowInput& input) { input.OnLeftButtonDown(); });
}

void DeferredWindowInput::OnLeftButtonUp()
{
    _calls.push_back([](IWindowInput& input) { input.OnLeftButtonUp(); });
}

void DeferredWindowInput::OnLeftButtonDoubleClick()
{
    _calls.push_back([](IWindowInput& input) { input.OnLeftButtonDoubleClick(); });
}

void DeferredWindowInput::OnRightButtonDown()
{
    _calls.push_back([](IWindowInput& input) { input.OnRightButtonDown(); });
}

void DeferredWindowInput::OnRightButtonUp()
{
    _calls.push_back([](IWindowInput& input) { input.OnRightButtonUp(); });
}

void DeferredWindowInput::OnRightButtonDoubleClick()
{
    _calls.push_back([](IWindowInput& input) { input.OnRightButtonDoubleClick(); });
}

void DeferredWindowInput::OnMouseWheel(int delta)
{
    _calls.push_back([delta](IWindowInput& input) { input.OnMouseWheel(delta); });
}

void DeferredWindowInput::Replay(IWindowInput* target)
{
    // Taken out first: a replayed click may start another pumping handler,
    // which keeps its own input here afresh.
    std::vector<std::function<void(IWindowInput&)>> calls;
    // The swap leaves the member list empty, so input added during the replay cannot invalidate
    // the loop below. It comes before the null check, so that a missing target also clears what
    // was kept.
    calls.swap(_calls);
    if (target == nullptr)
        return;
    for (const auto& call : calls)
        call(*target);
}
