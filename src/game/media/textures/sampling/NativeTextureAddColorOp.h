/*
 * Adds the stage's two colour arguments but multiplies its alphas.
 */
#pragma once
#include "game/media/textures/sampling/NativeTextureColorOp.h"

class NativeTextureAddColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
