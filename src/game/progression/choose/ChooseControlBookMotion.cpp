// The book's motion over time: flights, cover, hover, lock move, unlock and
// the title and lock animations.
#include "game/progression/choose/ChooseControlBook.h"

#include <algorithm>

namespace {

// The cover angle grows with the square of the open fraction, so it opens
// slowly at first and is fully open after about two thirds of the time.
constexpr float COVER_OPENING = 400.0f;
// Both speeds are per second of dt, so an unlocked book gains its full lift of 5 in a third of a
// second, and a locked one its lift of 3 in 0.6 seconds.
constexpr float UNLOCKED_HOVER_SPEED = 15.0f;
constexpr float UNLOCKED_HOVER_LIFT = 5.0f;
constexpr float LOCKED_HOVER_SPEED = 5.0f;
constexpr float LOCKED_HOVER_LIFT = 3.0f;
// Where the lock move reports back: the book shakes on after it.
constexpr float LOCK_REPORT_SHARE = 1.0f / 3.0f;

} // namespace

void ChooseControlBook::Update(float dt)
{
    if (_child != NULL)
        _child->Update(dt);
    if (_titleChild != NULL)
        _titleChild->Update(dt);
    if (_lockChild != NULL)
        _lockChild->Update(dt);

    // Just one motion runs per frame. While locked, a running unlock flare comes before the lock
    // move, and either comes before hovering. An unlock that finishes here sets _unLocked, but the
    // unlocked branch is first taken on the next frame.
    if (!_unLocked) {
        if (_unlockFlare != NULL)
            UpdateUnlock(dt);
        else if (_busy)
            MoveLock(dt);
        else if (_hovered || !_resting)
            Hover(dt);
    } else if (_busy) {
        if (_flyingBack)
            FlyBack(dt);
        else
            FlyForward(dt);
    } else if (_hovered || !_resting) {
        Hover(dt);
    }
    UpdateTitle(dt);
    UpdateLockAnimation(dt);
}

void ChooseControlBook::UpdateUnlock(float dt)
{
    _unlockFlare->Update(dt);
    if (!_unlockFlare->IsFinished())
        return;
    _unlockFlare = ObjectSmartPointer<FlarePosition>();
    _busy = false;
    _messageFlag = true;
    _message = "unlocked " + _bookId;
    _unLocked = true;
    ChooseSplineByCup();
}

void ChooseControlBook::SetCoverFromFraction()
{
    // A fraction of 0.25 gives 25 and 0.5 gives 100, until _maxCoverAngle caps it.
    _coverAngle = std::min(COVER_OPENING * _openFraction * _openFraction, _maxCoverAngle);
}

void ChooseControlBook::FlyForward(float dt)
{
    ExactPositionSpline& spline = Current();
    spline.curTime += dt;
    if (spline.curTime >= spline.maxTime) {
        spline.curTime = spline.maxTime;
        _busy = false;
        _message = "want to send:let exit";
        _messageFlag = true;
    }
    spline.UpdatePosition();
    if (spline.curTime <= _openStartTime)
        return;
    _opening = true;
    // Zeroed after UpdatePosition, so that these are the last angles written in the step while the
    // cover opens.
    spline.xAngle = 0;
    spline.yAngle = 0;
    _openFraction = std::min(_openFraction + dt / _openTime, 1.0f);
    SetCoverFromFraction();
}

void ChooseControlBook::FlyBack(float dt)
{
    // The way back runs the same spline with its time decreasing, so it ends at 0 instead of
    // maxTime.
    ExactPositionSpline& spline = Current();
    spline.curTime -= dt;
    if (spline.curTime <= 0) {
        spline.curTime = 0;
        _busy = false;
        _messageFlag = true;
        _message = "book at the position";
        _flyingBack = false;
        if (_hovered)
            StartEffects(_mouseEffects);
    }
    spline.UpdatePosition();
    if (!_opening)
        return;
    if (spline.curTime < _openStartTime) {
        _opening = false;
        return;
    }
    spline.xAngle = 0;
    spline.yAngle = 0;
    // The cover stays as open as it was until the remaining time comes within _openTime of
    // _openStartTime. With a start of 1.0 and an open time of 0.5, it begins to close at 1.5.
    if (spline.curTime <= _openStartTime + _openTime)
        _openFraction = std::max(_openFraction - dt / _openTime, 0.0f);
    SetCoverFromFraction();
}

void ChooseControlBook::MoveLock(float dt)
{
    ExactPositionSpline& spline = Current();
    // Without a lock spline the book has no move to make: the press ends at
    // once, reported as a finished move, rather than leaving the book busy
    // and the screen waiting for ever.
    if (!_hasLockSpline) {
        _busy = false;
        _clicked = false;
        _message = "lock book move finished " + _bookId;
        _messageFlag = true;
        spline.ySpline = _savedYSpline;
        spline.curTime = 0;
        spline.SetTime(0);
        return;
    }
    float report = spline.maxTime * LOCK_REPORT_SHARE;
    float before = spline.curTime;
    spline.curTime += dt;
    // Times before and after the step are compared because a frame rarely lands on the mark. With
    // maxTime 0.9 the mark is 0.3, and a step from 0.28 to 0.31 reports.
    if (before <= report && spline.curTime >= report) {
        _message = "lock book move finished " + _bookId;
        _messageFlag = true;
    }
    if (spline.curTime >= spline.maxTime) {
        spline.curTime = spline.maxTime;
        _busy = false;
        _clicked = false;
        // Put back before UpdatePosition, so the final position already uses the saved y spline.
        spline.ySpline = _savedYSpline;
        if (_hovered)
            StartEffects(_lockMouseEffects);
    }
    spline.UpdatePosition();
    // The exact comparison holds because the time was set to maxTime above. Rewinding waits until
    // the end position is taken, and lets the next move start from 0.
    if (spline.curTime == spline.maxTime)
        spline.curTime = 0;
}

// Moves y directly, without advancing the spline's time; the spline only supplies the rest height,
// its value at 0.
void ChooseControlBook::Hover(float dt)
{
    ExactPositionSpline& spline = Current();
    float speed = _unLocked ? UNLOCKED_HOVER_SPEED : LOCKED_HOVER_SPEED;
    float lift = _unLocked ? UNLOCKED_HOVER_LIFT : LOCKED_HOVER_LIFT;
    float rest = spline.ySpline.GetValue(0);
    if (!_hovered) {
        spline.y -= speed * dt;
        if (spline.y <= rest) {
            spline.y = rest;
            _resting = true;
        }
        return;
    }
    // Cleared while hovered, so that Update keeps calling this after the pointer leaves, until the
    // book has sunk back to rest.
    _resting = false;
    spline.y = std::min(spline.y + speed * dt, rest + lift);
}

// State 0 is off; states 1 and 2 alternate every _titleTime, sending end and start to the same
// items.
void ChooseControlBook::UpdateTitle(float dt)
{
    if (_titleState == 0)
        return;
    _titleTimer += dt;
    if (_titleTimer < _titleTime)
        return;
    if (_titleState == 1)
        SendEnd(_titleItems);
    else
        SendStart(_titleItems);
    _titleTimer = 0;
    _titleState = _titleState == 1 ? 2 : 1;
}

// Runs once per switching on: after _lockTime the items are sent their end and the flag drops.
void ChooseControlBook::UpdateLockAnimation(float dt)
{
    if (!_lockAnimationOn)
        return;
    _lockTimer += dt;
    if (_lockTimer < _lockTime)
        return;
    SendEnd(_lockItems);
    _lockTimer = 0;
    _lockAnimationOn = false;
}
