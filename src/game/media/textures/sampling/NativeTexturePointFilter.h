/*
 * Takes the nearest texel unblended, whether enlarging or shrinking.
 */
#pragma once
#include "game/media/textures/sampling/NativeTextureFilter.h"

class NativeTexturePointFilter : public NativeTextureFilter {
public:
    using NativeTextureFilter::NativeTextureFilter;
    void Apply() override;
};
