/*
 * Blends neighbouring texels when a picture is enlarged or shrunk.
 */
#pragma once
#include "game/media/textures/sampling/NativeTextureFilter.h"

class NativeTextureLinearFilter : public NativeTextureFilter {
public:
    using NativeTextureFilter::NativeTextureFilter;
    void Apply() override;
};
