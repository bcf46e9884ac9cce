/*
 * Takes the window's raw input and hands it to whichever control tree is current at that moment.
 * Mouse moves are mapped into scene units and stored, and the button handlers, which get no
 * position of their own, send that stored point on. Keys, typed characters and wheel steps travel
 * as named messages instead. The state kept between calls is the mouse position, the two button
 * flags and the unspent wheel movement; it is updated before a tree is called, and also when there
 * is no tree.
 */
#include "game/gui/events/WindowInput.h"

#include "game/app/messages/Message.h"
#include "game/core/text/Int.h"
#include "game/core/text/utils.hpp"
#include "game/gui/tree/ControlContainer.h"
#include "game/media/render/RenderDevice.h"

namespace {

const int WHEEL_STEP = 120;
const int SCENE_WIDTH = 800;
const int SCENE_HEIGHT = 600;

// Every call holds the root for its whole length: a handler may load a new
// tree, which must not free the old one while its code still runs.
template <class Call>
void WithRoot(Call call)
{
    // The root is fetched anew for each call, so if one wheel step loads another tree, the next
    // step of the same turn already goes to the new one.
    ObjectSmartPointer<ControlContainer> root = ControlContainer::GetCurrent();
    if (root != NULL)
        call(root);
}

} // namespace

WindowInput& GetWindowInput()
{
    // Created on the first call and shared by all callers, so button and wheel state exists once.
    static WindowInput input;
    return input;
}

// The y axis is flipped in both cases. In a strip with x 240, width 1440 and height 1080, the
// point (960, 540) becomes 720 * 800 / 1440 = 400 and 540 * 600 / 1080 = 300. Without a strip only
// y changes: row 0 becomes 599 and row 599 becomes 0.
Point WindowInput::MapWindowPoint(int wx, int wy, bool isWideViewport, const Rect& area)
{
    if (isWideViewport && area.width > 0 && area.height > 0) {
        // Widened before the multiplication, so the product cannot overflow an int. A point left
        // of the strip gives a negative x.
        long long x = (long long)(wx - area.x) * SCENE_WIDTH / area.width;
        long long y = (long long)(area.height - wy) * SCENE_HEIGHT / area.height;
        return Point(int(x), int(y));
    }
    return Point(wx, SCENE_HEIGHT - 1 - wy);
}

void WindowInput::OnMouseMove(int x, int y)
{
    RenderDevice& device = GetRenderDevice();
    bool wide = device.IsWideViewport();
    // The scene is laid out in the back buffer, which the window may show at another size.
    Point shown = device.WindowToBackBuffer(x, y);
    _mousePos = MapWindowPoint(shown.x, shown.y, wide, wide ? device.GetScreenArea() : Rect());
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) { root->OnMouseMove(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnKey(int key)
{
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) {
        root->OnInputMessage(Message("KeyPress", IntToString(key)));
    });
}

void WindowInput::OnUnicodeCharacter(unsigned codePoint)
{
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) {
        root->OnInputMessage(Message("TextInput", utils::Utf8_FromCodePoint(codePoint)));
    });
}

void WindowInput::OnMouseWheel(int delta)
{
    // Small movements add up until they make a whole step: two deltas of 60 send one message, and
    // a delta of 300 sends two and leaves 60 for later.
    _wheelDelta += delta;
    while (_wheelDelta >= WHEEL_STEP) {
        // Taken off before the message goes out, so a handler that leads back here finds the
        // remainder already correct.
        _wheelDelta -= WHEEL_STEP;
        WithRoot(
            [&](ObjectSmartPointer<ControlContainer>& root) { root->OnInputMessage(Message("MouseWheel", "true")); });
    }
    while (_wheelDelta <= -WHEEL_STEP) {
        _wheelDelta += WHEEL_STEP;
        WithRoot(
            [&](ObjectSmartPointer<ControlContainer>& root) { root->OnInputMessage(Message("MouseWheel", "false")); });
    }
}

void WindowInput::OnLeftButtonDown()
{
    // A press while the button already counts as down is dropped, so the tree sees presses and
    // releases in strict turn.
    if (_isLeftDown)
        return;
    _isLeftDown = true;
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) { root->OnLeftButtonDown(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnLeftButtonDoubleClick()
{
    if (_isLeftDown)
        return;
    // A double click counts as a press too; without the flag the release that follows it would be
    // dropped.
    _isLeftDown = true;
    WithRoot(
        [&](ObjectSmartPointer<ControlContainer>& root) { root->OnLeftButtonDoubleClick(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnLeftButtonUp()
{
    // A release without a press seen here, such as one begun outside the window, is not passed on.
    if (!_isLeftDown)
        return;
    _isLeftDown = false;
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) { root->OnLeftButtonUp(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnRightButtonDown()
{
    if (_isRightDown)
        return;
    _isRightDown = true;
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) { root->OnRightButtonDown(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnRightButtonDoubleClick()
{
    if (_isRightDown)
        return;
    // Shares the flag with the single press, so one release ends either of them.
    _isRightDown = true;
    WithRoot(
        [&](ObjectSmartPointer<ControlContainer>& root) { root->OnRightButtonDoubleClick(_mousePos.x, _mousePos.y); });
}

void WindowInput::OnRightButtonUp()
{
    if (!_isRightDown)
        return;
    _isRightDown = false;
    WithRoot([&](ObjectSmartPointer<ControlContainer>& root) { root->OnRightButtonUp(_mousePos.x, _mousePos.y); });
}
