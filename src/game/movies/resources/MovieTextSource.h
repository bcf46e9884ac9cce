#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"

class RectangleTexture;

// A text block of a movie as its "text" objects use it: laid out to a width
// and rendered into a texture of its own, which the caller owns.
class MovieTextSource : public Interface {
public:
    static constexpr int ALIGN_LEFT = 0;
    static constexpr int ALIGN_RIGHT = 1;
    static constexpr int ALIGN_CENTER = 2;

    virtual ObjectSmartPointer<RectangleTexture> CreateTexture(int width, int align) = 0;
};
