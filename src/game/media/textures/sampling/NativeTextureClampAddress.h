#pragma once
#include "game/media/textures/sampling/NativeTextureAddress.h"

// Coordinates may pass 1 by a little: a texel centre of the last column of a
// 2048-wide picture still counts as inside.
class NativeTextureClampAddress : public NativeTextureAddress {
public:
    using NativeTextureAddress::NativeTextureAddress;
    void Apply() override;
    void CheckCoordinates(float u, float v) override;
};
