/*
 * Declares a colour operation with its base's constructors and its own Apply.
 */
#pragma once
#include "game/media/textures/NativeTextureColorOp.h"

class NativeTextureAddColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
