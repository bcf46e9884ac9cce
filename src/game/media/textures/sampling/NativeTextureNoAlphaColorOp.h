#pragma once
#include "game/media/textures/sampling/NativeTextureColorOp.h"

// Alpha comes from the vertex colour alone.
class NativeTextureNoAlphaColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
