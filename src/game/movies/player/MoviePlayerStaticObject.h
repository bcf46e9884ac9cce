#pragma once
#include "game/movies/player/MoviePlayerObject.h"

// A movie object that has nothing to advance: pictures and texts.
class MoviePlayerStaticObject : public MoviePlayerObject {
public:
    using MoviePlayerObject::MoviePlayerObject;

    void Update(float) override {}
};
