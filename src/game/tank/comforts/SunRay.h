#pragma once
#include "game/core/curves/SplinePath.h"
#include "game/media/particles/EffectList.h"

// One light ray of the sunlight: where it ends, how it drifts, widens and
// fades over its life, and the sparkle it carries after the purchase.
struct SunRay {
    float endY = 0;
    SplinePath<float> x;
    SplinePath<float> width;
    SplinePath<float> alpha;
    float life = 0;
    float time = 0;
    EffectList effects;
    // Unmirrored rays are drawn mirrored about the screen's width.
    bool mirror = false;
};
