/*
 * Puts wrapping and clamping behind one interface, which also checks texture coordinates.
 */
#pragma once
#include "game/media/textures/native/NativeTexturePolicy.h"

class NativeTextureAddress : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
    virtual void CheckCoordinates(float u, float v) = 0;
};
