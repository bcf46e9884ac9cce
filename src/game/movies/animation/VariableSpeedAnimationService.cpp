/*
 * Turns elapsed time into whole frame steps. Step gathers fractions of a frame in _phase and
 * spends each whole one on a move, in the way SetPlayMode chose. When a run without looping ends,
 * _playing is cleared, and Step then does nothing until SetPlaying turns it on again.
 */
#include "game/movies/animation/VariableSpeedAnimationService.h"

#include "game/core/failure/Assert.h"

VariableSpeedAnimationService::VariableSpeedAnimationService(ObjectSmartPointer<MovieEditorAnimationResource> animation,
                                                             float startSpeed)
    : _animation(animation)
{
    ASSERT(startSpeed > 0.0f);
    _firstFrame = 0;
    _lastFrame = animation->GetFrameCount() - 1;
    _currentFrame = 0;
    _speed = startSpeed;
}

void VariableSpeedAnimationService::SetPlayMode(int mode)
{
    switch (mode) {
    case 0:
    case LOOP:
        _pingpong = false;
        _loop = mode == LOOP;
        break;
    case PINGPONG:
    case PINGPONG | LOOP:
        _pingpong = true;
        _loop = mode == (PINGPONG | LOOP);
        _forward = true;
        break;
    default: ASSERT(false); return;
    }
    _currentFrame = _firstFrame;
}

void VariableSpeedAnimationService::Step(float dt, float newSpeed)
{
    ASSERT(dt > 0);
    if (!_playing || _firstFrame == _lastFrame)
        return;
    ASSERT(_firstFrame < _lastFrame);
    // Going from 10 to 20 frames per second over 0.1 s adds 1.5: one frame is stepped and 0.5
    // stays for the next call.
    _phase += (_speed + newSpeed) * dt * 0.5f;
    _speed = newSpeed;
    while (_phase >= 1 && _playing) {
        _phase -= 1;
        if (_pingpong) {
            if (_forward) {
                ++_currentFrame;
                ASSERT(_currentFrame <= _lastFrame);
                if (_currentFrame >= _lastFrame)
                    _forward = false;
            } else {
                --_currentFrame;
                ASSERT(_currentFrame >= _firstFrame);
                // The way back ends here, so a run over frames 0 to 2 shows 0, 1, 2, 1, 0; a loop
                // turns round without repeating the end frame.
                if (_currentFrame <= _firstFrame) {
                    _forward = true;
                    if (!_loop)
                        _playing = false;
                }
            }
        } else if (_currentFrame < _lastFrame) {
            ++_currentFrame;
            if (_currentFrame == _lastFrame && !_loop)
                _playing = false;
        } else {
            // The wrap takes a step of its own, so the last frame is shown as long as the others.
            _currentFrame = _firstFrame;
        }
    }
}
