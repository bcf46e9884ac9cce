/*
 * Declares a texture filter with its base's constructors and its own Apply.
 */
#pragma once
#include "game/media/textures/NativeTextureFilter.h"

class NativeTextureLinearFilter : public NativeTextureFilter {
public:
    using NativeTextureFilter::NativeTextureFilter;
    void Apply() override;
};
