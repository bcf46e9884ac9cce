/*
 * Repeats the texture past its edges, so coordinates are accepted without a check.
 */
#pragma once
#include "game/media/textures/sampling/NativeTextureAddress.h"

class NativeTextureWrapAddress : public NativeTextureAddress {
public:
    using NativeTextureAddress::NativeTextureAddress;
    void Apply() override;
    void CheckCoordinates(float u, float v) override;
};
