/*
 * Takes over the device-reference constructor and supplies its own Apply behind the colour
 * operation interface.
 */
#pragma once
#include "game/media/NativeTextureColorOp.h"

class NativeTextureAddColorOp : public NativeTextureColorOp {
public:
    using NativeTextureColorOp::NativeTextureColorOp;
    void Apply() override;
};
