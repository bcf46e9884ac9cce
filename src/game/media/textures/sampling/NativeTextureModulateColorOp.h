/*
 * Multiplies the stage's two colour arguments, and its alphas likewise.
 */
#pragma once
#include "game/media/textures/sampling/NativeTextureColorOp.h"

class NativeTextureModulateColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
