/*
 * Runs a pop-up panel as a state machine: invisible, showing, visible, hiding. The messages "show"
 * and "hide" start the two transitions, each with a fresh timer, and Update ends them when that
 * timer is finished. During a transition Draw turns the progress into fading, scale and a path
 * offset. Mouse presses count only in the visible state, where one may start a drag or lead to
 * hiding. Timeouts and clicks hide the panel through the same "hide" message as outside senders,
 * so the pause and close messages go out alike.
 */
#include "game/widgets/pulsing/ExpandingControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

// Without "actionsTime" (1.333 as written, not 4/3).
constexpr float DEFAULT_SHOW_TIME = 0.5f;
constexpr float DEFAULT_HIDE_TIME = 0.5f;
constexpr float DEFAULT_WAIT_TIME = 1.333f;
// A press on a panel that hides by click hides it this much later, after
// the press has reached whatever the panel holds.
constexpr float HIDE_BY_CLICK_DELAY = 0.1f;
// The top picture as one column of two rows: the lower row stretches, the
// upper one keeps the natural height of the picture's upper half.
constexpr int MESH_COLUMNS = 1;
constexpr int MESH_ROWS = 2;

ObjectWeakPointer<XmlElement> Child(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    return xe->GetFirstChildElement(name);
}

} // namespace

ExpandingControl::ExpandingControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : FixedChildrenListControl(parent, xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe)),
      TextureContainer(Child(xe, "TextureContainer")), PathMover(Child(xe, "PathMover")),
      _alphaChanger(Child(xe, "AlphaChanger")), _scaleChanger(Child(xe, "ScaleChanger"))
{
    _movable = xe->GetBoolAttributeOrDef("movable", true) ? 1.0f : 0.0f;
    _visibleTime = xe->GetFloatAttributeOrDef("visibleTime", 0.0f);
    _hideByClick = xe->GetBoolAttributeOrDef("hideByClick", false);

    // Optional: without it _topMesh stays null, and the panel has no stretched picture, does not
    // scale and cannot be dragged.
    ObjectWeakPointer<XmlElement> resizeable = Child(xe, "resizeable");
    if (resizeable != NULL) {
        UsingPointer<Texture> top = GetResourceManager().GetTexture(resizeable->GetStringAttribute("textureTopId"));
        _topMesh = ObjectSmartPointer<TextureMesh>(new TextureMesh(top, MESH_COLUMNS, MESH_ROWS, 1.0f, 1.0f));
        _bottomTexture = GetResourceManager().GetTexture(resizeable->GetStringAttribute("textureBottomId"));
        _height = resizeable->GetIntAttribute("height");
        float bottomHeight = float(_bottomTexture->GetRect().height);
        float topHeight = float(top->GetRect().height);
        // With a height of 300, a top picture of 80 and a bottom one of 40, the rows lie at y 40,
        // 260 and 300: the upper row keeps its 40 pixels and the lower one stretches over 220.
        for (int i = 0; i <= MESH_COLUMNS; ++i) {
            float gx = _topMesh->GetGridPoint(i, 0)._x;
            _topMesh->GetPoint(i, 0) = FPoint(gx, bottomHeight);
            _topMesh->GetPoint(i, 1) = FPoint(gx, float(_height) - topHeight * 0.5f);
            _topMesh->GetPoint(i, 2) = FPoint(gx, float(_height));
        }
    }

    ObjectWeakPointer<XmlElement> actionsTime = Child(xe, "actionsTime");
    if (actionsTime != NULL) {
        _showTime = actionsTime->GetFloatAttribute("showTime");
        _hideTime = actionsTime->GetFloatAttribute("hideTime");
        _waitTime = actionsTime->GetFloatAttribute("waitTime");
    } else {
        _showTime = DEFAULT_SHOW_TIME;
        _hideTime = DEFAULT_HIDE_TIME;
        _waitTime = DEFAULT_WAIT_TIME;
    }

    // Unlike the optional elements, "directArrow" and "onClose" are read without a test for their
    // presence, so the data must hold them.
    _directArrow = ObjectSmartPointer<DirectArrow>(new DirectArrow(Child(xe, "directArrow")));

    ObjectWeakPointer<XmlElement> onClose = Child(xe, "onClose");
    _onCloseReceiver = onClose->GetStringAttribute("receiver");
    _onCloseMessage = onClose->GetStringAttribute("message");

    ObjectWeakPointer<XmlElement> pause = Child(xe, "pause");
    _hasPauseReceiver = pause != NULL;
    if (_hasPauseReceiver)
        _pauseReceiver = pause->GetStringAttribute("name");
}

// Each transition gets a new timer, so its progress starts over. The first one is made by "show";
// code that reads _stateTimer has to rule out the invisible state before.
void ExpandingControl::StartTimer(float life)
{
    _stateTimer = ObjectSmartPointer<FlarePosition>(new FlarePosition(life, true, 0.0f, 0.0f, 0.0f));
}

void ExpandingControl::ReceiveMessage(const std::string& message)
{
    if (message == "show") {
        // A second "show" before the panel has gone fails here, so senders must wait until it is
        // invisible again.
        ASSERT(_state == INVISIBLE_STATE);
        _state = SHOWING_STATE;
        StartTimer(_showTime);
        if (_hasPauseReceiver)
            MessageServer::SendMessage(_pauseReceiver, "Pause hint");
    } else if (message == "hide") {
        // Only a fully visible panel starts to hide, so a repeated "hide" neither restarts the
        // timer nor sends a second "Continue hint".
        if (_state == VISIBLE_STATE) {
            _state = HIDING_STATE;
            StartTimer(_hideTime);
            if (_hasPauseReceiver)
                MessageServer::SendMessage(_pauseReceiver, "Continue hint");
        }
        // Every "hide" promises its close message, whatever the state.
        _delayedMessages.Add(_onCloseReceiver, _onCloseMessage, _hideTime, false);
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

// Hiding runs the show curves backwards: a quarter of the way through it the progress is 0.75.
// Needs a timer, so Draw calls it only during a transition.
float ExpandingControl::GetProgress() const
{
    float phase = _stateTimer->GetFlarePhase();
    return _state == HIDING_STATE ? 1.0f - phase : phase;
}

Rect ExpandingControl::GetBottomRect() { return _bottomTexture != NULL ? _bottomTexture->GetRect() : Rect(); }

void ExpandingControl::Draw()
{
    if (_state == INVISIBLE_STATE)
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    // These values hold while the panel is at rest, with no offset. Curves that do not end at 1,
    // or a path that does not end at zero, make the panel jump when showing ends.
    float alpha = 1.0f;
    float scale = 1.0f;
    if (_state == SHOWING_STATE || _state == HIDING_STATE) {
        float p = GetProgress();
        // Only the alpha is clamped; a scale curve may overshoot 1.
        alpha = std::max(0.0f, std::min(1.0f, _alphaChanger.GetScale(p)));
        scale = _scaleChanger.GetScale(p);
        FPoint offset = GetPosition(p);
        device.Translate(offset._x, offset._y, 0.0f);
    }
    device.PushAlpha(alpha);
    // The arrow follows the path and the fading but keeps its size.
    _directArrow->Draw();
    if (_topMesh != NULL) {
        // Scales about the middle of the bottom picture, not of the whole panel. The centre is in
        // screen coordinates because DrawBody adds the panel's own shift only later, inside this
        // matrix.
        Point s = GetScreenPos();
        Rect bottom = GetBottomRect();
        float cx = float(s.x) + float(bottom.width) * 0.5f;
        float cy = float(s.y) + float(bottom.height) * 0.5f;
        device.Translate(cx, cy, 0.0f);
        device.Scale(scale, scale, 1.0f);
        device.Translate(-cx, -cy, 0.0f);
    }
    DrawBody();
    FixedChildrenListControl::Draw();
    device.PopAlpha();
    device.PopMatrix();
}

void ExpandingControl::DrawBody()
{
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    Point s = GetScreenPos();
    device.Translate(float(s.x), float(s.y), 0.0f);
    if (_topMesh != NULL) {
        _topMesh->Draw();
        _bottomTexture->Draw(0, 0);
    }
    TextureContainer::Draw();
    device.PopMatrix();
}

void ExpandingControl::Update(float dt)
{
    // Close messages still go out after the panel has gone.
    _delayedMessages.Update(dt);
    if (_state == INVISIBLE_STATE)
        return;
    // Starts to run with the showing, not after it: by default 0.5 of the 1.333 seconds pass
    // before the panel is fully visible.
    _waitTime -= dt;
    _stateTimer->Update(dt);
    // At most one change of state per update, however long the frame.
    if (_state == SHOWING_STATE && _stateTimer->IsFinished())
        _state = VISIBLE_STATE;
    else if (_state == HIDING_STATE && _stateTimer->IsFinished())
        _state = INVISIBLE_STATE;
    FixedChildrenListControl::Update(dt);
    _directArrow->Update(dt);
    // Zero means no hiding by time. OnMouseDown also sets this countdown to delay a hide by click.
    if (_visibleTime > 0) {
        _visibleTime -= dt;
        if (_visibleTime < 0)
            ReceiveMessage("hide");
    }
}

// Reports the panel as a target only while a press would hide it. The visitor gets a test in
// screen points, with the panel's place fixed at the time of the call.
void ExpandingControl::ForEachClickTarget(const Visit& visit)
{
    if (_state != VISIBLE_STATE || !_hideByClick)
        return;
    Point origin = GetScreenPos();
    visit("window", [this, origin](Point p) {
        Point local = p - origin;
        return IsOpaqueAt(local.x, local.y);
    });
}

// Tries the panel's own pictures, then the top one, the bottom one and last the stretched part
// between them. With the sizes 300, 80 and 40 the top picture starts at y 220, and the part
// between counts from 40 to 220 even where it is transparent.
bool ExpandingControl::IsMouseOnPanel()
{
    if (_movable == 0 || _topMesh == NULL)
        return false;
    Point l = GetLastMousePos() - GetScreenPos();
    if (IsOpaqueAt(l.x, l.y))
        return true;
    UsingPointer<Texture> top = _topMesh->GetTexture();
    int topHeight = top->GetRect().height;
    if (top->IsOpaquePixel(l.x, l.y - (_height - topHeight)))
        return true;
    if (_bottomTexture->IsOpaquePixel(l.x, l.y))
        return true;
    Rect bottom = GetBottomRect();
    return 0 <= l.x && l.x < bottom.width && bottom.height <= l.y && l.y <= _height - topHeight;
}

// Adding the difference works wherever the parent is: a panel at screen x 110 that should be at
// 130 moves its relative x by 20.
void ExpandingControl::MoveScreenPosTo(Point screenPos)
{
    // The position is kept relative to the parent.
    _position += screenPos - GetScreenPos();
}

void ExpandingControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (_state != VISIBLE_STATE)
        return;
    // The children come first, so a button on the panel gets its press even when that press also
    // hides the panel.
    FixedChildrenListControl::OnMouseDown(e);
    if (_hideByClick) {
        _visibleTime = HIDE_BY_CLICK_DELAY;
        // Cleared so that another press during the delay cannot restart it.
        _hideByClick = false;
        return;
    }
    if (e->IsMouseCaptured())
        return;
    // A drag holds the capture, so a press that nobody has captured cannot come during one.
    ASSERT(!_isInDragging);
    if (IsMouseOnPanel()) {
        e->SetMouseCaptured();
        _isInDragging = true;
        // Keeps the grip: a press at x 130 on a panel at 100 gives a shift of 30, and the mouse at
        // 150 then puts the panel at 120.
        _dragShift = GetLastMousePos() - GetScreenPos();
        _dragStartMousePos = GetLastMousePos();
        _isMoved = false;
    } else if (_waitTime <= 0 && _movable != 0) {
        // A press beside the panel dismisses it once the wait is over. For a movable panel without
        // the stretched picture, IsMouseOnPanel is false everywhere, so a press on it dismisses it
        // too.
        ReceiveMessage("hide");
    }
}

void ExpandingControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    // Stored before the state test, so the position is already current when the panel becomes
    // visible.
    RememberMousePos(e->GetMousePos());
    if (_state != VISIBLE_STATE)
        return;
    FixedChildrenListControl::OnMouseMove(e);
    if (e->IsMouseCaptured()) {
        // The capture may belong to another control; _isInDragging tells whether it is this
        // panel's.
        if (_isInDragging) {
            e->ConfirmCapture();
            e->SetPressedCursor();
            MoveScreenPosTo(GetLastMousePos() - _dragShift);
            // Stays set once the mouse has left the starting point, even if it comes back there
            // before the release.
            if (!(GetLastMousePos() == _dragStartMousePos))
                _isMoved = true;
        } else if (!e->IsMouseHandled() && IsMouseOnPanel()) {
            e->SetMouseHandled();
        }
        return;
    }
    ASSERT(!_isInDragging);
    if (!e->IsMouseHandled() && IsMouseOnPanel()) {
        e->SetMouseHandled();
        e->SetActiveCursor();
    }
}

void ExpandingControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_state != VISIBLE_STATE)
        return;
    FixedChildrenListControl::OnMouseUp(e);
    if (e->IsMouseCaptured()) {
        if (_isInDragging) {
            // Only a release after a real move ends the drag and gives the capture back.
            if (_isMoved) {
                e->ReleaseCapture();
                _isInDragging = false;
            } else {
                // A release without a move keeps the drag: the panel follows
                // the mouse until a release that comes after a move.
                ASSERT(_dragStartMousePos == GetLastMousePos());
            }
        }
        return;
    }
    ASSERT(!_isInDragging);
}
