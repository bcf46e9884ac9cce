#pragma once
#include "game/movies/ObjectInterpolator.h"

// The tracks of pictures and texts: the common ones only.
class PictureInterpolator : public ObjectInterpolator {
public:
    using ObjectInterpolator::ObjectInterpolator;
};
