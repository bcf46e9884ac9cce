#pragma once
#include "game/movies/tracks/ObjectInterpolator.h"

// The tracks of pictures and texts: the common ones only.
class PictureInterpolator : public ObjectInterpolator {
public:
    using ObjectInterpolator::ObjectInterpolator;
};
