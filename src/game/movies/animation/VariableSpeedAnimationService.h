#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/movies/resources/MovieEditorAnimationResource.h"

class RectangleTexture;

// Steps through an animation's frames at a speed (frames per second) that may
// change on every step: once, in a loop, or back and forth.
class VariableSpeedAnimationService : public Interface {
public:
    // Bits of a play mode.
    static constexpr int PINGPONG = 2;
    static constexpr int LOOP = 4;

    VariableSpeedAnimationService(ObjectSmartPointer<MovieEditorAnimationResource> animation, float startSpeed);

    // 0 once, 2 forth and back once, 4 looping, 6 forth and back for ever; rewinds.
    void SetPlayMode(int mode);
    // The speed moves from the last step's to newSpeed over dt: the frames
    // stepped follow the average of the two.
    void Step(float dt, float newSpeed);

    void SetPlaying(bool playing) { _playing = playing; }
    bool IsPlaying() const { return _playing; }
    int GetCurrentFrame() const { return _currentFrame; }
    RectangleTexture* GetCurrentTexture() { return _animation->GetFrame(_currentFrame); }

private:
    int _currentFrame = 0;
    int _firstFrame = 0;
    int _lastFrame = 0;
    float _speed = 0;
    float _phase = 0;
    bool _playing = true;
    bool _forward = false;
    bool _loop = false;
    bool _pingpong = false;
    ObjectSmartPointer<MovieEditorAnimationResource> _animation;
};
