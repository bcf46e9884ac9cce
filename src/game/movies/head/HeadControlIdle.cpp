// The talking head's face while it does not speak: blinks, glances, sweeps of
// the iris, passing expressions, and its reactions to the pointer.
#include "game/movies/head/HeadControl.h"

#include "game/movies/head/HeadControlFace.h"

#include <algorithm>
#include <cmath>

using namespace headface;

// Every clock runs on each call, whatever the state; then one state's code takes the frame. A long
// blink leads to a glance, the glance to BLINK_BACK, that to RETURN_IRIS and so back to IDLE.
void HeadControl::UpdateIdle(float dt)
{
    _lipsTimer -= dt;
    _blinkClock += dt;
    _stateTime += dt;
    _browTimer += dt;
    _eventTimer -= dt;
    _reactionLock -= dt;
    if (_reactionLock <= REACTION_LOCK_FLOOR)
        _reactionLock = 0;
    switch (_state) {
    case IDLE: UpdateIdleState(); break;
    case BLINK:
        if (_stateTime >= BLINK_TIME) {
            ShowLid();
            _state = IDLE;
        }
        break;
    case LONG_BLINK:
        if (_stateTime >= BLINK_TIME)
            EndLongBlink();
        break;
    case BLINK_BACK:
        if (_stateTime >= BLINK_TIME) {
            ShowLid();
            _state = RETURN_IRIS;
        }
        break;
    case GLANCE_DOWN: UpdateGlanceDown(dt); break;
    case GLANCE_UP: UpdateGlanceUp(dt); break;
    case RETURN_IRIS: UpdateReturnIris(dt); break;
    case MULTI_BLINK: UpdateMultiBlink(); break;
    case SWEEP: UpdateSweep(dt); break;
    default: ASSERT(false);
    }
}

void HeadControl::UpdateIdleState()
{
    if (_eventTimer <= 0 && _reactionLock <= 0)
        StartIdleEvent();
    if (_lidIndex != LID_WIDE && _blinkClock >= LID_CHANGE_CLOCK && _eventTimer >= EVENT_PAUSE_MIN)
        SetLid(PickLid(LID_CHANGE_PERCENT));
    // Of the idle states only this one puts the lips back to rest, so a smile from a glance stays
    // until the glance is over, even if its timer ran out before.
    if (_lipsTimer <= 0)
        SetLips(LIPS_REST);
    // Code that sets the brows neutral also zeroes _browTimer, or this line could raise them again
    // on the next idle frame.
    if (_browTimer >= BROW_RAISE_TIME)
        SetBrow(BROW_RAISED);
}

// A long blink grows likelier the longer ago the last long blink or sweep was.
void HeadControl::StartIdleEvent()
{
    _stateTime = 0;
    CloseEyes();
    // The draw cannot reach the gap while the clock is below it; with the clock at twice the gap,
    // about half of evenly spread draws do.
    if (Random(0, _blinkClock) >= LONG_BLINK_MIN_GAP) {
        _state = LONG_BLINK;
        // The glances measure their length on this clock, not on _stateTime, so the blink before
        // them counts towards it.
        _blinkClock = 0;
    } else if (Random(0, 100) <= BLINK_PERCENT) {
        _state = BLINK;
    } else {
        _state = MULTI_BLINK;
        _blinksLeft = SERIES_REOPENINGS;
        _eyesClosed = true;
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
    }
    // The pause is counted from the start of the event. If it runs out before the event is over,
    // the next one still waits for IDLE.
    _eventTimer = Random(EVENT_PAUSE_MIN, EVENT_PAUSE_MAX);
}

// The eyes open on a glance up or down.
void HeadControl::EndLongBlink()
{
    _state = IDLE;
    SetLid(PickLid(LONG_BLINK_LID_PERCENT));
    if (Random(-50, 100) >= 0) {
        _state = GLANCE_UP;
        _irisHigh = Random(0.7f, 0.85f);
    } else {
        _state = GLANCE_DOWN;
        _irisLow = Random(0, 0.2f);
    }
}

void HeadControl::UpdateGlanceDown(float dt)
{
    // Drawn anew on each frame of the glance. The draw must reach the constant, so a higher
    // EXPRESSION_PERCENT makes the smirk rarer.
    if (_lidIndex == LID_HALF && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMIRK_MAX);
        SetLips(LIPS_SMIRK);
    }
    _irisPos = std::max(_irisPos - dt / _irisTimeScale, _irisLow);
    // The sign must point from the glance towards rest. With the wrong one UpdateReturnIris would
    // take the iris as already back and make it jump there.
    if (_blinkClock >= GLANCE_DOWN_TIME)
        CloseEyesFor(BLINK_BACK, 1.0f);
}

void HeadControl::UpdateGlanceUp(float dt)
{
    if (_lidIndex == LID_WIDE && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMILE_MAX);
        SetLips(LIPS_SMILE);
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
    } else if (_lidIndex == LID_HALF && Random(0, 100) >= EXPRESSION_PERCENT) {
        _lipsTimer = Random(SMIRK_MIN, SMIRK_MAX);
        SetLips(LIPS_SMIRK);
    }
    _irisPos = std::min(_irisPos + dt / _irisTimeScale, _irisHigh);
    if (_blinkClock >= GLANCE_UP_TIME)
        CloseEyesFor(BLINK_BACK, -1.0f);
}

void HeadControl::CloseEyesFor(int state, float irisSpeed)
{
    CloseEyes();
    _stateTime = 0;
    _irisSpeed = irisSpeed;
    _state = state;
}

void HeadControl::UpdateReturnIris(float dt)
{
    _irisPos += dt / _irisTimeScale * _irisSpeed;
    bool back = _irisSpeed > 0 ? _irisPos >= IRIS_REST : _irisPos <= IRIS_REST;
    if (back) {
        _irisPos = IRIS_REST;
        _state = IDLE;
    }
}

// Closed and open phases take turns, each lasting BLINK_TIME. _blinksLeft counts the reopenings
// that another closing follows: with 1 the eyes close, open, close and open, and the state is
// IDLE.
void HeadControl::UpdateMultiBlink()
{
    if (_stateTime < BLINK_TIME)
        return;
    if (!_eyesClosed) {
        CloseEyes();
        _stateTime = 0;
        _eyesClosed = true;
        return;
    }
    ShowLid();
    if (_blinksLeft <= 0) {
        _state = IDLE;
        return;
    }
    --_blinksLeft;
    _eyesClosed = false;
    _stateTime = 0;
}

// The iris slows down towards the ends of its path.
void HeadControl::UpdateSweep(float dt)
{
    // At 0.25 from rest the factor is SWEEP_SPEED - 0.5. It must stay above zero along the whole
    // path, or the iris would never reach an end.
    _irisPos += (SWEEP_SPEED - 2 * std::fabs(_irisPos - IRIS_REST)) / _irisTimeScale * dt * _irisSpeed;
    bool atEnd = false;
    if (_irisPos >= _irisHigh && _irisSpeed > 0) {
        _irisPos = _irisHigh;
        atEnd = true;
    } else if (_irisPos <= _irisLow && _irisSpeed < 0) {
        _irisPos = _irisLow;
        atEnd = true;
    }
    SetLid(LID_WIDE);
    if (!atEnd)
        return;
    // Turned before the choice below, because RETURN_IRIS too needs a speed that leads from this
    // end towards rest.
    _irisSpeed = -_irisSpeed;
    if (_sweepsLeft > 0) {
        --_sweepsLeft;
        _blinkClock = 0;
    } else {
        _state = RETURN_IRIS;
    }
}

// Only the first two lid pictures are chosen at random.
int HeadControl::PickLid(float percentage)
{
    if (Random(0, 100) < 100 - percentage)
        return _lidIndex;
    int lid;
    // Two values are possible, so the redraw comes to an end: from lid 0 it gives 1.
    do {
        lid = static_cast<int>(Random(0, 2));
    } while (lid == _lidIndex);
    return lid;
}

void HeadControl::ReactToMouse()
{
    Point centre = GetScreenPos() + FACE_CENTRE;
    Point mouse = GetLastMousePos();
    double dx = static_cast<double>(mouse.x) - centre.x;
    double dy = static_cast<double>(mouse.y) - centre.y;
    if (std::sqrt(dx * dx + dy * dy) > REACTION_DISTANCE || _reactionLock > 0 || _greetingActive)
        return;
    _reactionLock = Random(REACTION_LOCK_MIN, REACTION_LOCK_MAX);
    int kind;
    do {
        // Cutting off the fraction gives 1 and 2 a width of 1 each out of 2.5, and 3 only 0.5, so
        // the sweep is the least likely draw.
        kind = static_cast<int>(Random(1, 3.5f));
    } while (kind == _lastReaction);
    _lastReaction = kind;
    switch (kind) {
    case 1:
        SetLid(LID_HALF);
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
        SetLips(LIPS_SMIRK);
        _lipsTimer = REACTION_EXPRESSION_TIME;
        break;
    case 2:
        _state = MULTI_BLINK;
        _stateTime = 0;
        CloseEyes();
        _blinksLeft = 1;
        _eyesClosed = true;
        SetBrow(BROW_NEUTRAL);
        _browTimer = 0;
        SetLips(LIPS_SMILE);
        _lipsTimer = REACTION_EXPRESSION_TIME;
        break;
    default:
        SetLid(LID_WIDE);
        _state = SWEEP;
        _blinkClock = 0;
        // Gives 0, 1 or 2 further passes after the first, 1 in about half the draws.
        _sweepsLeft = static_cast<int>(Random(0.5f, 2.5f));
        _irisHigh = 1;
        _irisLow = 0;
        _irisSpeed = Random(-1, 1) > 0 ? SWEEP_IRIS_SPEED : -SWEEP_IRIS_SPEED;
        SetLid(LID_SPEAKING);
        break;
    }
}
