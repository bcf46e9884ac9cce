/*
 * Leaves Apply pure, so a concrete filter has to choose its own states.
 */
#pragma once
#include "game/media/NativeTexturePolicy.h"

class NativeTextureFilter : public NativeTexturePolicy {
public:
    using NativeTexturePolicy::NativeTexturePolicy;
    virtual void Apply() = 0;
};
