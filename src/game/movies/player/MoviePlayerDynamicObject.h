#pragma once
#include "game/movies/player/MoviePlayerObject.h"

// A movie object that runs by itself and knows the "start" and "stop" commands.
class MoviePlayerDynamicObject : public MoviePlayerObject {
public:
    using MoviePlayerObject::MoviePlayerObject;

    void Update(float dt) override { Advance(dt); }
    bool ApplyCommand(const Trigger& trigger) override;

    virtual void Advance(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool ApplyOtherCommand(const Trigger&) { return false; }
};
