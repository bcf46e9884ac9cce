/*
 * Puts point and linear filtering behind one interface.
 */
#pragma once
#include "game/media/textures/native/NativeTexturePolicy.h"

class NativeTextureFilter : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
};
